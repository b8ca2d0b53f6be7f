// The egg reroll as a player goes through it: an empty corral's reroll button, the offer panel,
// paying with rock or not having enough, closing it, and the day's great deal.
#include <algorithm>

#include "engine/ui/Widget.h"
#include "game/core/ContentCatalogues.h"
#include "tests/player/play_fixture.h"

using nlohmann::json;

namespace {

const std::string kPanel = "PlayCanvas/rerollPanel/";
const std::string kButtons = "PlayCanvas/playButtons/";

struct RerollScene : PlayScene {
  json Do(const json& c) {
    json r = Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump() << " -> " << r.dump();
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  bool Click(const std::string& widget) { return Exec({{"cmd", "click"}, {"widget", widget}}).value("ok", false); }
  std::string Text(const std::string& widget) { return Do({{"cmd", "text"}, {"widget", widget}}).value("text", ""); }
  json Dump(const std::string& widget) { return Do({{"cmd", "ui"}, {"widget", widget}, {"all", true}})["widget"]; }
  static bool Has(const json& list, const std::string& name) {
    return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
  }
  bool ButtonShown(const std::string& name) { return Has(Get("hud.buttons"), name); }
  bool PanelShown(const std::string& name) { return Has(Get("hud.panels"), name); }
  // A widget of the panel a player could see now.
  bool Shown(const std::string& name) {
    auto* w = hud->rerollPanel->Find(name);
    return w && w->IsVisible();
  }
  std::string Plort(int kind) { return game::SlimeData::Instance().slimeInfos[size_t(kind)].plortSprite; }

  // The first corral made empty, then walked out of and back into, so it offers its actions.
  void EmptyCorral(int kind, int rerollCount) {
    Do({{"cmd", "set"}, {"path", "farms.0/0.slimeType"}, {"value", kind}});
    Do({{"cmd", "set"}, {"path", "farms.0/0.rerollCount"}, {"value", rerollCount}});
    Do({{"cmd", "set"}, {"path", "farms.0/0.farmState"}, {"value", 1}});
    Do({{"cmd", "walk_to"}, {"x", 0}, {"z", -6}, {"within", 0.3}});
    Do({{"cmd", "walk_to"}, {"x", 0}, {"z", -3.5}, {"within", 0.3}});
    ASSERT_TRUE(ButtonShown("placeEggButton"));
    ASSERT_TRUE(ButtonShown("rerollEggButton"));
  }
  void Rock(int n) { Do({{"cmd", "set"}, {"path", "GameManager.playerRock"}, {"value", n}}); }

  // Holds the screen until the reroll egg has hatched; true when the success banner came.
  bool HoldUntilHatched() {
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", true}});
    bool congraz = false, fail = false;
    for (int i = 0; i < 600 && !congraz && !fail; ++i) {
      Frames(1);
      congraz = PanelShown("congraz");
      fail = PanelShown("fail");
    }
    Do({{"cmd", "pointer"}, {"x", 540}, {"y", 1200}, {"down", false}});
    EXPECT_TRUE(congraz || fail) << "no reroll banner";
    Frames(150);  // the camera comes back and the corral takes its slime
    return congraz;
  }
};

struct RerollPay {
  const char* name;
  float baseChance;  // the first ladder step's chance, for the corral's kind 0
  int rerollCount;   // each failure adds 5 points
  const char* percent;
  bool success;
};
void PrintTo(const RerollPay& p, std::ostream* os) { *os << p.name; }

struct RerollPaid : RerollScene, ::testing::WithParamInterface<RerollPay> {};

// Paying takes the day's one-rock price and starts the reroll hatch; the egg hatches into the next
// kind or the same one again, as the draw against the chance falls.
TEST_P(RerollPaid, HatchEndsInTheDrawnKind) {
  const RerollPay& c = GetParam();
  game::FarmData::Instance().percentSucess[0] = c.baseChance;
  Rock(10);
  EmptyCorral(0, c.rerollCount);
  ASSERT_TRUE(Click(kButtons + "rerollEggButton"));
  EXPECT_TRUE(PanelShown("rerollPanel"));
  EXPECT_TRUE(ButtonShown("closeRerollButton"));
  EXPECT_FALSE(ButtonShown("placeEggButton"));
  EXPECT_EQ(Dump(kPanel + "currentSlime")["sprite"], Plort(0));
  EXPECT_EQ(Dump(kPanel + "nextSlime")["sprite"], Plort(1));
  EXPECT_EQ(Text(kPanel + "percentSuccess"), c.percent);
  EXPECT_EQ(Text(kPanel + "rerollButtonImage/priceRock"), "1");
  EXPECT_EQ(Dump(kPanel + "rerollButtonImage")["sprite"], "reroll_enough");
  EXPECT_TRUE(Shown("underButton"));

  ASSERT_TRUE(Click(kPanel + "rerollButtonImage"));
  EXPECT_EQ(Get("GameManager.playerRock"), 9);
  EXPECT_EQ(Text("PlayCanvas/topRight/rockText"), "9");
  EXPECT_EQ(Get("GameManager.gameState"), "Hatch");
  EXPECT_FALSE(PanelShown("rerollPanel"));
  EXPECT_FALSE(ButtonShown("closeRerollButton"));
  EXPECT_TRUE(PanelShown("hatchPanel"));
  EXPECT_EQ(Do({{"cmd", "prefs"}, {"key", "FirstReroll"}})["value"], 1);

  EXPECT_EQ(HoldUntilHatched(), c.success);
  EXPECT_EQ(Get("farms.0/0.farmStateName"), "OneSlime");
  EXPECT_EQ(Get("farms.0/0.slimeType"), c.success ? 1 : 0);
  EXPECT_EQ(Get("farms.0/0.rerollCount"), c.success ? 0 : c.rerollCount + 1);
  EXPECT_EQ(Get("GameManager.gameState"), "Playing");
  EXPECT_TRUE(ButtonShown("shotButton"));
}

INSTANTIATE_TEST_SUITE_P(Draw, RerollPaid,
                         ::testing::Values(RerollPay{"AboveCertain", 60, 9, "105%", true},
                                           RerollPay{"Hopeless", 0, 0, "0%", false},
                                           RerollPay{"HopelessAfterAFailure", 0, 1, "5%", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RerollScene, TooLittleRockShowsThePopUpAndPaysNothing) {
  Rock(0);
  EmptyCorral(0, 0);
  ASSERT_TRUE(Click(kButtons + "rerollEggButton"));
  EXPECT_EQ(Dump(kPanel + "rerollButtonImage")["sprite"], "reroll_not_enough");
  EXPECT_FALSE(Shown("underButton"));

  ASSERT_TRUE(Click(kPanel + "rerollButtonImage"));
  EXPECT_TRUE(PanelShown("notEnoughGems"));
  EXPECT_EQ(Text("PlayCanvas/notEnoughGemsText"), "Not enough gems!");
  EXPECT_EQ(Get("GameManager.playerRock"), 0);
  EXPECT_EQ(Get("GameManager.gameState"), "Playing");
  EXPECT_EQ(Get("farms.0/0.farmStateName"), "NoEgg");
  EXPECT_TRUE(PanelShown("rerollPanel"));  // the offer stays open
  EXPECT_EQ(Do({{"cmd", "prefs"}, {"key", "FirstReroll"}})["value"], 0);  // the offer is still there
  Frames(150);
  EXPECT_FALSE(PanelShown("notEnoughGems"));
}

// Closing stops the arrow where it rests and brings the empty corral's two buttons back.
TEST_F(RerollScene, CloseGoesBackToTheEmptyCorralsButtons) {
  Rock(5);
  EmptyCorral(0, 0);
  ASSERT_TRUE(Click(kButtons + "rerollEggButton"));
  const double rest = Dump(kPanel + "arrow")["rect"][0].get<double>();
  Frames(30);
  EXPECT_GT(Dump(kPanel + "arrow")["rect"][0].get<double>(), rest + 5);  // it slides toward the next kind

  ASSERT_TRUE(Click("PlayCanvas/rerollPanel/closeRerollButton"));
  EXPECT_FALSE(PanelShown("rerollPanel"));
  EXPECT_FALSE(ButtonShown("closeRerollButton"));
  EXPECT_TRUE(ButtonShown("placeEggButton"));
  EXPECT_TRUE(ButtonShown("rerollEggButton"));
  EXPECT_EQ(Get("GameManager.playerRock"), 5);
  EXPECT_EQ(Get("farms.0/0.farmStateName"), "NoEgg");
  Frames(30);
  EXPECT_DOUBLE_EQ(Dump(kPanel + "arrow")["rect"][0].get<double>(), rest);
  json glow = Dump(kPanel + "underButton");
  EXPECT_EQ(glow["color"], "#ffffffff");
}

// The day's first reroll costs one rock under the ribbon; once paid the ribbon goes and the
// normal price is back, until the play scene starts on a later day.
TEST_F(RerollScene, DailyGreatDealIsOneRockOncePerDay) {
  game::FarmData::Instance().percentSucess[0] = 105;  // climbs, so no failure surcharge follows
  Rock(10);
  EmptyCorral(0, 0);
  EXPECT_TRUE(ButtonShown("ribbonRerollEgg"));
  ASSERT_TRUE(Click(kButtons + "rerollEggButton"));
  EXPECT_TRUE(Shown("greatDeal"));
  // A plain ribbon with one line on it, which fits (a bold glyph is about 0.62 em), clear of the
  // title.
  json ribbon = Dump(kPanel + "greatDeal");
  EXPECT_EQ(ribbon["sprite"], "ribbon_plain");
  ASSERT_EQ(ribbon["children"].size(), 1u);
  json label = ribbon["children"][0];
  const std::string words = label["text"];
  EXPECT_LE(words.size() * 0.62 * label["fontSize"].get<double>() * hud->canvas->CurrentScale(),
            label["rect"][2].get<double>());
  json title = Dump(kPanel + "title");
  EXPECT_LE(ribbon["rect"][1].get<double>() + ribbon["rect"][3].get<double>(), title["rect"][1].get<double>() + 1);
  EXPECT_EQ(Dump(kPanel + "arrow")["sprite"], "reroll_arrow") << "the middle slot has its picture";
  EXPECT_EQ(Text(kPanel + "rerollButtonImage/priceRock"), "1");
  ASSERT_TRUE(Click(kPanel + "rerollButtonImage"));
  EXPECT_EQ(Get("GameManager.playerRock"), 9);
  ASSERT_TRUE(HoldUntilHatched());

  // The next kind's corral empties again (kind 1 climbs to 2 at 30 %).
  EmptyCorral(1, 0);
  EXPECT_FALSE(ButtonShown("ribbonRerollEgg"));
  ASSERT_TRUE(Click(kButtons + "rerollEggButton"));
  EXPECT_FALSE(Shown("greatDeal"));
  EXPECT_EQ(Text(kPanel + "rerollButtonImage/priceRock"), std::to_string(gm->nextRerollGems));
  EXPECT_EQ(Text(kPanel + "percentSuccess"), "30%");
  EXPECT_EQ(Dump(kPanel + "nextSlime")["sprite"], Plort(2));
  ASSERT_TRUE(Click(kPanel + "closeRerollButton"));

  // A later day: the counters roll over when the play scene starts.
  Do({{"cmd", "clock"}, {"advance", 86400}});
  Do({{"cmd", "daily"}, {"op", "LoadData"}});
  EmptyCorral(1, 0);
  EXPECT_TRUE(ButtonShown("ribbonRerollEgg"));
  ASSERT_TRUE(Click(kButtons + "rerollEggButton"));
  EXPECT_TRUE(Shown("greatDeal"));
  EXPECT_EQ(Text(kPanel + "rerollButtonImage/priceRock"), "1");
}

}  // namespace
