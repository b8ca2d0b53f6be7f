#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Grid.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

// A shape covering more fine cells than this goes one level up (ground plates, walls, large
// volumes): few of them, and they would flood the fine grid.
constexpr int kMaxCellsPerShape = 64;
// Coarse cells are 2^kCoarseShift fine cells wide; still shapes covering more coarse cells than the
// limit (a sea, a whole island) are kept in a short list tested against every moving shape.
constexpr int kCoarseShift = 3;
constexpr int kMaxCoarseCells = 1024;
// Up to this many big still shapes are tested against every moving shape instead of gridded: a
// ground under everything costs one test a shape either way. More (walls around it too) are
// gridded, so that each moving shape meets only those near it.
constexpr size_t kMaxScannedShapes = 2;
// A still grid is indexed densely while the box of cells it covers has at most this many.
constexpr int64_t kMaxDenseCells = 1 << 18;
// A moving shape too big for the fine grid looks its fine cells up one by one up to this many,
// past which reading every still shape is cheaper.
constexpr int kMaxLookupCells = 512;
// How far a moving shape may wander before its still neighbours are looked up again.
constexpr float kLooseMargin = 0.5f;
constexpr uint32_t kMulti = 1;
// Moving shapes sharing a bucket beyond this many are swept instead of tested all against all.
constexpr uint32_t kSweepFrom = 8;
// Steps a drifting still shape must stand before it rejoins the still structure.
constexpr uint16_t kSettleSteps = 120;

// Cells are taller than wide and start below y = 0, so that things standing on a ground near
// y = 0 sit in one layer of cells instead of straddling two.
constexpr float kCellHeight = 4.f;
constexpr float kCellFloor = -0.25f;

using grid::AabbOverlap;
using grid::HashKey;
using grid::PackCell;

float Along(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

uint64_t PairKey(uint32_t sa, uint32_t sb) { return (uint64_t(sa) << 32) | sb; }

}  // namespace

// ---------------------------------------------------------------- pair set

void PhysicsWorld::PairSet::Reset(size_t expected) {
  size_t n = 64;
  while (n < expected * 2) n <<= 1;
  if (slots.size() != n)
    slots.assign(n, 0);
  else
    std::fill(slots.begin(), slots.end(), 0);
  mask = n - 1;
}

void PhysicsWorld::PairSet::Insert(uint64_t key) {
  uint64_t i = HashKey(key) & mask;
  while (slots[i] != 0 && slots[i] != key) i = (i + 1) & mask;
  slots[i] = key;
}

bool PhysicsWorld::PairSet::Contains(uint64_t key) const {
  if (slots.empty()) return false;
  uint64_t i = HashKey(key) & mask;
  while (slots[i] != 0) {
    if (slots[i] == key) return true;
    i = (i + 1) & mask;
  }
  return false;
}

// ---------------------------------------------------------------- registration

PhysicsWorld::PhysicsWorld() {
  for (auto& m : layerMask_) m = 0xffffffffu;
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not point into it.
  for (auto& p : proxies_)
    if (p.collider) {
      p.collider->proxy_ = -1;
      p.collider->serial_ = 0;
      p.collider->body_ = nullptr;
    }
  for (auto* b : bodyRefs_)
    if (b) {
      b->body_ = -1;
      b->attached_ = 0;
    }
}

size_t PhysicsWorld::colliderCount() const {
  size_t n = 0;
  for (auto& p : proxies_) n += p.collider ? 1 : 0;
  return n;
}

size_t PhysicsWorld::bodyCount() const {
  size_t n = 0;
  for (auto* b : bodyRefs_) n += b ? 1 : 0;
  return n;
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c, const Rigidbody* exclude) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = ComponentAs<Rigidbody>(comp.get()))
        if (rb->body_ >= 0 && rb != exclude) return rb;
  return nullptr;
}

void PhysicsWorld::Attach(Collider* c, Rigidbody* exclude) {
  c->body_ = FindBody(*c, exclude);
  if (c->body_) ++c->body_->attached_;
}

void PhysicsWorld::Detach(Collider* c) {
  if (c->body_) --c->body_->attached_;
  c->body_ = nullptr;
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->proxy_ >= 0) return;
  if (!world_) world_ = &c->gameObject().world();
  c->proxy_ = int32_t(proxies_.size());
  c->serial_ = nextSerial_++;
  proxies_.push_back({c, c->serial_, c->id()});
  hot_.push_back({});
  boxes_.push_back({});
  shapes_.push_back({});
  seen_.push_back({});
  Attach(c, nullptr);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (c->proxy_ < 0) return;
  Detach(c);
  proxies_[size_t(c->proxy_)].collider = nullptr;
  c->proxy_ = -1;
  c->serial_ = 0;  // pairs recorded under the old number end without an exit
  proxiesDirty_ = true;
}

