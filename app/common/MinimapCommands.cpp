// The overhead map as seen from outside: the "minimap" root of the state dump (the web shell
// reads its camera to draw the map).
#include "app/common/StatePaths.h"
#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "game/player/CameraController.h"
#include "game/player/MinimapView.h"
#include "game/ranch/Land.h"

using nlohmann::json;

namespace {

// Reads null unless both the panel and its controller exist.
json MinimapState(eng::World& world) {
  auto* panel = world.FindObjectOfType<MinimapPanel>(true);
  MinimapController* map = panel ? panel->Controller() : nullptr;
  if (!panel || !map) return nullptr;
  json tiles = json::object();
  if (auto* view = world.FindObjectOfType<MinimapView>(true))
    for (auto& t : view->tiles)
      if (t.land && t.tile) {
        // An inactive tile, or one without a Renderable, reads as an empty style, and the marker's
        // text follows the same rule. Entries are keyed by landId, so two tiles of one land would
        // leave only the later one.
        auto* r = t.tile->GetComponent<eng::Renderable>();
        auto* m = t.marker ? t.marker->GetComponent<eng::Renderable>() : nullptr;
        tiles[t.land->landId] = {{"tile", t.tile->activeSelf() && r ? r->style : ""},
                                 {"marker", t.marker && t.marker->activeSelf() && m ? m->text : ""}};
      }
  // Without a camera transform the position reads as a default Vec3, so the root keeps its shape
  // for readers.
  eng::Vec3 cam = map->minimapCameraTransform ? map->minimapCameraTransform->transform.position() : eng::Vec3{};
  return {{"open", panel->IsOpen()},
          {"cameraShown", map->cameraShown},
          {"camera", {cam.x, cam.y, cam.z}},
          {"orthographicSize", map->orthographicSize},
          {"tiles", tiles}};
}

}  // namespace

// The second entry is the place for a writer; this root supplies none.
void RegisterMinimapCommands() { StatePaths::AddRoot("minimap", {MinimapState, nullptr}); }
