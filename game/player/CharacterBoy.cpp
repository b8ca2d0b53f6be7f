#include "game/player/CharacterBoy.h"

#include <map>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderable.h"
#include "game/seams/LookKind.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameEnums.h"
#include "game/player/PlayerController.h"
#include "game/ranch/Worker.h"

void Gun::ShotColor() {
  currentMaterial = shotColor;
  if (gunMeshRenderer)
    if (auto* r = gunMeshRenderer->GetComponent<eng::Renderable>()) r->color = 0xff8a1c;
}

void Gun::VacuumColor() {
  currentMaterial = vacuumColor;
  if (gunMeshRenderer)
    if (auto* r = gunMeshRenderer->GetComponent<eng::Renderable>()) r->color = 0x3fb6ff;
}

void CharacterBoy::SetUpPlayer(PlayerController& player) {
  playerController.Reset(&player);
  player.carrotSpawnPos = carrotSpawnPos;
  SetTrigger("ShowOff");
}

void CharacterBoy::TossCarrot() {
  if (isPlayer && playerController) playerController->TossCarrot();
  else if (!isPlayer && worker) worker->TossCarrot();
}

void CharacterBoy::SetTrigger(const std::string& name) {
  lastTrigger = name;
  // The cast's release frame; stopping (or casting again) restarts the swing.
  if (name == "StartFishing" || name == "StopFishing") StopAllSequences();
  if (name == "StartFishing") StartSequence(CastSequence());
}

eng::Sequence CharacterBoy::CastSequence() {
  co_await eng::Wait(castReleaseTime);
  ReleaseHook();
}

void CharacterBoy::ReleaseHook() {
  if (isPlayer && playerController) playerController->ReleaseHook();
}

void CharacterBoy::PlayUpgradeVfx() {
  ++upgradeVfxPlays;
  if (upgradeVfx) upgradeVfx->SetActive(true);
}

void CharacterBoy::Start() {}

