// The cloud backup against a real WebDAV server (rclone): a save backed up on one device comes
// back on a fresh one and one undo brings the other back; every failing restore leaves the save
// byte for byte as it was and says why; ids that are not support ids never reach the server;
// the server's login shows in no log line or state answer.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/services/service_host.h"
#include "tests/settings/backup_fixture.h"
#include "tests/settings/webdav_fixtures.h"

using nlohmann::json;

namespace {
constexpr const char* kOtherId = "1b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d";

struct BackupScenario : BackupGame {
  // Plays a little so the save holds something of its own, and writes it.
  void MakeProgress(int coins, int plorts) {
    Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", coins}});
    Do({{"cmd", "set"}, {"path", "GameManager.plortCount.3"}, {"value", plorts}});
    Do({{"cmd", "save"}});
  }
};

TEST_F(BackupScenario, BackedUpSaveComesBackOnAFreshDeviceAndUndoBringsTheOtherBack) {
  ServiceHost host(dir / "host");
  host.Write(host.config, "{}");
  host.Write(host.flags, "{}");
  host.webdavRoot = dir / "webdav";
  ASSERT_TRUE(host.Start());
  Session::Options o;
  o.servicesUrl = host.url;

  Open("first", o);
  MakeProgress(12345, 7);
  const std::string id = DeviceId();
  const std::string before = Get("GameManager.gameState");
  Click("settingButton");
  Click("settingPanel/backupButton");
  EXPECT_EQ(Settings()["currentGameState"], before);
  EXPECT_EQ(Get("GameManager.gameState"), "None");  // play ignores input while the panel is open
  EXPECT_EQ(Settings()["backupProgressText"], "Backing up data...");
  ASSERT_TRUE(WaitFor("cloud.lastResult", "backUpSuccessfully")) << Settings().dump();
  json st = Settings();
  EXPECT_TRUE(st["copyShown"].get<bool>());
  EXPECT_EQ(st["backupProgressText"], "");
  EXPECT_EQ(st["popups"], json::array({"backUpSuccessfully"}));
  // The server holds the save as it stood when the panel opened.
  EXPECT_EQ(SaveFile("webdav/users", id + ".dat"), SaveFile("first"));
  Click("backUpImage/closeButton");
  EXPECT_EQ(Get("GameManager.gameState"), before);
  const std::string log = LogText();
  EXPECT_NE(log.find("Back up data successfully."), std::string::npos) << log;

  Open("second", o);
  EXPECT_NE(DeviceId(), id);
  MakeProgress(50, 0);
  const std::string ownSave = SaveFile("second");
  Restore(id);
  ASSERT_TRUE(WaitFor("progressText", "Download Data Successfully")) << Settings().dump();
  // Read into the game at once, the file replaced, the replaced one kept.
  EXPECT_EQ(Get("GameManager.playerCoin"), 12345);
  EXPECT_EQ(SaveFile("second"), SaveFile("first"));
  EXPECT_EQ(SaveFile("second", "SaveData.dat.before-restore"), ownSave);
  for (const char* words : {"Reload in 2 seconds", "Reload in 1 second"}) {
    int frames = Do({{"cmd", "wait"}, {"path", "settings.progressText"}, {"op", "equals"}, {"value", words}})["frames"];
    EXPECT_NEAR(frames, 60, 2) << words;
  }
  ASSERT_TRUE(Do({{"cmd", "wait"}, {"path", "Intro"}, {"op", "exists"}, {"frames", 120}})["met"].get<bool>());
  ASSERT_TRUE(Do(WaitForPlayScene())["met"].get<bool>());
  EXPECT_EQ(Get("GameManager.playerCoin"), 12345);
  EXPECT_EQ(Get("GameManager.plortCount.3"), 7);
  EXPECT_EQ(Settings()["canUndoRestore"], true);

  // Undo: the device's own save comes back, and the restored one is kept in its turn.
  Click("settingButton");
  Click("settingPanel/restoreButton");
  EXPECT_TRUE(Settings()["undoShown"].get<bool>());
  Click("restoreImage/undoButton");
  ASSERT_TRUE(WaitFor("progressText", "Download Data Successfully"));
  EXPECT_EQ(Get("GameManager.playerCoin"), 50);
  EXPECT_EQ(SaveFile("second"), ownSave);
  EXPECT_EQ(SaveFile("second", "SaveData.dat.before-restore"), SaveFile("first"));
  ASSERT_TRUE(Do({{"cmd", "wait"}, {"path", "Intro"}, {"op", "exists"}, {"frames", 300}})["met"].get<bool>());
  ASSERT_TRUE(Do(WaitForPlayScene())["met"].get<bool>());
  EXPECT_EQ(Get("GameManager.playerCoin"), 50);
}

TEST_F(BackupScenario, EveryFailedRestoreLeavesTheSaveAsItWasAndSaysWhy) {
  const std::string user = "keeper", password = "pa55-w0rd-never-shown";
  WebdavServer dav(dir / "dav", user, password);
  ASSERT_TRUE(dav.Start());
  WebdavServer gone(dir / "gone", user, password);
  ASSERT_TRUE(gone.Start());
  const std::string goneUrl = gone.url;
  gone.Stop();
  std::ofstream(dav.Object(kOtherId)) << "this is not a save at all";
  const std::string emptyObject = "0a4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d", bigId = "2b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d";
  std::ofstream(dav.Object(emptyObject)) << "{\"rockCount\": 3}";
  {
    std::ofstream big(dav.Object(bigId));
    std::string pad(10 << 20, ' ');
    big << "{\"playerLevel\": 2, \"playerCoin\": 1, \"pad\": \"" << pad << "\"}";
  }
  FaultServer forbidden("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  FaultServer failing("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  FaultServer silent("");
  // The server stops mid-transfer: the answer promises more than it sends.
  FaultServer cut("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n{\"playerLevel\": 9, \"playerCoin\"");

  Open("game");
  Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", 777}});
  Do({{"cmd", "save"}});
  const std::string save = SaveFile("game");
  ASSERT_FALSE(save.empty());
  struct Case {
    const char* what;
    std::string address, login, id;
    double timeout;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"offline (server stopped)", goneUrl, password, kOtherId, 5, "No answer from the backup server"},
      {"wrong login (401)", dav.url, "wrong", kOtherId, 5, "refused the login (401)"},
      {"forbidden (403)", forbidden.url, password, kOtherId, 5, "refused the login (403)"},
      {"no backup (404)", dav.url, password, "3b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d", 5, "no backup under this id (404)"},
      {"server error (503)", failing.url, password, kOtherId, 5, "failed (503)"},
      {"timeout", silent.url, password, kOtherId, 1, "No answer from the backup server"},
      {"garbage", dav.url, password, kOtherId, 5, "not a save (not valid JSON)"},
      {"a JSON object that is no save", dav.url, password, emptyObject, 5, "not a save (no playerLevel)"},
      {"10 MB download", dav.url, password, bigId, 10, "larger than 1048576 bytes"},
      {"server stopped mid-transfer", cut.url, password, kOtherId, 5, "No answer from the backup server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Do({{"cmd", "backup_server"}, {"address", c.address}, {"user", user}, {"password", c.login}, {"timeout", c.timeout}});
    Restore(c.id);
    ASSERT_TRUE(WaitFor("progressText", "Download Data Fail", 3600)) << Settings().dump();
    json st = Settings();
    EXPECT_EQ(st["cloud"]["lastResult"], "downloadDataFail");
    EXPECT_NE(st["error"].get<std::string>().find(c.says), std::string::npos) << st["error"];
    EXPECT_EQ(st["progressText"], "Download Data Fail");
    EXPECT_EQ(SaveFile("game"), save);
    EXPECT_FALSE(std::filesystem::exists(dir / "game" / "SaveData.dat.before-restore"));
    EXPECT_FALSE(std::filesystem::exists(dir / "game" / "SaveData.dat.incoming"));
    EXPECT_EQ(Get("GameManager.playerCoin"), 777);
    // A second later the panel offers yes and no again; closing it gives the game state back.
    ASSERT_TRUE(WaitFor("yesNoShown", true, 90));
    Click("restoreImage/noButton");
    EXPECT_FALSE(Settings()["holdingGameState"].get<bool>());
    Click("settingPanel/closeButton");
  }
  EXPECT_EQ(forbidden.requests, 1);
  EXPECT_NE(LogText().find("Fail to restore data"), std::string::npos);
}

TEST_F(BackupScenario, IdsThatAreNotSupportIdsNeverReachTheServer) {
  // The server would hand over a real save to anything that reached it.
  FaultServer server(
      "HTTP/1.1 200 OK\r\nContent-Length: 35\r\nConnection: close\r\n\r\n{\"playerLevel\": 4, \"playerCoin\": 99}");
  Open("game");
  Do({{"cmd", "save"}});
  const std::string save = SaveFile("game");
  Do({{"cmd", "backup_server"}, {"address", server.url}});
  for (const std::string& id : {std::string("../x"), std::string("a/b"), std::string("%2e%2e"), std::string(10000, 'a'),
                                std::string("1b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4\0", 36), std::string(kOtherId) + "/../x"}) {
    SCOPED_TRACE(id.substr(0, 40));
    Restore(id);
    ASSERT_TRUE(WaitFor("progressText", "Download Data Fail", 10));
    EXPECT_NE(Settings()["error"].get<std::string>().find("That is not a support id"), std::string::npos);
    ASSERT_TRUE(WaitFor("yesNoShown", true, 90));
    Click("restoreImage/noButton");
    Click("settingPanel/closeButton");
    Do({{"cmd", "frames"}, {"n", 130}});  // the popups fade
  }
  // Empty: the panel's own message, and the request is never made either.
  Restore("  ");
  EXPECT_EQ(Settings()["popups"], json::array({"deviceIdCannotEmpty"}));
  EXPECT_TRUE(Settings()["yesNoShown"].get<bool>());
  Frames(30);
  EXPECT_EQ(server.requests, 0);
  EXPECT_EQ(Settings()["cloud"]["requestsSent"], 0);
  EXPECT_EQ(SaveFile("game"), save);
}

TEST_F(BackupScenario, TheLoginTravelsOnlyToItsServerAndShowsNowhere) {
  const std::string user = "keeper", password = "s3cret-pa55-never-logged";
  WebdavServer dav(dir / "dav", user, password);
  ASSERT_TRUE(dav.Start());
  Open("game");
  Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", 4321}});
  json answer = Do({{"cmd", "backup_server"}, {"address", dav.url}, {"user", user}, {"password", password}});
  Click("settingButton");
  Click("settingPanel/backupButton");
  ASSERT_TRUE(WaitFor("cloud.lastResult", "backUpSuccessfully")) << Settings().dump();
  Click("backUpImage/closeButton");
  Restore(DeviceId());
  ASSERT_TRUE(WaitFor("progressText", "Download Data Successfully")) << Settings().dump();
  EXPECT_EQ(Get("GameManager.playerCoin"), 4321);
  // Neither the password nor the header made of it, anywhere a player or a tool can read.
  std::string seen = answer.dump() + LogText() + Do({{"cmd", "state"}}).dump() + Do({{"cmd", "help"}}).dump() +
                     SaveFile("game") + SaveFile("game", "Preferences.json");
  EXPECT_EQ(seen.find(password), std::string::npos);
  EXPECT_EQ(seen.find("a2VlcGVy"), std::string::npos);  // base64 of the user, as the header starts
  EXPECT_TRUE(Settings()["server"]["login"].get<bool>());

  // A login is never sent in the clear to another machine, unless plain http is allowed.
  json refused = Do({{"cmd", "backup_server"}, {"address", "http://192.0.2.10/dav/"}});
  EXPECT_NE(refused["server"]["problem"].get<std::string>().find("plain http"), std::string::npos);
  EXPECT_EQ(Do({{"cmd", "backup_server"}, {"allowHttp", true}})["server"]["problem"], "");
  EXPECT_NE(Do({{"cmd", "backup_server"}, {"address", "https://keeper:pw@dav.example/"}})["server"]["problem"], "");
}
}  // namespace
