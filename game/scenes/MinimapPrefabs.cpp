/*
 * Builds the overhead map in two halves: world objects under the island, and a button and panel on
 * the HUD canvas. The world half is a root object carrying the controller and the view, with a
 * tile and a marker for each plot, a cone for the player, and a camera held apart from that root.
 * The HUD half turns clicks into calls on the panel (open, close) and on the controller (move,
 * zoom). Plots, player and HUD must exist first, since their objects are looked up or linked while
 * building.
 */
#include "game/scenes/MinimapPrefabs.h"

#include <string>

#include "engine/render/Renderable.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/player/CameraController.h"
#include "game/player/MinimapView.h"
#include "game/ranch/Land.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/HudPanelQueue.h"

namespace {
using eng::Vec2;
using eng::Vec3;
using eng::ui::Button;

eng::Renderable* Flat(eng::GameObject& o, scene::LookKind kind, eng::Renderable::Shape shape, uint32_t color, Vec3 size,
                      const char* style) {
  auto* r = scene::AddLook(o, kind, shape, color, size, {}, style);
  r->castShadow = false;
  return r;
}

// The map's buttons: one picture, large captions.
Button* MapButton(eng::ui::Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& caption,
                  std::function<void()> onClick) {
  return eng::ui::AddShownButton(parent, name, "button_map", anchor, pos, size, caption, std::move(onClick), 52);
}

// The click handlers keep references to the panel and the controller, so both must outlive these
// buttons. Without the canvas nothing is built and the panel's links stay as they were.
void BuildPanel(eng::World& w, MinimapPanel& panel, MinimapController& map) {
  eng::ui::Canvas* c = w.ui().FindCanvas("PlayCanvas");
  if (!c) return;
  // Below the gems and the shop button on the right edge, clear of the plort column at the left.
  panel.minimapButton = MapButton(*c, "minimapButton", {1, 0}, {-40, 490}, {140, 140}, "Map", [&panel] { panel.Open(); });
  // A HUD button like the shop's: under every panel, which covers it when open.
  if (auto* shop = c->Find("shopButton")) panel.minimapButton->SetSiblingAfter(*shop);
  auto* p = eng::ui::AddBackdrop(*c, "minimapPanel", 0.35f);
  // The square the overhead view is drawn into.
  auto* view = eng::ui::AddImage(*p, "view", {0.5f, 0.5f}, {0, -170}, {900, 900}, "minimap_frame");
  view->color = eng::ui::Color(0.1f, 0.35f, 0.55f, 1);
  const Vec2 pad{0.5f, 0.5f};
  // The pad's lowest button ends above the banner's strip on a 16:9 phone.
  const float y = 400, s = 150;
  // The pad is a cross in three rows: with y = 400 and s = 150 the offsets are 390 for up, 540 for
  // left, right and zoom, and 690 for down. Left and right sit at -170 and 170, the zoom buttons
  // further out at -380 and 380.
  MapButton(*p, "upButton", pad, {0, y - 10}, {s, s}, "^", [&map] { map.MoveUp(); });
  MapButton(*p, "downButton", pad, {0, y + 2 * s - 10}, {s, s}, "v", [&map] { map.MoveDown(); });
  MapButton(*p, "leftButton", pad, {-s - 20, y + s - 10}, {s, s}, "<", [&map] { map.MoveLeft(); });
  MapButton(*p, "rightButton", pad, {s + 20, y + s - 10}, {s, s}, ">", [&map] { map.MoveRight(); });
  MapButton(*p, "zoomInButton", pad, {-380, y + s - 10}, {s, s}, "+", [&map] { map.ZoomIn(); });
  MapButton(*p, "zoomOutButton", pad, {380, y + s - 10}, {s, s}, "-", [&map] { map.ZoomOut(); });
  MapButton(*p, "closeButton", {0.5f, 0.5f}, {430, -560}, {130, 130}, "X", [&panel] { panel.Close(); });
  p->SetActive(false);
  panel.minimapPanel = p;
}
}  // namespace

void BuildMinimap(eng::World& w, eng::GameObject& island, GameController& gc, eng::GameObject& player, eng::GameObject& hudOwner) {
  auto* minimap = w.CreateObject("Minimap", &island.transform);
  auto* cam = w.CreateObject("MinimapCamera", &island.transform);
  cam->transform.localPosition = {0, 60, 0};
  cam->SetActive(false);
  auto* mm = minimap->AddComponent<MinimapController>();
  mm->minimapCameraTransform.Reset(cam);
  mm->playerTransform.Reset(&player);
  mm->moveSpeed = RanchPrefabs::Tune("MinimapController", "moveSpeed", 4);
  mm->zoomSpeed = RanchPrefabs::Tune("MinimapController", "zoomSpeed", 2);

  auto* view = minimap->AddComponent<MinimapView>();
  view->player.Reset(&player);
  for (auto& h : gc.lands) {
    Land* land = h.get();
    if (!land) continue;
    // A world position, used below as a local one under the map root. The two agree only while the
    // island and the map root stay unmoved at the origin.
    Vec3 at = land->transform().position();
    MinimapView::Tile t;
    t.land.Reset(land);
    auto* tile = w.CreateObject("minimapTile " + land->landId, &minimap->transform);
    tile->transform.localPosition = {at.x, MinimapView::kHeight, at.z};
    // A plot's ground is 20 units wide, so 19 leaves a one-unit gap between adjoining tiles.
    Flat(*tile, scene::LookKind::MapTile, eng::Renderable::Shape::Plane, 0x7ccf4f, {19, 0, 19}, "minimap_open");
    t.tile.Reset(tile);
    auto* marker = w.CreateObject("minimapMarker " + land->landId, &minimap->transform);
    // Slightly above the tile, so the two flat planes do not share a height and the marker shows
    // on top from overhead.
    marker->transform.localPosition = {at.x, MinimapView::kHeight + 0.3f, at.z};
    Flat(*marker, scene::LookKind::MapName, eng::Renderable::Shape::Plane, 0xffffff, {7, 0, 7}, "minimap_building");
    t.marker.Reset(marker);
    // The list takes a copy, so both handles have to be set before this.
    view->tiles.push_back(t);
  }
  auto* me = w.CreateObject("minimapPlayer", &minimap->transform);
  Flat(*me, scene::LookKind::MapPlayer, eng::Renderable::Shape::Cone, 0xff3d3d, {3, 3, 3}, "minimap_player");
  view->playerMarker.Reset(me);
  minimap->SetActive(false);

  auto* panel = hudOwner.AddComponent<MinimapPanel>();
  panel->minimap.Reset(minimap);
  BuildPanel(w, *panel, *mm);
  // Has to follow BuildPanel, which sets minimapPanel. A HUD owner without a queue just skips
  // this.
  if (HudPanelQueue* queue = HudPanelQueue::Of(hudOwner)) queue->Register(panel->minimapPanel);
}
