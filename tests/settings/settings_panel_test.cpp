// The settings panel's switches and mail, and saves carried as files by `mirelot export` and
// `mirelot import`.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Device.h"
#include "game/settings/Setting.h"
#include "tests/settings/backup_fixture.h"

using nlohmann::json;

namespace {
// Works the settings panel as a player would, by widget clicks, and then runs the command-line
// program on saves the game has written. Each test opens a game by name, clicks or sends commands,
// and reads the outcome back through the audio, preference, settings or interface queries. What
// one session leaves for the next is stored under the game's name, so a session quits before the
// same name is opened again or its save file is read. Where links, the clipboard or the store
// matter, a fake device goes in through the session options before the game opens.
struct SettingsPanel : BackupGame {};

TEST_F(SettingsPanel, MusicOffIsSilentAtOnceAndStaysOffAfterARestart) {
  Open("game");
  Click("settingButton");
  Click("settingPanel/musicButton");
  // The same frame: no waiting for the audio manager's next look at the preferences.
  EXPECT_TRUE(Do({{"cmd", "audio"}})["music"]["mute"].get<bool>());
  EXPECT_FALSE(Do({{"cmd", "audio"}})["sfx"]["mute"].get<bool>());
  EXPECT_EQ(Do({{"cmd", "prefs"}, {"key", "Music"}})["value"], 0);
  // Two clicks bring the effects back on, so the restart below has one switch off and one on to
  // restore; a default applied to both could not pass.
  Click("settingPanel/sfxButton");
  EXPECT_TRUE(Do({{"cmd", "audio"}})["sfx"]["mute"].get<bool>());
  Click("settingPanel/sfxButton");
  EXPECT_FALSE(Do({{"cmd", "audio"}})["sfx"]["mute"].get<bool>());
  EXPECT_EQ(Do({{"cmd", "prefs"}, {"key", "Sfx"}})["value"], 1);
  Do({{"cmd", "quit"}});

  Open("game");
  EXPECT_TRUE(Do({{"cmd", "audio"}})["music"]["mute"].get<bool>());
  EXPECT_FALSE(Settings()["musicIsOn"].get<bool>());
  EXPECT_TRUE(Settings()["sfxIsOn"].get<bool>());
}

class FixedDevice final : public eng::DeviceServices {
 public:
  std::string DeviceId() override { return "1b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d"; }
  // The space and the plus are there for the mail test: both must be escaped, giving Pixel%207%2B.
  std::string Model() const override { return "Pixel 7+"; }
  std::string OperatingSystem() const override { return "Android 14"; }
  std::string AppVersion() const override { return "1.2.3"; }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  std::string Clipboard() const override { return clipboard; }
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  // With no review dialog to be had, the five-star test expects the store page to be opened by its
  // address instead.
  bool RequestStoreReview() override { return false; }
  bool HasStorePage() override { return storePage; }
  std::string clipboard;
  std::vector<std::string> opened;
  bool storePage = true;
};

TEST_F(SettingsPanel, TheSupportMailAndIdAreThoseOfTheDevice) {
  auto device = std::make_shared<FixedDevice>();
  Session::Options o;
  // The lambda holds the shared pointer by value, so the game and the test use the same device and
  // the test can read what the game did to it.
  o.installPlatform = [device](eng::World& w) { w.services().Provide<eng::DeviceServices>(device); };
  Open("game", o);
  Click("settingButton");
  EXPECT_EQ(Settings()["deviceId"], device->DeviceId());
  Click("settingPanel/mailButton");
  // Stops the test here if no link was opened, since the next check indexes the list.
  ASSERT_EQ(device->opened.size(), 1u);
  EXPECT_EQ(device->opened[0],
            "mailto:support@mirelot.example?subject=Mirelot%20Bug%20Report&body=Device%20Model%3A%20Pixel%207%2B%20%0A"
            "OS%3A%20Android%2014%20%0ASupport%20ID%3A%201b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d%20%0AGame%20Version%3A%201.2.3"
            "%20%0ABugs%3A%20");
  Click("settingPanel/privacyButton");
  EXPECT_EQ(device->opened.back(), "https://mirelot.example/privacy");
  Click("settingPanel/copyIdButton");
  EXPECT_EQ(device->clipboard, device->DeviceId());
  EXPECT_EQ(Settings()["popups"], json::array({"userIdCopied"}));
  // The popup fades in, stays a second and fades out over another.
  Frames(150);
  EXPECT_EQ(Settings()["popups"], json::array());
  Click("settingPanel/rateButton");
  EXPECT_TRUE(Do({{"cmd", "ui"}, {"widget", "PlayCanvas/ratePanel"}})["widget"].value("active", true));
  // The escaping on its own: letters stay, while plus, space and newline become %2B, %20 and %0A.
  EXPECT_EQ(MailEscape("a+b c\n"), "a%2Bb%20c%0A");
}

// Five stars from the settings' rate button: a device with a store page opens this application's
// page there; one without (a browser) opens nothing and the game thanks the player itself.
TEST_F(SettingsPanel, FiveStarsGoToTheStorePageOrEndInTheGamesThanks) {
  for (bool storePage : {true, false}) {
    SCOPED_TRACE(storePage ? "a store page" : "no store page");
    auto device = std::make_shared<FixedDevice>();
    device->storePage = storePage;
    Session::Options o;
    o.installPlatform = [device](eng::World& w) { w.services().Provide<eng::DeviceServices>(device); };
    // Each pass has its own game name as well as its own device, so a rating given in the first
    // cannot change what the second sees.
    Open(storePage ? "store" : "browser", o);
    Click("settingButton");
    Click("settingPanel/rateButton");
    Click("ratePanel/star5");
    Click("ratePanel/okButton");
    Click("settingPanel/closeButton");
    // Said now, or waiting for the start card the game has not been tapped past.
    Frames(2);
    json notices = Do({{"cmd", "get"}, {"path", "hud.waitingNotices"}})["value"];
    // Stays empty when no notice is shown or waiting, which is what the store case expects. A card
    // on screen is read first, otherwise the newest waiting notice.
    std::string thanks;
    if (Do({{"cmd", "ui"}, {"widget", "PlayCanvas/noticeCard"}})["widget"].value("active", false))
      thanks = Do({{"cmd", "ui"}, {"widget", "PlayCanvas/noticeCard/noticeText"}})["widget"].value("text", "");
    else if (!notices.empty())
      thanks = notices.back().get<std::string>();
    if (storePage) {
      EXPECT_EQ(device->opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.mirelot.ranch"});
      EXPECT_EQ(thanks, "");
    } else {
      EXPECT_TRUE(device->opened.empty());
      EXPECT_EQ(thanks, "Thank you for rating!");
    }
    Do({{"cmd", "quit"}});
  }
}

// `mirelot <verb> ARGS`: its exit code, with stderr in `err`.
int Mirelot(const std::string& args, std::string& err) {
  // The process id keeps test processes running side by side from writing over each other's file.
  std::string errFile = ::testing::TempDir() + "mirelot_savefile_err_" + std::to_string(getpid());
  // The arguments reach the shell unquoted, so the paths in them must hold no spaces or shell
  // characters.
  int status = std::system((std::string(MIRELOT_BIN) + " " + args + " > /dev/null 2> " + errFile).c_str());
  std::ifstream in(errFile);
  err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(errFile.c_str());
  // The call returns a wait status, not the exit code itself: on Linux an exit with 2 comes back
  // as 512.
  return WEXITSTATUS(status);
}

TEST_F(SettingsPanel, ExportedSavesImportOnlyWhenTheyAreSaves) {
  Open("first");
  // Makes the first save differ from the second, so the comparisons below can tell which one is in
  // place.
  Do({{"cmd", "set"}, {"path", "GameManager.playerCoin"}, {"value", 2468}});
  Do({{"cmd", "quit"}});
  s.reset();
  Open("second");
  Do({{"cmd", "quit"}});
  s.reset();
  const std::string first = SaveFile("first"), second = SaveFile("second");
  const auto file = dir / "carried.dat";
  std::string err;
  ASSERT_EQ(Mirelot("export --data-dir " + (dir / "first").string() + " " + file.string(), err), 0) << err;
  {
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), first);
  }
  // Refused files: a reason on stderr, a non-zero exit, and the save as it was.
  std::ofstream(dir / "garbage.dat") << "<html>not a save</html>";
  std::ofstream(dir / "empty.dat") << "{}";
  // Well-formed JSON with a level and coins, but padded with 2,097,152 characters, so its size is
  // what sets it apart from a small save.
  std::ofstream(dir / "huge.dat") << "{\"playerLevel\": 1, \"playerCoin\": 1, \"pad\": \"" << std::string(2 << 20, 'x') << "\"}";
  for (const char* bad : {"garbage.dat", "empty.dat", "huge.dat", "missing.dat"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Mirelot("import --data-dir " + (dir / "second").string() + " " + (dir / bad).string(), err), 1);
    EXPECT_NE(err.find("refused"), std::string::npos) << err;
    EXPECT_EQ(SaveFile("second"), second);
    // The old save is put aside only by an import that goes through.
    EXPECT_FALSE(std::filesystem::exists(dir / "second" / "SaveData.dat.before-restore"));
  }
  // With no file named the exit code is 2, apart from the 1 of a refused file.
  EXPECT_EQ(Mirelot("import --data-dir " + (dir / "second").string(), err), 2);
  ASSERT_EQ(Mirelot("import --data-dir " + (dir / "second").string() + " " + file.string(), err), 0) << err;
  EXPECT_EQ(SaveFile("second"), first);
  EXPECT_EQ(SaveFile("second", "SaveData.dat.before-restore"), second);
  Open("second");
  EXPECT_EQ(Get("GameManager.playerCoin"), 2468);
}
}  // namespace
