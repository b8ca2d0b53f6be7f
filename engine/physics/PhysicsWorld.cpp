#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

// Shapes covering more cells than this are tested against everything instead of gridded
// (ground planes, walls, large volumes): few of them, and they would flood the grid.
constexpr int kMaxCellsPerShape = 64;
constexpr int32_t kCellLimit = (1 << 20) - 1;
constexpr uint32_t kMulti = 1, kMoving = 2;

// Cells are taller than wide and start below y = 0, so that things standing on a ground near
// y = 0 sit in one layer of cells instead of straddling two.
constexpr float kCellHeight = 4.f;
constexpr float kCellFloor = -0.25f;

int32_t CellCoord(float v, float inv) {
  float c = std::floor(v * inv);
  if (c > float(kCellLimit)) return kCellLimit;
  if (c < -float(kCellLimit)) return -kCellLimit;
  return int32_t(c);
}

uint64_t PackCell(int32_t x, int32_t y, int32_t z) {
  return (uint64_t(uint32_t(x) & 0x1FFFFF) << 42) | (uint64_t(uint32_t(y) & 0x1FFFFF) << 21) |
         uint64_t(uint32_t(z) & 0x1FFFFF);
}

uint64_t HashKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return k;
}

// Without early outs: the answer is a coin toss in a crowd, and mispredicted branches cost more
// than the six comparisons.
bool AabbOverlap(Vec3 amin, Vec3 amax, Vec3 bmin, Vec3 bmax) {
  return (amin.x <= bmax.x) & (bmin.x <= amax.x) & (amin.y <= bmax.y) & (bmin.y <= amax.y) & (amin.z <= bmax.z) &
         (bmin.z <= amax.z);
}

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
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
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
  Body s;
  s.lastPos = b->transform().position();
  bodies_.push_back(s);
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
      bodyRefs_[w]->body_ = int32_t(w);
      ++w;
    }
    bodyRefs_.resize(w);
    bodies_.resize(w);
    bodiesDirty_ = false;
  }
  if (proxiesDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < proxies_.size(); ++r) {
      if (!proxies_[r].collider) continue;
      proxies_[w] = proxies_[r];
      proxies_[w].collider->proxy_ = int32_t(w);
      ++w;
    }
    proxies_.resize(w);
    hot_.resize(w);
    boxes_.resize(w);
    proxiesDirty_ = false;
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
  GatherBodies(dt);
  GatherShapes();
  BroadPhase();
  NarrowPhase();
  Solve(dt);
  WriteBack();
  // Callbacks last, once every position is final, from a list built before the first runs.
  BuildEvents();
  Dispatch();
  inStep_ = false;
}

void PhysicsWorld::GatherBodies(float dt) {
  const Vec3 g = Physics::gravity;
  const float invDt = 1.f / dt;
  for (size_t i = 0; i < bodyRefs_.size(); ++i) {
    Rigidbody* rb = bodyRefs_[i];
    Body& b = bodies_[i];
    // The transform is the truth at the start of a step: moves made by code since the last one count.
    b.transformPos = rb->transform().position();
    Vec3 p = b.transformPos;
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
        if (rb->useGravity) v += g * dt;
        v += (rb->force_ * inv + rb->accel_) * dt + rb->impulse_ * inv + rb->velocityChange_;
        if (rb->drag > 0) v *= 1.f / (1.f + rb->drag * dt);
        p += v * dt;
      }
      b.vel = v;
    } else {
      b.invMass = 0;
      b.vel = (p - b.lastPos) * invDt;
    }
    rb->force_ = rb->accel_ = rb->impulse_ = rb->velocityChange_ = Vec3{};
    b.pos = p;
  }
}

