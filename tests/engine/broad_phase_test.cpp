// The broad phase hands the narrow phase exactly the pairs a test of every shape against every
// other would, through still shapes moving, changing, coming and going.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {

using PairSet = std::set<std::pair<Collider*, Collider*>>;

// A small linear congruential generator, so a seed fixes the numbers drawn without relying on the
// standard library's distributions. The state wraps at 64 bits, which is well defined for an
// unsigned type.
struct Lcg {
  uint64_t s;
  float Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // Takes the top 24 bits, as many as a float holds exactly, so the result runs from 0 to just
    // below 1 and never reaches 1.
    return float(s >> 40) / float(1ULL << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  // The remainder keeps the result below n even if the product rounds up to n. n must be above 0.
  int Below(int n) { return int(Next() * float(n)) % n; }
};

// Gives a pair one form whichever shape is named first, so (a, b) and (b, a) meet as the same
// entry in a set.
std::pair<Collider*, Collider*> Ordered(Collider* a, Collider* b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

struct BroadPhaseTest : ::testing::Test {
  World world;
  PhysicsWorld& physics = world.physics();
  // The fixed seed for the plain tests; the random scene test puts its parameter here instead.
  Lcg rng{7};

  GameObject* Make(Vec3 pos, int layer) {
    auto* o = world.CreateObject("o");
    o->transform.localPosition = pos;
    o->layer = layer;
    return o;
  }
  // size is the width of a box and the diameter of a sphere. A box also gets a random height and a
  // depth of half to one and a half times size, so shapes differ along each axis.
  Collider* AddShape(GameObject* o, bool box, float size) {
    if (box) return o->AddComponent<BoxCollider>(Vec3{size, rng.Range(0.2f, 2.f), size * rng.Range(0.5f, 1.5f)});
    return o->AddComponent<SphereCollider>(size * 0.5f);
  }

  // Every kind of shape the ranch has, and a few it might: small and big still shapes, a huge
  // ground, triggers, dynamic and kinematic bodies, bodies of several parts, big moving volumes,
  // turned and scaled parents, layers that ignore each other.
  void BuildScene(int n) {
    // Objects get layers 0 to 2 at random, so some overlapping pairs have to be dropped for their
    // layers alone.
    physics.IgnoreLayerCollision(1, 2, true);
    // Reaches from -450 to 450 on x and z, while the rest is placed within 40 of the middle, so it
    // lies under the whole scene. Its top is at -0.5, inside the range of heights drawn below.
    Make({0, -1, 0}, 0)->AddComponent<BoxCollider>(Vec3{900, 1, 900});  // beyond the coarse grid
    for (int i = 0; i < n; ++i) {
      Vec3 p{rng.Range(-40, 40), rng.Range(-1, 4), rng.Range(-40, 40)};
      int layer = rng.Below(3);
      int kind = rng.Below(10);
      GameObject* o = Make(p, layer);
      switch (kind) {
        case 0:
        case 1:
          AddShape(o, rng.Below(2), rng.Range(0.2f, 3.f));
          break;
        case 2:  // a plot's ground or a long fence
          o->AddComponent<BoxCollider>(Vec3{rng.Range(8, 40), rng.Range(0.2f, 3), rng.Range(8, 40)});
          break;
        case 3: {
          auto* c = AddShape(o, true, rng.Range(1, 6));
          c->isTrigger = true;
          break;
        }
        case 4: {  // parts of a turned, scaled building
          // The parent has no collider and no body: its parts stay still shapes, but their bounds
          // depend on a turn and an uneven scale that the parts do not hold themselves.
          o->transform.localRotation = Quat::Euler(0, rng.Range(0, 90), 0);
          o->transform.localScale = {1.5f, 1, 0.75f};
          for (int k = 0; k < 3; ++k) {
            auto* part = Make({}, layer);
            part->transform.SetParent(&o->transform, false);
            part->transform.localPosition = {rng.Range(-2, 2), 0, rng.Range(-2, 2)};
            AddShape(part, true, rng.Range(0.5f, 2));
          }
          break;
        }
        case 5:
        case 6: {
          AddShape(o, rng.Below(2), rng.Range(0.3f, 1.5f));
          auto* rb = o->AddComponent<Rigidbody>();
          rb->useGravity = false;
          // About one in four of these bodies may appear in no pair, however much it overlaps.
          if (rng.Below(4) == 0) rb->detectCollisions = false;
          break;
        }
        case 7: {  // a kinematic body of two parts, one a trigger
          AddShape(o, true, rng.Range(0.5f, 2));
          auto* part = Make({0.8f, 0, 0}, layer);
          // With false the local position is kept, so the 0.8 given to Make becomes the offset
          // from the body.
          part->transform.SetParent(&o->transform, false);
          AddShape(part, false, 1)->isTrigger = true;
          // The body on the parent takes in both shapes, which therefore must never pair with each
          // other.
          o->AddComponent<Rigidbody>()->isKinematic = true;
          break;
        }
        case 8:
          if (rng.Below(3) == 0) {  // a big moving volume
            // Many times the size of most moving shapes, so it meets a large share of the scene at
            // once.
            auto* c = o->AddComponent<BoxCollider>(Vec3{rng.Range(15, 60), 3, rng.Range(15, 60)});
            c->isTrigger = rng.Below(2);
            o->AddComponent<Rigidbody>()->isKinematic = true;
          } else {
            AddShape(o, false, rng.Range(0.3f, 1));
            o->AddComponent<Rigidbody>()->useGravity = false;
          }
          break;
        default: {
          AddShape(o, true, rng.Range(0.2f, 2))->isTrigger = rng.Below(2);
          auto* rb = o->AddComponent<Rigidbody>();
          rb->isKinematic = rng.Below(2);
          rb->useGravity = false;
          break;
        }
      }
    }
  }

  // Every registered collider against every other, by the rules of who may touch whom.
  PairSet Brute() {
    std::vector<Collider*> all;
    for (auto* c : world.FindObjectsOfType<Collider>())
      if (c->registered()) all.push_back(c);
    // Each box grows by half the contact offset, so two shapes pair when the gap between them is
    // at most the whole offset. With an offset of 0.2 each side grows by 0.1.
    const float m = physics.contactOffset * 0.5f;
    const Vec3 margin{m, m, m};
    PairSet out;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        Collider* a = all[i];
        Collider* b = all[j];
        Rigidbody* ra = a->attachedRigidbody();
        Rigidbody* rb = b->attachedRigidbody();
        // Two still shapes never pair, not even when one is a trigger.
        if (!ra && !rb) continue;
        // Parts of one body do not touch each other. Two null bodies were dealt with above.
        if (ra == rb) continue;
        if ((ra && !ra->detectCollisions) || (rb && !rb->detectCollisions)) continue;
        if (physics.GetIgnoreLayerCollision(a->gameObject().layer, b->gameObject().layer)) continue;
        // Two solid shapes need at least one dynamic body between them: kinematic against still,
        // or against kinematic, gives no pair. A trigger on either side lifts this demand.
        bool dynamic = (ra && !ra->isKinematic) || (rb && !rb->isKinematic);
        if (!a->isTrigger && !b->isTrigger && !dynamic) continue;
        Vec3 amin, amax, bmin, bmax;
        a->GetBounds(amin, amax);
        b->GetBounds(bmin, bmax);
        amin -= margin, amax += margin, bmin -= margin, bmax += margin;
        // Boxes that just touch count as overlapping, since the comparisons include equality.
        if (amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
            bmin.z <= amax.z)
          out.insert(Ordered(a, b));
      }
    return out;
  }

  // One step, checked: the broad phase's pairs against the brute-force ones, each once.
  void StepAndCompare(const char* what) {
    // Bodies at rest without gravity, so the step tests the shapes where the transforms put them.
    for (auto* rb : world.FindObjectsOfType<Rigidbody>()) {
      // Left-over speed would carry a body away from the place Brute measured.
      rb->velocity = {};
      rb->useGravity = false;
    }
    // Worked out before the step, from the transforms the step starts with, as the step itself may
    // move bodies.
    PairSet expected = Brute();
    physics.Step(0.02f);
    std::vector<std::pair<Collider*, Collider*>> got;
    physics.CandidatePairs(got);
    PairSet found;
    // insert reports false for a pair already present, so a repeat in either order fails here; the
    // set alone would hide it.
    for (auto& p : got) EXPECT_TRUE(found.insert(Ordered(p.first, p.second)).second) << what << ": a pair twice";
    EXPECT_EQ(found.size(), expected.size()) << what;
    EXPECT_TRUE(found == expected) << what;
    // Comparing the sets says no more than that they differ, so the pairs on either side are named
    // one by one.
    for (auto& p : expected)
      if (!found.count(p)) ADD_FAILURE() << what << ": missing " << Describe(p.first) << " with " << Describe(p.second);
    for (auto& p : found)
      if (!expected.count(p)) ADD_FAILURE() << what << ": extra " << Describe(p.first) << " with " << Describe(p.second);
  }

  static std::string Describe(Collider* c) {
    Vec3 lo, hi;
    c->GetBounds(lo, hi);
    Rigidbody* rb = c->attachedRigidbody();
    std::string s = rb ? (rb->isKinematic ? "kinematic" : "dynamic") : "still";
    s += c->isTrigger ? " trigger" : "";
    s += " [" + std::to_string(lo.x) + " " + std::to_string(lo.y) + " " + std::to_string(lo.z) + "]-[" +
         std::to_string(hi.x) + " " + std::to_string(hi.y) + " " + std::to_string(hi.z) + "]";
    return s;
  }

  // Gathered anew on each call, because a change may disable, destroy or turn into a body one of
  // the shapes listed before.
  std::vector<Collider*> Statics() {
    std::vector<Collider*> out;
    for (auto* c : world.FindObjectsOfType<Collider>())
      if (c->registered() && !c->attachedRigidbody()) out.push_back(c);
    return out;
  }
};

}  // namespace

