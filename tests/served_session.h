#pragma once
// A run of the game on a data folder with the device clock set and the remote configuration
// answered over the service host's protocol by a recording HTTP client: what scenario tests over
// several runs (a player coming back on later days) start each run with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/core/ContentCatalogues.h"

// An empty data folder of its own for the running test.
inline std::string FreshTestDir(const std::string& prefix) {
  std::string dir = (std::filesystem::path(::testing::TempDir()) /
                     (prefix + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                        .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// What the runs left behind in the process: catalogues, storage, preferences and the folder.
inline void ForgetRuns(const std::string& dir) {
  eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  std::filesystem::remove_all(dir);
}

// The shipped remote configuration with `overrides` over it.
inline nlohmann::json RemoteDocumentWith(const nlohmann::json& overrides) {
  std::ifstream in(std::string(MIRELOT_SOURCE_DIR) + "/content/RemoteConfig.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  for (auto& [k, v] : overrides.items()) doc[k] = v;
  return doc;
}

// Installs a recording HTTP client (kept in `http`) that answers the remote configuration with
// `remoteDocument` and every other service with 404.
inline std::function<void(eng::World&)> ServeRemoteDocument(std::shared_ptr<eng::RecordingHttpClient>& http,
                                                           const nlohmann::json& remoteDocument) {
  return [&http, doc = remoteDocument](eng::World& w) {
    http = std::make_shared<eng::RecordingHttpClient>(w.mainThreadShared());
    http->SetResponder([doc](const eng::HttpRequest& r) {
      eng::HttpResponse a;
      a.status = r.url.find("remote-config") != std::string::npos ? 200 : 404;
      a.body = a.status == 200 ? doc.dump() : "{}";
      return a;
    });
    w.services().Provide<eng::HttpClient>(std::shared_ptr<eng::HttpClient>(http));
  };
}

inline std::unique_ptr<Session> StartServedSession(const std::string& dir, const std::string& clock,
                                                   const nlohmann::json& remoteDocument,
                                                   std::shared_ptr<eng::RecordingHttpClient>& http) {
  Session::Options o;
  o.dataDir = dir;
  o.clock = eng::fmt::ParseRoundTrip(clock);
  o.servicesUrl = "http://services.test/services";
  o.installPlatform = ServeRemoteDocument(http, remoteDocument);
  return std::make_unique<Session>(o);
}
