// The brick shop: trades of event plorts for bricks, the monument at the season's goal with its
// build and coin reward, and the statue's bonus on every later sale.
#include "tests/event/event_fixture.h"

#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "game/ui/WorldLabelGuard.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/event/bricks/BrickShop.h"
#include "game/ui/BrickShopUI.h"

using nlohmann::json;

namespace {

struct Bricks : EventRuns {
  BrickShopUI* Shop() { return session->world().FindObjectOfType<BrickShopUI>(true); }
  bool Shown(const std::string& path) {
    auto* w = session->world().ui().Find("PlayCanvas/brickShopPanel/card/" + path);
    return w && w->IsVisible();
  }
  eng::Vec3 Door() {
    auto* shop = session->world().FindObjectOfType<BrickShop>(true);
    EXPECT_NE(shop, nullptr);
    return shop ? shop->transform().position() : eng::Vec3{};
  }
  void Away() {
    Exec({{"cmd", "teleport"}, {"x", Door().x + 12}, {"z", Door().z}});
    Frames(2);
  }
  void Inside() {
    Exec({{"cmd", "teleport"}, {"x", Door().x}, {"z", Door().z}});
    Frames(3);
  }
  // How squarely the camera looks at `at` (1: straight at it), and how far it stands.
  std::pair<double, double> Aim(eng::Vec3 at) {
    json v = Exec({{"cmd", "view"}});
    const double px = v["position"][0], py = v["position"][1], pz = v["position"][2];
    const double x = v["rotation"][0], y = v["rotation"][1], z = v["rotation"][2], w = v["rotation"][3];
    const double fx = 2 * (x * z + w * y), fy = 2 * (y * z - w * x), fz = 1 - 2 * (x * x + y * y);
    const double dx = at.x - px, dy = at.y - py, dz = at.z - pz, d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return {(fx * dx + fy * dy + fz * dz) / d, d};
  }
  // The sign beside the statue shows while the player stands near it, walked up to from the side.
  void ExpectSignNearStatue() {
    auto* near = session->world().FindObjectOfType<CheckPlayerNearStatue>(true);
    ASSERT_TRUE(near && near->showInfo);
    const eng::Vec3 site = near->transform().position();
    Exec({{"cmd", "teleport"}, {"x", site.x - 14}, {"z", site.z}});
    Frames(3);
    EXPECT_FALSE(near->showInfo->activeSelf());
    Exec({{"cmd", "walk_to"}, {"x", site.x}, {"z", site.z - 3.5}, {"within", 0.8}, {"timeout", 600}});
    Frames(90);  // the camera settles behind the player
    EXPECT_TRUE(near->showInfo->activeSelf());
    // ...and clear of the HUD, which hides a world label drawn under its controls.
    auto* label = near->showInfo->GetComponent<eng::Renderable>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->visible) << [&] {
      auto b = WorldLabelGuard::ScreenBox(*label, session->world());
      std::string t = "label at " + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h) + "; hud:";
      if (auto* g = session->world().FindObjectOfType<WorldLabelGuard>(true))
        for (auto& h : g->HudBoxes()) t += " [" + std::to_string(int(h.x)) + "," + std::to_string(int(h.y)) + " " + std::to_string(int(h.w)) + "x" + std::to_string(int(h.h)) + "]";
      return t + " player " + Get("player.position").dump();
    }();
  }
  void OpenShop() {
    Away();
    Inside();
    ASSERT_TRUE(Shop()->IsOpen());
  }
};

