/*
 * Checks trigger pairs, contacts, forces, sleep and spatial queries by running small scenes in a
 * World. A test places objects through the fixture's helpers, advances time with
 * world.Frame(0.02f), which here amounts to one physics step, and compares the callback log and
 * the bodies' state with values worked out by hand. The probes of a scene write to one shared log,
 * so a comparison also fixes the order in which objects are told. The query tests run no step:
 * they read the scene as soon as it is built or changed.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

using Trace = std::vector<std::string>;

// Writes every physics callback of its object as "<object>.<event>:<other object>".
struct Probe : Component {
  // Borrowed from the fixture, so the probes of different objects write to one list and their
  // relative order can be compared.
  Trace* log;
  // Optional hook that lets a test change the world in the middle of the step's callbacks; left
  // empty, it is skipped.
  std::function<void(Collider&)> onEnter;
  explicit Probe(Trace* l) : log(l) {}
  void OnTriggerEnter(Collider& other) override {
    // Logged before the hook runs, so the line is there even if the hook removes objects.
    log->push_back(gameObject().name + ".enter:" + other.gameObject().name);
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    log->push_back(gameObject().name + ".exit:" + other.gameObject().name);
  }
  void OnCollisionEnter(const Collision& c) override {
    log->push_back(gameObject().name + ".hit:" + c.collider->gameObject().name);
    // Copied, because the test looks at the contact after the step has returned. A later hit
    // overwrites it.
    last = c;
  }
  Collision last;
};

// Gives each test its own world and an empty log, so nothing registered by one scene is left in
// the next.
struct PhysicsTest : ::testing::Test {
  World world;
  Trace log;

  GameObject* Make(const char* name, Vec3 pos, int layer = 0) {
    auto* o = world.CreateObject(name);
    // Position and layer are set before the caller adds a collider, so the shape is in its place
    // and on its layer from the start.
    o->transform.localPosition = pos;
    o->layer = layer;
    return o;
  }
  // A static trigger box with a probe.
  GameObject* Volume(const char* name, Vec3 pos, Vec3 size, int layer = 0) {
    auto* o = Make(name, pos, layer);
    // There is no Rigidbody here, which makes the volume static: it reports bodies but forms no
    // pair with other static shapes.
    o->AddComponent<BoxCollider>(size)->isTrigger = true;
    o->AddComponent<Probe>(&log);
    return o;
  }
  // A weightless sphere body with a probe.
  Rigidbody* Ball(const char* name, Vec3 pos, Vec3 vel = {}, int layer = 0) {
    auto* o = Make(name, pos, layer);
    // With radius 0.5, two balls touch when their centres are 1 apart; the contact tests below
    // build on that distance.
    o->AddComponent<SphereCollider>(0.5f);
    auto* rb = o->AddComponent<Rigidbody>();
    // Without gravity a ball moves by velocity times 0.02 per step, so positions can be worked out
    // by hand.
    rb->useGravity = false;
    rb->velocity = vel;
    o->AddComponent<Probe>(&log);
    return rb;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(0.02f);
  }
};

// ---------------------------------------------------------------- triggers

enum class Mover { Velocity, KinematicTransform, KinematicMovePosition };

class PhysicsTriggerWalk : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

// The zone spans x from -1 to 1 and the ball has radius 0.5, so they overlap while the ball's
// centre is between -1.5 and 1.5. The walker starts at -3, is at -0.9 after the 21 steps done at i
// == 20, and ends at 3, well clear on the other side.
TEST_P(PhysicsTriggerWalk, EntersAndExitsExactlyOnceOnBothSides) {
  Volume("zone", {0, 0, 0}, {2, 2, 2});
  Rigidbody* rb = Ball("walker", {-3, 0, 0}, {5, 0, 0});
  // The kinematic movers keep the velocity of 5 as well. Ending at x = 3 therefore also shows that
  // a kinematic body is not carried by its velocity; with both motions added it would end at 9.
  rb->isKinematic = GetParam() != Mover::Velocity;
  for (int i = 0; i < 60; ++i) {  // 6 units at 0.1 per step: in and out again
    Vec3 p = rb->position() + Vec3{0.1f, 0, 0};
    if (GetParam() == Mover::KinematicTransform) rb->transform().localPosition = p;
    if (GetParam() == Mover::KinematicMovePosition) rb->MovePosition(p);
    world.Frame(0.02f);
    if (i == 20) {
      EXPECT_EQ(log, (Trace{"zone.enter:walker", "walker.enter:zone"})) << "inside after 2.1 units";
    }
  }
  EXPECT_EQ(log, (Trace{"zone.enter:walker", "walker.enter:zone", "zone.exit:walker", "walker.exit:zone"}));
  EXPECT_NEAR(rb->position().x, 3.f, 1e-3f);
}

// The generator gives the instances readable names in place of gtest's running numbers. The return
// after the switch serves a value that is none of the enumerators.
INSTANTIATE_TEST_SUITE_P(Movers, PhysicsTriggerWalk,
                         ::testing::Values(Mover::Velocity, Mover::KinematicTransform, Mover::KinematicMovePosition),
                         [](const auto& info) -> std::string {
                           switch (info.param) {
                             case Mover::Velocity: return "Velocity";
                             case Mover::KinematicTransform: return "KinematicTransform";
                             case Mover::KinematicMovePosition: return "KinematicMovePosition";
                           }
                           return "Mover";
                         });

// All three shapes overlap, but none has a body. The pair count is checked as well as the log,
// since a pair that was tracked silently would still cost work on each step.
TEST_F(PhysicsTest, StaticShapesNeverTriggerOrTouchEachOther) {
  Volume("zone", {0, 0, 0}, {4, 4, 4});
  auto* wall = Make("wall", {0, 0, 0});
  wall->AddComponent<BoxCollider>();
  wall->AddComponent<Probe>(&log);
  Volume("other zone", {1, 0, 0}, {4, 4, 4});
  Steps(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.physics().triggerPairCount(), 0u);
}

// The jumps of 10 units leave no position in between where the ball touches the zone's edge, so
// enter and exit must come from comparing the overlaps of one step with those of the step before.
TEST_F(PhysicsTest, TeleportIntoAndOutOfATriggerIsSeenAtTheNextStep) {
  Volume("zone", {10, 0, 0}, {2, 2, 2});
  Rigidbody* rb = Ball("walker", {0, 0, 0});
  Steps(2);
  rb->transform().localPosition = {10, 0, 0};
  world.Frame(0.02f);
  EXPECT_EQ(log, (Trace{"zone.enter:walker", "walker.enter:zone"}));
  EXPECT_EQ(rb->position(), (Vec3{10, 0, 0})) << "a dynamic body keeps a position set by code";
  rb->transform().localPosition = {20, 0, 0};
  world.Frame(0.02f);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log.back(), "walker.exit:zone");
}

TEST_F(PhysicsTest, TriggerOnAChildOfABodyReportsToTheChildAndToTheBody) {
  Volume("zone", {0, 0, 0}, {2, 2, 2});
  Rigidbody* rb = Ball("body", {5, 0, 0});
  // The sensor has no Rigidbody of its own and so belongs to its parent's. Its world position is 5
  // - 5 = 0, inside the zone, while the parent's sphere at x = 5 stays far outside; the body's
  // line in the log can only come from the sensor.
  auto* sensor = world.CreateObject("sensor", &rb->transform());
  sensor->transform.localPosition = {-5, 0, 0};  // far ahead of the body's own sphere
  sensor->AddComponent<SphereCollider>(0.25f)->isTrigger = true;
  sensor->AddComponent<Probe>(&log);
  world.Frame(0.02f);
  EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), rb);
  // Two triggers meet (a body is involved): the zone, the sensor and the sensor's body hear of it.
  EXPECT_EQ(log, (Trace{"zone.enter:sensor", "sensor.enter:zone", "body.enter:zone"}));
}

// The step calls only the contact callbacks a component's class declares: one inherited from a
// base class counts, and a class with some of them still hears those.
struct EntersOnly : Component {
  // Null until the test sets it, which has to happen before the first step that can call
  // OnTriggerEnter.
  Trace* log = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back(gameObject().name + ".only-enter:" + other.gameObject().name); }
};
// Overrides nothing itself, so its callbacks are found only if those declared in Probe count for
// it.
struct InheritsProbe : Probe {
  using Probe::Probe;
};

// The ball falls 2.5 * 0.02 = 0.05 per step. It meets the zone near y = 1.5 after about 30 steps,
// leaves near -1.5 after about 90, and touches the ground, whose top is at -2.5, with its centre
// at -2 after about 100; 150 steps cover it all. Lines for the ball come in twos because it
// carries both Probe and InheritsProbe. EntersOnly has no line for the exit.
TEST_F(PhysicsTest, ContactCallbacksReachEveryComponentThatDeclaresThem) {
  Volume("zone", {0, 0, 0}, {2, 2, 2})->AddComponent<EntersOnly>()->log = &log;
  Rigidbody* rb = Ball("ball", {0, 3, 0}, {0, -2.5f, 0});  // falls through the zone onto the ground
  rb->gameObject().AddComponent<InheritsProbe>(&log);
  rb->useGravity = false;
  Make("ground", {0, -3, 0})->AddComponent<BoxCollider>(Vec3{10, 1, 10});
  Steps(150);
  EXPECT_EQ(log, (Trace{"zone.enter:ball", "zone.only-enter:ball", "ball.enter:zone", "ball.enter:zone",
                        "zone.exit:ball", "ball.exit:zone", "ball.exit:zone", "ball.hit:ground", "ball.hit:ground"}));
}

// Code that counts visitors by enter and exit has to allow for this: a pair that ends by disabling
// gives no exit, yet the next overlap gives a fresh enter.
TEST_F(PhysicsTest, DisablingInsideDropsThePairSilentlyAndReenablingEntersAgain) {
  Volume("zone", {0, 0, 0}, {4, 4, 4});
  Rigidbody* rb = Ball("walker", {0, 0, 0});
  world.Frame(0.02f);
  ASSERT_EQ(log.size(), 2u);
  log.clear();
  auto* col = rb->gameObject().GetComponent<SphereCollider>();
  col->SetEnabled(false);
  Steps(2);
  EXPECT_TRUE(log.empty()) << "no exit for a collider that was switched off";
  col->SetEnabled(true);
  world.Frame(0.02f);
  EXPECT_EQ(log, (Trace{"zone.enter:walker", "walker.enter:zone"}));
  log.clear();
  rb->gameObject().SetActive(false);
  // No step sees the object inactive, so comparing states step by step would miss the change. The
  // expected second enter shows that switching off drops the pair at once.
  rb->gameObject().SetActive(true);  // off and on between two steps still makes a new pair
  world.Frame(0.02f);
  EXPECT_EQ(log, (Trace{"zone.enter:walker", "walker.enter:zone"}));
}

// The balls are 1.2 apart, more than the 1 at which they would touch, so the only pairs are those
// with the zone. Removing b and c while their own enter callbacks are still due covers both
// Destroy and DestroyImmediate in the middle of the callbacks.
TEST_F(PhysicsTest, CallbacksMayDestroyOrDeactivateWhatTheyTouch) {
  auto* zone = Volume("zone", {0, 0, 0}, {4, 4, 4});
  Rigidbody* a = Ball("a", {0, 0, 0});
  Rigidbody* b = Ball("b", {1.2f, 0, 0});
  Rigidbody* c = Ball("c", {-1.2f, 0, 0});
  // The objects are fetched up front, so the callback and the code after it need not go through
  // the b and c bodies once they are destroyed.
  GameObject* bObj = &b->gameObject();
  GameObject* cObj = &c->gameObject();
  // The zone removes every later visitor as soon as the first one arrives.
  zone->GetComponent<Probe>()->onEnter = [&](Collider& other) {
    // Lets the removal happen once, for the first visitor; a later enter, such as one from another
    // object, changes nothing.
    if (&other.gameObject() != &a->gameObject()) return;
    world.Destroy(bObj);
    world.DestroyImmediate(cObj);
    auto* spawned = Make("spawned", {0, 0, 0});
    spawned->AddComponent<SphereCollider>()->isTrigger = true;
  };
  world.Frame(0.02f);
  // b and c met the zone in the same step, but nothing reaches them or mentions them once gone.
  EXPECT_EQ(log, (Trace{"zone.enter:a", "a.enter:zone"}));
  log.clear();
  Steps(2);
  EXPECT_EQ(log, (Trace{"a.enter:spawned"})) << "a collider made in a callback joins the next step";
  // The zone, a and the spawned sphere. The spawned trigger also overlaps the zone, but both are
  // static and make no pair.
  EXPECT_EQ(world.physics().colliderCount(), 3u);
  EXPECT_EQ(world.physics().bodyCount(), 1u);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTriggerNorTouch) {
  Volume("zone", {0, 0, 0}, {2, 2, 2}, 9);
  Ball("walker", {0, 0, 0}, {}, 8);
  auto* ground = Make("ground", {3, -1, 0}, 9);
  ground->AddComponent<BoxCollider>(Vec3{2, 1, 2});
  // The ground's top is at y = -0.5, just where the ball's underside starts. In 25 steps the ball
  // falls g * 0.0004 * 325 = 0.13 g, which is past y = -1 for any g above 7.7.
  Rigidbody* faller = Ball("faller", {3, 0, 0}, {}, 8);
  faller->useGravity = true;
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, because the setting holds for the pair in either order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Steps(25);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(faller->position().y, -1.f) << "fell through the ground it ignores";
  // The faller is still level with the ground box, so once the layers collide again it would add
  // contact lines to the log.
  world.DestroyImmediate(&faller->gameObject());
  Physics::IgnoreLayerCollision(8, 9, false);
  world.Frame(0.02f);
  // The walker has not moved: lifting the rule is enough for a standing overlap to become a new
  // pair.
  EXPECT_EQ(log, (Trace{"zone.enter:walker", "walker.enter:zone"}));
}

// ---------------------------------------------------------------- bodies and contacts

TEST_F(PhysicsTest, GravityFallLandsOnTheGroundAndStops) {
  auto* ground = Make("ground", {0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3{20, 1, 20});
  ground->AddComponent<Probe>(&log);
  Rigidbody* rb = Ball("ball", {0, 5, 0});
  rb->useGravity = true;
  // Free fall first: semi-implicit Euler, y = y0 - g dt^2 n(n+1)/2 after n steps.
  Steps(10);
  float g = -Physics::gravity.y;
  // After 10 steps n(n+1)/2 is 55. The tolerance is tight enough to tell this order of integration
  // from one that moves the body before it updates the velocity, which would give 45.
  EXPECT_NEAR(rb->position().y, 5.f - g * 0.02f * 0.02f * 55.f, 1e-4f);
  EXPECT_NEAR(rb->velocity.y, -g * 0.2f, 1e-4f);
  Steps(140);
  // The ground's top is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
  EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
  EXPECT_NEAR(rb->velocity.y, 0.f, 1e-3f);
  EXPECT_EQ(log, (Trace{"ground.hit:ball", "ball.hit:ground"})) << "one enter for a lasting contact";
  // Read from the ball's side: the collider is the ground, the rigidbody is null because the
  // ground has none, and the normal points from the ground toward the ball.
  Collision hit = rb->gameObject().GetComponent<Probe>()->last;
  EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-5f);
  EXPECT_GT(hit.relativeVelocity.y, 5.f) << "the ground comes up at the ball";
}

// The balls start 0.8 apart, overlapping by 0.2, and close in at equal speed. One step must part
// them to a distance of 1, half of the correction each, and cancel both speeds without a bounce.
TEST_F(PhysicsTest, EqualBodiesPushEachOtherApartEvenly) {
  Rigidbody* a = Ball("a", {-0.4f, 0, 0}, {1, 0, 0});
  Rigidbody* b = Ball("b", {0.4f, 0, 0}, {-1, 0, 0});
  world.Frame(0.02f);
  EXPECT_NEAR(b->position().x - a->position().x, 1.f, 1e-4f);
  EXPECT_NEAR(a->position().x, -b->position().x, 1e-5f);
  EXPECT_NEAR(a->velocity.x, 0.f, 1e-5f);
  EXPECT_NEAR(b->velocity.x, 0.f, 1e-5f);
  EXPECT_EQ(log, (Trace{"a.hit:b", "b.hit:a"}));
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesButIgnoresStaticOnes) {
  auto* wall = Make("wall", {0, 0, 0});
  wall->AddComponent<BoxCollider>();
  wall->AddComponent<Probe>(&log);
  Rigidbody* pusher = Ball("pusher", {0, 0, 0});
  pusher->isKinematic = true;
  Rigidbody* ball = Ball("ball", {2, 0, 0});
  Steps(2);
  EXPECT_TRUE(log.empty()) << "kinematic inside static: no contact";
  for (int i = 0; i < 20; ++i) {
    pusher->MovePosition(pusher->position() + Vec3{0.1f, 0, 0});
    world.Frame(0.02f);
  }
  // The pusher gets to exactly 20 * 0.1 = 2, so the ball gives it no push back. It reaches the
  // ball at about x = 1 and keeps pushing, yet the log has a single hit per side.
  EXPECT_NEAR(pusher->position().x, 2.f, 1e-4f);
  EXPECT_GE(ball->position().x - pusher->position().x, 1.f - 1e-3f);
  EXPECT_EQ(log, (Trace{"pusher.hit:ball", "ball.hit:pusher"}));
}

// With F = 10, m = 2 and dt = 0.02 the modes give F/m*dt = 0.1, F*dt = 0.2, F/m = 5 and F = 10.
TEST_F(PhysicsTest, ForceModesScaleByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step of 10 units on mass 2
  } cases[] = {{ForceMode::Force, 0.1f},
               {ForceMode::Acceleration, 0.2f},
               {ForceMode::Impulse, 5.f},
               {ForceMode::VelocityChange, 10.f}};
  for (const Case& c : cases) {
    // Bodies of earlier cases stay in the world, so the mode's number places each one 100 units
    // further along z, out of reach of the others.
    Rigidbody* rb = Ball("b", {0, 0, 100.f * float(int(c.mode))});
    rb->mass = 2;
    rb->AddForce({10, 0, 0}, c.mode);
    world.Frame(0.02f);
    EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f) << int(c.mode);
    world.Frame(0.02f);
    EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f) << "forces last one step";
  }
  Rigidbody* dragged = Ball("d", {0, 50, 0}, {10, 0, 0});
  dragged->drag = 5;
  world.Frame(0.02f);
  // Drag divides: 10 / (1 + 5 * 0.02) = 9.09. Multiplying by 1 - 0.1 would give 9 and fail. The
  // divided form cannot reverse the velocity, however large the drag.
  EXPECT_NEAR(dragged->velocity.x, 10.f / 1.1f, 1e-4f);
}

TEST_F(PhysicsTest, SleepingBodyStaysPutUntilWoken) {
  Rigidbody* rb = Ball("b", {0, 10, 0});
  rb->useGravity = true;
  rb->Sleep();
  Steps(5);
  EXPECT_EQ(rb->position(), (Vec3{0, 10, 0}));
  rb->AddForce({0, -1, 0}, ForceMode::VelocityChange);
  // Awake as soon as the force is added, before any step has run.
  EXPECT_FALSE(rb->IsSleeping());
  Steps(5);
  EXPECT_LT(rb->position().y, 10.f);
}

TEST_F(PhysicsTest, SameSceneRunsTheSameWay) {
  auto run = [](std::vector<Vec3>& out) {
    World w;
    auto* ground = w.CreateObject("ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>(Vec3{20, 1, 20});
    for (int i = 0; i < 60; ++i) {
      auto* o = w.CreateObject("s");
      // Ten layers of six spheres, spaced closer than their diameter of 1, so many contacts are
      // solved from the first step on. Any dependence on memory addresses or hash order would then
      // show in the positions.
      o->transform.localPosition = {float(i % 6) * 0.9f - 2.5f, 1.f + float(i / 6) * 0.8f, float(i % 5) * 0.3f};
      o->AddComponent<SphereCollider>(0.5f);
      o->AddComponent<Rigidbody>()->velocity = {float(i % 3) - 1.f, 0, float(i % 7) * 0.2f - 0.6f};
    }
    for (int i = 0; i < 100; ++i) w.Frame(0.02f);
    for (auto* rb : w.FindObjectsOfType<Rigidbody>()) out.push_back(rb->position());
  };
  std::vector<Vec3> first, second;
  run(first);
  run(second);
  // Compared exactly, not within a tolerance: a difference in the last bit would grow over further
  // steps.
  EXPECT_EQ(first, second);
  for (Vec3 p : first) EXPECT_GT(p.y, 0.45f) << "nothing sinks through the ground";
}

// ---------------------------------------------------------------- queries

struct PhysicsQueryTest : PhysicsTest {
  Collider* near_;
  Collider* far_;
  Collider* volume_;
  // Along the x axis the volume covers 1.5 to 2.5, the near box 4.5 to 5.5 and the far sphere 9 to
  // 11, on layers 5, 3 and 4 for the masks. They are created in a different order from their
  // places on the axis, which the overlap test relies on.
  void SetUp() override {
    near_ = Make("near", {5, 0, 0}, 3)->AddComponent<BoxCollider>();
    far_ = Make("far", {10, 0, 0}, 4)->AddComponent<SphereCollider>(1.f);
    auto* v = Make("volume", {2, 0, 0}, 5)->AddComponent<BoxCollider>();
    v->isTrigger = true;
    volume_ = v;
  }
};

TEST_F(PhysicsQueryTest, RaycastReturnsTheNearestSelectedHit) {
  struct Case {
    const char* what;
    Vec3 origin;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    // A pointer to member lets the table name a fixture collider, and null stand for a miss.
    Collider* PhysicsQueryTest::*expected;
    float distance;
    Vec3 normal;
  } cases[] = {
      {"nearest solid", {0, 0, 0}, 100, Physics::AllLayers, false, &PhysicsQueryTest::near_, 4.5f, {-1, 0, 0}},
      {"mask skips the near box", {0, 0, 0}, 100, ~(1u << 3), false, &PhysicsQueryTest::far_, 9.f, {-1, 0, 0}},
      {"triggers when asked", {0, 0, 0}, 100, Physics::AllLayers, true, &PhysicsQueryTest::volume_, 1.5f, {-1, 0, 0}},
      {"too short", {0, 0, 0}, 4.4f, Physics::AllLayers, false, nullptr, 0, {}},
      {"starts inside the near box",
       {5, 0, 0},
       100,
       Physics::AllLayers,
       false,
       &PhysicsQueryTest::far_,
       4.f,
       {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose: distances still come back in world units, 4.5 and not
    // 2.25.
    bool got = Physics::Raycast(c.origin, {2, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.expected != nullptr) << c.what;
    if (!got) continue;
    EXPECT_EQ(hit.collider, this->*c.expected) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(Distance(hit.normal, c.normal), 0.f, 1e-4f) << c.what;
    EXPECT_NEAR(Distance(hit.point, c.origin + Vec3{c.distance, 0, 0}), 0.f, 1e-4f) << c.what;
  }
}

TEST_F(PhysicsQueryTest, QueriesSeeMovesMadeByCodeAtOnce) {
  near_->transform().localPosition = {5, 3, 0};  // out of the way, no step in between
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, far_);
  EXPECT_TRUE(Physics::Linecast({5, 10, 0}, {5, 0, 0}, hit));
  EXPECT_EQ(hit.collider, near_);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
  // The segment crosses the volume alone, and triggers are not reported unless asked for.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {3, 0, 0}));
}

TEST_F(PhysicsQueryTest, SphereCastHitsFacesSpheresAndRoundedCorners) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider, near_);
  // The distance is how far the sphere's centre travels: it stops at x = 4, with its surface on
  // the face at 4.5.
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

  // Passing 0.9 above the box centre: the ray misses it, the sphere clips its top face.
  ASSERT_TRUE(Physics::SphereCast({0, 0.9f, 0}, 0.5f, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider, near_);
  // 1.2 above misses the box (0.5 + 0.5 < 1.2) and grazes the far sphere (1 + 0.5 > 1.2).
  ASSERT_TRUE(Physics::SphereCast({0, 1.2f, 0}, 0.5f, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider, far_);
  // The centres are 1.5 apart at contact and 1.2 apart in height, which leaves 0.9 along x: 10 -
  // 0.9 = 9.1.
  EXPECT_NEAR(hit.distance, 10.f - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f), 1e-3f);

  // Toward the box's edge diagonally: the swept sphere meets the rounded edge, later than the
  // square box grown by the radius would say.
  Vec3 dir = Vec3{1, 1, 0}.Normalized();
  ASSERT_TRUE(Physics::SphereCast(Vec3{5, 0, 0} - dir * 3.f, 0.5f, dir, hit, 100));
  EXPECT_EQ(hit.collider, near_);
  // 3 - (0.707 + 0.5) = 1.793. A square box grown by 0.5 would stop the centre at 3 - 1.414 =
  // 1.586.
  float cornerDistance = 3.f - (std::sqrt(2.f) * 0.5f + 0.5f);  // centre stops 0.5 from the edge
  EXPECT_NEAR(hit.distance, cornerDistance, 2e-3f);
  EXPECT_NEAR(Distance(hit.point, {4.5f, -0.5f, 0}), 0.f, 2e-3f);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 3.9f));
}

TEST_F(PhysicsQueryTest, OverlapSphereListsTouchingCollidersInRegistrationOrder) {
  // The sphere covers x from 2.4 to 4.6 and reaches both faces by 0.1. Unlike a ray, an overlap
  // lists triggers by default.
  EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 1.1f), (std::vector<Collider*>{near_, volume_}));
  EXPECT_EQ(Physics::OverlapSphere({3.5f, 0, 0}, 1.1f, Physics::AllLayers, false), (std::vector<Collider*>{near_}));
  EXPECT_EQ(Physics::OverlapSphere({7.5f, 0, 0}, 10.f, 1u << 4), (std::vector<Collider*>{far_}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 1.f).empty());
  far_->gameObject().SetActive(false);
  EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 0.1f).empty()) << "inactive colliders are gone";
}

TEST_F(PhysicsTest, TurnedAndScaledBoxesUseTheirWorldBox) {
  auto* o = Make("plank", {0, 0, 0});
  o->transform.localRotation = Quat::Euler(0, 90, 0);
  o->transform.localScale = {2, 1, 1};
  auto* box = o->AddComponent<BoxCollider>(Vec3{4, 1, 1});  // 8 along local x, turned onto z
  box->center = {1, 0, 0};
  Vec3 lo, hi;
  box->GetBounds(lo, hi);
  // The centre offset is scaled too, to 2 along local x, and the turn takes local +x to world -z.
  // The box thus runs along z from -2 - 4 = -6 to -2 + 4 = 2.
  EXPECT_NEAR(Distance(lo, {-0.5f, -0.5f, -6.f}), 0.f, 1e-4f);
  EXPECT_NEAR(Distance(hi, {0.5f, 0.5f, 2.f}), 0.f, 1e-4f);
}

}  // namespace
