#include "game/player/MinimapView.h"

#include <string>

#include "engine/render/Renderable.h"
#include "engine/ui/Widget.h"
#include "game/player/CameraController.h"
#include "game/ranch/Farm.h"
#include "game/ranch/Land.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/seams/LookKind.h"

namespace {
const char* TileStyle(MinimapTile t) {
  switch (t) {
    case MinimapTile::PlatformColor: return "minimap_open";
    case MinimapTile::QuestionMark: return "minimap_question";
    case MinimapTile::StarMark: return "minimap_star";
    case MinimapTile::None: break;
  }
  return "";
}
uint32_t TileColor(MinimapTile t) {
  switch (t) {
    case MinimapTile::PlatformColor: return 0x7ccf4f;
    case MinimapTile::QuestionMark: return 0xb0a99a;
    case MinimapTile::StarMark: return 0xffc83d;
    case MinimapTile::None: break;
  }
  return 0;
}
// What the map writes on a plot that carries a building.
const char* BuildingWord(SpecialLand s) {
  switch (s) {
    case SpecialLand::Shop1:
    case SpecialLand::Shop2:
    case SpecialLand::ShopMiniPlort1: return "Market";
    case SpecialLand::FishShop: return "Fish shop";
    case SpecialLand::Barn1:
    case SpecialLand::Barn2: return "Barn";
    case SpecialLand::UpgradeHouse: return "Tools";
    case SpecialLand::None: break;
  }
  return "";
}
}  // namespace

void MinimapView::OnEnable() { Refresh(); }

void MinimapView::Update() {
  // Plots open and corrals hatch while the map is up; a score of plots is cheap to look at.
  Refresh();
}

void MinimapView::Refresh() {
  for (auto& t : tiles) {
    Land* land = t.land.get();
    if (!land || !t.tile) continue;
    MinimapTile kind = land->platformMinimap;
    t.tile->SetActive(kind != MinimapTile::None);
    if (auto* r = t.tile->GetComponent<eng::Renderable>()) {
      r->style = TileStyle(kind);
      r->color = TileColor(kind);
    }
    if (!t.marker) continue;
    // A hatched corral shows its kind, a building its name, a special slime's plot its slime; a
    // corral that never hatched shows nothing yet.
    Farm* farm = land->farm.get();
    bool kindMark = farm && !farm->specialMinimap.empty() && farm->farmInfo;
    std::string text = kindMark                                  ? farm->specialMinimap
                       : land->specialLand != SpecialLand::None ? BuildingWord(land->specialLand)
                       : land->miniGameSlime                    ? "Slime"
                                                                : "";
    t.marker->SetActive(land->specialMinimapShown && !text.empty());
    if (auto* r = t.marker->GetComponent<eng::Renderable>()) {
      // The kind as a plort of its colour; a building as its name, which faces the map camera.
      r->shape = kindMark ? eng::Renderable::Shape::Crystal : eng::Renderable::Shape::Label;
      r->size = kindMark ? eng::Vec3{4, 4, 4} : eng::Vec3{10, 3, 0};
      r->color = kindMark ? RanchPrefabs::KindColor(farm->farmInfo->slimeType) : 0xffffff;
      r->style = kindMark ? "minimap_kind" : "minimap_building bubble";
      game::SetLook(*r, kindMark ? game::LookKind::MapPlort : game::LookKind::MapName);
      r->text = text;
    }
  }
  if (playerMarker && player) {
    eng::Vec3 p = player->transform.position();
    playerMarker->transform.SetPosition({p.x, kHeight + 0.5f, p.z});
    playerMarker->transform.SetRotation(player->transform.rotation());
  }
}

bool MinimapPanel::IsOpen() const { return minimapPanel && minimapPanel->activeInHierarchy(); }

MinimapController* MinimapPanel::Controller() const {
  return minimap ? minimap->GetComponent<MinimapController>() : nullptr;
}

void MinimapPanel::Open() {
  if (minimap) minimap->SetActive(true);
  if (minimapPanel) minimapPanel->SetActive(true);
  if (minimapButton) minimapButton->SetActive(false);
}

void MinimapPanel::Close() {
  if (minimap) minimap->SetActive(false);
  if (minimapPanel) minimapPanel->SetActive(false);
  if (minimapButton) minimapButton->SetActive(true);
}
