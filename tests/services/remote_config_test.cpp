// The remote configuration: what a fresh, cached, missing or nonsensical answer does to the
// managers' fields, the event set-up at the play scene's start, and a run against the real host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/seams/PreferenceKeys.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/RemoteFlagsManager.h"
#include "tests/services/run_mirelot.h"
#include "tests/services/service_host.h"
#include "tests/loader_wait.h"

using nlohmann::json;

namespace {

// A game whose HTTP is a recording client answered by `respond`.
struct RecordedGame {
  // The test's own hold on the client that the session's world uses. Declared before `session`, so
  // the session is destroyed first.
  std::shared_ptr<eng::RecordingHttpClient> http;
  std::unique_ptr<Session> session;

  explicit RecordedGame(std::function<eng::HttpResponse(const eng::HttpRequest&)> respond,
                        std::string clock = "2026-12-23T10:00:00.0000000+00:00", std::string dataDir = "") {
    Session::Options o;
    o.dataDir = dataDir;
    // A fixed start time makes the day-based event and ticket rules give the same result on every
    // run.
    o.clock = eng::fmt::ParseRoundTrip(clock);
    o.servicesUrl = "http://services.test/services";
    // Captures `this` to fill in `http`, so the game must stay where it was built while the
    // session may call this. With an empty `respond`, requests are recorded but get no automatic
    // answer.
    o.installPlatform = [this, respond](eng::World& w) {
      http = std::make_shared<eng::RecordingHttpClient>(w.mainThreadShared());
      if (respond) http->SetResponder(respond);
      w.services().Provide<eng::HttpClient>(std::shared_ptr<eng::HttpClient>(http));
    };
    session = std::make_unique<Session>(o);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Step();
  }
  // Through the loader's waits (game seconds) to the play scene.
  void UntilPlayScene() { session->Exec(WaitForPlayScene()); }
  // Copies the requests whose URL contains `path`, in the order they were sent. The match is on
  // any part of the URL, so a query string does not get in the way.
  std::vector<eng::HttpRequest> Requests(const std::string& path) const {
    std::vector<eng::HttpRequest> out;
    for (auto& e : http->requests())
      if (e.request.url.find(path) != std::string::npos) out.push_back(e.request);
    return out;
  }
  // Reads live state through the session's command interface; the path can name a whole manager or
  // a single field, as in "GameManager.eventStartTime".
  json Get(const std::string& path) { return session->Exec({{"cmd", "get"}, {"path", path}})["value"]; }
};

constexpr const char* kMorning = "2026-12-23T10:00:00.0000000+00:00";

// Only clears and names the folder, without creating it. A test passes the same name to several
// games in a row to carry saved data from one run to the next.
std::string DataFolder(const std::string& name) {
  auto dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_remote_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir.string();
}

eng::HttpResponse Answer(int status, const std::string& body, eng::HttpHeaders headers = {}) {
  eng::HttpResponse r;
  r.status = status;
  r.body = body;
  r.headers = std::move(headers);
  return r;
}

// A failure to connect: the status is left as built and only `error` is set. The game treats this
// differently from an error status, as the retry tests below show.
eng::HttpResponse NoAnswer() {
  eng::HttpResponse r;
  r.error = "Connection refused";
  return r;
}

bool Logged(const std::vector<eng::LogLine>& lines, const std::string& part) {
  for (auto& l : lines)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

json FullDocument() {
  // The path comes from the build, so the working directory does not matter. If the file can't be
  // opened, parse throws on the empty input and the test fails.
  std::ifstream in(std::string(MIRELOT_SOURCE_DIR) + "/content/RemoteConfig.json");
  return json::parse(in);
}

TEST(RemoteConfig, TheContentDocumentHoldsEveryKeyAtItsDefault) {
  json doc = FullDocument();
  for (auto& key : RemoteConfigManager::RemoteKeys()) EXPECT_TRUE(doc.contains(key)) << key;
  // With the loop above, the equal size also rules out extra keys in the document, as long as
  // RemoteKeys lists none twice.
  EXPECT_EQ(doc.size(), RemoteConfigManager::RemoteKeys().size());
  RecordedGame g([](const eng::HttpRequest& r) {
    return r.url.find("remote-config") != std::string::npos ? Answer(200, FullDocument().dump()) : NoAnswer();
  });
  auto& missions = game::MissionData::Instance();
  // Cycle and calendar are copied before the frames that deliver the answer, to compare with
  // afterwards.
  int cycle = missions.daysCycle;
  std::vector<std::pair<int, int>> calendar;
  for (auto& m : missions.missionInfos) calendar.emplace_back(m.delayStartTime, m.missionLength);
  g.Frames(5);
  json rc = g.Get("RemoteConfigManager");
  // Reading the defaults back over the defaults changes nothing.
  EXPECT_EQ(missions.daysCycle, cycle);
  for (size_t i = 0; i < calendar.size(); ++i) {
    EXPECT_EQ(missions.missionInfos[i].delayStartTime, calendar[i].first) << i;
    EXPECT_EQ(missions.missionInfos[i].missionLength, calendar[i].second) << i;
  }
  // These numbers tie the document to the defaults in code. A changed default has to be changed
  // here, and in the later tests that expect 210, 120 or 7.
  EXPECT_EQ(rc["coinToShowAd"], 5000);
  EXPECT_EQ(rc["rainDelayTime"], 120);
  EXPECT_EQ(rc["maxBrick"], 210);
  EXPECT_EQ(rc["eventTimeLength"], 7);
  EXPECT_EQ(rc["eventStartAfterThisDays"], 299);
  EXPECT_FLOAT_EQ(rc["slimeKingBonus"].get<float>(), 0.1f);
  EXPECT_EQ(rc["isLoaded"], true);
}

TEST(RemoteConfig, FreshValuesAreReadMissingOnesZeroedAndNonsenseRefusedWithTheCurrentValueKept) {
  json doc = {{"coinToShowAd", 8000},
              {"maxBrick", 300},
              {"eventIsOpening", true},
              {"eventStartAfterThisDays", 2000},
              {"daysPerCycle", 14},
              {"missionRockLength", 3},
              {"isNoel", true}};
  // Each refused: the field keeps the value it had before the answer.
  struct Bad {
    // The rows fail in different ways: lengths of 0, negative delays, text where a number or flag
    // belongs, 2.5 for a whole number, 1e12 beyond a 32-bit int, and an array.
    const char* key;
    json value;
  } bad[] = {
      {"eventTimeLength", 0},          {"missionCatLength", 0},        {"missionBunnyDelayStartTime", -2},
      {"rainDelayTime", -1},           {"slimeKingBonus", "lots"},     {"isSlimeKing", "yes"},
      {"missionMermaidLength", 2.5},   {"missionFireflyLength", 1e12}, {"missionBabyBlueDelayStartTime", json::array()},
  };
  for (auto& b : bad) doc[b.key] = b.value;
  // Throws away lines left by earlier tests, so that the log checks below see this game's lines
  // only.
  eng::Log::Drain();
  RecordedGame g([&](const eng::HttpRequest& r) {
    return r.url.find("remote-config") != std::string::npos ? Answer(200, doc.dump(), {{"etag", "\"v1\""}}) : NoAnswer();
  });
  auto& missions = game::MissionData::Instance();
  // Copied before the answer arrives: a refused value must leave exactly these in place, whatever
  // the content's defaults are.
  int catLength = missions.missionInfos[4].missionLength, mermaidLength = missions.missionInfos[1].missionLength;
  g.UntilPlayScene();
  // Draining empties the log, so the lines are taken once and all checks below search this copy.
  auto lines = eng::Log::Drain();
  json rc = g.Get("RemoteConfigManager");
  EXPECT_EQ(rc["coinToShowAd"], 8000);
  EXPECT_EQ(rc["maxBrick"], 300);
  EXPECT_EQ(rc["eventIsOpening"], true);
  EXPECT_EQ(rc["isNoel"], true);
  EXPECT_EQ(missions.daysCycle, 14);
  EXPECT_EQ(missions.missionInfos[0].missionLength, 3);
  EXPECT_EQ(missions.missionInfos[0].delayStartTime, 0);  // missing: zero, as the getter's default says
  // Refused, kept.
  EXPECT_EQ(rc["eventTimeLength"], 7);
  EXPECT_EQ(rc["rainDelayTime"], 120);
  EXPECT_FLOAT_EQ(rc["slimeKingBonus"].get<float>(), 0.1f);
  EXPECT_EQ(rc["isSlimeKing"], false);
  EXPECT_EQ(missions.missionInfos[4].missionLength, catLength);
  EXPECT_EQ(missions.missionInfos[1].missionLength, mermaidLength);
  // Each refusal is logged with its key, so a wrong entry in the remote document can be found from
  // the log.
  for (auto& b : bad) EXPECT_TRUE(Logged(lines, std::string("Remote value ") + b.key)) << b.key;
  EXPECT_TRUE(Logged(lines, "New settings loaded this session; update values accordingly."));

  // The event set-up at the play scene's start used the fresh values.
  auto start = eng::fmt::ParseRoundTrip("2021-01-01T00:00:00.0000001+07:00")->AddDays(2000);
  EXPECT_EQ(rc["startTime"], eng::fmt::FormatRoundTrip(start));
  EXPECT_EQ(g.Get("GameManager.eventStartTime"), eng::fmt::FormatRoundTrip(start));
  EXPECT_EQ(g.Get("GameManager.currentTicketInDay"), 4);

  // The request named the environment; the next one names the kept ETag.
  auto requests = g.Requests("remote-config");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].url.find("environmentId=" + std::string(RemoteConfigManager::kDevelopmentEnvironment)),
            std::string::npos);
  // A second fetch in the same run, started by hand, to see which headers go out once a tagged
  // answer has been kept.
  RemoteConfigManager::Instance()->FetchRemoteConfig();
  g.Frames(2);
  requests = g.Requests("remote-config");
  ASSERT_EQ(requests.size(), 2u);
  bool named = false;
  // The tag has to be sent back exactly as received, quotes included. The loop looks through all
  // headers, so their order does not matter.
  for (auto& [k, v] : requests[1].headers) named |= k == "If-None-Match" && v == "\"v1\"";
  EXPECT_TRUE(named);
}

