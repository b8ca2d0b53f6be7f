#pragma once
#include "engine/ui/PanelComponent.h"

class SlimeBossEvent;
class GunBossEvent;

// The boss's hit points as a bar and "hp/maxHp".
class HealthBarBossEvent : public eng::ui::PanelComponent {
 public:
  eng::Handle<SlimeBossEvent> boss;
  W bar = nullptr, text = nullptr;
  void FixedUpdate() override;
  bool WantsFixedUpdate() const override { return true; }
};

// The friendly slimes left, as a bar and "left/herd".
class FriendlySlimeCountBarUI : public eng::ui::PanelComponent {
 public:
  W bar = nullptr, text = nullptr;
  int maximum = 0;
  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
};

// The gun's skill: recharging, or double damage while charged.
class GunSkillUI : public eng::ui::PanelComponent {
 public:
  eng::Handle<GunBossEvent> gun;
  W rechargingText = nullptr, doubleDamageText = nullptr;
  void Update() override;
  bool WantsUpdate() const override { return true; }
};

// The get-ready screen: its button starts the countdown and shows the herd's bar.
class GetReadyUI : public eng::ui::PanelComponent {
 public:
  W friendlySlimeBar = nullptr;
  void Ready();
};

// A decorative shine that turns a quarter turn every 2 s, without end.
class RadialShine : public eng::ui::PanelComponent {
 public:
  float degreesPerSecond = 45;
  void Update() override;
  bool WantsUpdate() const override { return true; }
};
