#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Runs `mirelot run` with the given input and returns its answer lines and exit code.
std::vector<json> RunMirelot(const std::string& input, int& exitCode, const std::string& args = "") {
  static int calls = 0;
  // ctest runs tests as parallel processes: the file name must be theirs alone.
  std::string script = ::testing::TempDir() + "mirelot_cli_input_" + std::to_string(getpid()) + "_" +
                       std::to_string(++calls) + ".jsonl";
  std::ofstream(script) << input;
  std::string cmd = std::string(MIRELOT_BIN) + " run " + args + " < " + script + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  exitCode = WEXITSTATUS(pclose(p));
  std::vector<json> lines;
  std::istringstream ss(out);
  for (std::string line; std::getline(ss, line);) lines.push_back(json::parse(line));
  return lines;
}
}  // namespace

TEST(RunCommand, AnswersOneLinePerCommandAndStateHoldsEveryGameRecordField) {
  int code = -1;
  auto lines = RunMirelot("{\"cmd\":\"frames\",\"n\":120}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n", code);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(lines[0]["frame"], 120);
  const json& gm = lines[1]["state"]["GameManager"];
  for (const char* field :
       {"gameState", "firstRerollGems", "nextRerollGems", "playAgainGemsCount", "playerPosition", "playerLevel",
        "playerCoin", "playerRock", "playerBrick", "playerBrickDuringEvent", "toolLevel", "playerAllCoin",
        "tutorialState", "earnCoinLevel", "spentCoinLevel", "earnRockLevel", "spentRockLevel", "playerAllRock",
        "slimeKingBuilded", "christmasTreeBuilded", "lastDayGetTicket", "currentTicketInDay", "eventStartTime",
        "plortCount", "eggCount", "isLoginRewardOnCooldown", "currentReward", "lastDayGetLoginReward",
        "gameController", "coinsStones", "rockStones", "coinRequireToUpLevel", "attribution"})
    EXPECT_TRUE(gm.contains(field)) << field;
  EXPECT_EQ(gm["plortCount"].size(), 16u);
  EXPECT_GE(gm["coinRequireToUpLevel"].size(), 20u);
  EXPECT_EQ(lines[1]["state"]["scene"], "Menu");
  EXPECT_EQ(lines[2], json({{"ok", true}}));
}

TEST(RunCommand, BadCommandsAreAnsweredAndTheRunGoesOn) {
  int code = -1;
  auto lines = RunMirelot(
      "not json\n{\"cmd\":\"nope\"}\n{\"cmd\":\"frames\"}\n{\"cmd\":\"set\",\"path\":\"GameManager.playerCoin\",\"value\":\"x\"}\n"
      "{\"cmd\":\"set\",\"path\":\"GameManager.playerCoin\",\"value\":12.5}\n{\"cmd\":\"get\",\"path\":\"GameManager.playerCoin\"}\n"
      "{\"cmd\":\"get\",\"path\":\"GameManager.nothing\"}\n",
      code);
  ASSERT_EQ(lines.size(), 7u);
  for (int i : {0, 1, 2, 3, 6}) {
    EXPECT_EQ(lines[i]["ok"], false) << i;
    EXPECT_TRUE(lines[i]["error"].is_string()) << i;
  }
  EXPECT_EQ(lines[4]["ok"], true);
  EXPECT_EQ(lines[5]["value"], 12.5);
  EXPECT_EQ(code, 0);  // the end of input quits cleanly
}

TEST(RunCommand, RejectsBadOptions) {
  int code = -1;
  RunMirelot("", code, "--clock yesterday");
  EXPECT_EQ(code, 2);
  RunMirelot("", code, "--bogus");
  EXPECT_EQ(code, 2);
}
