// Outfits, avatars and the shop frame in the real play scene, and what of them a restart keeps.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/player/CharacterBoy.h"
#include "game/seams/HudPanels.h"
#include "game/ui/RewardPanels.h"
#include "game/ui/ShopControlerUI.h"
#include "tests/loader_wait.h"
#include "tests/player/play_fixture.h"

namespace {

// The name of the character model the player wears now.
std::string Worn(PlayerController& p) {
  // Looks at direct children only. A model already marked destroyed may still be listed after a
  // change of outfit and must not be taken for the one worn; with no model the name is empty.
  for (auto* child : p.transform().children())
    if (!child->gameObject().destroyed() && child->gameObject().GetComponent<CharacterBoy>()) return child->gameObject().name;
  return {};
}

struct ShopFrame : PlayScene {
  ShopControlerUI* shop = nullptr;
  void SetUp() override {
    // The base builds the play scene that the shop service is looked up in, so it goes first. If
    // the assertion below fails, the test body is not run.
    PlayScene::SetUp();
    shop = eng::FindService<ShopControlerUI>();
    ASSERT_NE(shop, nullptr);
  }
  // Takes a path below PlayCanvas. A failed assertion leaves only this helper, and the test itself
  // goes on.
  void Click(const std::string& path) {
    auto r = Exec({{"cmd", "click"}, {"widget", "PlayCanvas/" + path}});
    ASSERT_TRUE(r["ok"].get<bool>()) << path << ": " << r.dump();
  }
  std::string ShownPage() {
    for (eng::ui::Widget* page : shop->tabs)
      if (eng::ui::IsShown(page)) return page->name;
    return {};
  }
  // Empty when the view is hidden, so one comparison covers both whether a character is shown and
  // which one.
  std::string Viewed() {
    auto* view = dynamic_cast<eng::ui::ModelView*>(shop->outfitCamera.get());
    return view && view->IsVisible() ? view->model : "";
  }
};

TEST_F(ShopFrame, TheShopButtonOpensTheFrameOnThePageLastSeenAndHoldsThePlayer) {
  ASSERT_TRUE(eng::ui::IsShown(hud->shopButton));
  Click("shopButton");
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_TRUE(gm->shopFrameOpen);
  EXPECT_FALSE(player->canMove);
  EXPECT_EQ(ShownPage(), "chestPage");
  EXPECT_EQ(Viewed(), "") << "the character's view is for the outfit pages";
  Frames(12);
  // Facing straight along negative z would give -1, so -0.99 allows about 8 degrees of turn still
  // to go.
  EXPECT_LT(player->transform().forward().z, -0.99f) << "turned to the camera";

  Click("shopPanel/outfitTab2");
  EXPECT_EQ(ShownPage(), "outfitPage2");
  EXPECT_EQ(Viewed(), "outfit_ranger");
  // The icon scales are compared as exact values below, so their animation must have finished by
  // then.
  Frames(15);
  eng::ui::Widget* icon = shop->iconOnBtns[3];
  EXPECT_FLOAT_EQ(icon->localScale.x, 1);
  EXPECT_FLOAT_EQ(shop->iconOnBtns[0]->localScale.x, 0.8f) << "the other tabs lowered";
  EXPECT_TRUE(eng::ui::IsShown(shop->underBgBtns[3]));
  EXPECT_FALSE(eng::ui::IsShown(shop->underBgBtns[0]));

  Click("shopPanel/closeButton");
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_FALSE(gm->shopFrameOpen);
  EXPECT_TRUE(player->canMove);
  EXPECT_EQ(Viewed(), "");
  // The game asks for this service by its interface; the time the rain is held until is read from
  // the concrete class.
  auto* rewards = dynamic_cast<RewardPanels*>(&eng::Service<HudPanels>());
  ASSERT_NE(rewards, nullptr);
  // The 3 s count from the closing. The tolerance is three frames at 60 a second, for time that
  // passes before this reading.
  EXPECT_NEAR(rewards->RainHeldUntil(), w().time.time + 3, 0.05) << "no rain offer for 3 s after the shop";
  Click("shopButton");
  EXPECT_EQ(ShownPage(), "outfitPage2") << "reopens where it was closed";
}

TEST_F(ShopFrame, ALockedOutfitIsWornForAPreviewUntilTheShopCloses) {
  // The starting outfit is pinned down first, because the end of the test expects exactly this one
  // back.
  ASSERT_EQ(Worn(*player), "outfit_ranger");
  Click("shopButton");
  Click("shopPanel/outfitTab");
  EXPECT_TRUE(eng::ui::IsShown(w().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit1/lockImage")));
  EXPECT_TRUE(eng::ui::IsShown(w().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit0/highlight")));
  Click("shopPanel/tabs/outfitPage/outfit1");
  Frames(2);
  EXPECT_EQ(Worn(*player), "outfit_cowboy");
  EXPECT_EQ(Viewed(), "outfit_cowboy");
  // A preview changes the model but writes no choice. A saved one would put a locked outfit on the
  // player at the next start.
  EXPECT_FALSE(eng::Preferences::HasKey("currentOutfit"));
  EXPECT_FALSE(eng::ui::IsShown(w().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit0/highlight")));
  EXPECT_TRUE(eng::ui::IsShown(w().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit1/highlight")));
  auto* tryOn = w().ui().Find("PlayCanvas/shopPanel/tabs/tryOnText");
  EXPECT_TRUE(eng::ui::IsShown(tryOn)) << "a try-on says so";
  // Waits for at most 180 frames, 3 s of play, and passes as soon as the text is gone.
  EXPECT_TRUE(FramesUntil([&] { return !eng::ui::IsShown(tryOn); }, 180)) << "and fades away";
  Click("shopPanel/closeButton");
  Frames(2);
  EXPECT_EQ(Worn(*player), "outfit_ranger") << "the preview ends with the shop";
}

// A new game on a data folder, played and quit, and played again.
struct ShopRestart : ::testing::Test {
  std::string dir;
  std::unique_ptr<Session> s;
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    // Leftovers under the same name are cleared before use.
    dir = ::testing::TempDir() + "mirelot_shop_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The game goes before its folder, so that nothing is still using the files when they are
    // deleted.
    s.reset();
    std::filesystem::remove_all(dir);
  }
  // Plays the part of a new process on the same folder. The old game is told to quit and is
  // destroyed before the next is built, so two never share the folder. The first call has no old
  // game to end.
  void Start() {
    if (s) s->Exec({{"cmd", "quit"}});
    s.reset();
    Session::Options o;
    o.dataDir = dir;
    s = std::make_unique<Session>(o);
    // Past the loading screen, whatever it waits for.
    for (int i = 0; i < 1200 && s->world().activeScene() != 1; ++i) s->Step();
    // The wait above gives up after 1200 steps without failing, so a loading screen that hangs
    // shows up only in the checks that follow.
    s->Exec({{"cmd", "frames"}, {"n", 3}});
  }
  nlohmann::json Exec(const nlohmann::json& c) { return s->Exec(c); }
  // Returns the answer instead of asserting it, since some tests expect a click to be refused.
  bool Click(const std::string& path) { return Exec({{"cmd", "click"}, {"widget", "PlayCanvas/" + path}})["ok"].get<bool>(); }
  // Looked up on each call because every Start() builds a new world. The play scene must be up, as
  // the result is dereferenced unchecked.
  PlayerController& Player() { return *s->world().FindObjectOfType<PlayerController>(true); }
};

TEST_F(ShopRestart, AnOwnedOutfitChosenInTheShopIsWornAgainAfterARestart) {
  Start();
  Exec({{"cmd", "tap"}});
  // Ownership is set directly, so the test is about wearing and keeping an outfit and not about
  // paying for one.
  ASSERT_TRUE(Exec({{"cmd", "set"}, {"path", "OutfitData.outfitInfos.2.isBought"}, {"value", true}})["ok"].get<bool>());
  ASSERT_TRUE(Click("shopButton"));
  ASSERT_TRUE(Click("shopPanel/outfitTab"));
  EXPECT_FALSE(eng::ui::IsShown(s->world().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit2/lockImage")));
  ASSERT_TRUE(Click("shopPanel/tabs/outfitPage/outfit2"));
  ASSERT_TRUE(Click("shopPanel/closeButton"));
  s->Exec({{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(Worn(Player()), "outfit_farmer");

  Start();
  // Checked before the tap that starts play: the saved outfit must already be on while the game
  // waits.
  EXPECT_EQ(Worn(Player()), "outfit_farmer");
  Exec({{"cmd", "tap"}});
  ASSERT_TRUE(Click("shopButton"));
  ASSERT_TRUE(Click("shopPanel/outfitTab"));
  EXPECT_TRUE(eng::ui::IsShown(s->world().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit2/highlight")));
  EXPECT_FALSE(eng::ui::IsShown(s->world().ui().Find("PlayCanvas/shopPanel/tabs/outfitPage/outfit2/lockImage")))
      << "still owned";
}

TEST_F(ShopRestart, TheAvatarPanelOpensOnAFirstGameOnlyAndTheChoiceStaysInTheCorner) {
  Start();
  Exec({{"cmd", "tap"}});
  auto panels = Exec({{"cmd", "get"}, {"path", "hud.panels"}})["value"];
  EXPECT_EQ(panels, nlohmann::json::array({"avatarSelectionPanel"}));
  EXPECT_FALSE(Click("avatarSelectionPanel/confirmButton")) << "hidden until a portrait is tapped";
  ASSERT_TRUE(Click("avatarSelectionPanel/avatar3"));
  EXPECT_TRUE(eng::ui::IsShown(s->world().ui().Find("PlayCanvas/avatarSelectionPanel/avatar3/selected")));
  ASSERT_TRUE(Click("avatarSelectionPanel/avatar5"));
  EXPECT_FALSE(eng::ui::IsShown(s->world().ui().Find("PlayCanvas/avatarSelectionPanel/avatar3/selected")));
  EXPECT_TRUE(eng::ui::IsShown(s->world().ui().Find("PlayCanvas/avatarSelectionPanel/avatar5/selected")));
  ASSERT_TRUE(Click("avatarSelectionPanel/confirmButton"));
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "hud.panels"}})["value"], nlohmann::json::array());
  // Finds the image anew each time. A pointer kept across the second Start() would refer to a
  // world that is gone.
  auto corner = [&] { return s->world().ui().FindAs<eng::ui::Image>("PlayCanvas/topLeft/avatarTopLeft"); };
  ASSERT_NE(corner(), nullptr);
  EXPECT_EQ(corner()->sprite, "avatar_05");

  Start();
  Exec({{"cmd", "tap"}});
  // With a choice already saved, the panel must not open again.
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "hud.panels"}})["value"], nlohmann::json::array());
  EXPECT_EQ(corner()->sprite, "avatar_05");
}

// By taps where the portraits are drawn: the start card lets the first one through to the portrait
// under it (the last row too), and the HUD's portrait opens the panel again to change the choice.
TEST_F(ShopRestart, ATappedPortraitIsChosenUnderTheStartCardAndTheCornerPortraitChangesIt) {
  Start();
  ASSERT_TRUE(Exec(WaitForPlayScene())["ok"].get<bool>());
  // May be held for the whole test, because Start() is called only once here.
  auto& ui = s->world().ui();
  auto tapOn = [&](const std::string& path) {
    eng::ui::Widget* w = ui.Find("PlayCanvas/" + path);
    ASSERT_NE(w, nullptr) << path;
    // Taps a point on the screen instead of clicking by name, so that what lies on top at that
    // point has its say.
    eng::Vec2 c = w->ScreenRect().Center();
    Exec({{"cmd", "tap"}, {"x", c.x}, {"y", c.y}});
    s->Exec({{"cmd", "frames"}, {"n", 2}});
  };
  auto marked = [&](int i) { return eng::ui::IsShown(ui.Find("PlayCanvas/avatarSelectionPanel/avatar" + std::to_string(i) + "/selected")); };
  // The hint, with the room of the card a page draws it on (a third of its height above and
  // below), stays clear of every portrait and its selection mark.
  eng::ui::Widget* hint = ui.Find("PlayCanvas/touchPanel/hint");
  ASSERT_NE(hint, nullptr);
  eng::ui::Rect card = hint->ScreenRect();
  // The order matters, as the shift needs the original height. A hint at y 300 with height 90
  // moves to 270 and grows to 150, covering 270 to 420: 30 more above and 30 more below.
  card.y -= card.h / 3;
  card.h *= 5.f / 3;
  for (const auto& w : ui.Find("PlayCanvas/avatarSelectionPanel")->children())
    if (w->name.rfind("avatar", 0) == 0) {
      // The name filter keeps to the portraits. The selection mark is taken as a portrait's first
      // child, so a new child placed before it would be measured instead.
      eng::ui::Rect mark = w->children().front()->ScreenRect();
      EXPECT_LE(card.Intersect(mark).w * card.Intersect(mark).h, 0.f) << w->name;
    }

  tapOn("avatarSelectionPanel/avatar9");
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "GameManager.gameState"}})["value"], "Playing") << "the tap started the game";
  EXPECT_TRUE(marked(9)) << "and chose the portrait it landed on";
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "hud.panels"}})["value"], nlohmann::json::array({"avatarSelectionPanel"}));
  EXPECT_TRUE(eng::ui::IsShown(ui.Find("PlayCanvas/avatarSelectionPanel/confirmButton")));
  tapOn("avatarSelectionPanel/confirmButton");
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "hud.panels"}})["value"], nlohmann::json::array());
  auto corner = [&] { return ui.FindAs<eng::ui::Image>("PlayCanvas/topLeft/avatarTopLeft"); };
  ASSERT_NE(corner(), nullptr);
  EXPECT_EQ(corner()->sprite, "avatar_09");

  tapOn("topLeft/avatarTopLeft");
  EXPECT_EQ(Exec({{"cmd", "get"}, {"path", "hud.panels"}})["value"], nlohmann::json::array({"avatarSelectionPanel"}));
  EXPECT_TRUE(marked(9)) << "the avatar worn is marked";
  tapOn("avatarSelectionPanel/avatar2");
  EXPECT_FALSE(marked(9));
  tapOn("avatarSelectionPanel/confirmButton");
  EXPECT_EQ(corner()->sprite, "avatar_02");
  // The fallback of -1 is no portrait's number, so a missing key cannot pass for a choice.
  EXPECT_EQ(eng::Preferences::GetInt("avatarId", -1), 2);
}

}  // namespace