void PhysicsWorld::ReattachSubtree(Rigidbody* b, Rigidbody* exclude) {
  std::vector<Collider*> cols;
  b->gameObject().GetComponentsInChildren<Collider>(cols, true);
  for (auto* c : cols)
    if (c->proxy_ >= 0) {
      Detach(c);
      Attach(c, exclude);
    }
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (b->body_ >= 0) return;
  if (!world_) world_ = &b->gameObject().world();
  b->body_ = int32_t(bodyRefs_.size());
  bodyRefs_.push_back(b);
  bodies_.push_back({});
  bodyPoses_.push_back({{}, b->transform().position()});
  ReattachSubtree(b, nullptr);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (b->body_ < 0) return;
  ReattachSubtree(b, b);
  if (b->attached_ > 0)  // colliders moved out of its subtree since they attached
    for (auto& p : proxies_)
      if (p.collider && p.collider->body_ == b) {
        Detach(p.collider);
        Attach(p.collider, b);
      }
  bodyRefs_[size_t(b->body_)] = nullptr;
  b->body_ = -1;
  b->attached_ = 0;
  bodiesDirty_ = true;
}

void PhysicsWorld::Compact() {
  // Order is kept: it is the registration order that events follow.
  if (bodiesDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < bodyRefs_.size(); ++r) {
      if (!bodyRefs_[r]) continue;
      bodyRefs_[w] = bodyRefs_[r];
      bodies_[w] = bodies_[r];
      bodyPoses_[w] = bodyPoses_[r];
      bodyRefs_[w]->body_ = int32_t(w);
      ++w;
    }
    bodyRefs_.resize(w);
    bodies_.resize(w);
    bodyPoses_.resize(w);
    bodiesDirty_ = false;
  }
  if (proxiesDirty_) {
    // Hot state and cached shapes move with their proxies: still shapes keep theirs across steps.
    // Nothing before the first hole moves.
    const size_t n = proxies_.size();
    size_t first = 0;
    while (first < n && proxies_[first].collider) ++first;
    remap_.resize(n);
    size_t w = first;
    for (size_t r = first; r < n; ++r) {
      if (!proxies_[r].collider) {
        if (hot_[r].flags & kInStatic) staticDirty_ = true;
        continue;
      }
      remap_[r] = uint32_t(w);
      proxies_[w] = proxies_[r];
      hot_[w] = hot_[r];
      boxes_[w] = boxes_[r];
      shapes_[w] = shapes_[r];
      seen_[w] = seen_[r];
      proxies_[w].collider->proxy_ = int32_t(w);
      ++w;
    }
    proxies_.resize(w);
    hot_.resize(w);
    boxes_.resize(w);
    shapes_.resize(w);
    seen_.resize(w);
    proxiesDirty_ = false;
    // A still shape gone means a rebuild anyway; otherwise the still entries renumber, unless
    // only shapes registered after every still one went (pooled things coming and going).
    if (!staticDirty_ && first <= staticLast_ && staticLast_ != UINT32_MAX) {
      auto renumber = [&](uint32_t& i) {
        if (i >= first) i = remap_[i];
      };
      for (StaticGrid* g : {&staticFine_, &staticCoarse_})
        for (CellEntry& e : g->entries) renumber(e.proxy);
      for (uint32_t& i : staticHuge_) renumber(i);
      renumber(staticLast_);
      // The still neighbours each moving shape found last step renumber too, so they stay valid.
      for (uint32_t& i : staticSeen_) renumber(i);
    }
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  } else {
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(layerMask_[a] & (1u << b));
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
  // A callback that steps the world again would see half-built state.
  if (inStep_ || !(dt > 0)) return;
  inStep_ = true;
  dt_ = dt;
  Compact();
  {
    Transform::ReadPass reading;  // neither writes a transform
    // Each body is taken as its first shape is, while its object is in the cache, and those
    // without a shape after.
    gathered_.assign(bodies_.size(), 0);
    GatherShapes();
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (!gathered_[i]) GatherBody(i);
  }
  BroadPhase();
  NarrowPhase();
  Solve(dt);
  WriteBack();
  // Callbacks last, once every position is final, from a list built before the first runs.
  BuildEvents();
  Dispatch();
  inStep_ = false;
}

void PhysicsWorld::GatherBody(size_t i) {
  gathered_[i] = 1;
  const float dt = dt_;
  Rigidbody* rb = bodyRefs_[i];
  Body& b = bodies_[i];
  BodyPose& pose = bodyPoses_[i];
  // The transform is the truth at the start of a step: moves made by code since the last one count.
  pose.transformPos = rb->transform().position();
  Vec3 p = pose.transformPos;
  if (rb->hasMove_) {
    p = rb->move_;
    rb->hasMove_ = false;
  }
  b.dynamic = !rb->isKinematic;
  b.moved = false;
  if (b.dynamic) {
    float inv = rb->mass > 1e-6f ? 1.f / rb->mass : 1e6f;
    b.invMass = inv;
    Vec3 v = rb->velocity;
    if (rb->sleeping_ && v.SqrLength() > 0) rb->sleeping_ = false;
    if (!rb->sleeping_) {
      if (rb->useGravity) v += Physics::gravity * dt;
      v += (rb->force_ * inv + rb->accel_) * dt + rb->impulse_ * inv + rb->velocityChange_;
      if (rb->drag > 0) v *= 1.f / (1.f + rb->drag * dt);
      p += v * dt;
    }
    b.vel = v;
  } else {
    b.invMass = 0;
    b.vel = (p - pose.lastPos) * (1.f / dt);
  }
  rb->force_ = rb->accel_ = rb->impulse_ = rb->velocityChange_ = Vec3{};
  b.pos = p;
}