TEST(RemoteConfig, NoAnswerRetriesOnceThenStartsOfflineWithTheDefaults) {
  // No request gets an answer, the flags fetch included.
  RecordedGame g([](const eng::HttpRequest&) { return NoAnswer(); });
  g.UntilPlayScene();
  EXPECT_EQ(g.Requests("remote-config").size(), 2u);  // the first try and one retry
  json rc = g.Get("RemoteConfigManager");
  EXPECT_EQ(rc["maxBrick"], 210);
  // `isLoaded` tells whether remote values were read, not whether the game runs: it stays false
  // although the play scene, reported as "Menu", has been reached.
  EXPECT_EQ(rc["isLoaded"], false);
  EXPECT_EQ(g.session->Exec({{"cmd", "state"}})["state"]["scene"], "Menu");
}

TEST(RemoteConfig, AnErrorAnswerStartsOfflineAtOnceAndA304ServesTheKeptCopy) {
  {
    RecordedGame g([](const eng::HttpRequest&) { return Answer(500, "{\"error\":\"down\"}"); });
    g.UntilPlayScene();
    // A 500 is an answer, so there is no retry: one request here, against two when nothing
    // answers.
    EXPECT_EQ(g.Requests("remote-config").size(), 1u);
    EXPECT_EQ(g.session->Exec({{"cmd", "state"}})["state"]["scene"], "Menu");
    EXPECT_EQ(g.Get("RemoteConfigManager")["maxBrick"], 210);
  }
  {
    // A copy kept by an earlier run, and a server that says it still holds.
    std::string dir = DataFolder("etag");
    {
      RecordedGame first([](const eng::HttpRequest&) {
        return Answer(200, json({{"maxBrick", 250}, {"eventTimeLength", 9}}).dump(), {{"etag", "\"kept\""}});
      }, kMorning, dir);
      // Enough frames for the answer to be delivered and kept. The scope then ends this game
      // before the next one opens the same folder.
      first.Frames(5);
    }
    {
      RecordedGame g([](const eng::HttpRequest& r) {
        // 304 is given only if the tag kept by the first run comes back. Otherwise the game gets
        // an empty document, whose missing values read as zero, so 250 and 9 below prove that both
        // the tag and the body survived the restart.
        for (auto& [k, v] : r.headers)
          if (k == "If-None-Match" && v == "\"kept\"") return Answer(304, "");
        return Answer(200, "{}");
      }, kMorning, dir);
      g.Frames(5);
      EXPECT_EQ(g.Get("RemoteConfigManager")["maxBrick"], 250);
      EXPECT_EQ(g.Get("RemoteConfigManager")["eventTimeLength"], 9);
    }
    // Only once the game is gone: it may still be writing its files in the folder.
    std::filesystem::remove_all(dir);
  }
}

