// Every number a panel shows has words beside it saying what it counts, and the slime kinds are
// shown by their players' names while saves and analytics keep their keys.
#include <regex>
#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "tests/player/play_fixture.h"

namespace {
using eng::ui::Rect;
using eng::ui::Text;
using eng::ui::Widget;

void Texts(Widget& w, std::vector<Text*>& out, bool inButton = false) {
  const bool button = inButton || dynamic_cast<eng::ui::Button*>(&w);
  if (auto* t = dynamic_cast<Text*>(&w); t && !button) out.push_back(t);
  for (auto& c : w.children()) Texts(*c, out, button);
}
bool IsNumber(const std::string& s) {
  static const std::regex number(R"(^[+-]?[0-9][0-9.,]*[kKmM]?%?$)");
  return std::regex_match(s, number);
}

struct PanelLabels : PlayScene {};

// A number on a button is its price, under the button's own caption; any other number needs a
// caption ending left of it on its line.
TEST_F(PanelLabels, EveryNumberOnThePanelsHasACaptionOnItsLine) {
  for (const char* panel : {"PlayCanvas/barnPanel", "PlayCanvas/shopPanel/tabs/chestPage"}) {
    Widget* root = w().ui().Find(panel);
    ASSERT_NE(root, nullptr) << panel;
    std::vector<Text*> texts;
    Texts(*root, texts);
    int numbers = 0;
    for (Text* n : texts) {
      if (!IsNumber(n->text)) continue;
      ++numbers;
      Rect r = n->ScreenRect();
      bool captioned = false;
      for (Text* c : texts) {
        if (c == n || IsNumber(c->text) || c->text.empty()) continue;
        Rect q = c->ScreenRect();
        const bool sameLine = q.y < r.y + r.h && r.y < q.y + q.h;
        if (sameLine && q.x + q.w <= r.x + 1) captioned = true;
      }
      EXPECT_TRUE(captioned) << n->Path() << " shows \"" << n->text << "\" with no words beside it";
    }
    EXPECT_GT(numbers, 0) << panel;
  }
}

// The corral sign, the barn's board and the hatch notice read the kind's name; a name the content
// gives no player's name falls back on its key.
TEST_F(PanelLabels, SlimeKindsShowTheirPlayersNamesAndKeepTheirKeys) {
  auto& kinds = game::SlimeData::Instance().slimeInfos;
  ASSERT_GT(kinds.size(), 1u);
  EXPECT_EQ(kinds[1].sname, "BabyBlue");
  EXPECT_EQ(kinds[1].ShownName(), "Baby Blue");
  for (const auto& k : kinds) {
    EXPECT_FALSE(k.ShownName().empty()) << k.sname;
    EXPECT_FALSE(std::regex_search(k.ShownName(), std::regex("[a-z][A-Z]"))) << k.sname << " is shown as \"" << k.ShownName() << "\", a key";
  }
  game::SlimeInfo keyOnly;
  keyOnly.sname = "Pink";
  EXPECT_EQ(keyOnly.ShownName(), "Pink");
}

}  // namespace