PhysicsWorld::WorldShape PhysicsWorld::CachedShape(uint32_t i) {
  // Recomputed only when the transform, or an ancestor's, moved or the collider's own values
  // changed. A shape on an object without a parent is read straight from its local values, which
  // costs less than asking whether they changed, and its cache is left alone.
  const Collider& c = *proxies_[i].collider;
  if (!c.transform().parent()) return ComputeShape(c);
  ShapeCache& k = shapes_[i];
  uint64_t version = c.transform().poseVersion();
  Vec3 size = c.shape() == ShapeType::Sphere ? Vec3{static_cast<const SphereCollider&>(c).radius, 0, 0}
                                             : static_cast<const BoxCollider&>(c).size;
  if (version != k.poseVersion || !(c.center == k.center) || !(size == k.size)) {
    k.shape = ComputeShape(c);
    k.poseVersion = version;
    k.center = c.center;
    k.size = size;
  }
  return k.shape;
}

void PhysicsWorld::GatherShapes() {
  const float m = contactOffset * 0.5f;
  const Vec3 margin{m, m, m};
  if (m != staticMargin_) staticDirty_ = true;
  for (uint32_t i = 0; i < uint32_t(proxies_.size()); ++i) {
    Hot& h = hot_[i];
    Collider* c = proxies_[i].collider;
    const WorldShape s = CachedShape(i);
    uint8_t flags = kActive;
    if (c->isTrigger) flags |= kTrigger;
    if (Rigidbody* rb = c->body_) {
      if (!gathered_[size_t(rb->body_)]) GatherBody(size_t(rb->body_));
      if (!rb->detectCollisions) flags &= uint8_t(~kActive);
      const Body& b = bodies_[size_t(rb->body_)];
      const BodyPose& pose = bodyPoses_[size_t(rb->body_)];
      h.body = rb->body_;
      flags |= kHasBody;
      if (b.dynamic) flags |= kDynamic;
      h.offset = s.center - pose.transformPos;
      h.center = b.pos + h.offset;
      // A still shape that joined a body leaves the still structure.
      if (h.flags & kInStatic) staticDirty_ = true;
      flags |= uint8_t(h.flags & kInStatic);
    } else {
      // The still structure holds copies of the boxes: a still shape that changed leaves it for
      // the moving grid (one rebuild), and comes back once it has stood still long enough.
      const bool same = h.center == s.center && h.half == s.half && h.type == s.type;
      uint8_t keep = uint8_t(h.flags & (kInStatic | kBig | kDrifting));
      if (keep & kDrifting) {
        if (!same) {
          h.stood = 0;
        } else if (++h.stood >= kSettleSteps) {
          keep &= uint8_t(~kDrifting);
          staticDirty_ = true;
        }
      } else if (!(keep & kInStatic)) {
        staticDirty_ = true;
      } else if (!same) {
        keep |= kDrifting;
        h.stood = 0;
        staticDirty_ = true;
      }
      h.body = -1;
      h.center = s.center;
      flags |= keep;
    }
    h.half = s.half;
    h.type = s.type;
    h.layer = uint32_t(c->gameObject().layer) & 31u;
    h.flags = flags;
    Vec3 ext = s.type == shapes::kSphere ? Vec3{s.half.x, s.half.x, s.half.x} : s.half;
    boxes_[i] = {h.center - ext - margin, h.center + ext + margin};
  }
}

[[gnu::always_inline]] inline bool PhysicsWorld::PairAllowed(const Hot& a, const Hot& b) const {
  if (!(a.flags & kHasBody) && !(b.flags & kHasBody)) return false;  // static with static
  if (a.body == b.body && a.body >= 0) return false;                 // parts of one body
  if (!(layerMask_[a.layer] & (1u << b.layer))) return false;
  bool trigger = ((a.flags | b.flags) & kTrigger) != 0;
  return trigger || ((a.flags | b.flags) & kDynamic) != 0;  // kinematic and static never touch
}

// ---------------------------------------------------------------- broad phase
//
// Moving shapes (those of a body) are entered in a fine grid every step; still shapes live in a
// structure of their own, rebuilt only when one of them is added, removed or changed: a fine grid
// of the same cells, a coarse grid for the big ones, and a short list of the huge ones. Each
// moving shape then looks up the still cells it covers. Moving shapes too big for the fine grid
// are few and are tested against the other moving shapes directly.