TEST(RemoteConfig, ALateSecondSuccessDoesNotLoadThePlaySceneAgain) {
  RecordedGame g([](const eng::HttpRequest&) { return Answer(200, "{\"maxBrick\":260}"); });
  g.UntilPlayScene();
  // Remembers this play scene's controller. Loading the scene again would create another one, and
  // the comparison with Instance() below would fail.
  eng::Handle<GameController> scene(GameController::Instance());
  ASSERT_TRUE(scene.get());
  auto* rc = RemoteConfigManager::Instance();
  // Hands in two more successes directly, without HTTP, as if answers came after the game had
  // started. The later one wins, hence 280.
  rc->ApplyConfigData(ConfigOrigin::Remote, ConfigRequestStatus::Success, json{{"maxBrick", 270}});
  rc->ApplyConfigData(ConfigOrigin::Remote, ConfigRequestStatus::Success, json{{"maxBrick", 280}});
  // Gives a scene load time to happen, had one been asked for; checking right away would prove
  // little.
  g.Frames(10);
  EXPECT_EQ(scene.get(), GameController::Instance());  // the same play scene, not a new one
  EXPECT_EQ(rc->maxBrick, 280);                        // the values are still read
  EXPECT_TRUE(rc->isLoaded);
}

TEST(RemoteConfig, EventSetUpAtEachPlaySceneStart) {
  // One minute before midnight, so that a small step of the clock reaches the next day. Without an
  // answer, no remote value overwrites the fields that the test sets by hand.
  RecordedGame g([](const eng::HttpRequest&) { return NoAnswer(); }, "2026-12-23T23:59:00.0000000+00:00");
  g.Frames(10);
  auto* rc = RemoteConfigManager::Instance();
  auto* gm = GameManager::Instance();
  ASSERT_TRUE(rc && gm);
  // Puts progress back before a set-up, so that a wipe can be told from values that were zero
  // anyway.
  auto fill = [gm] {
    gm->playerBrick = 40;
    gm->eggCount[12] = 3;
    gm->plortCount[14] = 5;
    gm->plortCount[2] = 7;  // not an event slime: never wiped
  };
  auto wiped = [gm] { return gm->playerBrick == 0 && gm->eggCount[12] == 0 && gm->plortCount[14] == 0; };

  // Off: no tickets, progress wiped at every start.
  fill();
  // Set on the manager directly; each SetUpConfigData call below stands for one start of the play
  // scene.
  rc->eventIsOpening = false;
  rc->SetUpConfigData();
  EXPECT_TRUE(wiped());
  EXPECT_EQ(gm->plortCount[2], 7);
  EXPECT_EQ(gm->currentTicketInDay, 0);
  EXPECT_EQ(gm->lastDayGetTicket, "");
  // With the kept start blank, the next opening counts as another event, which is why turning it
  // on wipes progress again.
  EXPECT_EQ(gm->eventStartTime, "");

  // On: four tickets and the progress of another event wiped.
  rc->eventIsOpening = true;
  fill();
  rc->SetUpConfigData();
  EXPECT_TRUE(wiped());
  EXPECT_EQ(gm->currentTicketInDay, 4);
  // Same event, same day: tickets used today stay used, progress stays.
  gm->currentTicketInDay = 1;
  fill();
  rc->SetUpConfigData();
  EXPECT_EQ(gm->currentTicketInDay, 1);
  EXPECT_EQ(gm->playerBrick, 40);
  // Past midnight: back to four (not five).
  g.session->Exec({{"cmd", "clock"}, {"advance", 120}});
  rc->SetUpConfigData();
  EXPECT_EQ(gm->currentTicketInDay, 4);
  EXPECT_EQ(gm->playerBrick, 40);
  // The start moved remotely: progress wiped.
  rc->eventStartAfterThisDays += 1;
  rc->SetUpConfigData();
  EXPECT_TRUE(wiped());
  EXPECT_EQ(gm->eventStartTime, eng::fmt::FormatRoundTrip(rc->startTime));
}