void PhysicsWorld::GatherShapes() {
  const float m = contactOffset * 0.5f;
  const Vec3 margin{m, m, m};
  for (size_t i = 0; i < proxies_.size(); ++i) {
    Hot& h = hot_[i];
    Collider* c = proxies_[i].collider;
    WorldShape s = ComputeShape(*c);
    uint8_t flags = kActive;
    if (c->isTrigger) flags |= kTrigger;
    if (Rigidbody* rb = c->body_) {
      if (!rb->detectCollisions) flags &= uint8_t(~kActive);
      const Body& b = bodies_[size_t(rb->body_)];
      h.body = rb->body_;
      flags |= kHasBody;
      if (b.dynamic) flags |= kDynamic;
      h.offset = s.center - b.transformPos;
      h.center = b.pos + h.offset;
    } else {
      h.body = -1;
      h.center = s.center;
    }
    h.half = s.half;
    h.type = s.type;
    h.layer = uint32_t(c->gameObject().layer) & 31u;
    h.flags = flags;
    Vec3 ext = s.type == shapes::kSphere ? Vec3{s.half.x, s.half.x, s.half.x} : s.half;
    boxes_[i] = {h.center - ext - margin, h.center + ext + margin};
  }
}

bool PhysicsWorld::PairAllowed(const Hot& a, const Hot& b) const {
  if (!(a.flags & kHasBody) && !(b.flags & kHasBody)) return false;  // static with static
  if (a.body == b.body && a.body >= 0) return false;                 // parts of one body
  if (!(layerMask_[a.layer] & (1u << b.layer))) return false;
  bool trigger = ((a.flags | b.flags) & kTrigger) != 0;
  return trigger || ((a.flags | b.flags) & kDynamic) != 0;  // kinematic and static never touch
}

void PhysicsWorld::BroadPhase() {
  pairs_.clear();
  entries_.clear();
  big_.clear();
  const float inv = 1.f / cellSize_;
  const float invY = inv / kCellHeight;
  const float floorY = kCellFloor * cellSize_ * kCellHeight;
  auto cellOf = [&](Vec3 p) {
    return PackCell(CellCoord(p.x, inv), CellCoord(p.y - floorY, invY), CellCoord(p.z, inv));
  };
  for (uint32_t i = 0; i < uint32_t(hot_.size()); ++i) {
    Hot& h = hot_[i];
    h.flags &= uint8_t(~kBig);
    if (!(h.flags & kActive)) continue;
    const Box& bx = boxes_[i];
    int32_t x0 = CellCoord(bx.min.x, inv), x1 = CellCoord(bx.max.x, inv);
    int32_t y0 = CellCoord(bx.min.y - floorY, invY), y1 = CellCoord(bx.max.y - floorY, invY);
    int32_t z0 = CellCoord(bx.min.z, inv), z1 = CellCoord(bx.max.z, inv);
    int64_t cells = int64_t(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
    if (cells > kMaxCellsPerShape) {
      h.flags |= kBig;
      big_.push_back(i);
      continue;
    }
    uint32_t bits = (cells > 1 ? kMulti : 0u) | ((h.flags & kHasBody) ? kMoving : 0u);
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t y = y0; y <= y1; ++y)
        for (int32_t z = z0; z <= z1; ++z) entries_.push_back({PackCell(x, y, z), i, bits, bx});
  }

  // Counting sort of the entries into hash buckets: linear, and stable, so that pairs come out
  // in the same order for the same scene.
  size_t nb = 64;
  while (nb < entries_.size() * 2) nb <<= 1;
  const uint64_t mask = nb - 1;
  bucketStart_.assign(nb, 0);
  for (auto& e : entries_) ++bucketStart_[HashKey(e.cell) & mask];
  uint32_t sum = 0;
  for (auto& s : bucketStart_) {
    uint32_t c = s;
    s = sum;
    sum += c;
  }
  sorted_.resize(entries_.size());
  for (auto& e : entries_) sorted_[bucketStart_[HashKey(e.cell) & mask]++] = e;
  // bucketStart_[b] is now the end of bucket b.

  uint32_t begin = 0;
  for (size_t bkt = 0; bkt < nb; ++bkt) {
    uint32_t end = bucketStart_[bkt];
    for (uint32_t j = begin; j + 1 < end; ++j) {
      const CellEntry& ej = sorted_[j];
      const Box& a = ej.box;
      for (uint32_t k = j + 1; k < end; ++k) {
        const CellEntry& ek = sorted_[k];
        const Box& b = ek.box;
        if (!((ek.cell == ej.cell) & (((ej.bits | ek.bits) & kMoving) != 0) & AabbOverlap(a.min, a.max, b.min, b.max)))
          continue;
        // Shapes sharing several cells are paired only in the cell holding their overlap's low corner.
        if ((ej.bits & ek.bits & kMulti) && cellOf(shapes::Max3(a.min, b.min)) != ej.cell) continue;
        if (!PairAllowed(hot_[ej.proxy], hot_[ek.proxy])) continue;
        pairs_.push_back({std::min(ej.proxy, ek.proxy), std::max(ej.proxy, ek.proxy)});
      }
    }
    begin = end;
  }

  for (uint32_t bi : big_) {
    const Box& a = boxes_[bi];
    const Hot& ha = hot_[bi];
    for (uint32_t j = 0; j < uint32_t(hot_.size()); ++j) {
      const Hot& hb = hot_[j];
      if (!(hb.flags & kActive) || j == bi) continue;
      if ((hb.flags & kBig) && j > bi) continue;  // big with big: once
      if (!((ha.flags | hb.flags) & kHasBody)) continue;
      const Box& b = boxes_[j];
      if (!AabbOverlap(a.min, a.max, b.min, b.max) || !PairAllowed(ha, hb)) continue;
      pairs_.push_back({std::min(bi, j), std::max(bi, j)});
    }
  }
}