void PhysicsWorld::StaticGrid::Build() {
  std::stable_sort(entries.begin(), entries.end(), [](const CellEntry& x, const CellEntry& y) { return x.cell < y.cell; });
  bounds = {0, -1, 0, -1, 0, -1};
  size_t cells = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].cell == entries[i - 1].cell) continue;
    ++cells;
    grid::Cell c = grid::UnpackCell(entries[i].cell);
    if (cells == 1) {
      bounds = {c.x, c.x, c.y, c.y, c.z, c.z};
    } else {
      bounds = {std::min(bounds.x0, c.x), std::max(bounds.x1, c.x), std::min(bounds.y0, c.y),
                std::max(bounds.y1, c.y), std::min(bounds.z0, c.z), std::max(bounds.z1, c.z)};
    }
  }
  dense.clear();
  slots.clear();
  const bool useDense = cells > 0 && bounds.count() <= kMaxDenseCells;
  if (useDense) {
    dense.assign(size_t(bounds.count()), Span{});
  } else {
    size_t n = 16;
    while (n < cells * 2) n <<= 1;
    slots.assign(n, Slot{});
    mask = n - 1;
  }
  for (uint32_t i = 0; i < uint32_t(entries.size());) {
    uint64_t cell = entries[i].cell;
    uint32_t j = i + 1;
    while (j < entries.size() && entries[j].cell == cell) ++j;
    if (useDense) {
      grid::Cell c = grid::UnpackCell(cell);
      dense[size_t((int64_t(c.z - bounds.z0) * (bounds.y1 - bounds.y0 + 1) + (c.y - bounds.y0)) *
                       (bounds.x1 - bounds.x0 + 1) +
                   (c.x - bounds.x0))] = {i, j};
    } else {
      uint64_t slot = HashKey(cell) & mask;
      while (slots[slot].key != 0) slot = (slot + 1) & mask;
      slots[slot] = {cell + 1, {i, j}};
    }
    i = j;
  }
}

bool PhysicsWorld::StaticGrid::Find(int32_t x, int32_t y, int32_t z, uint32_t& first, uint32_t& last) const {
  if (!dense.empty()) {
    // Callers clip their ranges to the bounds.
    const Span& s = dense[size_t((int64_t(z - bounds.z0) * (bounds.y1 - bounds.y0 + 1) + (y - bounds.y0)) *
                                     (bounds.x1 - bounds.x0 + 1) +
                                 (x - bounds.x0))];
    first = s.begin;
    last = s.end;
    return first != last;
  }
  if (slots.empty()) return false;
  const uint64_t cell = PackCell(x, y, z);
  for (uint64_t i = HashKey(cell) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots[i];
    if (s.key == cell + 1) {
      first = s.span.begin;
      last = s.span.end;
      return true;
    }
    if (s.key == 0) return false;
  }
}

// Inlined into the pair loops: it runs for every candidate, most of which it turns down.
[[gnu::always_inline]] inline void PhysicsWorld::AddPair(uint32_t a, uint32_t b) {
  if (!PairAllowed(hot_[a], hot_[b])) return;
  pairs_.push_back({std::min(a, b), std::max(a, b)});
}

void PhysicsWorld::RebuildStatic() {
  fine_ = grid::Level(cellSize_, kCellHeight, kCellFloor);
  staticFine_.shift = 0;
  staticCoarse_.shift = kCoarseShift;
  staticFine_.entries.clear();
  staticCoarse_.entries.clear();
  staticHuge_.clear();
  staticLast_ = UINT32_MAX;
  for (uint32_t i = 0; i < uint32_t(hot_.size()); ++i) {
    Hot& h = hot_[i];
    h.flags &= uint8_t(~kInStatic);
    if (h.flags & (kHasBody | kDrifting)) continue;
    h.flags = uint8_t((h.flags & ~kBig) | kInStatic);
    staticLast_ = i;
    const Box& bx = boxes_[i];
    StaticGrid* into = &staticFine_;
    grid::CellRange r = fine_.Range(bx.min, bx.max);
    if (r.count() > kMaxCellsPerShape) {
      h.flags |= kBig;
      r = r.Shifted(kCoarseShift);
      if (r.count() > kMaxCoarseCells) {
        staticHuge_.push_back(i);
        continue;
      }
      into = &staticCoarse_;
    }
    uint32_t bits = r.count() > 1 ? kMulti : 0u;
    for (int32_t x = r.x0; x <= r.x1; ++x)
      for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t z = r.z0; z <= r.z1; ++z) into->entries.push_back({PackCell(x, y, z), i, bits, bx});
  }
  // One or two big shapes are cheaper to test against every moving shape than to look up.
  size_t coarseShapes = 0;
  for (size_t k = 0; k < staticCoarse_.entries.size(); ++k)
    coarseShapes += k == 0 || staticCoarse_.entries[k].proxy != staticCoarse_.entries[k - 1].proxy;
  if (coarseShapes <= kMaxScannedShapes) {
    for (size_t k = 0; k < staticCoarse_.entries.size(); ++k)
      if (k == 0 || staticCoarse_.entries[k].proxy != staticCoarse_.entries[k - 1].proxy)
        staticHuge_.push_back(staticCoarse_.entries[k].proxy);
    staticCoarse_.entries.clear();
  }
  staticFine_.Build();
  staticCoarse_.Build();
  staticMargin_ = contactOffset * 0.5f;
  staticDirty_ = false;
  ++staticRebuilds_;
  ++staticLayout_;
}

