/*
 * Mirrors the fight's state into widgets by polling: each fixed step or frame the panels read the
 * boss, the gun or the controller's herd and rewrite their texts and bars. They keep no fight
 * state of their own except the herd's starting size. Control flows the other way in one place,
 * where the get-ready button starts the controller's countdown.
 */
#include "game/event/bossfight/BossFightHud.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/event/bossfight/EventGameController.h"
#include "game/event/bossfight/GunBossEvent.h"
#include "game/event/bossfight/SlimeBossEvent.h"
#include "engine/format/Format.h"

namespace {
// A bar may be a slider or a filled image; a null or any other widget matches neither cast and is
// left alone.
void Fill(eng::ui::Widget* bar, float amount) {
  if (auto* s = dynamic_cast<eng::ui::Slider*>(bar)) s->SetValue(amount);
  else if (auto* i = dynamic_cast<eng::ui::Image*>(bar)) i->fillAmount = amount;
}
}  // namespace

void HealthBarBossEvent::FixedUpdate() {
  SlimeBossEvent* b = boss.get();
  if (!b) return;
  eng::ui::SetText(text, eng::fmt::FormatGeneral(b->HP()) + "/" + eng::fmt::FormatGeneral(b->MaxHp()));
  Fill(bar, b->MaxHp() > 0 ? b->HP() / b->MaxHp() : 0);
}

void FriendlySlimeCountBarUI::Start() {
  // The herd's size is taken once, so the slimes must be listed before this runs; later deaths
  // lower only the left-hand number.
  if (EventGameController* c = EventGameController::Existing()) maximum = static_cast<int>(c->slimes.size());
}

void FriendlySlimeCountBarUI::Update() {
  EventGameController* c = EventGameController::Existing();
  if (!c || !IsOpen()) return;
  const int left = static_cast<int>(c->slimes.size());
  eng::ui::SetText(text, std::to_string(left) + "/" + std::to_string(maximum));
  Fill(bar, maximum > 0 ? float(left) / float(maximum) : 0);
}

void GunSkillUI::Update() {
  GunBossEvent* g = gun.get();
  if (!g) return;
  eng::ui::SetShown(rechargingText, !g->specialShot);
  eng::ui::SetShown(doubleDamageText, g->specialShot);
}

void GetReadyUI::Ready() {
  SetOpen(false);
  eng::ui::SetShown(friendlySlimeBar, true);
  if (EventGameController* c = EventGameController::Existing()) c->ReadyPlay();
}

void RadialShine::Update() {
  if (root) root->rotation += degreesPerSecond * gameObject().world().time.deltaTime;
}