TEST(RemoteFlags, AFetchedFlagCountsFromTheNextRun) {
  auto flags = [](const eng::HttpRequest& r) {
    return r.url.find("remote-flags") != std::string::npos ? Answer(200, "{\"appOpenAd\":true}") : NoAnswer();
  };
  std::string dir = DataFolder("flags");
  {
    RecordedGame g(flags, kMorning, dir);
    g.Frames(5);
    EXPECT_EQ(g.Requests("remote-flags").size(), 1u);
    // Reading with -1 as the fallback tells a stored 0 from a preference that was never written.
    EXPECT_EQ(eng::Preferences::GetInt(PreferenceKeys::APP_OPEN_AD, -1), 0);  // the default was active
    EXPECT_EQ(g.Get("RemoteFlagsManager")["isServiceInitialized"], true);
  }
  {
    // Same folder as the run before: the true fetched there takes effect now, while this run's own
    // fetch counts for the one after.
    RecordedGame g(flags, kMorning, dir);
    g.Frames(5);
    EXPECT_EQ(eng::Preferences::GetInt(PreferenceKeys::APP_OPEN_AD, -1), 1);
  }
  {
    // A flag that is not true or false is refused and the preference kept, in the run after it came.
    auto odd = [](const eng::HttpRequest& r) {
      return r.url.find("remote-flags") != std::string::npos ? Answer(200, "{\"appOpenAd\":\"yes\"}") : NoAnswer();
    };
    { RecordedGame g(odd, kMorning, dir); g.Frames(5); }
    eng::Log::Drain();
    RecordedGame g(odd, kMorning, dir);
    g.Frames(5);
    EXPECT_EQ(eng::Preferences::GetInt(PreferenceKeys::APP_OPEN_AD, -1), 1);
    EXPECT_TRUE(Logged(eng::Log::Drain(), "Remote value appOpenAd"));
  }
  {
    // A failed fetch leaves the preference as it was.
    RecordedGame g([](const eng::HttpRequest&) { return NoAnswer(); }, kMorning, dir);
    g.Frames(5);
    EXPECT_EQ(eng::Preferences::GetInt(PreferenceKeys::APP_OPEN_AD, -1), 1);
  }
  std::filesystem::remove_all(dir);
}