void PhysicsWorld::BroadPhase() {
  pairs_.clear();
  if (staticDirty_) RebuildStatic();
  ++steps_;
  staticSeenPrev_.swap(staticSeen_);
  staticSeen_.clear();
  entries_.clear();
  moving_.clear();
  big_.clear();
  const grid::Level& fine = fine_;
  for (uint32_t i = 0; i < uint32_t(hot_.size()); ++i) {
    Hot& h = hot_[i];
    if (!(h.flags & kActive) || !(h.flags & (kHasBody | kDrifting))) continue;
    h.flags &= uint8_t(~kBig);
    const Box& bx = boxes_[i];
    grid::CellRange r = fine.Range(bx.min, bx.max);
    double cells = r.count();
    if (cells > kMaxCellsPerShape) {
      h.flags |= kBig;
      big_.push_back(i);
      continue;
    }
    moving_.push_back(i);
    uint32_t bits = cells > 1 ? kMulti : 0u;
    for (int32_t x = r.x0; x <= r.x1; ++x)
      for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t z = r.z0; z <= r.z1; ++z) entries_.push_back({PackCell(x, y, z), i, bits, bx});
    // Its still neighbours while its cells are at hand; the pairs are put in order afterwards.
    // A drifting shape has no body, and still shapes never meet still shapes.
    if (h.flags & kHasBody) PairWithStatic(i, kMaxLookupCells);
  }
  PairMovingWithMoving();
  PairMovingWithStatic();
  PairBig();
  SortPairs();
}

void PhysicsWorld::SortPairs() {
  // Pairs in registration order, whatever cells found them: the solver and the events then see
  // the same order for the same scene at any cell size. Two stable counting passes, by the
  // second proxy and then by the first.
  const size_t n = hot_.size();
  pairScratch_.resize(pairs_.size());
  auto pass = [&](std::vector<Pair>& from, std::vector<Pair>& to, bool byFirst) {
    pairCount_.assign(n + 1, 0);
    for (const Pair& p : from) ++pairCount_[(byFirst ? p.a : p.b) + 1];
    for (size_t i = 1; i <= n; ++i) pairCount_[i] += pairCount_[i - 1];
    for (const Pair& p : from) to[pairCount_[byFirst ? p.a : p.b]++] = p;
  };
  pass(pairs_, pairScratch_, false);
  pass(pairScratch_, pairs_, true);
}

void PhysicsWorld::PairMovingWithMoving() {
  // Counting sort of the entries into hash buckets, then each bucket read in order; only the
  // buckets that received an entry are visited or cleared.
  size_t nb = 64;
  while (nb < entries_.size() * 2) nb <<= 1;
  const uint64_t mask = nb - 1;
  if (bucketCount_.size() != nb) bucketCount_.assign(nb, 0);
  touched_.clear();
  bucketOf_.resize(entries_.size());
  // The buckets are visited out of order: each is fetched a few entries ahead, so that a crowd
  // whose buckets outgrow the cache does not wait on every one.
  for (size_t k = 0; k < entries_.size(); ++k) bucketOf_[k] = uint32_t(HashKey(entries_[k].cell) & mask);
  auto fetchAhead = [this](const std::vector<uint32_t>& buckets, size_t k) {
    constexpr size_t kAhead = 16;
    if (k + kAhead < buckets.size()) __builtin_prefetch(&bucketCount_[buckets[k + kAhead]], 1);
  };
  for (size_t k = 0; k < entries_.size(); ++k) {
    fetchAhead(bucketOf_, k);
    uint32_t bkt = bucketOf_[k];
    if (bucketCount_[bkt]++ == 0) touched_.push_back(bkt);
  }
  uint32_t sum = 0;
  for (uint32_t bkt : touched_) {
    uint32_t c = bucketCount_[bkt];
    bucketCount_[bkt] = sum;
    sum += c;
  }
  sorted_.resize(entries_.size());
  for (size_t k = 0; k < entries_.size(); ++k) {
    fetchAhead(bucketOf_, k);
    sorted_[bucketCount_[bucketOf_[k]]++] = entries_[k];
  }
  // bucketCount_[b] is now the end of bucket b, and buckets lie in the order they were touched.

  const grid::Level& fine = fine_;
  uint32_t begin = 0;
  for (size_t t = 0; t < touched_.size(); ++t) {
    fetchAhead(touched_, t);
    const uint32_t bkt = touched_[t];
    uint32_t end = bucketCount_[bkt];
    bucketCount_[bkt] = 0;
    // A crowded cell (a stack of plorts, a pen full of slimes) is swept along the axis its shapes
    // spread most on: each shape is tested only against those starting before it ends there.
    // The pairs are put in order afterwards.
    const bool sweep = end - begin > kSweepFrom;
    int axis = 0;
    if (sweep) {
      Vec3 lo = sorted_[begin].box.min, hi = lo;
      for (uint32_t j = begin + 1; j < end; ++j) {
        lo = shapes::Min3(lo, sorted_[j].box.min);
        hi = shapes::Max3(hi, sorted_[j].box.min);
      }
      const Vec3 spread = hi - lo;
      axis = spread.y > spread.x ? (spread.z > spread.y ? 2 : 1) : (spread.z > spread.x ? 2 : 0);
      std::sort(sorted_.begin() + begin, sorted_.begin() + end, [axis](const CellEntry& x, const CellEntry& y) {
        return Along(x.box.min, axis) < Along(y.box.min, axis);
      });
    }
    for (uint32_t j = begin; j + 1 < end; ++j) {
      const CellEntry& ej = sorted_[j];
      const Box& a = ej.box;
      for (uint32_t k = j + 1; k < end; ++k) {
        const CellEntry& ek = sorted_[k];
        const Box& b = ek.box;
        if (sweep && Along(b.min, axis) > Along(a.max, axis)) break;
        if (!((ek.cell == ej.cell) & AabbOverlap(a.min, a.max, b.min, b.max))) continue;
        // Shapes sharing several cells are paired only in the cell holding their overlap's low corner.
        if ((ej.bits & ek.bits & kMulti) && fine.CellOf(shapes::Max3(a.min, b.min)) != ej.cell) continue;
        AddPair(ej.proxy, ek.proxy);
      }
    }
    begin = end;
  }
}

