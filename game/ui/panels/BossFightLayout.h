#pragma once
namespace eng {
class World;
class GameObject;
}  // namespace eng
class EventGameController;
class GunBossEvent;
class SlimeBossEvent;

// The fight scene's canvas: the get-ready screen and countdown, the boss's health, the herd's
// bar, the gun's skill, the aiming stick, and the results with the ticket offers. Adds the HUD
// pieces and the results panel to `owner` and binds them.
void BuildBossFightCanvas(eng::World& world, eng::GameObject& owner, EventGameController& gc, GunBossEvent& gun,
                          SlimeBossEvent& boss);
