#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"  // the handles' bodies live there
#include "engine/math/Vec.h"

namespace eng {

// A flat walkable rectangle on the ground plane, at height y.
struct NavRect {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  float y = 0;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // from the start to the end, both included
  float Length() const;
};

// The walkable ground of a scene: a union of axis-aligned rectangles (the open plots, the paths,
// the arena) that grows and shrinks at runtime. Rectangles that overlap or share an edge connect;
// ones that meet only at a corner do not. Tests of being on the area look at x and z only.
//
// It is a scene service: a component on a scene object, found through NavArea::Current() (the
// last one woken in the current world), so each scene brings its own ground and a scene load
// takes it away.
class NavArea : public Component {
 public:
  static NavArea* Current();

  int AddRect(const NavRect& rect);
  int AddRect(float minX, float minZ, float maxX, float maxZ, float y = 0);
  int AddRectCentered(Vec3 center, float sizeX, float sizeZ);
  bool RemoveRect(int id);
  void Clear();
  const NavRect* Rect(int id) const;
  int rectCount() const { return static_cast<int>(rects_.size()); }
  // Changes with every edit, so agents know to plan again.
  uint64_t version() const { return version_; }

  bool IsOnArea(Vec3 p) const;
  // Nearest point of the area within maxDistance of p; false (out untouched) when there is none.
  bool SamplePosition(Vec3 p, float maxDistance, Vec3& out) const;
  // Height of the ground under (x, z), or fallback off the area.
  float HeightAt(float x, float z, float fallback = 0) const;
  // Whether the straight segment between the two points stays on the area (x and z).
  bool SegmentOnArea(Vec3 a, Vec3 b) const;
  // Shortest-ish path over the area. Ends off the area are first moved to its nearest point; an
  // end that cannot be reached gives a Partial path to the reachable point nearest to it.
  NavPath FindPath(Vec3 from, Vec3 to) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    int id;
    NavRect rect;
  };
  // The rectangles cut into a grid along all their edges; cells are whole walkable or not, and
  // neighbouring walkable cells share a full edge, which is the portal between them.
  struct Grid {
    std::vector<float> xs, zs;
    std::vector<uint8_t> walkable;
    int nx = 0, nz = 0;
  };
  void Touch();
  const Grid& grid() const;
  int CellAt(float x, float z) const;

  std::vector<Entry> rects_;
  int nextId_ = 1;
  uint64_t version_ = 1;
  mutable Grid grid_;
  mutable uint64_t gridVersion_ = 0;
};

}  // namespace eng
