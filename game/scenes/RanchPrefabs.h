#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Prefab.h"

class Farm;
class GameController;

// The templates of the ranch: slimes, plorts, eggs, carrots, gift slime and the corral. Each
// template carries an eng::Renderable tinted with its kind's colour so the browser can draw it.
// Templates live for the whole process (pools key on their addresses).
namespace RanchPrefabs {

const eng::Prefab& Slime1(int slimeId);
const eng::Prefab& Slime4(int slimeId);
const eng::Prefab& Plort(int slimeId);
const eng::Prefab& GroundPlort(int slimeId);
const eng::Prefab& FlyPlort(int slimeId);
const eng::Prefab& LastFlyPlort(int slimeId);
const eng::Prefab& RockPlort();          // waits for a minigame to end
const eng::Prefab& RockPlortOpenLand();  // flies at once
const eng::Prefab& Egg();
const eng::Prefab& HatchableEgg();
const eng::Prefab& EventHatchableEgg();
const eng::Prefab& Carrot();
const eng::Prefab& CarrotInRain();
const eng::Prefab& GiftSlime();
// A world-space coin of the reward showers, flying to the HUD coin counter.
const eng::Prefab& FlyCoin3D();
const eng::Prefab& Explosion();
const eng::Prefab& Heart();
const eng::Prefab& Confetti();

// Puts the ranch templates on the world controller (carrot, rain carrot, sale plorts, ground and
// rock plorts, gift slime) and serves the kind templates to the corrals. Idempotent.
void AttachTemplates(GameController& gc);

// How a corral stands on its plot, from the island layout.
struct CorralSpec {
  int slimeType = 0;
  bool isFirstFarm = false;
  bool isSecondFarm = false;
};
// Builds a corral object (Farm, its trigger volume on LayerIngame::Farm, walls, sign, fog, cloud
// and the two containers) at `position`. The land calls Farm::LoadData with its id afterwards.
Farm* BuildCorral(eng::World& world, eng::Transform* parent, eng::Vec3 position, const CorralSpec& spec);

// A designer value of the tuning content (Tuning.json: class, field), or the fallback.
float Tune(const char* cls, const char* field, float fallback);
// A slime kind's colour as 0xRRGGBB (white for an unknown kind).
uint32_t KindColor(int slimeId);

// Half the inner width of a corral pen; plorts are kept within 2.2 of its centre.
inline constexpr float kCorralHalfSize = 2.6f;

// A physics layer that meets slimes and nothing else: the corrals' tall fences and the room the
// player's body keeps round it.
inline constexpr int kSlimeOnlyLayer = 26;
void MakeSlimeOnlyLayer();

}  // namespace RanchPrefabs
