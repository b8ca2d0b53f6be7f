// The HUD sent by change: a shell that applies each answer to the tree it keeps holds the same
// tree as the full dump, frame after frame, while the answers stay small.
#include <string>

#include "app/common/UiChanges.h"
#include "tests/player/play_fixture.h"

namespace {

using nlohmann::json;

struct UiChangesTest : PlayScene {
  UiChanges changes;
  json tree;
  size_t fullBytes = 0;
  size_t changeBytes = 0;
  int frames = 0;

  // One frame as the page takes it; fails where the kept tree and the dump part.
  void Frame(const std::string& what) {
    s->Step();
    json dump = w().ui().Dump();
    json answer = changes.Next(dump);
    ASSERT_EQ(answer["ok"], true);
    UiChanges::Apply(tree, answer);
    ASSERT_EQ(tree["root"], dump["root"]) << what << ", frame " << frames;
    ASSERT_EQ(tree["screen"], dump["screen"]) << what;
    fullBytes += dump.dump().size();
    changeBytes += answer.dump().size();
    ++frames;
  }
  void Play(const std::string& what, int n) {
    for (int i = 0; i < n && !HasFatalFailure(); ++i) Frame(what);
  }
};

TEST_F(UiChangesTest, TheKeptTreeFollowsTheDumpThroughSellingPanelsAndWalking) {
  Play("the first answer", 1);
  // selling at the market: the coin counter ticks, pieces fly, popups come and go
  Shop* market = Market("Market 20/-20");
  ASSERT_NE(market, nullptr);
  gm->plortCount[0] = 60;
  Exec({{"cmd", "teleport"}, {"x", 19.3}, {"z", -19.3}});
  fullBytes = changeBytes = 0;
  frames = 0;
  Play("selling", 300);
  EXPECT_LT(changeBytes * 5, fullBytes) << "while selling the changes are a fraction of the dumps";
  // the panels hidden now are shown, then hidden again: whole subtrees come and go
  auto* canvas = w().ui().Find("PlayCanvas");
  ASSERT_NE(canvas, nullptr);
  std::vector<eng::ui::Widget*> hidden;
  for (auto& c : canvas->children())
    if (!c->activeSelf()) hidden.push_back(c.get());
  ASSERT_FALSE(hidden.empty());
  for (auto* h : hidden) h->SetActive(true);
  Play("the hidden panels shown", 5);
  for (auto* h : hidden) h->SetActive(false);
  Play("the panels hidden again", 5);
  // walking: the stick's knob moves every frame
  Exec({{"cmd", "joystick"}, {"x", 1}, {"y", 0}});
  Play("walking", 120);
}

TEST_F(UiChangesTest, AStillHudAnswersNothingAndSharedNamesFallBackToTheWholeDump) {
  json first = changes.Next(w().ui().Dump());
  EXPECT_TRUE(first.contains("full"));
  json again = changes.Next(w().ui().Dump());
  EXPECT_FALSE(again.contains("full"));
  EXPECT_FALSE(again.contains("set"));
  EXPECT_FALSE(again.contains("kids"));
  EXPECT_FALSE(again.contains("add"));
  // two siblings of one name cannot be told apart by path: the whole dump goes instead
  json twins = json::parse(R"({"screen": [1080, 1920], "root": {"name": "", "path": "",
      "children": [{"name": "a", "path": "a"}, {"name": "a", "path": "a"}]}})");
  json answer = changes.Next(twins);
  ASSERT_TRUE(answer.contains("full"));
  json tree;
  UiChanges::Apply(tree, answer);
  EXPECT_EQ(tree, twins);
  // and the next answer after it is whole too, since nothing was kept to compare with
  EXPECT_TRUE(changes.Next(w().ui().Dump()).contains("full"));
}

}  // namespace
