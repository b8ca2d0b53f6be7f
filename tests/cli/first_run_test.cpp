// A new run as the README walks through it: the loader, the start card's tap, the avatar panel;
// why a walk ends short; and `get` of every member `state` shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/Session.h"
#include "game/core/ContentCatalogues.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {
// The command lines of the README's copyable first-run script (between `<<'EOF'` and `EOF`).
std::vector<std::string> ReadmeFirstRun() {
  std::ifstream file(std::string(MIRELOT_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << file.rdbuf();
  // Cutting at the heading first keeps an earlier script of the README from being picked up.
  std::istringstream in(text.str().substr(text.str().find("### A new run, step by step")));
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // The order of these three steps keeps both markers out of the result: the end is seen before
    // anything is stored, and `inside` turns true only after the opening line has been passed
    // over.
    if (inside && line == "EOF") break;
    if (inside) lines.push_back(line);
    inside = inside || line.find("<<'EOF'") != std::string::npos;
  }
  return lines;
}

struct FirstRun : ::testing::Test {
  Session s{Session::Options{}};
  json Do(const json& c) { return s.Exec(c); }
};
}  // namespace

TEST_F(FirstRun, TheReadmeScriptPlaysThroughLoaderStartCardAndAvatar) {
  std::vector<std::string> script = ReadmeFirstRun();
  // Without a minimum, an empty script would pass the loops below without checking anything.
  ASSERT_GE(script.size(), 5u) << "the README's first-run script is gone";
  std::vector<json> answers;
  for (auto& line : script) {
    // The answers are kept in script order, so that index i pairs a line with its answer in the
    // second loop.
    answers.push_back(s.ExecText(line));
    EXPECT_EQ(answers.back()["ok"], true) << line << " -> " << answers.back();
  }
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i].find("walk_to") != std::string::npos) {
      // A walk reports its outcome in `arrived`, so `ok` alone is not taken as proof that the
      // player got there.
      EXPECT_EQ(answers[i]["arrived"], true) << answers[i];
    }
  }
  EXPECT_EQ(answers.back(), json({{"ok", true}})) << "the script ends with quit";
}

TEST_F(FirstRun, AWalkThatEndsShortSaysWhy) {
  // No frame has run yet, so the session is still in the Intro scene and there is no one to move.
  json early = Do({{"cmd", "walk_to"}, {"x", 0}, {"z", 5}});
  EXPECT_EQ(early["ok"], false);
  EXPECT_NE(early["error"].get<std::string>().find("no player in this scene (Intro)"), std::string::npos) << early;

  Do(WaitForPlayScene());
  // The start card has not been tapped away yet; the answer must name the panel that is in the
  // way.
  json card = Do({{"cmd", "walk_to"}, {"x", 0}, {"z", 5}, {"timeout", 30}});
  EXPECT_EQ(card["arrived"], false) << card;
  EXPECT_EQ(card["reason"], "blocked") << card;
  EXPECT_NE(card["detail"].get<std::string>().find("touchPanel"), std::string::npos) << card;

  Do({{"cmd", "tap"}});
  Do({{"cmd", "click"}, {"widget", "PlayCanvas/avatarSelectionPanel/avatar0"}});
  Do({{"cmd", "click"}, {"widget", "PlayCanvas/avatarSelectionPanel/confirmButton"}});
  // The same goal as the blocked walk, now with the card and the avatar panel dealt with: this
  // time the limit of 10 ends it.
  json slow = Do({{"cmd", "walk_to"}, {"x", 0}, {"z", 5}, {"timeout", 10}});
  EXPECT_EQ(slow["arrived"], false) << slow;
  EXPECT_EQ(slow["reason"], "timeout") << slow;
  // Northward out of the first plot: the closed plot's edge holds the player back.
  json wall = Do({{"cmd", "walk_to"}, {"x", 0}, {"z", 40}, {"timeout", 600}});
  EXPECT_EQ(wall["arrived"], false) << wall;
  EXPECT_EQ(wall["reason"], "no path") << wall;

  // The failed walks must leave the player able to move, and a walk that arrives carries no
  // `reason` at all.
  json there = Do({{"cmd", "walk_to"}, {"x", 2}, {"z", 2}});
  EXPECT_EQ(there["arrived"], true) << there;
  EXPECT_FALSE(there.contains("reason")) << there;
}

TEST_F(FirstRun, GetReadsEveryMemberStateShows) {
  Do(WaitForPlayScene());
  Do({{"cmd", "tap"}});
  json state = Do({{"cmd", "state"}})["state"];
  ASSERT_TRUE(state.is_object());
  for (auto& [name, value] : state.items()) {
    json got = Do({{"cmd", "get"}, {"path", name}});
    EXPECT_EQ(got["ok"], true) << name << " -> " << got;
    // The values are compared with one snapshot taken before the loop, so `get` must not advance
    // the game: a single frame run by it would already change `frame`.
    EXPECT_EQ(got["value"], value) << name;
  }
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "scene"}})["value"], "Menu");
  // A path that goes on below a plain number is refused, not answered with null.
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "frame.x"}})["ok"], false);
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "nothing"}})["error"], "unknown root 'nothing'");
}
