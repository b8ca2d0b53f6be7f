#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Grid.h"
#include "engine/math/Vec.h"

namespace eng {

class World;
class Component;
class Collider;
class Rigidbody;
struct RaycastHit;

// The physics of one world: bodies and colliders register here; the fixed step calls Step.
//
// One step: take every body's position from its transform (so moves made by code count),
// integrate the dynamic ones, find overlapping shapes (moving shapes through a grid rebuilt each
// step, against still shapes kept in their own grids, rebuilt only when one changes; the pairs
// taken in registration order), push dynamic bodies out of solid contacts and take out the
// velocity into them, write positions and velocities back, then send trigger enter/exit and
// collision enter callbacks in registration order.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(float dt);

  // Registration (called by the components when they are enabled and disabled).
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);

  // Queries; see Physics for their meaning.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               bool hitTriggers) const;
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                  bool hitTriggers) const;
  void OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool hitTriggers,
                     std::vector<Collider*>& out) const;

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Edge of a broad-phase cell; about twice the size of the common moving shape works best.
  void SetCellSize(float size) {
    cellSize_ = size > 1e-3f ? size : 1e-3f;
    staticDirty_ = true;
  }
  float cellSize() const { return cellSize_; }
  // Position passes over the contacts per step; more settles stacks better.
  int solverIterations = 4;
  // Shapes closer than this count as touching, so resting contacts do not flicker.
  float contactOffset = 0.01f;

  size_t colliderCount() const;
  size_t bodyCount() const;
  // Pairs found overlapping in the last step (solid contacts and trigger pairs).
  size_t contactCount() const { return contacts_.size(); }
  size_t triggerPairCount() const { return triggerPrev_.size(); }
  // How often the still shapes' grids were rebuilt (they are only when one of them changes).
  uint64_t staticRebuildCount() const { return staticRebuilds_; }
  // Pairs the broad phase of the last step handed to the narrow phase, each once, the collider
  // registered first on the left.
  void CandidatePairs(std::vector<std::pair<Collider*, Collider*>>& out) const;

  // Shape of a collider as it stands now, in world space (sphere: half.x is the radius).
  struct WorldShape {
    Vec3 center, half;
    uint8_t type = 0;
  };
  static WorldShape ComputeShape(const Collider& c);
  // The body a collider belongs to: the nearest registered one on its object or an ancestor.
  static Rigidbody* FindBody(const Collider& c, const Rigidbody* exclude = nullptr);

 private:
  // kBig: kept out of the fine grid (a moving shape: this step; a still one: since the last
  // rebuild). kInStatic: a still shape entered in the still shapes' structure. kDrifting: a shape
  // without a body that moved (a volume on something that wanders): it goes through the moving
  // grid instead of rebuilding the still structure each step, until it has stood for a while.
  enum : uint8_t { kTrigger = 1, kHasBody = 2, kDynamic = 4, kActive = 8, kBig = 16, kInStatic = 32, kDrifting = 64 };
  struct Proxy {  // cold: who the shape is
    Collider* collider = nullptr;
    uint32_t serial = 0;
    ObjectId id;
  };
  struct Hot {  // hot: what the step works on
    Vec3 center, half, offset;
    int32_t body = -1;
    uint32_t layer = 0;
    uint8_t type = 0;
    uint8_t flags = 0;
    uint16_t stood = 0;  // steps a drifting shape has not moved
  };
  struct ShapeCache {  // a collider's world shape and what it was computed from
    uint64_t poseVersion = 0;  // 0: never computed
    Vec3 center, size;         // the collider's own values (sphere: size.x is the radius)
    WorldShape shape;
  };
  struct Body {  // what the solver works on
    Vec3 pos, vel;
    float invMass = 0;
    bool dynamic = false;
    bool moved = false;     // pushed by a contact this step
    bool touched = false;   // moved by the solver since the narrow phase
    uint16_t contacts = 0;  // solid contacts this step, up to 2: one alone needs no second pass
    int16_t lastMove = -1;  // solver pass that last moved it
  };
  struct BodyPose {  // read and written once a step, apart from the solver's state
    Vec3 transformPos;  // where the transform stood when the step began
    Vec3 lastPos;       // where the last step left the body (kinematic speed)
  };
  struct Box {
    Vec3 min, max;  // grown by half the contact offset
  };
  struct CellEntry {  // carries its box so the pair loop reads memory in order
    uint64_t cell;
    uint32_t proxy;
    uint32_t bits;  // kMulti: the shape covers more than one cell
    Box box;
  };
  struct Pair {
    uint32_t a, b;
  };
  // The still shapes near a moving shape, found for a loose box around it; they are the same
  // while the shape stays inside that box and the still shapes stand.
  struct StaticSeen {
    Box box;  // the loose box
    uint64_t layout = 0;  // staticLayout_ when found; 0: none
    uint64_t step = 0;    // the step that found or kept them
    uint32_t begin = 0, count = 0;  // in staticSeen_
  };
  // Still shapes by cell: entries sorted by cell, found through a dense index over the cells
  // they cover when that is small, otherwise through an open-addressing table.
  struct StaticGrid {
    struct Span {
      uint32_t begin = 0, end = 0;
    };
    struct Slot {
      uint64_t key = 0;  // cell + 1; 0 marks a free slot
      Span span;
    };
    int shift = 0;  // cells are 2^shift fine cells wide
    std::vector<CellEntry> entries;
    grid::CellRange bounds{0, -1, 0, -1, 0, -1};
    std::vector<Span> dense;
    std::vector<Slot> slots;
    uint64_t mask = 0;
    void Build();
    bool Find(int32_t x, int32_t y, int32_t z, uint32_t& first, uint32_t& last) const;
  };
  struct Contact {
    uint32_t a, b;    // proxies, a registered first
    int32_t ia, ib;   // their bodies, -1 for none
    Vec3 normal;      // from a toward b
    float depth;
  };
  struct ContactEvent {  // what a collision callback learns of a contact, kept apart from the solver's
    Vec3 point;
    Vec3 relVel;  // velocity of b minus a, before solving
  };
  struct TriggerPair {
    uint64_t key;
    Collider* a;
    Collider* b;
    ObjectId ia, ib;
    uint32_t sa, sb;
  };
  enum class EventKind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
  struct Event {
    EventKind kind;
    uint64_t key;
    Collider* a;
    Collider* b;
    ObjectId ia, ib;
    uint32_t sa, sb;
    Vec3 point, normal, relVel;
  };
  // Open-addressing set of pair keys (0 is never a key); memory is kept between steps.
  struct PairSet {
    std::vector<uint64_t> slots;
    uint64_t mask = 0;
    void Reset(size_t expected);
    void Insert(uint64_t key);
    bool Contains(uint64_t key) const;
  };

  void Compact();
  void Attach(Collider* c, Rigidbody* exclude);
  void Detach(Collider* c);
  void ReattachSubtree(Rigidbody* b, Rigidbody* exclude);
  void GatherBody(size_t i);
  void GatherShapes();
  void BroadPhase();
  void RebuildStatic();
  void PairMovingWithMoving();
  void PairMovingWithStatic();
  void PairBig();
  // Appends to out the still shapes in g overlapping shape i; false when its cells are too many.
  bool FindStatic(const StaticGrid& g, grid::CellRange fineRange, const Box& box, int64_t maxCells,
                  std::vector<uint32_t>& out) const;
  // Pairs shape i with the gridded still shapes it overlaps; false when its cells are too many.
  bool PairWithStatic(uint32_t i, int64_t maxCells);
  void AddPair(uint32_t a, uint32_t b);
  void SortPairs();
  void NarrowPhase();
  void Solve(float dt);
  void WriteBack();
  void BuildEvents();
  void Dispatch();
  void Deliver(const Event& e, bool sideA);
  bool PairAllowed(const Hot& a, const Hot& b) const;
  WorldShape CachedShape(uint32_t i);

  World* world_ = nullptr;
  float cellSize_ = 2.0f;
  uint32_t nextSerial_ = 1;
  uint32_t layerMask_[32];
  bool inStep_ = false;
  bool proxiesDirty_ = false;
  bool staticDirty_ = true;
  float staticMargin_ = -1;  // the contact offset the still shapes' boxes were built with
  uint64_t staticRebuilds_ = 0;
  uint64_t staticLayout_ = 1;  // changes whenever the still structure is rebuilt
  uint64_t steps_ = 0;
  bool bodiesDirty_ = false;
  float dt_ = 0;

  std::vector<Proxy> proxies_;
  std::vector<Hot> hot_;
  std::vector<Box> boxes_;
  std::vector<ShapeCache> shapes_;
  std::vector<StaticSeen> seen_;
  std::vector<Rigidbody*> bodyRefs_;
  std::vector<Body> bodies_;
  std::vector<BodyPose> bodyPoses_;
  std::vector<uint8_t> gathered_;  // bodies taken from their objects this step

  // Scratch kept between steps so a step allocates nothing once the world has settled.
  std::vector<CellEntry> entries_, sorted_;
  std::vector<uint32_t> bucketCount_, bucketOf_, touched_;  // counts stay zero between steps
  std::vector<uint32_t> remap_;
  std::vector<uint32_t> moving_;  // active moving shapes of this step, in fine cells
  std::vector<uint32_t> big_;     // active moving shapes too big for fine cells
  grid::Level fine_;
  StaticGrid staticFine_, staticCoarse_;
  std::vector<uint32_t> staticHuge_;  // still shapes tested against every moving one: too big even
                                      // for the coarse cells, or big and only a few
  uint32_t staticLast_ = UINT32_MAX;  // the last still shape's proxy, none when UINT32_MAX
  std::vector<uint32_t> staticSeen_, staticSeenPrev_;  // StaticSeen's lists, this step's and the last
  std::vector<Pair> pairs_, pairScratch_;
  std::vector<uint32_t> pairCount_;
  std::vector<Contact> contacts_;
  std::vector<ContactEvent> contactEvents_;
  std::vector<uint32_t> again_;  // contacts the solver's later passes revisit
  std::vector<Pair> triggerNowPairs_;
  std::vector<TriggerPair> triggerNow_, triggerPrev_;
  PairSet contactPrev_, contactNow_, triggerPrevSet_, triggerNowSet_;
  std::vector<Event> events_;
  struct Target {
    Component* component;
    ObjectId id;
  };
  std::vector<Target> targets_;
};

}  // namespace eng
