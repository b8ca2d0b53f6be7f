#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "content/ContentAssets.h"
#include "tests/loader_wait.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
json Tuning() {
  auto text = content::Asset("Tuning");
  return text ? json::parse(text->begin(), text->end()) : json();
}
}  // namespace

// Every `Tune("Class", "field", default)` written in the game names a key of content/Tuning.json:
// a typo must fail here, not fall back to the default in silence.
TEST(TuningKeys, EveryKeyTheCodeNamesIsInTheFile) {
  const json tuning = Tuning();
  ASSERT_TRUE(tuning.is_object());
  const std::regex call(R"re(Tune\(\s*"(\w+)"\s*,\s*"(\w+)")re");
  int named = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(MIRELOT_SOURCE_DIR) / "game")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) {
      ++named;
      const std::string cls = (*m)[1], field = (*m)[2];
      EXPECT_TRUE(tuning.contains(cls) && tuning[cls].contains(field))
          << entry.path().filename().string() << " asks for " << cls << "." << field;
    }
  }
  EXPECT_GT(named, 20);
}

// The keys made at run time (a kind's class, a plort's) are checked as the play scene is built:
// a missing one is said in the log.
TEST(TuningKeys, ThePlaySceneAsksForNoKeyTheFileLacks) {
  Session s{Session::Options{}};
  ASSERT_EQ(s.Exec(WaitForPlayScene())["met"], true);
  s.Exec({{"cmd", "frames"}, {"n", 10}});
  const nlohmann::json log = s.Exec({{"cmd", "log"}});
  for (const auto& line : log["lines"])
    EXPECT_EQ(line["text"].get<std::string>().find("Tuning.json has no"), std::string::npos) << line.dump();
}
