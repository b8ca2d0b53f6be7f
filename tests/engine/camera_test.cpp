#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  World world;
  CameraRig& rig = world.cameras();

  CameraTest() { world.input.screenSize = {1000, 500}; }

  VirtualCamera* Shot(const std::string& name, Vec3 at, bool active = true) {
    GameObject* o = world.CreateObject(name);
    o->transform.localPosition = at;
    o->SetActive(active);
    return o->AddComponent<VirtualCamera>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(1 / 60.f);
  }
};

TEST_F(CameraTest, NewestActivatedShotWinsAndThePreviousTakesOverWhenItGoes) {
  VirtualCamera* vcam1 = Shot("vcam1", {0, 0, 0});
  VirtualCamera* vcam2 = Shot("vcam2", {1, 0, 0}, false);
  VirtualCamera* vcam8 = Shot("vcam8", {2, 0, 0}, false);
  struct Step {
    VirtualCamera* cam;
    bool show;
    const char* expected;
  } steps[] = {
      {vcam2, true, "vcam2"},   {vcam8, true, "vcam8"}, {vcam1, false, "vcam8"},
      {vcam1, true, "vcam1"},   // shown again, so newest again
      {vcam1, false, "vcam8"},  {vcam8, false, "vcam2"}, {vcam2, false, ""},
  };
  Run(1);
  EXPECT_EQ(rig.ActiveCameraName(), "vcam1");
  for (auto& s : steps) {
    s.cam->gameObject().SetActive(s.show);
    Run(1);
    EXPECT_EQ(rig.ActiveCameraName(), s.expected) << "after " << (s.show ? "showing " : "hiding ") << s.cam->Name();
  }
}

TEST_F(CameraTest, HigherPriorityBeatsNewerAndDisablingTheComponentHidesTheShot) {
  VirtualCamera* a = Shot("a", {0, 0, 0});
  a->priority = 20;
  VirtualCamera* b = Shot("b", {1, 0, 0});
  Run(1);
  EXPECT_EQ(rig.ActiveCameraName(), "a");
  b->priority = 20;
  Run(1);
  EXPECT_EQ(rig.ActiveCameraName(), "b");  // equal priority: the newer
  a->Prioritize();
  Run(1);
  EXPECT_EQ(rig.ActiveCameraName(), "a");
  a->SetEnabled(false);
  Run(40);
  EXPECT_EQ(rig.ActiveCameraName(), "b");
  world.Destroy(&b->gameObject());
  Run(1);
  EXPECT_EQ(rig.ActiveCameraName(), "");
  EXPECT_EQ(rig.Output().position, (Vec3{1, 0, 0}));  // the view holds where it was
}

TEST_F(CameraTest, SwitchBlendsWithEaseInOutOverTheBlendTime) {
  VirtualCamera* a = Shot("a", {0, 0, 0});
  a->fieldOfView = 40;
  VirtualCamera* b = Shot("b", {10, 0, 0}, false);
  b->fieldOfView = 60;
  Run(1);
  EXPECT_EQ(rig.Output().position, (Vec3{0, 0, 0}));  // the first shot is cut to, not blended
  b->gameObject().SetActive(true);
  Run(5);
  float early = rig.Output().position.x;
  EXPECT_GT(early, 0.f);
  EXPECT_LT(early, 5 * 10 / 30.f);  // slower than linear at the start
  Run(10);                           // 0.25 s in: the midpoint
  EXPECT_TRUE(rig.IsBlending());
  EXPECT_NEAR(rig.Output().position.x, 5, 0.05f);
  EXPECT_NEAR(rig.Output().fieldOfView, 50, 0.1f);
  Run(16);
  EXPECT_FALSE(rig.IsBlending());
  EXPECT_EQ(rig.Output().position, (Vec3{10, 0, 0}));

  // A shot's own blend time replaces the default; 0 cuts.
  a->blendTime = 0;
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  Run(1);
  EXPECT_EQ(rig.Output().position, (Vec3{0, 0, 0}));
}

