// The look kinds the core sends and the models the web shell builds come from one table each;
// they must name the same kinds, and no drawn object may be left to the bare-shape fallback
// when its shape has no sensible bare model.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/common/StatePaths.h"
#include "engine/render/Renderable.h"
#include "game/seams/LookKind.h"
#include "tests/player/play_fixture.h"

namespace {

std::set<std::string> ShellBuilders() {
  std::ifstream file(std::string(MIRELOT_SOURCE_DIR) + "/app/web/src/looks.ts");
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  const size_t from = all.find("export const builders");
  const size_t to = all.find("\n};", from);
  std::set<std::string> names;
  if (from == std::string::npos || to == std::string::npos) return names;
  std::istringstream rows(all.substr(from, to - from));
  const std::regex key("^  ([A-Za-z]+):");
  std::smatch m;
  for (std::string row; std::getline(rows, row);)
    if (std::regex_search(row, m, key)) names.insert(m[1]);
  return names;
}

}  // namespace

TEST(LookKind, TheShellHasOneBuilderPerKindOfTheTable) {
  std::set<std::string> table;
  for (std::string_view n : game::LookKindNames()) EXPECT_TRUE(table.insert(std::string(n)).second) << n << " twice";
  EXPECT_EQ(ShellBuilders(), table) << "app/web/src/looks.ts and game/seams/LookKind.h are out of step";
  EXPECT_STREQ(game::LookKindName(uint16_t(60000)), "plain");
}

TEST_F(PlayScene, EveryDrawnObjectTellsTheShellItsLookKind) {
  std::set<std::string> known;
  for (std::string_view n : game::LookKindNames()) known.insert(std::string(n));
  auto all = w().FindObjectsOfType<eng::Renderable>(true);
  ASSERT_FALSE(all.empty());
  for (auto* r : all) {
    auto o = StatePaths::RenderObject(*r);
    ASSERT_TRUE(o.contains("look")) << o["name"];
    EXPECT_TRUE(known.count(o["look"].get<std::string>())) << o["name"] << " " << o["look"];
    // blobs, crystals, rings and labels are always some creature, gem, effect or text
    bool bare = r->shape != eng::Renderable::Shape::Blob && r->shape != eng::Renderable::Shape::Crystal &&
                r->shape != eng::Renderable::Shape::Ring && r->shape != eng::Renderable::Shape::Label;
    if (!bare) {
      EXPECT_NE(game::LookOf(*r), game::LookKind::Plain) << o["name"] << " has no look kind";
    }
  }
}
