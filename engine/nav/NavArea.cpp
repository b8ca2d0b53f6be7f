/*
 * Stores walkable ground as rectangles and answers position, height, segment and path queries on
 * it. Each edit raises version_, and the first query that needs the grid afterwards rebuilds it
 * from the rectangles. FindPath moves both ends onto the area and tries a straight line; failing
 * that, it searches the grid cells, pulls a line taut through the edges they share and drops
 * corners that can be skipped. The current area is kept in a file-wide handle that Awake sets,
 * OnDestroy clears and Current() refills by searching the world.
 */
#include "engine/nav/NavArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/World.h"
#include "engine/math/FloatMath.h"

namespace eng {
namespace {

// Tolerance in world units. Points on an edge count as inside, and rectangles whose edges differ
// by no more than this still join.
constexpr float kEps = 1e-4f;

Handle<NavArea> g_current;

struct P2 {
  float x = 0, z = 0;
};
P2 Flat(Vec3 v) { return {v.x, v.z}; }
// Twice the signed area of triangle abc. With +X to the right and +Z ahead, it is positive when c
// lies left of the line from a to b: a = (0, 0), b = (0, 1), c = (-1, 0) gives 1. The funnel in
// FindPath depends on this sign.
float Side(P2 a, P2 b, P2 c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }
bool Same(P2 a, P2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f; }

bool Inside(const NavRect& r, float x, float z, float eps) {
  return x >= r.minX - eps && x <= r.maxX + eps && z >= r.minZ - eps && z <= r.maxZ + eps;
}

// Part of the segment a + t (b - a), t in [0, 1], inside the rectangle (slab clipping).
bool Clip(const NavRect& r, P2 a, P2 b, float& t0, float& t1) {
  // t0 and t1 mean something only when the result is true. Each axis narrows the range: going from
  // x = 0 to x = 10 across a rectangle spanning x 2 to 4 leaves about 0.2 to 0.4.
  t0 = 0;
  t1 = 1;
  float d[2] = {b.x - a.x, b.z - a.z};
  float o[2] = {a.x, a.z};
  float lo[2] = {r.minX - kEps, r.minZ - kEps}, hi[2] = {r.maxX + kEps, r.maxZ + kEps};
  for (int k = 0; k < 2; ++k) {
    // No movement along this axis, so dividing is impossible: the segment is within the slab for
    // its whole length or misses it. A single point inside the rectangle thus keeps the full range
    // 0 to 1.
    if (std::fabs(d[k]) < 1e-12f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return false;
      continue;
    }
    float u0 = (lo[k] - o[k]) / d[k], u1 = (hi[k] - o[k]) / d[k];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

// Sorts the values and merges those within kEps of the last one kept, so nearly touching edges
// share one line instead of leaving a sliver column: {0, 5, 5.00005, 10} becomes {0, 5, 10}.
std::vector<float> Cuts(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  std::vector<float> out;
  for (float x : v)
    if (out.empty() || x - out.back() > kEps) out.push_back(x);
  return out;
}

}  // namespace

// Counts height differences too, unlike the agent's remaining distance, which is flat.
float NavPath::Length() const {
  float len = 0;
  for (size_t i = 1; i < corners.size(); ++i) len += Distance(corners[i - 1], corners[i]);
  return len;
}

// ---------------------------------------------------------------- service

NavArea* NavArea::Current() {
  if (NavArea* a = g_current.get()) return a;
  if (!World::HasCurrent()) return nullptr;
  NavArea* found = World::Current().FindObjectOfType<NavArea>(true);
  g_current.Reset(found);
  return found;
}

void NavArea::Awake() { g_current.Reset(this); }

void NavArea::OnDestroy() {
  // Another area may have become current since this one woke, and it must stay registered.
  if (g_current.get() == this) g_current.Reset();
}

// ---------------------------------------------------------------- editing

int NavArea::AddRect(const NavRect& rect) {
  // Opposite corners may come in either order; Inside and Clip rely on min not exceeding max.
  NavRect r = rect;
  if (r.minX > r.maxX) std::swap(r.minX, r.maxX);
  if (r.minZ > r.maxZ) std::swap(r.minZ, r.maxZ);
  // Ids are not reused, even after Clear, so an old id finds nothing rather than a newer
  // rectangle.
  int id = nextId_++;
  rects_.push_back({id, r});
  Touch();
  return id;
}

int NavArea::AddRect(float minX, float minZ, float maxX, float maxZ, float y) {
  return AddRect(NavRect{minX, minZ, maxX, maxZ, y});
}

int NavArea::AddRectCentered(Vec3 c, float sizeX, float sizeZ) {
  return AddRect(c.x - sizeX / 2, c.z - sizeZ / 2, c.x + sizeX / 2, c.z + sizeZ / 2, c.y);
}

bool NavArea::RemoveRect(int id) {
  auto it = std::find_if(rects_.begin(), rects_.end(), [id](const Entry& e) { return e.id == id; });
  // An unknown id leaves the version alone, so agents do not plan again for nothing.
  if (it == rects_.end()) return false;
  rects_.erase(it);
  Touch();
  return true;
}

void NavArea::Clear() {
  rects_.clear();
  Touch();
}

// The pointer refers into rects_ and may dangle after the next edit.
const NavRect* NavArea::Rect(int id) const {
  for (auto& e : rects_)
    if (e.id == id) return &e.rect;
  return nullptr;
}

// Every change to rects_ has to end here, or the cached grid and the agents' paths go stale.
void NavArea::Touch() { ++version_; }

// ---------------------------------------------------------------- queries

bool NavArea::IsOnArea(Vec3 p) const {
  for (auto& e : rects_)
    if (Inside(e.rect, p.x, p.z, kEps)) return true;
  return false;
}

float NavArea::HeightAt(float x, float z, float fallback) const {
  // Where rectangles overlap, the one added first decides the height.
  for (auto& e : rects_)
    if (Inside(e.rect, x, z, kEps)) return e.rect.y;
  return fallback;
}

bool NavArea::SamplePosition(Vec3 p, float maxDistance, Vec3& out) const {
  float best = std::numeric_limits<float>::infinity();
  Vec3 bestPoint;
  for (auto& e : rects_) {
    const NavRect& r = e.rect;
    // Clamping x and z gives the rectangle's nearest point. The distance includes height, so a
    // rectangle directly below p can lose to one beside it at p's level.
    Vec3 q{Clamp(p.x, r.minX, r.maxX), r.y, Clamp(p.z, r.minZ, r.maxZ)};
    float d = (q - p).SqrLength();
    if (d < best) {
      best = d;
      bestPoint = q;
    }
  }
  // Written as a negation so that a NaN limit is refused.
  if (!(best <= maxDistance * maxDistance)) return false;
  out = bestPoint;
  return true;
}

bool NavArea::SegmentOnArea(Vec3 a, Vec3 b) const {
  // The segment is on the area when the pieces of it inside the rectangles leave no gap.
  P2 pa = Flat(a), pb = Flat(b);
  std::vector<std::pair<float, float>> spans;
  for (auto& e : rects_) {
    float t0, t1;
    if (Clip(e.rect, pa, pb, t0, t1)) spans.emplace_back(t0, t1);
  }
  // With the pieces ordered by start, one that begins beyond `reach` proves a gap, since no later
  // piece can begin earlier. [0, 0.4] and [0.4, 1] pass; [0, 0.4] and [0.5, 1] fail.
  std::sort(spans.begin(), spans.end());
  float reach = 0;
  bool started = false;
  for (auto& s : spans) {
    if (s.first > reach + 1e-5f) return false;
    if (!started && s.first > 1e-5f) return false;
    started = true;
    reach = std::max(reach, s.second);
    if (reach >= 1 - 1e-5f) return true;
  }
  return false;
}

const NavArea::Grid& NavArea::grid() const {
  // Many edits in a row cost one rebuild, at the next query. gridVersion_ starts below version_,
  // so the first call builds.
  if (gridVersion_ == version_) return grid_;
  gridVersion_ = version_;
  std::vector<float> xs, zs;
  for (auto& e : rects_) {
    xs.push_back(e.rect.minX);
    xs.push_back(e.rect.maxX);
    zs.push_back(e.rect.minZ);
    zs.push_back(e.rect.maxZ);
  }
  grid_.xs = Cuts(std::move(xs));
  grid_.zs = Cuts(std::move(zs));
  // There is one cell fewer than cut lines; the max keeps an empty area at 0 instead of -1.
  grid_.nx = std::max(0, int(grid_.xs.size()) - 1);
  grid_.nz = std::max(0, int(grid_.zs.size()) - 1);
  grid_.walkable.assign(size_t(grid_.nx) * size_t(grid_.nz), 0);
  for (int j = 0; j < grid_.nz; ++j)
    for (int i = 0; i < grid_.nx; ++i) {
      // Cut lines follow all rectangle edges, so testing the centre settles the whole cell.
      // Rectangles spanning x 0 to 4 and 2 to 6 give columns 0-2, 2-4 and 4-6. Cells are numbered
      // row by row, j * nx + i.
      float cx = (grid_.xs[i] + grid_.xs[i + 1]) / 2, cz = (grid_.zs[j] + grid_.zs[j + 1]) / 2;
      for (auto& e : rects_)
        if (Inside(e.rect, cx, cz, 0)) {
          grid_.walkable[size_t(j) * grid_.nx + i] = 1;
          break;
        }
    }
  return grid_;
}

int NavArea::CellAt(float x, float z) const {
  const Grid& g = grid();
  if (g.nx == 0 || g.nz == 0) return -1;
  auto column = [](const std::vector<float>& cuts, float v) {
    // Finds the last cut not above v. The clamp puts the far edge in the last column: cuts {0, 2,
    // 4} with v = 4 give 2, clamped to 1.
    int i = int(std::upper_bound(cuts.begin(), cuts.end(), v) - cuts.begin()) - 1;
    return std::clamp(i, 0, int(cuts.size()) - 2);
  };
  int i = column(g.xs, x), j = column(g.zs, z);
  // On a cut line the point belongs to the cells on both sides; take a walkable one.
  for (int sj : {j, j - 1, j + 1})
    for (int si : {i, i - 1, i + 1}) {
      if (si < 0 || sj < 0 || si >= g.nx || sj >= g.nz) continue;
      if (!g.walkable[size_t(sj) * g.nx + si]) continue;
      // A neighbouring cell is accepted only if the point lies on its border, within kEps.
      if (x >= g.xs[si] - kEps && x <= g.xs[si + 1] + kEps && z >= g.zs[sj] - kEps && z <= g.zs[sj + 1] + kEps)
        return sj * g.nx + si;
    }
  return -1;
}

NavPath NavArea::FindPath(Vec3 from, Vec3 to) const {
  NavPath path;
  // An empty area must leave here: kAnywhere squares to infinity, a limit that SamplePosition's
  // starting distance of infinity would also meet.
  if (rects_.empty()) return path;
  constexpr float kAnywhere = std::numeric_limits<float>::max();
  if (!IsOnArea(from)) SamplePosition(from, kAnywhere, from);
  if (!IsOnArea(to)) SamplePosition(to, kAnywhere, to);
  from.y = HeightAt(from.x, from.z, from.y);
  to.y = HeightAt(to.x, to.z, to.y);
  // Assumed until the search shows otherwise; the failures below overwrite it.
  path.status = NavPathStatus::Complete;
  if (SegmentOnArea(from, to)) {
    path.corners = {from, to};
    return path;
  }

  const Grid& g = grid();
  int start = CellAt(from.x, from.z), goal = CellAt(to.x, to.z);
  if (start < 0 || goal < 0) {
    path.status = NavPathStatus::Invalid;
    return path;
  }
  auto center = [&g](int c) {
    int i = c % g.nx, j = c / g.nx;
    return P2{(g.xs[i] + g.xs[i + 1]) / 2, (g.zs[j] + g.zs[j + 1]) / 2};
  };
  auto dist = [](P2 a, P2 b) { return Hypot(a.x - b.x, a.z - b.z); };
  // How close a cell comes to the goal point, for the partial path when the goal is cut off.
  auto gap = [&g, &to](int c) {
    int i = c % g.nx, j = c / g.nx;
    float dx = to.x - Clamp(to.x, g.xs[i], g.xs[i + 1]), dz = to.z - Clamp(to.z, g.zs[j], g.zs[j + 1]);
    return dx * dx + dz * dz;
  };

  // A* over the cells.
  size_t n = g.walkable.size();
  std::vector<float> cost(n, std::numeric_limits<float>::infinity());
  std::vector<int> came(n, -1);
  std::vector<uint8_t> closed(n, 0);
  using Item = std::pair<float, int>;
  // Smallest estimated total first; equal estimates go to the lower cell number, which keeps the
  // order repeatable.
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  P2 goalCenter = center(goal);
  cost[start] = 0;
  open.push({dist(center(start), goalCenter), start});
  int nearest = start;
  float nearestGap = gap(start);
  bool reached = false;
  while (!open.empty()) {
    int c = open.top().second;
    open.pop();
    // A cell is queued again whenever a cheaper way to it turns up, so outdated entries are
    // skipped here.
    if (closed[c]) continue;
    closed[c] = 1;
    // The straight distance between centres never exceeds the cost of stepping there, so the
    // goal's first removal from the queue has its cheapest cost.
    if (c == goal) {
      reached = true;
      break;
    }
    float cg = gap(c);
    if (cg < nearestGap) {
      nearestGap = cg;
      nearest = c;
    }
    int i = c % g.nx, j = c / g.nx;
    // No diagonal steps: such cells meet only at a corner and share no edge to use as a portal.
    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      int ni = i + di[k], nj = j + dj[k];
      if (ni < 0 || nj < 0 || ni >= g.nx || nj >= g.nz) continue;
      int nc = nj * g.nx + ni;
      if (!g.walkable[nc] || closed[nc]) continue;
      float c2 = cost[c] + dist(center(c), center(nc));
      if (c2 < cost[nc]) {
        cost[nc] = c2;
        came[nc] = c;
        open.push({c2 + dist(center(nc), goalCenter), nc});
      }
    }
  }
  if (!reached) {
    path.status = NavPathStatus::Partial;
    // The search ran dry, so the path ends at the closest point of the nearest cell reached. Both
    // goal and to must change before the corridor and portals are built from them.
    goal = nearest;
    int i = goal % g.nx, j = goal / g.nx;
    to = {Clamp(to.x, g.xs[i], g.xs[i + 1]), to.y, Clamp(to.z, g.zs[j], g.zs[j + 1])};
    to.y = HeightAt(to.x, to.z, to.y);
  }
  std::vector<int> cells;
  // Follows the predecessors back from the goal, hence the reversal afterwards.
  for (int c = goal; c >= 0; c = came[c]) {
    cells.push_back(c);
    if (c == start) break;
  }
  std::reverse(cells.begin(), cells.end());

  // The portals (shared edges) along the corridor, each as its left and right end seen walking on.
  std::vector<std::pair<P2, P2>> portals;
  // The start and the end are portals of zero width, which makes the funnel begin and close on
  // exact points.
  portals.push_back({Flat(from), Flat(from)});
  for (size_t k = 1; k < cells.size(); ++k) {
    int a = cells[k - 1], b = cells[k];
    int ai = a % g.nx, aj = a / g.nx, bi = b % g.nx, bj = b / g.nx;
    P2 p, q;
    if (ai != bi) {
      // Cell i spans cuts i to i + 1, so columns 1 and 2 meet at cut 2, the larger index.
      float x = g.xs[std::max(ai, bi)];
      p = {x, g.zs[aj]};
      q = {x, g.zs[aj + 1]};
    } else {
      float z = g.zs[std::max(aj, bj)];
      p = {g.xs[ai], z};
      q = {g.xs[ai + 1], z};
    }
    P2 ca = center(a), cb = center(b);
    P2 d{cb.x - ca.x, cb.z - ca.z}, m{(p.x + q.x) / 2, (p.z + q.z) / 2};
    // Same sign rule as Side, measured from the middle of the edge: walking toward +X, the end
    // with the larger z is the left one.
    bool pLeft = d.x * (p.z - m.z) - d.z * (p.x - m.x) > 0;
    portals.push_back(pLeft ? std::make_pair(p, q) : std::make_pair(q, p));
  }
  portals.push_back({Flat(to), Flat(to)});

  // String pulling through the portals (the simple stupid funnel).
  std::vector<P2> pts{Flat(from)};
  P2 apex = Flat(from), left = apex, right = apex;
  size_t apexI = 0, leftI = 0, rightI = 0;
  for (size_t i = 1; i < portals.size(); ++i) {
    P2 l = portals[i].first, r = portals[i].second;
    // The new right end does not widen the funnel. If it is still right of the left side, the
    // funnel narrows to it; if it has crossed over, the path must bend at the left point, which
    // becomes the new apex. The scan then resumes just after that point's portal. Same() covers a
    // side that has collapsed onto the apex, where Side gives 0 and decides nothing.
    if (Side(apex, right, r) >= 0) {
      if (Same(apex, right) || Side(apex, left, r) < 0) {
        right = r;
        rightI = i;
      } else {
        pts.push_back(left);
        apex = left;
        apexI = leftI;
        right = left = apex;
        rightI = leftI = apexI;
        i = apexI;
        continue;
      }
    }
    // The mirror case: a left end crossing the right side makes the right point a corner.
    if (Side(apex, left, l) <= 0) {
      if (Same(apex, left) || Side(apex, right, l) > 0) {
        left = l;
        leftI = i;
      } else {
        pts.push_back(right);
        apex = right;
        apexI = rightI;
        left = right = apex;
        leftI = rightI = apexI;
        i = apexI;
        continue;
      }
    }
  }
  if (!Same(pts.back(), Flat(to))) pts.push_back(Flat(to));

  // Drop corners that a straight line can skip (the corridor of cells is not always the best one).
  auto lift = [this](P2 p) { return Vec3{p.x, HeightAt(p.x, p.z), p.z}; };
  path.corners.push_back(from);
  size_t at = 0;
  while (at + 1 < pts.size()) {
    size_t next = at + 1;
    // Tries the farthest point first, so each jump skips as many corners as it can. The next point
    // needs no test, being the fallback.
    for (size_t k = pts.size() - 1; k > at + 1; --k)
      if (SegmentOnArea(lift(pts[at]), lift(pts[k]))) {
        next = k;
        break;
      }
    // The last corner is `to` itself, keeping the height already worked out for it.
    path.corners.push_back(next + 1 == pts.size() ? to : lift(pts[next]));
    at = next;
  }
  return path;
}

}  // namespace eng
