// What comes from outside the process as an attacker on the network path or a broken server
// would send it, or as a hostile file leaves it: each is refused with its reason, the game
// starts and plays, and the player's save and preferences are intact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
#include "game/core/GameManager.h"
#include "game/core/CheckRockInDay.h"
#include "game/seams/PreferenceKeys.h"
#include "game/seams/AdService.h"
#include "game/services/Vast.h"
#include "tests/loader_wait.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr double kLongestAd = 30;  // seconds, the longest common rewarded format

std::string Deep(int levels) { return "{\"a\":" + std::string(size_t(levels), '[') + std::string(size_t(levels), ']') + "}"; }

eng::HttpResponse Answer(int status, std::string body) {
  eng::HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

std::string Vast(const std::string& duration, const std::string& skip) {
  return "<VAST version=\"3.0\"><Ad id=\"x\"><InLine><AdTitle>house</AdTitle><Creatives><Creative><Linear" +
         (skip.empty() ? std::string() : " skipoffset=\"" + skip + "\"") + "><Duration>" + duration +
         "</Duration><MediaFiles><MediaFile type=\"image/svg+xml\" width=\"1080\" height=\"1920\">"
         "http://services.test/services/ads/creative/rewarded.svg</MediaFile></MediaFiles></Linear></Creative>"
         "</Creatives></InLine></Ad></VAST>";
}

// The game on a data folder of its own, its HTTP answered by a table of address parts (the
// first that the address holds answers; none: no answer at all).
struct HostileRun : ::testing::Test {
  fs::path dir;
  std::map<std::string, std::function<eng::HttpResponse()>> answers;
  std::unique_ptr<Session> s;
  std::vector<eng::LogLine> lines;

  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("mirelot_hostile_" + std::to_string(getpid()));
    fs::remove_all(dir);
    Honest();
  }
  void TearDown() override {
    s.reset();
    fs::remove_all(dir);
  }
  void Honest() {
    answers.clear();
    answers["remote-config"] = [] { return Answer(200, "{\"maxBrick\":300}"); };
    answers["remote-flags"] = [] { return Answer(200, "{\"appOpenAd\":false}"); };
    answers["geoip"] = [] { return Answer(200, "{\"status\":\"success\",\"country\":\"Vietnam\"}"); };
    answers["ads/vast"] = [] { return Answer(200, Vast("00:00:03.000", "00:00:01.000")); };
    answers["creative/"] = [] { return Answer(200, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"); };
  }
  void Open() {
    s.reset();
    eng::Log::Drain();
    Session::Options o;
    o.dataDir = dir.string();
    o.clock = eng::fmt::ParseRoundTrip("2026-12-23T10:00:00.0000000+00:00");
    o.servicesUrl = "http://services.test/services";
    o.installPlatform = [this](eng::World& w) {
      auto http = std::make_shared<eng::RecordingHttpClient>(w.mainThreadShared());
      http->SetResponder([this](const eng::HttpRequest& r) {
        for (auto& [part, answer] : answers)
          if (r.url.find(part) != std::string::npos) return answer();
        eng::HttpResponse none;
        none.error = "Connection refused";
        return none;
      });
      w.services().Provide<eng::HttpClient>(std::shared_ptr<eng::HttpClient>(http));
    };
    s = std::make_unique<Session>(o);
    Do(WaitForPlayScene());
    Do({{"cmd", "frames"}, {"n", 30}});
    for (auto& l : eng::Log::Drain()) lines.push_back(l);
  }
  json Do(const json& c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump().substr(0, 200) << " -> " << r.dump().substr(0, 400);
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  bool Logged(const std::string& part) const {
    for (auto& l : lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string LogText() const {
    std::string all;
    for (auto& l : lines) all += l.text.substr(0, 300) + "\n";
    return all;
  }
  // A game in progress, saved and closed: coins, a choice in the preferences, a kept copy of the
  // remote configuration.
  void PlayAndClose() {
    Open();
    GameManager::Instance()->playerCoin = 4321;
    eng::Preferences::SetInt(PreferenceKeys::SFX, 0);
    Do({{"cmd", "save"}});
    s.reset();
  }
  json Prefs() { return json::parse(ReadFile(dir / "Preferences.json")); }
  void PutPref(const std::string& key, const std::string& value) {
    json p = Prefs();
    p[key] = {{"type", "string"}, {"value", value}};
    WriteFile(dir / "Preferences.json", p.dump());
  }
  // What the player had is still there and the game plays on.
  void ExpectIntact() {
    EXPECT_EQ(Get("GameManager.playerCoin"), 4321);
    EXPECT_EQ(eng::Preferences::GetInt(PreferenceKeys::SFX, 1), 0);
    EXPECT_EQ(Do({{"cmd", "state"}})["state"]["scene"], "Menu");
    Do({{"cmd", "frames"}, {"n", 60}});
  }
  std::vector<std::string> SetAside(const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(name + ".bad", 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }
};

// Network answers and the copies kept of them.
TEST_F(HostileRun, HostileAnswersAreRefusedWithTheirReasonAndNothingOfThemIsKept) {
  struct Case {
    const char* name;
    std::function<void(HostileRun&)> spoil;  // after a first honest run
    const char* reason;                      // logged
    std::function<void(HostileRun&)> check;
  };
  // 80,000 deep is past the size limit of a remote document; 30,000 deep is within it.
  const std::string deep = Deep(80000), deepWithinSize = Deep(30000);
  const std::vector<Case> cases = {
      {"remote configuration nested 80,000 deep",
       [&](HostileRun& t) { t.answers["remote-config"] = [&] { return Answer(200, deep); }; },
       "the remote document is larger than 64 KiB",
       [](HostileRun& t) {
         EXPECT_EQ(t.Get("RemoteConfigManager.maxBrick"), 300);  // the kept copy stands in
         EXPECT_EQ(json::parse(eng::Preferences::GetString("RemoteConfigCache"))["maxBrick"], 300);
       }},
      {"remote flags nested 30,000 deep",
       [&](HostileRun& t) { t.answers["remote-flags"] = [&] { return Answer(200, deepWithinSize); }; },
       "the remote document is nested deeper than 8 levels",
       [](HostileRun&) { EXPECT_EQ(eng::Preferences::GetString("RemoteFlagsActive"), "{\"appOpenAd\":false}"); }},
      {"the deep text kept as RemoteConfigCache, no answer",
       [&](HostileRun& t) {
         t.PutPref("RemoteConfigCache", deepWithinSize);
         t.answers.erase("remote-config");
       },
       "The kept copy of remote-config is dropped: the remote document is nested deeper than 8 levels",
       [](HostileRun&) { EXPECT_FALSE(eng::Preferences::HasKey("RemoteConfigCache")); }},
      {"the same text, 80,000 deep, kept as RemoteConfigCache",
       [&](HostileRun& t) { t.PutPref("RemoteConfigCache", deep); },
       "The kept copy of remote-config is dropped: the remote document is larger than 64 KiB",
       [](HostileRun& t) { EXPECT_EQ(t.Get("RemoteConfigManager.maxBrick"), 300); }},
      {"a remote configuration of 1 MB",
       [](HostileRun& t) {
         t.answers["remote-config"] = [] { return Answer(200, "{\"maxBrick\":400,\"x\":\"" + std::string(1 << 20, 'x') + "\"}"); };
       },
       "the remote document is larger than 64 KiB",
       [](HostileRun& t) { EXPECT_EQ(t.Get("RemoteConfigManager.maxBrick"), 300); }},
      {"a geo-IP country of 7 MB",
       [](HostileRun& t) {
         json p = t.Prefs();
         p.erase(PreferenceKeys::COUNTRY);
         WriteFile(t.dir / "Preferences.json", p.dump());
         t.answers["geoip"] = [] { return Answer(200, "{\"country\":\"" + std::string(7 << 20, 'V') + "\"}"); };
       },
       "the geo-IP answer is larger than 16 KiB",
       [](HostileRun& t) {
         EXPECT_EQ(eng::Preferences::GetString(PreferenceKeys::COUNTRY), "NO_COUNTRY");
         eng::Preferences::Flush();
         EXPECT_LT(fs::file_size(t.dir / "Preferences.json"), 64u * 1024);
       }},
      {"a geo-IP country of 1000 bytes",
       [](HostileRun& t) {
         json p = t.Prefs();
         p.erase(PreferenceKeys::COUNTRY);
         WriteFile(t.dir / "Preferences.json", p.dump());
         t.answers["geoip"] = [] { return Answer(200, "{\"country\":\"" + std::string(1000, 'V') + "\"}"); };
       },
       "Country lookup: the country of the answer is refused (1000 bytes",
       [](HostileRun&) { EXPECT_EQ(eng::Preferences::GetString(PreferenceKeys::COUNTRY), "NO_COUNTRY"); }},
      {"a country of 1000 bytes kept from an earlier run",
       [](HostileRun& t) { t.PutPref(PreferenceKeys::COUNTRY, std::string(1000, 'V')); },
       "The kept country (1000 bytes) is not a country name; it is asked again",
       [](HostileRun&) { EXPECT_EQ(eng::Preferences::GetString(PreferenceKeys::COUNTRY), "Vietnam"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.reset();  // its writes land before the folder goes
    fs::remove_all(dir);
    Honest();
    lines.clear();
    PlayAndClose();
    c.spoil(*this);
    lines.clear();
    Open();
    EXPECT_TRUE(Logged(c.reason)) << c.reason << "\n" << LogText();
    ExpectIntact();
    c.check(*this);
    // And the next start is a normal one.
    Honest();
    lines.clear();
    Open();
    ExpectIntact();
  }
}

// Stored files too large to be a player's: kept aside like an unreadable one, or bounded.
TEST_F(HostileRun, OversizedFilesAreKeptAsideAndUnknownPreferencesBounded) {
  PlayAndClose();
  // A save of 5 MB: set aside, the game starts anew and saves again.
  const std::string save = ReadFile(dir / "SaveData.dat");
  ASSERT_FALSE(save.empty());
  WriteFile(dir / "SaveData.dat", save.substr(0, save.size() - 1) + ",\"pad\":\"" + std::string(5 << 20, ' ') + "\"}");
  lines.clear();
  Open();
  EXPECT_TRUE(Logged("the save file is larger than 4 MiB")) << "save";
  EXPECT_EQ(SetAside("SaveData.dat").size(), 1u);
  EXPECT_EQ(Do({{"cmd", "state"}})["state"]["scene"], "Menu");
  s.reset();
  WriteFile(dir / "SaveData.dat", save);

  // 5000 unknown keys: the store keeps a bounded number and every one of the game's own.
  json p = Prefs();
  for (int i = 0; i < 5000; ++i) p["zz.unknown." + std::to_string(i)] = {{"type", "int"}, {"value", i}};
  WriteFile(dir / "Preferences.json", p.dump());
  lines.clear();
  Open();
  EXPECT_TRUE(Logged("preferences dropped: a store keeps at most 1024 entries"));
  ExpectIntact();
  EXPECT_LE(eng::Preferences::Dump().size(), 1024u);
  EXPECT_EQ(SetAside("Preferences.json").size(), 1u);  // the file as it was
  s.reset();

  // A preferences file of 5 MB: set aside; the game starts with empty preferences and reads the save.
  p = Prefs();
  p["big"] = {{"type", "string"}, {"value", std::string(5 << 20, 'x')}};
  WriteFile(dir / "Preferences.json", p.dump());
  lines.clear();
  Open();
  EXPECT_TRUE(Logged("the preferences file is larger than 4 MiB"));
  EXPECT_EQ(SetAside("Preferences.json").size(), 2u);
  EXPECT_EQ(Get("GameManager.playerCoin"), 4321);
  s.reset();  // the writes under way land
  EXPECT_TRUE(!fs::exists(dir / "Preferences.json") || fs::file_size(dir / "Preferences.json") < 64u * 1024);
}

// Counts and levels at the ends of their range: read, shown and added to without wrapping.
TEST_F(HostileRun, CountsAndLevelsAtTheirLimitsNeverWrap) {
  PlayAndClose();
  json save = json::parse(ReadFile(dir / "SaveData.dat"));
  ASSERT_FALSE(save["barnDataStruct"].empty());
  save["barnDataStruct"][0]["plortInBarn"][0] = INT_MAX;
  WriteFile(dir / "SaveData.dat", save.dump());
  Open();
  ExpectIntact();
  json shown = Get("barns");
  ASSERT_TRUE(shown.is_object()) << shown.dump();
  for (auto& [_, barn] : shown.items()) {
    if (barn.contains("slimePercents")) {
      for (auto& pct : barn["slimePercents"]) EXPECT_NE(pct.get<std::string>()[0], '-') << pct;
    }
  }
  // A level set to the largest int: capacity and prices stay in range.
  Do({{"cmd", "set"}, {"path", "BarnData.barnInfos.0.barnLevel"}, {"value", INT_MAX}});
  json barns = Get("barns");
  for (auto& [key, barn] : barns.items()) {
    if (!barn.contains("capacity")) continue;
    for (auto& c : barn["capacity"]) EXPECT_GE(c.get<long long>(), 0) << key;
    EXPECT_GE(barn["barnPrice"].get<long long>(), 0) << key;
  }
  Do({{"cmd", "state"}});
  // The day's rock counter kept at the largest int stays there, past the day's limit.
  eng::Preferences::SetInt(PreferenceKeys::ROCK_IN_DAY, INT_MAX);
  CheckRockInDay::PlusRockCount();
  EXPECT_EQ(CheckRockInDay::CountRockInday(), INT_MAX);
  EXPECT_FALSE(CheckRockInDay::CheckRockLimit());
  eng::Preferences::SetInt(PreferenceKeys::ROCK_IN_DAY, INT_MIN);
  EXPECT_EQ(CheckRockInDay::CountRockInday(), 0);
}

// An automation line nested 100,000 deep in a known field: refused, the session goes on.
TEST_F(HostileRun, ADeepAutomationLineIsRefusedAndTheSessionGoesOn) {
  Open();
  const std::string line = "{\"cmd\":\"set\",\"path\":\"GameManager.playerCoin\",\"value\":" + std::string(100000, '[') +
                           std::string(100000, ']') + "}";
  json r = s->ExecText(line);
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r.value("error", "").find("nested deeper than"), std::string::npos) << r.dump();
  EXPECT_EQ(Do({{"cmd", "state"}})["state"]["scene"], "Menu");
}

// A rewarded video of 99:59:59 without a skip offset: the card plays at most the longest
// common format, then ends, its close shown, and the reward is the player's.
TEST_F(HostileRun, AnEndlessAdClosesAfterABoundedTime) {
  answers["ads/vast"] = [] { return Answer(200, Vast("99:59:59", "")); };
  Open();
  ASSERT_TRUE(Do({{"cmd", "wait"}, {"path", "ads.primary.rewardedLoaded"}, {"op", "equals"}, {"value", true}, {"frames", 600}})["met"]);
  std::vector<AdResult> results;
  ASSERT_EQ(eng::Service<AdService>().ShowRewardedOn(TypeAds::Primary, "GoldSlime", [&](AdResult r) { results.push_back(r); }), 1);
  ASSERT_TRUE(Do({{"cmd", "wait"}, {"path", "ads.player.phase"}, {"op", "equals"}, {"value", "playing"}, {"frames", 120}})["met"]);
  EXPECT_LE(Get("ads.player.duration").get<double>(), kLongestAd);
  // 30 s of play at 60 frames a second and a few frames more.
  json met = Do({{"cmd", "wait"}, {"path", "ads.player.closable"}, {"op", "equals"}, {"value", true},
                 {"frames", int(kLongestAd * 60) + 30}});
  ASSERT_TRUE(met["met"]);
  EXPECT_EQ(Do({{"cmd", "text"}, {"widget", "AdCanvas/fullscreenAd/countdownText"}})["text"], "Reward earned!");
  Do({{"cmd", "click"}, {"widget", "AdCanvas/fullscreenAd/closeButton"}});
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Rewarded});

  // The reader's caps, one per case.
  struct Case {
    std::string duration, skip;
    double seconds, closableAfter;
  } cases[] = {{"99:59:59", "", 30, -1},
               {"00:10:00", "00:05:00", 30, 30},
               {"00:10:00", "50%", 30, 30},
               {"00:00:20", "00:00:05", 20, 5},
               {"00:00:45", "00:00:10", 30, 10}};
  for (auto& c : cases) {
    VastAnswer a = ParseVast(Vast(c.duration, c.skip));
    ASSERT_EQ(a.kind, VastAnswer::Kind::Ad) << c.duration << " " << a.error;
    EXPECT_EQ(a.ad.durationSeconds, c.seconds) << c.duration;
    EXPECT_EQ(a.ad.skipOffsetSeconds, c.closableAfter) << c.duration << " " << c.skip;
  }
  VastAnswer longTitle = ParseVast("<VAST><Ad><InLine><AdTitle>" + std::string(100000, 't') +
                                   "</AdTitle><Creatives><Creative><Linear><Duration>00:00:05</Duration><MediaFiles>"
                                   "<MediaFile width=\"99999999999\">http://a.test/m.svg</MediaFile></MediaFiles>"
                                   "</Linear></Creative></Creatives></InLine></Ad></VAST>");
  ASSERT_EQ(longTitle.kind, VastAnswer::Kind::Ad) << longTitle.error;
  EXPECT_LE(longTitle.ad.title.size(), 200u);
  EXPECT_EQ(longTitle.ad.width, 0);
}

}  // namespace
