// World poses are cached per level: every way of moving a level must show below it at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {
// Compares each axis within an absolute 1e-4, since a quarter turn through a quaternion leaves
// tiny residues where the exact answer is a whole number. The label tells which step of a table
// failed.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

// The steps build on one another: each starts from the pose the previous one left, so reordering
// or removing one changes every expectation after it.
TEST(TransformPose, EveryKindOfMoveReachesTheDescendants) {
  World w;
  auto* root = w.CreateObject("root");
  auto* mid = w.CreateObject("mid", &root->transform);
  auto* leaf = w.CreateObject("leaf", &mid->transform);
  auto* other = w.CreateObject("other");
  other->transform.localPosition = {100, 0, 0};
  mid->transform.localPosition = {1, 0, 0};
  leaf->transform.localPosition = {0, 0, 1};
  struct Step {
    const char* what;
    std::function<void()> move;
    Vec3 leafAt;
  };
  // For the quarter turn, mid at (1,0,0) with scale 2 puts the leaf at (1,0,2) relative to root.
  // Turning 90 degrees about y maps (x,z) to (z,-x), giving (2,0,-1), and root's own (2,5,0) makes
  // it (4,5,-1).
  std::vector<Step> steps = {
      {"built", [] {}, {1, 0, 1}},
      {"root field written", [&] { root->transform.localPosition = {0, 5, 0}; }, {1, 5, 1}},
      {"root field component written", [&] { root->transform.localPosition.x = 2; }, {3, 5, 1}},
      {"mid scaled", [&] { mid->transform.localScale = {2, 2, 2}; }, {3, 5, 2}},
      {"root turned a quarter about y",
       [&] { root->transform.localRotation = Quat::Euler(0, 90, 0); },
       {2 + 2, 5, -1}},
      {"root set back through the setter",
       [&] {
         // Only root is reset here. Mid keeps its scale of 2, so the leaf lands at z = 2 rather
         // than at its first z of 1.
         root->transform.SetRotation(Quat::Identity());
         root->transform.SetPosition({0, 0, 0});
       },
       {1, 0, 2}},
      {"mid moved to another parent keeping its local values",
       [&] { mid->transform.SetParent(&other->transform, false); },
       {101, 0, 2}},
      {"leaf moved to the root keeping its world pose", [&] { leaf->transform.SetParent(&root->transform); }, {101, 0, 2}},
      {"old parent moved again", [&] { other->transform.localPosition = {0, 0, 0}; }, {101, 0, 2}},
  };
  for (auto& s : steps) {
    s.move();
    // This read also fills the cached poses, so the next step has something stale to expose if its
    // move goes unnoticed.
    ExpectNear(leaf->transform.position(), s.leafAt, s.what);
  }
  // A pose read twice without a move keeps its version; a move anywhere above changes it.
  uint64_t v = leaf->transform.poseVersion();
  EXPECT_EQ(leaf->transform.poseVersion(), v);
  // The leaf now hangs directly under root, so 3 on root's z takes it from 2 to 5.
  root->transform.localPosition.z = 3;
  EXPECT_NE(leaf->transform.poseVersion(), v);
  ExpectNear(leaf->transform.position(), {101, 0, 5}, "after the version check");
}

TEST(TransformPose, AReadPassChecksEachPoseOnceAndTheNextOneSeesMovesMadeBetween) {
  World w;
  auto* root = w.CreateObject("root");
  auto* a = w.CreateObject("a", &root->transform);
  auto* b = w.CreateObject("b", &root->transform);
  a->transform.localPosition = {1, 0, 0};
  b->transform.localPosition = {0, 0, 1};
  root->transform.localPosition = {10, 0, 0};
  {
    // The pass lasts for this scope. The moves below are made after it closes, and the next pass
    // has to pick them up.
    Transform::ReadPass reading;
    ExpectNear(a->transform.position(), {11, 0, 0}, "first read in a pass");
    ExpectNear(b->transform.position(), {10, 0, 1}, "a sibling after its parent was checked");
  }
  root->transform.localPosition = {20, 0, 0};
  b->transform.localScale = {2, 2, 2};
  {
    Transform::ReadPass reading;
    ExpectNear(a->transform.position(), {21, 0, 0}, "a parent moved between passes");
    {
      Transform::ReadPass inner;
      // b sits at (20,0,1) and its scale of 2 doubles the local point, so z is 1 + 2 * 1 = 3.
      ExpectNear(b->transform.TransformPoint({0, 0, 1}), {20, 0, 3}, "inside a nested pass");
    }
    ExpectNear(b->transform.position(), {20, 0, 1}, "the outer pass again");
  }
  root->transform.localPosition = {0, 0, 0};
  ExpectNear(a->transform.position(), {1, 0, 0}, "outside any pass");
}