TEST_F(CameraTest, SwitchInMidBlendStartsFromWhatIsOnScreen) {
  Shot("a", {0, 0, 0});
  VirtualCamera* b = Shot("b", {10, 0, 0}, false);
  Run(1);
  b->gameObject().SetActive(true);
  Run(15);
  float mid = rig.Output().position.x;
  b->gameObject().SetActive(false);  // back to a, from the middle
  Run(1);
  EXPECT_NEAR(rig.Output().position.x, mid, 0.1f);
  Run(40);
  EXPECT_EQ(rig.Output().position, (Vec3{0, 0, 0}));
}

TEST_F(CameraTest, FollowsWithOffsetAndLooksAtItsTarget) {
  GameObject* player = world.CreateObject("player");
  VirtualCamera* cam = Shot("vcam1", {0, 0, 0});
  cam->Follow(player);
  cam->LookAt(player);
  cam->followOffset = {0, 6, -8};
  GameObject* main = world.CreateObject("Main Camera");
  rig.SetOutputObject(main);
  player->transform.localPosition = {3, 0, 4};
  Run(1);
  EXPECT_EQ(rig.Output().position, (Vec3{3, 6, -4}));
  Vec3 forward = rig.Output().rotation * Vec3::Forward();
  EXPECT_NEAR(Distance(forward, Vec3{0, -6, 8}.Normalized()), 0, 1e-4f);
  EXPECT_EQ(main->transform.position(), (Vec3{3, 6, -4}));

  // A dead zone lets the target wander before the shot moves; damping makes it lag.
  cam->deadZone = 1;
  player->transform.localPosition = {3.5f, 0, 4};
  Run(1);
  EXPECT_EQ(rig.Output().position.x, 3.f);
  player->transform.localPosition = {6, 0, 4};
  Run(1);
  EXPECT_NEAR(rig.Output().position.x, 5, 1e-4f);
  cam->deadZone = 0;
  cam->damping = {1, 1, 1};
  player->transform.localPosition = {16, 0, 4};
  Run(1);
  EXPECT_GT(rig.Output().position.x, 5.f);
  EXPECT_LT(rig.Output().position.x, 6.f);

  world.Destroy(player);
  Run(2);  // the target gone: the shot stays where it was
  EXPECT_EQ(rig.ActiveCameraName(), "vcam1");
}

TEST_F(CameraTest, WorldAndScreenConvertThroughTheOutputCamera) {
  GameObject* target = world.CreateObject("target");
  VirtualCamera* cam = Shot("cam", {0, 5, -10});
  cam->LookAt(target);
  cam->fieldOfView = 60;
  Run(1);

  Vec3 centre = rig.WorldToScreen({0, 0, 0});
  EXPECT_NEAR(centre.x, 500, 1e-2f);
  EXPECT_NEAR(centre.y, 250, 1e-2f);
  EXPECT_NEAR(centre.z, std::sqrt(125.f), 1e-3f);
  EXPECT_GT(rig.WorldToScreen({1, 0, 0}).x, 500.f);    // right is right
  EXPECT_LT(rig.WorldToScreen({0, 1, 0}).y, 250.f);    // up is toward the top
  EXPECT_LT(rig.WorldToScreen({0, 0, -20}).z, 0.f);    // behind the camera

  // A point on the top edge of the view sits half the vertical field of view above the axis.
  CameraPose pose;
  pose.fieldOfView = 90;
  Vec3 top = CameraRig::WorldToScreen(pose, {1000, 500}, {0, 1, 1});
  EXPECT_NEAR(top.y, 0, 1e-3f);
  Vec3 side = CameraRig::WorldToScreen(pose, {1000, 500}, {2, 0, 1});
  EXPECT_NEAR(side.x, 1000, 1e-2f);

  for (Vec2 px : {Vec2{100, 50}, Vec2{500, 250}, Vec2{990, 480}}) {
    Ray ray = rig.ScreenToWorldRay(px);
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
    Vec3 back = rig.WorldToScreen(ray.origin + ray.direction * 7);
    EXPECT_NEAR(back.x, px.x, 1e-2f);
    EXPECT_NEAR(back.y, px.y, 1e-2f);
  }
  auto ground = rig.ScreenToGroundPoint({500, 250}, 0);
  ASSERT_TRUE(ground.has_value());
  EXPECT_NEAR(Distance(*ground, {0, 0, 0}), 0, 1e-3f);
  // The top of the screen looks above the horizon here: it never meets the ground.
  EXPECT_FALSE(rig.ScreenToGroundPoint({500, 0}, 0).has_value());
}

}  // namespace