namespace {
using game::AddLook;
using game::LookKind;

uint32_t OutfitColor(int id) {
  static const uint32_t colors[] = {0x3d7a3a, 0x8b5a2b, 0xc9a227, 0x6b8e9e, 0x9aa0a6, 0x5b3f9e, 0x2b2b2b};
  return colors[(id % 7 + 7) % 7];
}

// The character model: body, the gun in front with its vacuum volume and collection point,
// and four carrot release points in a fan ahead of the character.
void BuildModel(eng::GameObject& o, int outfitId) {
  auto* boy = o.AddComponent<CharacterBoy>();
  AddLook(o, LookKind::Player, eng::Renderable::Shape::Capsule, OutfitColor(outfitId), {0.7f, 1.4f, 0.7f}, {0, 0.7f, 0});
  eng::World& w = o.world();
  auto* gunObj = w.CreateObject("Gun", &o.transform);
  // At the hip: carrots leave just over the corral fence, low enough not to fly over a slime in
  // front.
  gunObj->transform.localPosition = {0.3f, 0.35f, 0.5f};
  auto* gun = gunObj->AddComponent<Gun>();
  auto* mesh = w.CreateObject("GunMesh", &gunObj->transform);
  AddLook(*mesh, LookKind::Gun, eng::Renderable::Shape::Cylinder, 0x3fb6ff, {0.25f, 0.7f, 0.25f});
  mesh->transform.localRotation = eng::Quat::Euler(90, 0, 0);
  gun->gunMeshRenderer.Reset(mesh);
  auto* spawn = w.CreateObject("spawnPoint", &gunObj->transform);
  // Near the body, so a slime right in front of the player is still ahead of the muzzle.
  spawn->transform.localPosition = {0, 0, 0.1f};
  // Carrots leave along the muzzle's right, so the muzzle is turned to make its right point ahead.
  spawn->transform.localRotation = eng::Quat::Euler(0, -90, 0);
  gun->spawnPoint.Reset(spawn);
  // The whirl and its mouth ride on the player's body, so whatever they touch reaches the player's
  // collision handling: they must not stand on plots (paying for them) or in corrals for it.
  for (LayerIngame part : {LayerIngame::Tornado, LayerIngame::HarvestPoint})
    for (LayerIngame volume : {LayerIngame::Land, LayerIngame::Farm})
      eng::Physics::IgnoreLayerCollision(Layer(part), Layer(volume));
  auto* tornado = w.CreateObject("Tornado", &gunObj->transform);
  tornado->layer = Layer(LayerIngame::Tornado);
  tornado->transform.localPosition = {0, -0.4f, 0.4f};
  // From the edge of the corral's volume, outside a fence, the whirl reaches the far fence.
  auto* cone = tornado->AddComponent<eng::SphereCollider>(3.0f);
  cone->isTrigger = true;
  cone->center = {0, 0, 3.2f};
  auto* fx = AddLook(*tornado, LookKind::Tornado, eng::Renderable::Shape::Cone, 0xbfe9ff, {2.0f, 5.0f, 2.0f}, {0, 0, 2.6f});
  fx->opacity = 0.35f;
  fx->castShadow = false;
  auto* harvest = w.CreateObject("HarvestPoint", &tornado->transform);
  harvest->layer = Layer(LayerIngame::HarvestPoint);
  auto* mouth = harvest->AddComponent<eng::SphereCollider>(0.6f);
  mouth->isTrigger = true;
  tornado->SetActive(false);
  gun->tornado.Reset(tornado);
  gunObj->SetActive(false);
  boy->gun.Reset(gun);
  for (int i = 0; i < 4; ++i) {
    auto* p = w.CreateObject("carrotSpawnPos" + std::to_string(i), &o.transform);
    p->transform.localPosition = {-0.45f + 0.3f * i, 1.0f, 0.6f};
    p->transform.localRotation = eng::Quat::Euler(0, -30.f + 20.f * i, 0);
    boy->carrotSpawnPos[size_t(i)].Reset(p);
  }
  auto* vfx = w.CreateObject("upgradeVfx", &o.transform);
  AddLook(*vfx, LookKind::Ring, eng::Renderable::Shape::Ring, 0xffe066, {2, 0.1f, 2});
  vfx->SetActive(false);
  boy->upgradeVfx.Reset(vfx);
  for (const char* name : {"fishingRod", "hook", "fishingLine"}) {
    auto* part = w.CreateObject(name, &o.transform);
    part->SetActive(false);
    if (std::string(name) == "fishingRod") boy->fishingRod.Reset(part);
    else if (std::string(name) == "hook") boy->hook.Reset(part);
    else boy->fishingLine.Reset(part);
  }
  // The rod rises from the right hand forward and up; the line leaves its tip.
  auto* rod = boy->fishingRod.get();
  rod->transform.localPosition = {0.3f, 0.9f, 0.2f};
  rod->transform.localRotation = eng::Quat::Euler(35, 0, 0);
  AddLook(*rod, LookKind::FishingRod, eng::Renderable::Shape::Cylinder, 0x7a4a22, {0.06f, 2.4f, 0.06f}, {0, 1.2f, 0});
  auto* tip = w.CreateObject("rodTip", &rod->transform);
  tip->transform.localPosition = {0, 2.4f, 0};
  boy->rodTip.Reset(tip);
}

}  // namespace

uint32_t CharacterOutfitColor(int outfitId) { return OutfitColor(outfitId); }

const eng::Prefab* CharacterModelTemplate(int outfitId) {
  auto& outfits = game::OutfitData::Instance().outfitInfos;
  if (outfitId < 0 || (!outfits.empty() && outfitId >= int(outfits.size()))) return nullptr;
  static std::map<int, std::unique_ptr<eng::Prefab>> templates;
  auto& slot = templates[outfitId];
  if (!slot) {
    slot = std::make_unique<eng::Prefab>();
    slot->name = outfits.empty() ? "CharacterBoy" : outfits[size_t(outfitId)].model;
    slot->build = [outfitId](eng::GameObject& o) { BuildModel(o, outfitId); };
  }
  return slot.get();
}
