/*
 * Drives the results panel from the frame it is seen to open. For a won fight it loads the eggs
 * that the boss stored in the preferences and pops them in one by one; otherwise it hides them.
 * Playing again first tries a free ticket, then falls back to an offer of tickets for an ad or for
 * gems. Leaving loads the menu scene with the player placed on the event island.
 */
#include "game/event/bossfight/CompletedFightUI.h"

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Widgets.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/core/GameManager.h"
#include "game/event/EventTickets.h"
#include "game/seams/AdService.h"
#include "game/seams/TrackingEvent.h"

using eng::ui::SetShown;

namespace {
void Tint(eng::ui::Widget* w, eng::ui::Color c) {
  if (auto* image = dynamic_cast<eng::ui::Image*>(w)) image->color = c;
}
}  // namespace

void CompletedFightUI::Update() {
  if (TurnedOpen()) OnShown();
}

void CompletedFightUI::OnShown() {
  eventName = EventTickets::EventName();
  EventGameController* c = EventGameController::Existing();
  // The controller sets its won flag before it shows the end panel, so the flag can be relied on
  // here.
  if (!c || !c->won) {
    for (auto& e : eggImages) SetShown(e, false);
    return;
  }
  const auto& table = c->EggTable().eggInfos;
  for (size_t i = 0; i < eggImages.size(); ++i) {
    // The stored number is an index into the egg table, not a slime's id, and is checked against
    // the table because it comes from saved data.
    const int j = eng::Preferences::GetInt(c->eggDropKeys[i], 0);
    if (j >= 0 && size_t(j) < table.size()) eng::ui::SetSprite(eggImages[i], table[size_t(j)].eggSprite);
    if (eggImages[i]) eggImages[i]->localScale = naturalScale_[i];
    SetShown(eggImages[i], false);
  }
  // A reopened panel must not have two pop sequences working on the same images.
  StopAllSequences();
  StartSequence(PopEggs());
}

eng::Sequence CompletedFightUI::PopEggs() {
  co_await eng::Wait(0.5);
  // The eggs start 0.5, 0.7 and 0.9 s after opening, and each grows for 0.5 s. A missing image
  // still takes its 0.2 s turn.
  for (size_t i = 0; i < eggImages.size(); ++i) {
    if (eng::ui::Widget* egg = eggImages[i].get()) {
      SetShown(egg, true);
      egg->localScale = {0, 0};
      eng::DOScale(*egg, naturalScale_[i], 0.5f);
    }
    co_await eng::Wait(0.2);
  }
}

void CompletedFightUI::PlayAgain() {
  if (EventTickets::PlayWithFreeTicket(gameObject().world())) return;
  if (getMoreTickets) {
    // A scale tween still running from an earlier press would fight with the new one.
    eng::DOKill(getMoreTickets.get());
    getMoreTickets->localScale = {0, 0};
    SetShown(getMoreTickets, true);
    eng::DOScale(*getMoreTickets, {1, 1}, 1).SetEase(eng::EaseType::OutBack);
  }
  // The answer is kept for GetTicketByAd, which tests this flag and does not ask again.
  canWatchAd = EventTickets::CanWatchAd(gameObject().world());
  Tint(adOffer, canWatchAd ? adReadyColor : eng::ui::Color::White());
  GameManager* gm = GameManager::Instance();
  Tint(gemOffer, gm && gm->playerRock >= EventTickets::kGemTicketPrice ? rockReadyColor : eng::ui::Color::White());
  if (canWatchAd) TrackingEvent::LogEventAdRewardOffer(EventTickets::kAdPlacement);
}

void CompletedFightUI::GetTicketByAd() {
  if (!canWatchAd || videoShowing_) return;
  // Set before the request, so that even a callback made during the call finds the flag up and
  // clears it.
  videoShowing_ = true;
  // The panel can be destroyed while the video plays, so the callbacks hold a handle and test it
  // before touching the panel or granting the ticket.
  eng::Handle<CompletedFightUI> self(this);
  eng::World* world = &gameObject().world();
  // The fight scene has no HUD rotation: the primary network is asked directly.
  int used = eng::Service<AdService>().ShowRewardedOn(TypeAds::Primary, EventTickets::kAdPlacement, [self, world](AdResult r) {
    CompletedFightUI* panel = self.get();
    if (!panel) return;
    panel->videoShowing_ = false;
    if (r == AdResult::Rewarded) {
      world->mainThread().Post([self, world] {
        if (self) EventTickets::GrantAdTicket(*world);
      });
    } else if (r != AdResult::Closed) {
      SetShown(panel->noVideo, true);
    }
  });
  (void)used;
}

void CompletedFightUI::GetTicketByGem() { EventTickets::PlayWithGemTicket(gameObject().world()); }

void CompletedFightUI::CloseGetMoreTicketsPanel() {
  if (getMoreTickets) getMoreTickets->localScale = {0, 0};
  SetShown(getMoreTickets, false);
}

void CompletedFightUI::HideNoVideo() { SetShown(noVideo, false); }

void CompletedFightUI::GoToFarm() {
  if (GameManager* gm = GameManager::Instance()) gm->playerPosition = PlayerPosition::EventIsland;
  SetShown(loading, true);
  // Egg pops still waiting for their turn are dropped before the scene change.
  StopAllSequences();
  StartSequence(BackToFarm());
}

eng::Sequence CompletedFightUI::BackToFarm() {
  auto op = gameObject().world().LoadSceneAsync(static_cast<int>(SceneIndex::Menu));
  co_await eng::NextFrame();
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::ReadyPlay;
  (void)op;
}
