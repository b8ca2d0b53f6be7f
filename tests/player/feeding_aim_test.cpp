// Carrots shot at a slime in a pen reach it, from close by and from across the pen, and stay in
// the pen: the muzzle, the push and the slimes' pull are set for the corral's size.
#include <cmath>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PoolManager.h"
#include "game/player/CharacterBoy.h"
#include "game/ranch/Carrot.h"
#include "game/ranch/Farm.h"
#include "game/ranch/GiftSlime.h"
#include "game/ranch/HatchableEgg.h"
#include "game/ranch/Slime.h"
#include "game/scenes/RanchPrefabs.h"
#include "tests/player/play_fixture.h"

namespace {

using eng::Vec3;
using FeedingAim = PlayScene;

// Carrots that came to rest (or fell) outside the pen's fences.
int CarrotsOutside(eng::World& w, Vec3 centre) {
  int n = 0;
  const float edge = RanchPrefabs::kCorralHalfSize + 0.3f;
  for (auto* c : w.FindObjectsOfType<Carrot>(false)) {
    Vec3 p = c->transform().position();
    if (std::fabs(p.x - centre.x) > edge || std::fabs(p.z - centre.z) > edge || p.y < centre.y - 1) ++n;
  }
  return n;
}

TEST_F(FeedingAim, CarrotsAimedAtASlimeInThePenHitItAndStayInThePen) {
  Farm* farm = CorralById("0/0");
  ASSERT_NE(farm, nullptr);
  const Vec3 centre = farm->transform().position();
  // An empty pen: the first egg waiting in its middle would lift a slime onto it.
  for (auto* egg : farm->gameObject().GetComponentsInChildren<HatchableEgg>()) egg->gameObject().SetActive(false);
  struct Case {
    bool big;
    float slimeZ;    // from the pen's centre, on its north-south line
    float distance;  // from the player, who stands south of it facing north
    int perHit;      // carrots shot for each one eaten, at most
  } cases[] = {{true, 0, 1.5f, 2}, {true, 0, 2.5f, 2}, {true, 1.5f, 3.5f, 2}, {true, 1.8f, 4.6f, 2},
               {false, -1, 1.0f, 2}, {false, -1, 1.5f, 2}, {false, 0, 2.2f, 2}, {false, 1.2f, 3.4f, 2},
               // across the pen from outside its fence: past where the carrots land
               {false, 1.8f, 4.6f, 5}};
  for (const Case& c : cases) {
    // Each case on its own: no carrots and no gift slime of the last burst in the way.
    for (auto* old : w().FindObjectsOfType<Carrot>(false)) PoolManager::Instance()->Recycle(&old->gameObject());
    for (auto* gift : w().FindObjectsOfType<GiftSlime>(false)) PoolManager::Instance()->Recycle(&gift->gameObject());
    const eng::Prefab& kind = c.big ? RanchPrefabs::Slime1(0) : RanchPrefabs::Slime4(0);
    Vec3 at = centre + Vec3(0, 0.1f, c.slimeZ);
    eng::GameObject* o = PoolManager::Instance()->Spawn(&kind, &farm->slimeContainer->transform, {}, {});
    ASSERT_NE(o, nullptr);
    o->transform.SetPosition(at);
    Slime* slime = o->GetComponent<Slime>();
    Frames(40);  // it lands and settles
    slime->rigid->velocity = {};
    Vec3 s = slime->transform().position();
    Exec({{"cmd", "teleport"}, {"x", s.x}, {"z", s.z - c.distance}});
    Frames(2);
    player->transform().SetRotation(eng::Quat::Euler(0, 0, 0));
    int spawned = player->carrotsSpawned;
    player->Shot();
    // A carrot every 0.05 s until the slime bursts, or two seconds of shooting.
    bool burst = FramesUntil([&] { return slime->exploded || !o->activeSelf(); }, 120);
    int shot = player->carrotsSpawned - spawned;
    player->Walk();
    Frames(120);  // the last carrots land
    int outside = CarrotsOutside(w(), centre);
    EXPECT_TRUE(burst) << (c.big ? "big" : "small") << " slime at " << c.distance;
    // Most carrots reach it...
    EXPECT_LE(shot, c.perHit * slime->CarrotsNeeded() + 1) << (c.big ? "big" : "small") << " slime at " << c.distance;
    // ...and few leave the pen.
    EXPECT_LE(outside, shot / 4) << (c.big ? "big" : "small") << " slime at " << c.distance;
    if (o->activeSelf()) PoolManager::Instance()->Recycle(o);
    std::vector<eng::Transform*> left = farm->slimeContainer->transform.children();
    for (auto* t : left) PoolManager::Instance()->Recycle(&t->gameObject());
    Frames(5);
  }
}

}  // namespace

