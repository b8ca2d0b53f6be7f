#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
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

// One input line of a run, under the name its answer is read by.
struct Line {
  std::string name;
  std::string text;
};

// Runs the lines and gives each answer under its line's name; a run that answers a different
// number of lines fails the test instead of pairing answers with the wrong commands.
std::map<std::string, json> AnswersByName(const std::vector<Line>& script, int& exitCode) {
  std::string input;
  for (auto& l : script) input += l.text + "\n";
  std::vector<json> lines = RunMirelot(input, exitCode);
  std::map<std::string, json> answers;
  EXPECT_EQ(lines.size(), script.size()) << "one answer per line";
  for (size_t i = 0; i < script.size() && i < lines.size(); ++i) answers[script[i].name] = lines[i];
  return answers;
}
}  // namespace

TEST(RunCommand, AnswersOneLinePerCommandAndStateHoldsEveryGameRecordField) {
  int code = -1;
  auto a = AnswersByName({{"frames", R"({"cmd":"frames","n":120})"}, {"state", R"({"cmd":"state"})"}, {"quit", R"({"cmd":"quit"})"}},
                         code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(a["frames"]["frame"], 120);
  const json& gm = a["state"]["state"]["GameManager"];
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
  EXPECT_EQ(a["state"]["state"]["scene"], "Menu");
  EXPECT_EQ(a["quit"], json({{"ok", true}}));
}

TEST(RunCommand, BadCommandsAreAnsweredAndTheRunGoesOn) {
  int code = -1;
  auto a = AnswersByName({{"not json", "not json"},
                          {"unknown", R"({"cmd":"nope"})"},
                          {"frames without n", R"({"cmd":"frames"})"},
                          {"set a text coin", R"({"cmd":"set","path":"GameManager.playerCoin","value":"x"})"},
                          {"set", R"({"cmd":"set","path":"GameManager.playerCoin","value":12.5})"},
                          {"get", R"({"cmd":"get","path":"GameManager.playerCoin"})"},
                          {"get nothing", R"({"cmd":"get","path":"GameManager.nothing"})"}},
                         code);
  for (const char* refused : {"not json", "unknown", "frames without n", "set a text coin", "get nothing"}) {
    EXPECT_EQ(a[refused]["ok"], false) << refused;
    EXPECT_TRUE(a[refused]["error"].is_string()) << refused;
  }
  EXPECT_EQ(a["set"]["ok"], true);
  EXPECT_EQ(a["get"]["value"], 12.5);
  EXPECT_EQ(code, 0);  // the end of input quits cleanly
}

TEST(RunCommand, RejectsBadOptions) {
  int code = -1;
  RunMirelot("", code, "--clock yesterday");
  EXPECT_EQ(code, 2);
  RunMirelot("", code, "--bogus");
  EXPECT_EQ(code, 2);
}
