/*
 * Checks the device id, the rule for which addresses may be opened, and the command-line program's
 * device and service settings. The id and address tests call the engine directly with in-memory
 * storage and a recording device. The others start the program through RunMirelot, feed it one
 * JSON command per line and compare the replies by position. Identity across runs depends on the
 * data folder, so that test passes the same folder twice and then none.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/Storage.h"
#include "tests/services/run_mirelot.h"

using namespace eng;
using nlohmann::json;

namespace {

TEST(DeviceId, MadeOnceKeptAndRemadeWhenTheKeptOneIsDamaged) {
  MemoryStorage storage;
  std::string id = LoadOrCreateDeviceId(storage);
  EXPECT_TRUE(IsUuid(id)) << id;
  // Eight digits, a hyphen, four digits and a hyphen put the third group at index 14; the fourth
  // starts at 19.
  EXPECT_EQ(id[14], '4');                               // version 4
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);  // variant 10
  EXPECT_EQ(LoadOrCreateDeviceId(storage), id);
  EXPECT_NE(NewUuid(), NewUuid());

  std::string error;
  // Each value fails differently: empty, plain text, the right layout with non-hex letters, and 36
  // hex digits, the right length but without hyphens.
  for (const char* damaged : {"", "not-an-id", "zzzzzzzz-zzzz-4zzz-8zzz-zzzzzzzzzzzz", "0123456789abcdef0123456789abcdef0123"}) {
    storage.Write("DeviceId.txt", damaged, error);
    std::string fresh = LoadOrCreateDeviceId(storage);
    EXPECT_TRUE(IsUuid(fresh)) << damaged;
    EXPECT_EQ(LoadOrCreateDeviceId(storage), fresh) << "the new id is kept";
  }
  // A line end after the id (an edit by hand) still reads as the same id.
  storage.Write("DeviceId.txt", id + "\n", error);
  // The original id replaces the last fresh one in storage, so getting it back shows it was read,
  // not made anew.
  EXPECT_EQ(LoadOrCreateDeviceId(storage), id);
}

TEST(DeviceServices, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.com/help", true}, {"http://example.com", true},     {"HTTPS://EXAMPLE.COM", true},
      {"mailto:support@example.com", true}, {"javascript:alert(1)", false}, {"file:///etc/passwd", false},
      {"intent://x", false},              {"https://", false},              {"https://a\nb", false},
      {"", false},                        {"mailto:", false},
  };
  RecordingDevice device;
  size_t opened = 0;
  // The device must apply the same rule as IsOpenableUrl and record just what it accepted. The
  // scheme's case doesn't matter, but something must follow it, and a line break inside refuses
  // the address. Here 4 of the 11 open.
  for (auto& c : cases) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(device.OpenUrl(c.url), c.opens) << c.url;
    opened += c.opens;
  }
  EXPECT_EQ(device.openedUrls().size(), opened);
  EXPECT_FALSE(device.RequestStoreReview());  // no store here: it says so
  EXPECT_EQ(device.reviewRequests(), 1);
  EXPECT_FALSE(device.Model().empty());
  EXPECT_FALSE(device.OperatingSystem().empty());
}

TEST(DeviceServices, TheRunKeepsItsIdInTheDataFolderAndRecordsWhatWasAsked) {
  auto dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_device_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int code = -1;
  std::string args = "--data-dir " + dir.string();
  // Six commands give six replies, the failed one included. The javascript line needs its own
  // raw-string delimiter, because the text itself contains a parenthesis followed by a quote,
  // which would end the plain form early.
  auto first = RunMirelot(args,
                   R"({"cmd":"device"})"
                   "\n"
                   R"({"cmd":"device","op":"copy","text":"FRIEND-CODE"})"
                   "\n"
                   R"({"cmd":"device","op":"open","url":"mailto:help@example.com"})"
                   "\n"
                   R"j({"cmd":"device","op":"open","url":"javascript:alert(1)"})j"
                   "\n"
                   R"({"cmd":"device","op":"review"})"
                   "\n"
                   R"({"cmd":"device","op":"paint"})"
                   "\n",
                   &code);
  ASSERT_EQ(first.size(), 6u);
  std::string id = first[0]["DeviceID"];
  EXPECT_TRUE(IsUuid(id));
  EXPECT_EQ(first[1]["clipboard"], "FRIEND-CODE");
  EXPECT_EQ(first[2]["opened"], true);
  EXPECT_EQ(first[3]["opened"], false);
  // The refused address leaves no trace in the list, whereas the review request below is counted
  // although nothing was shown.
  EXPECT_EQ(first[3]["openedUrls"], json::array({"mailto:help@example.com"}));
  EXPECT_EQ(first[4]["shown"], false);
  EXPECT_EQ(first[4]["reviewRequests"], 1);
  EXPECT_EQ(first[5]["ok"], false);

  auto again = RunMirelot(args, "{\"cmd\":\"device\"}\n", &code);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]["DeviceID"], id);  // the same device across runs
  // Without the data folder the run cannot see the id kept there.
  auto elsewhere = RunMirelot("", "{\"cmd\":\"device\"}\n", &code);
  ASSERT_EQ(elsewhere.size(), 1u);
  EXPECT_NE(elsewhere[0]["DeviceID"], id);
  std::filesystem::remove_all(dir);
}

TEST(ServiceAddress, RunTakesTheAddressAndIsOfflineWithoutIt) {
  int code = -1;
  // Only the parsed settings are read back, so nothing has to listen at this address.
  auto online = RunMirelot("--services http://127.0.0.1:9/services", "{\"cmd\":\"get\",\"path\":\"services\"}\n", &code);
  ASSERT_EQ(online.size(), 1u);
  EXPECT_EQ(online[0]["value"]["online"], true);
  EXPECT_EQ(online[0]["value"]["servicesUrl"], "http://127.0.0.1:9/services");
  EXPECT_EQ(online[0]["value"]["lockstep"], true);
  auto offline = RunMirelot("", "{\"cmd\":\"get\",\"path\":\"services\"}\n", &code);
  ASSERT_EQ(offline.size(), 1u);
  EXPECT_EQ(offline[0]["value"]["online"], false);
  // A missing value, a scheme other than http or https, and no scheme at all each end the program
  // with exit code 2.
  for (const char* bad : {"--services", "--services ftp://host/x", "--services 127.0.0.1:8080"}) {
    RunMirelot(bad, "", &code);
    EXPECT_EQ(code, 2) << bad;
  }
}

}  // namespace