struct BroadPhaseRandomScene : BroadPhaseTest, ::testing::WithParamInterface<uint64_t> {};

TEST_P(BroadPhaseRandomScene, GivesTheBruteForcePairs) {
  rng = Lcg{GetParam()};
  // Crowded scenes grid their big still shapes; sparse ones have too few for a grid.
  BuildScene(GetParam() <= 4 ? 400 : 50);
  StepAndCompare("first step");
  StepAndCompare("second step");
}
INSTANTIATE_TEST_SUITE_P(Seeds, BroadPhaseRandomScene, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST_F(BroadPhaseTest, StillShapesAreRebuiltOnlyWhenOneChanges) {
  BuildScene(300);
  StepAndCompare("first");
  uint64_t rebuilds = physics.staticRebuildCount();
  for (auto* rb : world.FindObjectsOfType<Rigidbody>())  // moving shapes moving do not count
    rb->transform().localPosition += Vec3{0.3f, 0, -0.2f};
  StepAndCompare("bodies moved");
  StepAndCompare("nothing changed");
  EXPECT_EQ(physics.staticRebuildCount(), rebuilds);

  struct Change {
    const char* what;
    std::function<void(BroadPhaseTest&)> apply;
  };
  // A still shape that changed leaves the still structure for a while (its removal then needs no
  // rebuild), so each change below takes a shape no earlier one touched.
  std::vector<Collider*> standing;
  for (auto* c : Statics())
    if (!c->transform().parent()) standing.push_back(c);
  ASSERT_GT(standing.size(), 20u);
  const Change changes[] = {
      {"a still shape moved", [&](BroadPhaseTest&) { standing[3]->transform().localPosition += Vec3{2.5f, 0, 1}; }},
      {"a parent of still parts turned",
       [](BroadPhaseTest& t) {
         for (auto* c : t.Statics())
           if (Transform* p = c->transform().parent()) {
             p->localRotation = Quat::Euler(0, 45, 0);
             return;
           }
       }},
      {"a still box grown", [&](BroadPhaseTest&) {
         for (size_t i = 4; i < standing.size(); ++i)
           if (standing[i]->shape() == ShapeType::Box) {
             static_cast<BoxCollider*>(standing[i])->size = {30, 2, 30};
             return;
           }
       }},
      {"a still shape disabled", [&](BroadPhaseTest&) { standing.back()->SetEnabled(false); }},
      {"a still shape destroyed", [&](BroadPhaseTest& t) { t.world.DestroyImmediate(&standing[standing.size() - 2]->gameObject()); }},
      {"a still shape added",
       [](BroadPhaseTest& t) { t.Make({1, 0, 1}, 0)->AddComponent<SphereCollider>(3.f); }},
      {"a still shape became a body", [&](BroadPhaseTest&) {
         standing[standing.size() - 3]->gameObject().AddComponent<Rigidbody>()->useGravity = false;
       }},
      {"the contact offset changed", [](BroadPhaseTest& t) { t.physics.contactOffset = 0.2f; }},
      {"the cell size changed", [](BroadPhaseTest& t) { t.physics.SetCellSize(3.f); }},
  };
  for (const Change& c : changes) {
    c.apply(*this);
    uint64_t before = physics.staticRebuildCount();
    StepAndCompare(c.what);
    EXPECT_EQ(physics.staticRebuildCount(), before + 1) << c.what;
    StepAndCompare(c.what);
    EXPECT_EQ(physics.staticRebuildCount(), before + 1) << c.what << ", then still";
  }
}

TEST_F(BroadPhaseTest, StillShapesThatWanderLeaveTheStillStructureUntilTheyStand) {
  // Volumes without a body on something that walks (a special slime's nearness check): moving
  // every step, they would rebuild the still structure every step.
  BuildScene(300);
  std::vector<GameObject*> walkers;
  for (int i = 0; i < 4; ++i) {
    GameObject* parent = Make({rng.Range(-30, 30), 0, rng.Range(-30, 30)}, 0);
    GameObject* volume = Make({}, 0);
    volume->transform.SetParent(&parent->transform, false);
    volume->AddComponent<SphereCollider>(i % 2 ? 3.f : 9.f)->isTrigger = true;  // one fine, one big
    walkers.push_back(parent);
  }
  StepAndCompare("first");
  const uint64_t before = physics.staticRebuildCount();
  auto walk = [&](int steps, const char* what) {
    for (int s = 0; s < steps; ++s) {
      for (size_t i = 0; i < walkers.size(); ++i) walkers[i]->transform.localPosition += Vec3{0.7f, 0, i % 2 ? 0.4f : -0.5f};
      StepAndCompare(what);
    }
  };
  walk(12, "walking");
  EXPECT_EQ(physics.staticRebuildCount(), before + 1) << "they left the still structure once";
  for (int s = 0; s < 130; ++s) physics.Step(0.02f);
  StepAndCompare("stood a while");
  EXPECT_EQ(physics.staticRebuildCount(), before + 2) << "and came back once they stood";
  walk(3, "walking again");
  EXPECT_EQ(physics.staticRebuildCount(), before + 3);
}

TEST_F(BroadPhaseTest, ShapesDisabledAndEnabledLeaveAndRejoinThePairs) {
  BuildScene(300);
  StepAndCompare("first");
  // Gathered while everything is enabled, so the same shapes can be switched back on later.
  // Nothing is destroyed in this test, so the pointers stay good.
  std::vector<Collider*> all = world.FindObjectsOfType<Collider>();
  std::vector<GameObject*> bodies;
  for (auto* rb : world.FindObjectsOfType<Rigidbody>()) bodies.push_back(&rb->gameObject());
  uint64_t rebuilds = physics.staticRebuildCount();
  // Bodies coming and going renumber the shapes but leave the still structure alone.
  for (size_t i = 0; i < bodies.size(); i += 3) bodies[i]->SetActive(false);
  StepAndCompare("bodies deactivated");
  for (size_t i = 0; i < bodies.size(); i += 3) bodies[i]->SetActive(true);
  StepAndCompare("bodies back");
  // Two steps, with a third of the bodies gone and then back, have cost no rebuild.
  EXPECT_EQ(physics.staticRebuildCount(), rebuilds);
  // Takes still and moving shapes alike, so from here on the pairs are compared but not the
  // rebuild count.
  for (size_t i = 0; i < all.size(); i += 4) all[i]->SetEnabled(false);
  StepAndCompare("every fourth shape disabled");
  for (size_t i = 0; i < all.size(); i += 4) all[i]->SetEnabled(true);
  StepAndCompare("and enabled again");
  // Bodies that were left out of all pairs now have to appear, and those that took part have to
  // vanish.
  for (auto* rb : world.FindObjectsOfType<Rigidbody>()) rb->detectCollisions = !rb->detectCollisions;
  StepAndCompare("detection flipped");
}

TEST_F(BroadPhaseTest, BodiesDriftingPastStillShapesMeetExactlyTheOnesTheyOverlap) {
  // Moving shapes keep their still neighbours while they stay near where they were looked up:
  // drifts shorter and longer than that, back and forth, with shapes going and still ones moving.
  BuildScene(300);
  StepAndCompare("first");
  std::vector<Rigidbody*> bodies = world.FindObjectsOfType<Rigidbody>();
  const float drifts[] = {0.05f, 0.13f, 0.13f, -0.3f, 0.45f, 0.45f, -0.9f, 1.7f, -0.02f, 0.6f};
  for (size_t step = 0; step < std::size(drifts); ++step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      float d = i % 2 ? drifts[step] : -drifts[step];
      bodies[i]->transform().localPosition += Vec3{d, i % 3 == 0 ? d * 0.5f : 0.f, d * 0.7f};
    }
    if (step == 4) bodies[2]->gameObject().SetActive(false);  // renumbers the shapes after it
    if (step == 6) Statics()[4]->transform().localPosition += Vec3{0.4f, 0, 0};
    std::string what = "drift step " + std::to_string(step);
    StepAndCompare(what.c_str());
  }
}
