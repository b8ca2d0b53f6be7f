/*
 * Copies one slime kind's egg count from the stock to a text and picture when the panel turns
 * open; an out-of-range kind changes neither.
 */
#include "game/event/LoadEventEggCount.h"

#include <string>

#include "game/core/GameManager.h"

void LoadEventEggCount::Refresh() {
  GameManager* gm = GameManager::Instance();
  if (!gm || slimeType < 0 || slimeType >= kSlimeKinds) return;
  const int count = gm->eggs.Count(slimeType);
  eng::ui::SetText(text, std::to_string(count));
  eng::ui::SetSprite(picture, count <= 0 ? notEnoughEgg : enoughEgg);
}

void LoadEventEggCount::Update() {
  if (TurnedOpen()) Refresh();
}
