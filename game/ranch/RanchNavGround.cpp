#include "game/ranch/RanchNavGround.h"

#include <set>

#include "engine/core/World.h"
#include "engine/nav/NavArea.h"
#include "game/core/GameController.h"
#include "game/ranch/Land.h"

void RanchNavGround::Start() {
  if (!area) area.Reset(gameObject().GetComponent<eng::NavArea>());
  Sync();
}

// Cheap enough for every frame: a score of plots, compared by their record's prices.
void RanchNavGround::Update() { Sync(); }

bool RanchNavGround::Sync() {
  eng::NavArea* nav = area.get();
  if (!nav || !GameController::HasInstance()) return false;
  GameController* gc = GameController::Instance();
  if (!gc) return false;
  bool changed = false;
  size_t openCount = 0;
  for (auto& h : gc->lands) {
    Land* land = h.get();
    if (!land || !land->landInfo || !Land::IsOpen(land->landInfo->landIndex)) continue;
    ++openCount;
    if (rects_.count(land->landId)) continue;
    eng::Vec3 c = land->transform().position();
    rects_[land->landId] = nav->AddRectCentered({c.x, 0, c.z}, plotSize, plotSize);
    changed = true;
  }
  if (openCount == rects_.size()) return changed;
  // A plot closed again (a test or a restored save): drop what is no longer open.
  std::set<std::string> open;
  for (auto& h : gc->lands)
    if (Land* land = h.get(); land && land->landInfo && Land::IsOpen(land->landInfo->landIndex)) open.insert(land->landId);
  for (auto it = rects_.begin(); it != rects_.end();) {
    if (open.count(it->first)) {
      ++it;
      continue;
    }
    nav->RemoveRect(it->second);
    it = rects_.erase(it);
    changed = true;
  }
  return changed;
}
