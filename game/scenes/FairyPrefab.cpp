/*
 * Builds the fairy as three nested objects, a follower, a model raised above it and a glowing
 * body, then leaves a handle to the follower in the game controller. The speeds and ranges are
 * tunable, and the numbers given here are their fallbacks.
 */
#include "game/scenes/FairyPrefab.h"

#include "engine/render/Renderable.h"
#include "game/core/GameController.h"
#include "game/player/PlayerController.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"
#include "game/specials/FairyFollwer.h"

void BuildFairy(eng::World& w, eng::GameObject& island, GameController& gc, eng::GameObject& player) {
  auto* o = w.CreateObject("FairyFollwer", &island.transform);
  // The offset is between local positions, so it holds only while the player shares the island as
  // its parent.
  o->transform.localPosition = player.transform.localPosition + eng::Vec3{-1.5f, 0, -1.5f};
  auto* fairy = o->AddComponent<FairyFollwer>();
  fairy->slowSpeed = RanchPrefabs::Tune("FairyFollwer", "slowSpeed", 4);
  fairy->fastSpeed = RanchPrefabs::Tune("FairyFollwer", "fastSpeed", 9);
  fairy->minRange = RanchPrefabs::Tune("FairyFollwer", "minRange", 2);
  fairy->maxRange = RanchPrefabs::Tune("FairyFollwer", "maxRange", 6);
  fairy->speed = fairy->slowSpeed;
  // The body flies at shoulder height beside the point that follows the player.
  auto* model = w.CreateObject("fairyModel", &o->transform);
  model->transform.localPosition = {0.6f, 1.7f, 0};
  fairy->fairyModel.Reset(model);
  auto* pink = w.CreateObject("fairyPink", &model->transform);
  scene::AddLook(*pink, scene::LookKind::Fairy, eng::Renderable::Shape::Sphere, 0xff8fc7, {0.35f, 0.35f, 0.35f}, {}, "fairy glow");
  // The body has its own switch: activating the follower alone still leaves it hidden.
  pink->SetActive(false);
  fairy->fairyPink.Reset(pink);
  o->SetActive(false);
  gc.fairyFollwer.Reset(o);
}
