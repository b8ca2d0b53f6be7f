#pragma once
// A game on a data folder of its own, driven through the automation commands, with the
// settings panel's buttons and the cloud backup's outcome at hand.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "game/core/ContentCatalogues.h"
#include "tests/loader_wait.h"

struct BackupGame : ::testing::Test {
  using json = nlohmann::json;
  std::filesystem::path dir;
  std::unique_ptr<Session> s;

  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("mirelot_backup_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    s.reset();
    std::filesystem::remove_all(dir);
  }
  // A game on `folder` (under dir), played until the play scene stands.
  void Open(const std::string& folder, Session::Options o = {}) {
    s.reset();
    o.dataDir = (dir / folder).string();
    s = std::make_unique<Session>(o);
    Do({{"cmd", "prefs"}, {"key", "DoneTutorial"}, {"value", 1}});
    ASSERT_TRUE(Do(WaitForPlayScene())["met"].get<bool>());
  }
  json Do(const json& c) {
    json r = s->Exec(c);
    EXPECT_TRUE(r.value("ok", false)) << c.dump().substr(0, 300) << " -> " << r.dump().substr(0, 600);
    return r;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  json Settings() { return Get("settings"); }
  void Click(const std::string& widget) { Do({{"cmd", "click"}, {"widget", "PlayCanvas/" + widget}}); }
  void Frames(int n) { Do({{"cmd", "frames"}, {"n", n}}); }
  // Runs frames until the settings state at `path` equals `value`; false when it never does.
  bool WaitFor(const std::string& path, const json& value, int frames = 1200) {
    return Do({{"cmd", "wait"}, {"path", "settings." + path}, {"op", "equals"}, {"value", value}, {"frames", frames}})["met"]
        .get<bool>();
  }
  // The restore panel asked for `id`, up to the end of the request (no reload waited for).
  void Restore(const std::string& id) {
    Click("settingButton");
    Click("settingPanel/restoreButton");
    Do({{"cmd", "input_text"}, {"widget", "PlayCanvas/restoreImage/inputField"}, {"text", id}});
    Click("restoreImage/yesButton");
  }
  std::string SaveFile(const std::string& folder, const std::string& name = "SaveData.dat") const {
    std::ifstream in(dir / folder / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string DeviceId() { return Do({{"cmd", "device"}})["DeviceID"].get<std::string>(); }
  // The log lines since the last call, joined for a search.
  std::string LogText() {
    std::string all;
    const json answer = Do({{"cmd", "log"}});
    for (auto& l : answer["lines"]) all += l.value("text", "") + "\n";
    return all;
  }
};