void PhysicsWorld::NarrowPhase() {
  contacts_.clear();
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
    contacts_.push_back({p.a, p.b, k.normal, k.point, vb - va, k.depth});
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
    int32_t ia = hot_[ct.a].body, ib = hot_[ct.b].body;
    if (ia >= 0 && bodies_[size_t(ia)].contacts < 2) ++bodies_[size_t(ia)].contacts;
    if (ib >= 0 && bodies_[size_t(ib)].contacts < 2) ++bodies_[size_t(ib)].contacts;
  }
  for (int iter = 0; iter < std::max(1, solverIterations); ++iter) {
    for (Contact& ct : contacts_) {
      const Hot& a = hot_[ct.a];
      const Hot& b = hot_[ct.b];
      Body* ba = a.body >= 0 ? &bodies_[size_t(a.body)] : nullptr;
      Body* bb = b.body >= 0 ? &bodies_[size_t(b.body)] : nullptr;
      // A contact that is its bodies' only one is settled by the first pass; later passes only
      // revisit contacts whose bodies another contact moved since.
      if (iter > 0) {
        if ((!ba || ba->contacts < 2) && (!bb || bb->contacts < 2)) continue;
        if ((!ba || ba->lastMove < iter - 1) && (!bb || bb->lastMove < iter - 1)) continue;
      }
      float wa = (a.flags & kDynamic) ? ba->invMass : 0.f;
      float wb = (b.flags & kDynamic) ? bb->invMass : 0.f;
      float w = wa + wb;
      if (w <= 0) continue;
      shapes::Contact k;
      if (iter == 0 && !(ba && ba->touched) && !(bb && bb->touched)) {
        k = {ct.normal, ct.point, ct.depth};  // nothing moved since the narrow phase
      } else {
        Vec3 ca = ba ? ba->pos + a.offset : a.center;
        Vec3 cb = bb ? bb->pos + b.offset : b.center;
        k = shapes::Overlap(a.type, ca, a.half, b.type, cb, b.half);
        if (iter == 0) {
          ct.normal = k.normal;
          ct.point = k.point;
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
    if (!(b.pos == b.transformPos)) rb->transform().SetPosition(b.pos);
    b.lastPos = b.pos;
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
  for (const Contact& c : contacts_) {
    const Proxy& a = proxies_[c.a];
    const Proxy& b = proxies_[c.b];
    uint64_t key = PairKey(a.serial, b.serial);
    contactNow_.Insert(key);
    if (!contactPrev_.Contains(key))
      events_.push_back({EventKind::CollisionEnter, key, a.collider, b.collider, a.id, b.id, a.serial, b.serial,
                         c.point, c.normal, c.relVel});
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
  for (GameObject* o : {own, bodyObject == own ? nullptr : bodyObject}) {
    if (!o) continue;
    for (auto& comp : o->components()) targets_.push_back({comp.get(), comp->id()});
  }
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
