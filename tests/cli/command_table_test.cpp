// The command table: `help` comes from it, the README's table lists the same commands, and
// `wait` runs frames until what it waits for holds or its frame limit passes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/common/CommandTable.h"
#include "app/common/Session.h"
#include "game/core/ContentCatalogues.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {
// Collects the command names from the first column of the README's table. The result is a set, so
// row order does not matter and a name that stands twice counts once.
std::set<std::string> ReadmeCommands() {
  std::ifstream file(std::string(MIRELOT_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  const size_t from = all.find("### Automation commands");
  // The search starts one past the heading so that it finds the following one. When there is none,
  // `to` is npos and the cut below runs to the end of the text.
  const size_t to = all.find("\n### ", from + 1);
  std::set<std::string> names;
  std::istringstream rows(all.substr(from, to - from));
  const std::regex name("`([a-z_]+)`");
  for (std::string row; std::getline(rows, row);) {
    // Only rows whose first cell opens with a backtick hold a command; this drops the table's
    // header, its rule and the prose around it.
    if (row.rfind("| `", 0) != 0) continue;
    // The search starts at 2 to get past the row's opening bar: "| `get` | reads |" is cut at 7
    // and leaves "| `get`". Names quoted in later columns are thus not taken for commands.
    const std::string first = row.substr(0, row.find(" |", 2));
    for (std::sregex_iterator m(first.begin(), first.end(), name), end; m != end; ++m) names.insert((*m)[1]);
  }
  return names;
}
}  // namespace

TEST(CommandTable, HelpAndTheReadmeListTheSameCommands) {
  Session s{Session::Options{}};
  json help = s.Exec({{"cmd", "help"}});
  ASSERT_EQ(help["ok"], true);
  std::set<std::string> table;
  for (auto& [name, c] : CommandTable::Get().commands()) {
    table.insert(name);
    // Checked with ASSERT before the reads below, because indexing a non-const json with an absent
    // key would add a null there and the string read would throw.
    ASSERT_TRUE(help["commands"].contains(name)) << name;
    EXPECT_FALSE(help["commands"][name]["about"].get<std::string>().empty()) << name;
    EXPECT_TRUE(help["commands"][name].contains("fields")) << name;
  }
  EXPECT_EQ(help["commands"]["frames"]["fields"]["n"], "a whole number 0..864000, required");
  // Comparing whole sets fails in both directions: for a command without a row and for a row
  // without a command.
  EXPECT_EQ(ReadmeCommands(), table) << "the README's command table is out of step with the game's";
}

// gtest builds the fixture anew for each test, so every test starts with its own session at its
// first frame.
struct WaitCommand : ::testing::Test {
  Session s{Session::Options{}};
  json Do(const json& c) { return s.Exec(c); }
};

TEST_F(WaitCommand, RunsFramesUntilALineAppearsAndLeavesItForLog) {
  json a = Do({{"cmd", "wait"}, {"log", "RemoteConfig configured"}, {"frames", 120}});
  ASSERT_EQ(a["ok"], true) << a.dump();
  EXPECT_EQ(a["met"], true);
  EXPECT_GT(a["frames"].get<int>(), 0);
  // Fewer than the limit means the line ended the wait, not the frame count.
  EXPECT_LT(a["frames"].get<int>(), 120);
  // `frame` is the session's frame number and `frames` what this wait ran; they agree here because
  // nothing ran before it.
  EXPECT_EQ(a["frame"], a["frames"]);
  EXPECT_NE(a["line"]["text"].get<std::string>().find("RemoteConfig configured"), std::string::npos);
  // The line is still there for the caller's next `log`.
  const json log = Do({{"cmd", "log"}});
  bool kept = false;
  for (auto& l : log["lines"]) kept = kept || l["text"] == a["line"]["text"];
  EXPECT_TRUE(kept) << log.dump().substr(0, 300);
}

TEST_F(WaitCommand, AStatePathMetAtOnceRunsNoFrameAndOneNeverMetStopsAtTheLimit) {
  Do(WaitForPlayScene());
  Do({{"cmd", "tap"}});
  ASSERT_EQ(Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", 5}})["ok"], true);
  json a = Do({{"cmd", "wait"}, {"path", "GameManager.playerCoin"}, {"op", "greater"}, {"value", 4}});
  EXPECT_EQ(a["met"], true) << a.dump();
  // The condition is tested before a frame is run, and 5 > 4 holds already.
  EXPECT_EQ(a["frames"], 0);
  EXPECT_EQ(a["value"], 5);

  // Frame numbers count from the session's start, so the unmet wait below has to end exactly 30
  // past this one.
  const long before = Do({{"cmd", "state"}})["state"]["frame"];
  a = Do({{"cmd", "wait"}, {"path", "GameManager.playerCoin"}, {"op", "equals"}, {"value", 99}, {"frames", 30}});
  EXPECT_EQ(a["met"], false) << a.dump();
  EXPECT_EQ(a["frames"], 30);
  EXPECT_EQ(a["frame"], before + 30);
  EXPECT_EQ(a["value"], 5);

  // The next autosave of the play scene.
  a = Do({{"cmd", "wait"}, {"log", "Save Successful"}, {"frames", 60 * 60}});
  EXPECT_EQ(a["met"], true) << a.dump();
}

TEST_F(WaitCommand, RefusesWhatItCannotWaitFor) {
  struct Case {
    json command;
    // A part of the expected message, searched for within the answer's error.
    const char* error;
  };
  const Case cases[] = {
      {{{"cmd", "wait"}}, "give exactly one of 'path', 'log' or 'event'"},
      {{{"cmd", "wait"}, {"log", "a"}, {"event", "b"}}, "give exactly one"},
      {{{"cmd", "wait"}, {"log", "a"}, {"op", "equals"}}, "'op' and 'value' go with 'path'"},
      {{{"cmd", "wait"}, {"path", "GameManager.playerCoin"}, {"op", "near"}}, "'op' must be equals"},
      {{{"cmd", "wait"}, {"path", "GameManager.playerCoin"}, {"op", "equals"}}, "needs a 'value'"},
      {{{"cmd", "wait"}, {"path", "GameManager.playerCoin"}, {"op", "greater"}, {"value", "3"}}, "compare with a number"},
      {{{"cmd", "wait"}, {"path", "GameManager.playerCoin"}, {"value", 3}}, "take no 'value'"},
      {{{"cmd", "wait"}, {"log", "a"}, {"frames", -1}}, "'frames' must be a whole number 0..864000"},
      {{{"cmd", "wait"}, {"log", "a"}, {"frames", 1e9}}, "'frames' must be a whole number 0..864000"},
  };
  for (const Case& c : cases) {
    json a = Do(c.command);
    EXPECT_EQ(a["ok"], false) << c.command.dump();
    // Reading with a default turns a missing error into empty text, so a wrongly accepted command
    // is reported with its answer instead of throwing.
    EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << c.command.dump() << " -> " << a.dump();
  }
}
