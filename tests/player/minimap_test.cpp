// The overhead map from the HUD: its button opens it over the player, its tiles follow the plots
// (open, for sale, for sale with a building, hidden), and its buttons pan and zoom within bounds.
#include "game/player/CameraController.h"
#include "tests/player/play_fixture.h"

using nlohmann::json;

namespace {

const std::string kPanel = "PlayCanvas/minimapPanel/";

struct MinimapScene : PlayScene {
  json Map() { return Exec({{"cmd", "get"}, {"path", "minimap"}})["value"]; }
  void Click(const std::string& widget) {
    json r = Exec({{"cmd", "click"}, {"widget", widget}});
    EXPECT_TRUE(r.value("ok", false)) << widget << " -> " << r.dump();
    Frames(1);
  }
  MinimapController* Controller() { return w().FindObjectOfType<MinimapController>(true); }
};

TEST_F(MinimapScene, TheHudButtonOpensTheMapOverThePlayerAndCloseHidesIt) {
  EXPECT_EQ(Map()["open"], false);
  Exec({{"cmd", "teleport"}, {"x", 6}, {"z", -4}});
  Frames(1);
  Click("PlayCanvas/minimapButton");
  json m = Map();
  EXPECT_EQ(m["open"], true);
  EXPECT_EQ(m["cameraShown"], true);
  EXPECT_FLOAT_EQ(m["camera"][0].get<float>(), Pos().x);
  EXPECT_FLOAT_EQ(m["camera"][2].get<float>(), Pos().z);
  EXPECT_FLOAT_EQ(m["camera"][1].get<float>(), 60.f);  // its own height is kept
  Click(kPanel + "closeButton");
  EXPECT_EQ(Map()["open"], false);
  EXPECT_EQ(Map()["cameraShown"], false);
}

// A first game: the start plot open, its neighbours for sale (a star where one carries a
// building), the rest not drawn; opening a plot shows it open and its own neighbours.
TEST_F(MinimapScene, TilesFollowThePlots) {
  Click("PlayCanvas/minimapButton");
  json tiles = Map()["tiles"];
  EXPECT_EQ(tiles["0/0"]["tile"], "minimap_open");
  EXPECT_EQ(tiles["0/20"]["tile"], "minimap_question");
  EXPECT_EQ(tiles["20/0"]["tile"], "minimap_star");
  EXPECT_EQ(tiles["0/40"]["tile"], "");
  // the start corral has not hatched: no marker yet
  EXPECT_EQ(tiles["0/0"]["marker"], "");

  Land* plot = LandById("0/20");
  ASSERT_NE(plot, nullptr);
  plot->OnLandOpen();
  Frames(70);  // the ground grows for a second before the neighbours hear of it
  tiles = Map()["tiles"];
  EXPECT_EQ(tiles["0/20"]["tile"], "minimap_open");
  EXPECT_EQ(tiles["0/40"]["tile"], "minimap_star");  // the first barn's plot
}

TEST_F(MinimapScene, ButtonsPanAndZoomWithinTheirBounds) {
  Click("PlayCanvas/minimapButton");
  MinimapController* map = Controller();
  ASSERT_NE(map, nullptr);
  json start = Map()["camera"];
  Click(kPanel + "upButton");
  Click(kPanel + "rightButton");
  json moved = Map()["camera"];
  EXPECT_FLOAT_EQ(moved[2].get<float>(), start[2].get<float>() + map->moveSpeed);
  EXPECT_FLOAT_EQ(moved[0].get<float>(), start[0].get<float>() + map->moveSpeed);

  // Zooming in from 20.5 by 1 passes the bound once, to 19.5, and then stops.
  map->zoomSpeed = 1;
  map->orthographicSize = 20.5f;
  Click(kPanel + "zoomInButton");
  EXPECT_FLOAT_EQ(Map()["orthographicSize"].get<float>(), 19.5f);
  Click(kPanel + "zoomInButton");
  EXPECT_FLOAT_EQ(Map()["orthographicSize"].get<float>(), 19.5f);
  map->orthographicSize = 39.5f;
  Click(kPanel + "zoomOutButton");
  Click(kPanel + "zoomOutButton");
  EXPECT_FLOAT_EQ(Map()["orthographicSize"].get<float>(), 40.5f);
}

}  // namespace