bool PhysicsWorld::PairWithStatic(uint32_t i, int64_t maxCells) {
  // The still shapes near a loose box around the shape are kept while the shape stays inside it:
  // bodies at rest or jiggling in place skip the cell lookups, and each kept one is tested exactly.
  StaticSeen& seen = seen_[i];
  const Box& bx = boxes_[i];
  const uint32_t begin = uint32_t(staticSeen_.size());
  const bool inside = bx.min.x >= seen.box.min.x && bx.min.y >= seen.box.min.y && bx.min.z >= seen.box.min.z &&
                      bx.max.x <= seen.box.max.x && bx.max.y <= seen.box.max.y && bx.max.z <= seen.box.max.z;
  if (seen.layout == staticLayout_ && seen.step + 1 == steps_ && inside) {
    staticSeen_.insert(staticSeen_.end(), staticSeenPrev_.begin() + seen.begin,
                       staticSeenPrev_.begin() + seen.begin + seen.count);
  } else {
    const Vec3 loose{kLooseMargin, kLooseMargin, kLooseMargin};
    seen.box = {bx.min - loose, bx.max + loose};
    seen.layout = staticLayout_;
    const grid::CellRange r = fine_.Range(seen.box.min, seen.box.max);
    if (!FindStatic(staticFine_, r, seen.box, maxCells, staticSeen_) ||
        !FindStatic(staticCoarse_, r, seen.box, maxCells, staticSeen_)) {
      // The loose box covers too many cells: the shape's own box, kept for this step only.
      staticSeen_.resize(begin);
      seen.layout = 0;
      const grid::CellRange own = fine_.Range(bx.min, bx.max);
      if (!FindStatic(staticFine_, own, bx, maxCells, staticSeen_)) {
        staticSeen_.resize(begin);
        return false;
      }
      FindStatic(staticCoarse_, own, bx, maxCells, staticSeen_);
    }
  }
  seen.step = steps_;
  seen.begin = begin;
  seen.count = uint32_t(staticSeen_.size()) - begin;
  for (uint32_t k = begin; k < staticSeen_.size(); ++k) {
    const uint32_t s = staticSeen_[k];
    const Box& b = boxes_[s];
    if (AabbOverlap(bx.min, bx.max, b.min, b.max)) AddPair(i, s);
  }
  return true;
}

bool PhysicsWorld::FindStatic(const StaticGrid& g, grid::CellRange fineRange, const Box& a, int64_t maxCells,
                              std::vector<uint32_t>& out) const {
  const grid::CellRange full = fineRange.Shifted(g.shift);
  if (full.count() > maxCells) return false;
  if (g.entries.empty()) return true;
  const grid::CellRange r = g.dense.empty() ? full : full.Clipped(g.bounds);
  const bool multi = full.count() > 1;
  for (int32_t z = r.z0; z <= r.z1; ++z)
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        uint32_t first, last;
        if (!g.Find(x, y, z, first, last)) continue;
        for (uint32_t k = first; k < last; ++k) {
          const CellEntry& e = g.entries[k];
          const Box& b = e.box;
          if (!AabbOverlap(a.min, a.max, b.min, b.max)) continue;
          // Shapes sharing several cells are paired only in the cell holding their overlap's low corner.
          if (multi && (e.bits & kMulti)) {
            grid::Cell c = fine_.Coords(shapes::Max3(a.min, b.min));
            if (!(grid::Cell{c.x >> g.shift, c.y >> g.shift, c.z >> g.shift} == grid::Cell{x, y, z})) continue;
          }
          out.push_back(e.proxy);
        }
      }
  return true;
}

void PhysicsWorld::PairMovingWithStatic() {
  // The gridded still shapes were paired as the moving ones were entered; the listed ones here.
  for (uint32_t s : staticHuge_) {
    const Box& b = boxes_[s];
    for (uint32_t i : moving_) {
      const Box& a = boxes_[i];
      if (AabbOverlap(a.min, a.max, b.min, b.max)) AddPair(i, s);
    }
  }
}

void PhysicsWorld::PairBig() {
  for (size_t n = 0; n < big_.size(); ++n) {
    const uint32_t bi = big_[n];
    const Box& a = boxes_[bi];
    auto test = [&](uint32_t j) {
      const Box& b = boxes_[j];
      if (AabbOverlap(a.min, a.max, b.min, b.max)) AddPair(bi, j);
    };
    for (uint32_t j : moving_) test(j);
    for (size_t m = n + 1; m < big_.size(); ++m) test(big_[m]);  // big with big: once
    if (!(hot_[bi].flags & kHasBody)) continue;  // drifting: still shapes never meet still shapes
    if (!PairWithStatic(bi, kMaxLookupCells)) {
      // Too many cells to look up: every still shape, read directly.
      for (uint32_t j = 0; j < uint32_t(hot_.size()); ++j)
        if (hot_[j].flags & kInStatic) test(j);
      continue;
    }
    for (uint32_t s : staticHuge_) test(s);
  }
}

