#include "game/core/GameController.h"
#include "game/core/PoolManager.h"
#include "tests/player/play_fixture.h"

namespace {

// The pooled sale plorts outlive the play scene under the persistent pool root; after another
// scene and back they must pay the new world controller, not the destroyed one.
struct SceneReload : PlayScene {
  Shop* OpenMarket() {
    Shop* market = Market("Market 20/0");
    EXPECT_NE(market, nullptr);
    if (!market) return nullptr;
    Land* land = LandById("20/0");
    if (land && land->landInfo && !Land::IsOpen(land->landInfo->landIndex)) {
      land->OnLandOpen();
      Frames(150);
    }
    collision->shopTransform.Reset(&market->gameObject());
    return market;
  }
  // Sells `count` Pink plorts and waits until every coin has arrived.
  void Sell(Shop& market, int count) {
    float coins = gm->playerCoin;
    gm->plortCount[0] = count;
    market.Selling();
    ASSERT_TRUE(FramesUntil([&] { return gm->plortCount[0] == 0; }, 600)) << gm->plortCount[0];
    // Pink sells at 5, with the fairy's 10 %.
    float expected = coins + 5.5f * static_cast<float>(count);
    ASSERT_TRUE(FramesUntil([&] { return gm->playerCoin >= expected - 0.5f; }, 600)) << gm->playerCoin;
    market.StopSelling();
    Frames(30);
  }
  void LoadAndRefind(SceneIndex scene) {
    w().LoadScene(static_cast<int>(scene));
    Frames(5);
    if (scene == SceneIndex::Menu) {
      Exec({{"cmd", "tap"}});
      EXPECT_EQ(gm->gameState, GameState::Playing);
    }
    player = w().FindObjectOfType<PlayerController>(true);
    collision = w().FindObjectOfType<PlayerCollision>(true);
    hud = w().FindObjectOfType<PlayCanvas>(true);
  }
};

TEST_F(SceneReload, ASaleAnotherSceneAndBackThenASecondSalePaysTheNewController) {
  Shop* market = OpenMarket();
  ASSERT_NE(market, nullptr);
  Sell(*market, 12);

  LoadAndRefind(SceneIndex::EventIsland);
  EXPECT_FALSE(GameController::HasInstance());
  EXPECT_EQ(player, nullptr);
  LoadAndRefind(SceneIndex::Menu);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(GameController::HasInstance());
  EXPECT_EQ(gm->gameController.get(), GameController::Instance());

  market = OpenMarket();
  ASSERT_NE(market, nullptr);
  Sell(*market, 12);
  // And once more after a reload of the same scene.
  LoadAndRefind(SceneIndex::Menu);
  market = OpenMarket();
  ASSERT_NE(market, nullptr);
  Sell(*market, 3);
}

}  // namespace