TEST(RemoteConfigScenario, OnlineThenServerGoneWithTheCacheThenAFreshFolderOffline) {
  // Host data and both game folders lie under this one folder, so a single removal clears them
  // all.
  auto dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_remote_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ServiceHost host(dir / "host");
  // Starts from the full document, because a key left out would be read as zero. Only the three
  // values changed here differ from the defaults.
  json doc = FullDocument();
  doc["maxBrick"] = 321;
  doc["rainDelayTime"] = 45;
  doc["eventTimeLength"] = 0;  // refused
  host.Write(host.config, doc.dump());
  host.Write(host.flags, "{\"appOpenAd\":false}");
  ASSERT_TRUE(host.Start());
  // Four commands, one to a line, give four answers: 0 is the wait for the play scene, 1 the
  // manager's fields, 2 the log and 3 the state. The indexes below rely on this order.
  const std::string script =
      WaitForPlayScene().dump() + "\n{\"cmd\":\"get\",\"path\":\"RemoteConfigManager\"}\n{\"cmd\":\"log\"}\n"
      "{\"cmd\":\"state\"}\n";
  // Searches the log as the game's `log` command returns it in JSON, where Logged above works on
  // lines drained from eng::Log.
  auto logged = [](const json& answer, const std::string& part) {
    for (auto& l : answer["lines"])
      if (l["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  };

  // This run also fills the "game" folder with the copy that the second run needs.
  auto online = RunMirelot("--data-dir " + (dir / "game").string() + " --services " + host.url, script);
  // Stops here if the game gave fewer answers, since the lines below index into them.
  ASSERT_EQ(online.size(), 4u);
  EXPECT_EQ(online[1]["value"]["maxBrick"], 321);
  EXPECT_EQ(online[1]["value"]["rainDelayTime"], 45);
  // The 0 is refused on its own and leaves 7, while the other two changes from the same document
  // are applied.
  EXPECT_EQ(online[1]["value"]["eventTimeLength"], 7);
  EXPECT_TRUE(logged(online[2], "New settings loaded this session"));
  EXPECT_TRUE(logged(online[2], "Remote value eventTimeLength = 0 refused"));
  EXPECT_EQ(online[3]["state"]["scene"], "Menu");

  // Copied before the stop, so that the later runs ask the very address where the host used to
  // answer.
  std::string url = host.url;
  host.Stop();
  auto cached = RunMirelot("--data-dir " + (dir / "game").string() + " --services " + url, script);
  ASSERT_EQ(cached.size(), 4u);
  // 321 can only come from the copy in the "game" folder, as the host is gone and the default is
  // 210.
  EXPECT_EQ(cached[1]["value"]["maxBrick"], 321);
  EXPECT_TRUE(logged(cached[2], "using cached values from a previous session"));
  EXPECT_EQ(cached[3]["state"]["scene"], "Menu");

  // Same dead address but an empty folder: with neither an answer nor a kept copy, the defaults
  // remain.
  auto fresh = RunMirelot("--data-dir " + (dir / "fresh").string() + " --services " + url, script);
  ASSERT_EQ(fresh.size(), 4u);
  EXPECT_EQ(fresh[1]["value"]["maxBrick"], 210);
  EXPECT_EQ(fresh[1]["value"]["isLoaded"], false);
  EXPECT_TRUE(logged(fresh[2], "no answer"));
  EXPECT_EQ(fresh[3]["state"]["scene"], "Menu");  // offline, the game still starts

  auto offline = RunMirelot("", script);  // no address at all
  ASSERT_EQ(offline.size(), 4u);
  EXPECT_EQ(offline[1]["value"]["maxBrick"], 210);
  EXPECT_EQ(offline[3]["state"]["scene"], "Menu");
  std::filesystem::remove_all(dir);
}

}  // namespace
