#pragma once
#include "engine/core/Object.h"
#include "game/seams/Pet.h"

// The pet fairy: flies after the player, cruising when near and catching up when far, and hides
// whenever the player's character model is hidden.
class FairyFollwer : public eng::Component, public Pet {
 public:
  float slowSpeed = 4;
  float fastSpeed = 9;
  float speed = 4;
  float celeration = 3;
  float deceleration = 3;
  float minRange = 2;
  float maxRange = 6;
  eng::Handle<eng::GameObject> fairyModel;
  eng::Handle<eng::GameObject> fairyPink;

  void ShowPink() override;
  const eng::Renderable* Look() const override;

  void Awake() override;
  void Update() override;
};