namespace {

std::vector<std::string> Buttons(Session& s) { return s.Exec({{"cmd", "get"}, {"path", "hud.buttons"}})["value"]; }
bool Has(const std::vector<std::string>& v, const std::string& name) { return std::find(v.begin(), v.end(), name) != v.end(); }

}  // namespace

// Feeding is a stream: its button gives way to a Stop button, which ends the stream and brings
// Feed back.
TEST_F(FeedingAim, StopEndsTheCarrotStreamAndFeedComesBack) {
  Exec({{"cmd", "set"}, {"path", "GameManager.tutorialState"}, {"value", 4}});
  Exec({{"cmd", "set"}, {"path", "farms.0/0.farmState"}, {"value", 3}});
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 12}});
  Frames(3);
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", -3.5}});
  Frames(3);
  ASSERT_TRUE(Has(Buttons(*s), "shotButton"));
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/shotButton"}});
  Frames(30);
  auto shown = Buttons(*s);
  EXPECT_TRUE(Has(shown, "stopFeedButton"));
  EXPECT_FALSE(Has(shown, "shotButton"));
  int streaming = player->carrotsSpawned;
  EXPECT_GT(streaming, 5);
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/stopFeedButton"}});
  Frames(30);
  EXPECT_EQ(player->carrotsSpawned, streaming);
  shown = Buttons(*s);
  EXPECT_TRUE(Has(shown, "shotButton"));
  EXPECT_FALSE(Has(shown, "stopFeedButton"));
  // Leaving the corral while feeding hides Stop with the rest.
  Exec({{"cmd", "click"}, {"widget", "PlayCanvas/playButtons/shotButton"}});
  Frames(3);
  Exec({{"cmd", "teleport"}, {"x", 0}, {"z", 12}});
  Frames(3);
  EXPECT_FALSE(Has(Buttons(*s), "stopFeedButton"));
}

// Each slime shows how many carrots it has eaten of those it needs, in a label that keeps its size
// and stays over the slime as it grows.
TEST_F(FeedingAim, EachSlimeShowsItsCarrotsEatenOfThoseNeeded) {
  Farm* farm = CorralById("0/0");
  ASSERT_NE(farm, nullptr);
  for (bool big : {true, false}) {
    eng::GameObject* o = PoolManager::Instance()->Spawn(big ? &RanchPrefabs::Slime1(0) : &RanchPrefabs::Slime4(0),
                                                        &farm->slimeContainer->transform, {}, {});
    ASSERT_NE(o, nullptr);
    Slime* slime = o->GetComponent<Slime>();
    ASSERT_NE(slime->feedLabel, nullptr);
    EXPECT_EQ(slime->feedLabel->text, big ? "0/10" : "0/5");
    for (int i = 0; i < 3; ++i) slime->CheckCarrot();
    EXPECT_EQ(slime->feedLabel->text, big ? "3/10" : "3/5");
    eng::Transform& label = slime->feedLabel->transform();
    EXPECT_NEAR(label.lossyScale().y, 1.0f, 1e-3);
    float top = slime->transform().position().y + slime->feedLabelTop * slime->transform().lossyScale().y;
    EXPECT_GT(label.position().y, top);
    EXPECT_LT(label.position().y, top + 0.6f);
    PoolManager::Instance()->Recycle(o);
  }
}
