// `mirelot bot` fishing: a returning player's game with the fish shop open, against the service
// host; the bot fishes whenever the bridge is ready, every fish of a visit, and sells the catch.
// The Mermaid mission's kind (8) comes only from the school; while its window is open the sales
// count for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/cli/BotCommand.h"
#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"
#include "game/core/ContentCatalogues.h"
#include "tests/services/service_host.h"

namespace {

const char* kMermaidWindow = "2026-12-30T10:00:00.0000000+07:00";

// The mission calendar needs the remote configuration, from the service host.
Session::Options At(const std::filesystem::path& dir, const std::string& services) {
  Session::Options o;
  o.dataDir = (dir / "game").string();
  o.servicesUrl = services;
  o.seed = 4;
  o.clock = eng::fmt::ParseRoundTrip(kMermaidWindow);
  return o;
}

}  // namespace

TEST(BotFishing, ABotGameFishesEveryTimeTheBridgeIsReadyAndSellsTheMermaidsKindAtTheFishShop) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_bot_mermaid_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  auto host = ServiceHost::Started(dir / "host");
  ASSERT_NE(host, nullptr);
  // The shipping remote configuration: an empty answer reads every missing mission delay as 0, so
  // all six windows would lie on the cycle's first two days and only the last mission would run.
  {
    std::ifstream shipped(std::string(MIRELOT_SOURCE_DIR) + "/content/RemoteConfig.json");
    std::stringstream text;
    text << shipped.rdbuf();
    ASSERT_FALSE(text.str().empty());
    host->Write(host->config, text.str());
  }
  game::ReloadAllCatalogues();
  {
    // A player past the tutorial with the way to the bridge and the fish shop's plot open.
    Session s(At(dir, host->url));
    s.Exec({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
    s.Exec({{"cmd", "wait"}, {"path", "missions"}, {"op", "exists"}, {"frames", 1200}});
    auto lands = s.Exec({{"cmd", "get"}, {"path", "LandData.landInfos"}})["value"];
    for (const char* id : {"-20/0", "-40/0", "-20/20", "-40/20"})
      for (size_t i = 0; i < lands.size(); ++i)
        if (lands[i]["landIndex"]["id"] == id) {
          s.Exec({{"cmd", "set"}, {"path", "LandData.landInfos." + std::to_string(i) + ".landIndex.currentPrice"}, {"value", 0}});
          s.Exec({{"cmd", "set"}, {"path", "LandData.landInfos." + std::to_string(i) + ".landIndex.currentRock"}, {"value", 0}});
        }
    s.Exec({{"cmd", "set"}, {"path", "GameManager.tutorialState"}, {"value", 9}});
    s.Exec({{"cmd", "set"}, {"path", "GameManager.playerRock"}, {"value", 40}});
    ASSERT_TRUE(s.Exec({{"cmd", "save"}}).value("ok", false));
  }
  game::ReloadAllCatalogues();
  {
  Session s(At(dir, host->url));
  std::ostringstream out, trace;
  PlayRanch(s, 45, out, &trace);
  const std::string log = trace.str();
  if (const char* keep = std::getenv("MIRELOT_BOT_TRACE")) std::ofstream(keep) << log;
  size_t visits = 0;
  for (size_t at = log.find("-- fishing"); at != std::string::npos; at = log.find("-- fishing", at + 1)) ++visits;
  auto fishing = s.Exec({{"cmd", "get"}, {"path", "fishing.flock"}})["value"];
  auto missions = s.Exec({{"cmd", "get"}, {"path", "missions"}})["value"];
  auto mermaid = s.Exec({{"cmd", "get"}, {"path", "MissionData.missionInfos.1"}})["value"];
  auto held = s.Exec({{"cmd", "get"}, {"path", "GameManager.plortCount.8"}})["value"];
  // A visit every time the bridge was ready (five minutes apart), each to the school's last fish:
  // two of the six are the Mermaid's kind.
  EXPECT_GE(visits, 7u) << out.str();
  EXPECT_GE(fishing["plortsPaid"][8].get<int>(), 10) << fishing.dump();
  // Sold at the fish shop, the one market that buys them; a catch of the run's last minutes may
  // still be on the way there.
  size_t last = log.rfind("-- fishing"), open = log.rfind('[', last);
  long lastVisit = open == std::string::npos ? 0 : std::stol(log.substr(open + 1));
  long end = s.Exec({{"cmd", "state"}})["state"].value("frame", 0L);
  EXPECT_LE(held.get<int>(), end - lastVisit > 3 * 3600 ? 2 : 10) << fishing.dump();
  // The clock stands in the Mermaid's window: it is the current mission, counts the sales to its
  // target and the bot claims it.
  EXPECT_TRUE(missions.value("running", false)) << missions.dump();
  EXPECT_EQ(missions.value("currentMission", -1), 1) << missions.dump();
  EXPECT_GE(mermaid.value("count", 0), 10) << mermaid.dump();
  EXPECT_TRUE(mermaid.value("isTake", false)) << mermaid.dump();
  std::cout << "fishing visits " << visits << ", kind-8 plorts caught " << fishing["plortsPaid"][8] << ", missions " << missions.dump()
            << ", Mermaid " << mermaid.dump() << "\n";
  }
  host.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