void PhysicsWorld::CandidatePairs(std::vector<std::pair<Collider*, Collider*>>& out) const {
  out.clear();
  for (const Pair& p : pairs_) out.emplace_back(proxies_[p.a].collider, proxies_[p.b].collider);
}

void PhysicsWorld::NarrowPhase() {
  contacts_.clear();
  contactEvents_.clear();
  triggerNowPairs_.clear();
  for (const Pair& p : pairs_) {
    const Hot& a = hot_[p.a];
    const Hot& b = hot_[p.b];
    shapes::Contact k = shapes::Overlap(a.type, a.center, a.half, b.type, b.center, b.half);
    if ((a.flags | b.flags) & kTrigger) {
      if (k.depth > 0) triggerNowPairs_.push_back(p);
      continue;
    }
    if (k.depth <= -contactOffset) continue;
    Vec3 va = a.body >= 0 ? bodies_[size_t(a.body)].vel : Vec3{};
    Vec3 vb = b.body >= 0 ? bodies_[size_t(b.body)].vel : Vec3{};
    contacts_.push_back({p.a, p.b, a.body, b.body, k.normal, k.depth});
    contactEvents_.push_back({k.point, vb - va});
  }
}

void PhysicsWorld::Solve(float dt) {
  const float invDt = 1.f / dt;
  for (Body& b : bodies_) {
    b.contacts = 0;
    b.touched = false;
    b.lastMove = -1;
  }
  for (const Contact& ct : contacts_) {
    int32_t ia = ct.ia, ib = ct.ib;
    if (ia >= 0 && bodies_[size_t(ia)].contacts < 2) ++bodies_[size_t(ia)].contacts;
    if (ib >= 0 && bodies_[size_t(ib)].contacts < 2) ++bodies_[size_t(ib)].contacts;
  }
  // Later passes visit only the contacts of bodies with more than one, in the same order, and
  // stop once a pass moved nothing.
  again_.clear();
  for (int iter = 0; iter < std::max(1, solverIterations); ++iter) {
    const size_t count = iter == 0 ? contacts_.size() : again_.size();
    bool movedAny = false;
    for (size_t n = 0; n < count; ++n) {
      const size_t index = iter == 0 ? n : again_[n];
      Contact& ct = contacts_[index];
      Body* ba = ct.ia >= 0 ? &bodies_[size_t(ct.ia)] : nullptr;
      Body* bb = ct.ib >= 0 ? &bodies_[size_t(ct.ib)] : nullptr;
      // A contact that is its bodies' only one is settled by the first pass; later passes only
      // revisit contacts whose bodies another contact moved since.
      if (iter > 0) {
        if ((!ba || ba->contacts < 2) && (!bb || bb->contacts < 2)) continue;
        if ((!ba || ba->lastMove < iter - 1) && (!bb || bb->lastMove < iter - 1)) continue;
      }
      // Only dynamic bodies have a mass to move: kinematic ones keep zero.
      float wa = ba ? ba->invMass : 0.f;
      float wb = bb ? bb->invMass : 0.f;
      float w = wa + wb;
      if (w <= 0) continue;
      if (iter == 0 && ((ba && ba->contacts >= 2) || (bb && bb->contacts >= 2))) again_.push_back(uint32_t(n));
      shapes::Contact k;
      if (iter == 0 && !(ba && ba->touched) && !(bb && bb->touched)) {
        k = {ct.normal, {}, ct.depth};  // nothing moved since the narrow phase
      } else {
        const Hot& a = hot_[ct.a];
        const Hot& b = hot_[ct.b];
        Vec3 ca = ba ? ba->pos + a.offset : a.center;
        Vec3 cb = bb ? bb->pos + b.offset : b.center;
        k = shapes::Overlap(a.type, ca, a.half, b.type, cb, b.half);
        if (iter == 0) {
          ct.normal = k.normal;
          contactEvents_[index].point = k.point;
          ct.depth = k.depth;
        }
      }
      if (k.depth > 0) {
        Vec3 corr = k.normal * (k.depth / w);
        if (wa > 0) {
          ba->pos -= corr * wa;
          ba->moved = ba->touched = true;
          ba->lastMove = int16_t(iter);
        }
        if (wb > 0) {
          bb->pos += corr * wb;
          bb->moved = bb->touched = true;
          bb->lastMove = int16_t(iter);
        }
        movedAny = true;
      }
      // Approach that would close the remaining gap within a step is taken out; no bounce.
      Vec3 va = ba ? ba->vel : Vec3{};
      Vec3 vb = bb ? bb->vel : Vec3{};
      float vn = Dot(vb - va, k.normal);
      float allowed = k.depth < 0 ? k.depth * invDt : 0.f;
      if (vn < allowed) {
        float j = (allowed - vn) / w;
        if (wa > 0) {
          ba->vel -= k.normal * (j * wa);
          ba->moved = true;
        }
        if (wb > 0) {
          bb->vel += k.normal * (j * wb);
          bb->moved = true;
        }
      }
    }
    if (!movedAny || again_.empty()) break;
  }
}