TEST_F(Bricks, SixteenPlortsTradeForTheirKindsBricksAndTheGoalBuildsTheStatueThatRaisesEverySale) {
  remote["maxBrick"] = 20;
  Veteran(kDuring, [&] { OpenPlot("-20/-20"); OpenPlot("0/-20"); });
  Start();
  Record().plortCount[11] = 15;  // one short
  Record().plortCount[12] = 33;  // Earth: 2 bricks for 16, twice
  Record().playerBrick = 0;
  Record().playerBrickDuringEvent = 0;
  OpenShop();
  EXPECT_EQ(Shop()->exchangeButtons[0]->IsVisible(), true);
  EXPECT_EQ(dynamic_cast<eng::ui::Image*>(Shop()->exchangeButtons[0].get())->color, Shop()->pink);
  EXPECT_EQ(dynamic_cast<eng::ui::Image*>(Shop()->exchangeButtons[1].get())->color, Shop()->white);
  ASSERT_TRUE(Click("PlayCanvas/brickShopPanel/card/exchangeAirButton"));
  EXPECT_EQ(Record().plortCount[11], 15);
  EXPECT_EQ(Record().playerBrick, 0);
  ASSERT_TRUE(Click("PlayCanvas/brickShopPanel/card/exchangeEarthButton"));
  EXPECT_EQ(Record().plortCount[12], 17);
  EXPECT_EQ(Record().playerBrick, 2);
  EXPECT_EQ(Record().playerBrickDuringEvent, 2);
  EXPECT_TRUE(Shown("plus2Particle"));
  EXPECT_FALSE(Shown("plus1Particle"));
  ASSERT_TRUE(Click("PlayCanvas/brickShopPanel/card/exchangeEarthButton"));
  EXPECT_EQ(Record().playerBrick, 4);
  // At the goal only the build button shows.
  Record().playerBrick = 21;
  Shop()->ReloadUI();
  EXPECT_TRUE(Shown("buildButton"));
  EXPECT_FALSE(Shown("exchangeEarthButton"));
  const double coins = Record().playerCoin;
  ASSERT_TRUE(Click("PlayCanvas/brickShopPanel/card/buildButton"));
  EXPECT_EQ(Record().playerBrick, 1);  // the goal spent, the rest kept
  // The statue rises; the bonus holds at once, the built flag once the camera's turn ends.
  Frames(int(2.6 * 60));
  GameController* gc = GameController::Existing();
  // The camera frames the statue as it rises and circles it.
  const eng::Vec3 statue = gc->slimeKingStatue->transform.position() + eng::Vec3{0, 2.5f, 0};
  EXPECT_EQ(Exec({{"cmd", "view"}})["camera"], "vcam7");
  auto [facing, distance] = Aim(statue);
  EXPECT_GT(facing, 0.97);
  EXPECT_LT(distance, 20);
  const json from = Exec({{"cmd", "view"}})["position"];
  Frames(int(1.5 * 60));
  EXPECT_GT(Aim(statue).first, 0.97);
  EXPECT_NE(Exec({{"cmd", "view"}})["position"], from) << "the shot turns round the statue";
  EXPECT_FLOAT_EQ(gc->slimeKingBonusCoins, 0.1f);
  EXPECT_TRUE(Get("event.statueShown").get<bool>());
  EXPECT_FALSE(Record().slimeKingBuilded);
  // The reward is credited at the grant: 50 coins of 1818 and a last one of 9100 only show it.
  EXPECT_DOUBLE_EQ(Record().playerCoin, coins + 100000);
  Frames(6 * 60);
  EXPECT_TRUE(Record().slimeKingBuilded);
  EXPECT_DOUBLE_EQ(Record().playerCoin, coins + 100000);
  EXPECT_FALSE(Shop()->IsOpen());
  ExpectSignNearStatue();
  // Every sale from now on pays the statue's bonus beside the fairy's.
  const double before = Record().playerCoin;
  gc->OnPlortTouchShop(10);
  EXPECT_NEAR(Record().playerCoin - before, 10 * (1 + 0.1 + 0.1), 1e-3);
  Quit();
  // On the next start the statue stands, the bonus holds, the shop shows only its notice.
  Start();
  EXPECT_FLOAT_EQ(GameController::Existing()->slimeKingBonusCoins, 0.1f);
  EXPECT_TRUE(Get("event.statueShown").get<bool>());
  ExpectSignNearStatue();
  OpenShop();
  EXPECT_TRUE(Shown("buildedText"));
  EXPECT_FALSE(Shown("buildButton"));
  EXPECT_FALSE(Shown("exchangeAirButton"));
}

TEST_F(Bricks, TheShopWaitsItsTurnBehindAnotherPanelAndIsWithdrawnWhenLeftBeforeIt) {
  Veteran(kDuring, [&] { OpenPlot("-20/-20"); });
  Start();
  auto board = [&] { return session->world().ui().Find("PlayCanvas/leaderboardPanel"); };
  Away();
  ASSERT_TRUE(Click("PlayCanvas/leaderboardButton"));
  Frames(2);
  ASSERT_TRUE(board()->IsVisible());
  Inside();
  EXPECT_FALSE(Shop()->IsOpen()) << "one panel at a time";
  EXPECT_TRUE(board()->IsVisible());
  ASSERT_TRUE(Click("PlayCanvas/leaderboardPanel/board/closeButton"));
  Frames(3);
  EXPECT_TRUE(Shop()->IsOpen()) << "its turn comes when the board closes";
  EXPECT_TRUE(Shown("exchangeAirButton")) << "filled as it opens";
  ASSERT_TRUE(Click("PlayCanvas/brickShopPanel/card/closeButton"));
  Frames(2);
  // Walked in and out again while the board is up: nothing opens when it closes.
  Away();
  ASSERT_TRUE(Click("PlayCanvas/leaderboardButton"));
  Frames(2);
  Inside();
  Away();
  ASSERT_TRUE(Click("PlayCanvas/leaderboardPanel/board/closeButton"));
  Frames(3);
  EXPECT_FALSE(Shop()->IsOpen());
}

TEST_F(Bricks, TheTreeSeasonBuildsTheTreeOnItsLandAndPaysItsShowerFromTheTree) {
  remote["maxBrick"] = 10;
  remote["isSlimeKing"] = false;
  remote["isNoel"] = true;
  Veteran(kDuring, [&] { OpenPlot("-20/-20"); });
  Start();
  EXPECT_EQ(Get("event.eventName"), "SNOWBALL_FIGHT");
  Record().playerBrick = 10;
  OpenShop();
  const double coins = Record().playerCoin;
  ASSERT_TRUE(Click("PlayCanvas/brickShopPanel/card/buildButton"));
  Frames(3 * 60);
  EXPECT_TRUE(Record().christmasTreeBuilded);
  EXPECT_TRUE(Get("event.christmasTreeShown").get<bool>());
  // The tree's land, never bought, opened by the build.
  for (auto& l : game::LandData::Instance().landInfos)
    if (l.landIndex.id == "60/40") {
      EXPECT_EQ(l.landIndex.currentPrice, 0);
    }
  EXPECT_DOUBLE_EQ(Record().playerCoin, coins + 100000);
  Frames(6 * 60);
  EXPECT_FALSE(Shop()->IsOpen());
  EXPECT_EQ(Record().playerBrick, 0);
}

}  // namespace