void PhysicsWorld::WriteBack() {
  for (size_t i = 0; i < bodyRefs_.size(); ++i) {
    Rigidbody* rb = bodyRefs_[i];
    Body& b = bodies_[i];
    if (b.dynamic) {
      rb->velocity = b.vel;
      if (b.moved && rb->sleeping_) rb->sleeping_ = false;
    }
    BodyPose& pose = bodyPoses_[i];
    if (!(b.pos == pose.transformPos)) rb->transform().SetPosition(b.pos);
    pose.lastPos = b.pos;
  }
}

// ---------------------------------------------------------------- events

void PhysicsWorld::BuildEvents() {
  events_.clear();
  triggerNow_.clear();
  triggerNowSet_.Reset(triggerNowPairs_.size());
  for (const Pair& p : triggerNowPairs_) {
    const Proxy& a = proxies_[p.a];
    const Proxy& b = proxies_[p.b];
    uint64_t key = PairKey(a.serial, b.serial);
    triggerNow_.push_back({key, a.collider, b.collider, a.id, b.id, a.serial, b.serial});
    triggerNowSet_.Insert(key);
    if (!triggerPrevSet_.Contains(key))
      events_.push_back(
          {EventKind::TriggerEnter, key, a.collider, b.collider, a.id, b.id, a.serial, b.serial, {}, {}, {}});
  }
  for (const TriggerPair& t : triggerPrev_) {
    if (triggerNowSet_.Contains(t.key)) continue;
    // A collider that was disabled or destroyed while inside gets no exit, and neither does its partner.
    if (world_->IsAlive(t.ia) && world_->IsAlive(t.ib) && t.a->serial_ == t.sa && t.b->serial_ == t.sb)
      events_.push_back({EventKind::TriggerExit, t.key, t.a, t.b, t.ia, t.ib, t.sa, t.sb, {}, {}, {}});
  }
  std::swap(triggerPrev_, triggerNow_);
  std::swap(triggerPrevSet_, triggerNowSet_);

  contactNow_.Reset(contacts_.size());
  for (size_t n = 0; n < contacts_.size(); ++n) {
    const Contact& c = contacts_[n];
    const ContactEvent& ce = contactEvents_[n];
    const Proxy& a = proxies_[c.a];
    const Proxy& b = proxies_[c.b];
    uint64_t key = PairKey(a.serial, b.serial);
    contactNow_.Insert(key);
    if (!contactPrev_.Contains(key))
      events_.push_back({EventKind::CollisionEnter, key, a.collider, b.collider, a.id, b.id, a.serial, b.serial,
                         ce.point, c.normal, ce.relVel});
  }
  std::swap(contactPrev_, contactNow_);
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& x, const Event& y) { return x.kind != y.kind ? x.kind < y.kind : x.key < y.key; });
}

void PhysicsWorld::Dispatch() {
  // By index and by copy: callbacks may register colliders, which must not disturb this list.
  for (size_t i = 0; i < events_.size(); ++i) {
    Event e = events_[i];
    Deliver(e, true);
    Deliver(e, false);
  }
}

void PhysicsWorld::Deliver(const Event& e, bool sideA) {
  // Every call re-checks both colliders: an earlier callback may have destroyed or disabled either.
  auto valid = [&] {
    return world_->IsAlive(e.ia) && world_->IsAlive(e.ib) && e.a->serial_ == e.sa && e.b->serial_ == e.sb &&
           !e.a->gameObject().destroyed() && !e.b->gameObject().destroyed();
  };
  if (!valid()) return;
  Collider* self = sideA ? e.a : e.b;
  Collider* other = sideA ? e.b : e.a;
  Collision col;
  if (e.kind == EventKind::CollisionEnter) {
    col.collider = other;
    col.rigidbody = other->body_;
    col.point = e.point;
    col.normal = sideA ? -e.normal : e.normal;
    col.relativeVelocity = sideA ? e.relVel : -e.relVel;
  }
  targets_.clear();
  GameObject* own = &self->gameObject();
  GameObject* bodyObject = self->body_ ? &self->body_->gameObject() : nullptr;
  // Only the components whose class has this callback: the others would do nothing.
  const uint8_t hook = e.kind == EventKind::TriggerEnter  ? Component::kTriggerEnterHook
                       : e.kind == EventKind::TriggerExit ? Component::kTriggerExitHook
                                                          : Component::kCollisionEnterHook;
  for (GameObject* o : {own, bodyObject == own ? nullptr : bodyObject}) {
    if (!o) continue;
    for (auto& comp : o->components())
      if (comp->contactHooks() & hook) targets_.push_back({comp.get(), comp->id()});
  }
  if (targets_.empty()) return;
  for (size_t i = 0; i < targets_.size(); ++i) {
    Target t = targets_[i];
    if (!valid()) return;
    if (!world_->IsAlive(t.id) || t.component->gameObject().destroyed()) continue;
    try {
      switch (e.kind) {
        case EventKind::TriggerEnter:
          t.component->OnTriggerEnter(*other);
          break;
        case EventKind::TriggerExit:
          t.component->OnTriggerExit(*other);
          break;
        case EventKind::CollisionEnter:
          t.component->OnCollisionEnter(col);
          break;
      }
    } catch (const std::exception& ex) {
      std::string name = world_->IsAlive(t.id) ? t.component->gameObject().name : std::string("?");
      Log::Error("Exception in '" + name + "': " + ex.what());
    }
  }
}

}  // namespace eng
