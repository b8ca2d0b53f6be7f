#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/platform/Http.h"

class Setting;

// Backs the save up to the WebDAV server and brings it back: PUT and GET of "users/<id>.dat"
// under the backup server's address. A request is a task polled each frame; its answer arrives
// at the frame's delivery step and is handled by the next Update. A restore goes through the
// save's own checks before anything is replaced.
class CloudBackupManager : public eng::Component {
 public:
  static constexpr const char* UriFileScheme = "file://";
  static constexpr size_t kMaxIdLength = 64;

  // A name that already starts with "file://" is returned as it is.
  static std::string PathToPersistentDataPathUriString(const std::string& fileName);
  // The device id's own form (a UUID): nothing that could walk out of "users/".
  static bool IsSupportId(std::string_view id);
  // The cloud object of an id, relative to the server's base address.
  static std::string ObjectPath(const std::string& id) { return "users/" + id + ".dat"; }

  void BackUpData(const std::string& id, Setting* panel);
  void RestoreData(const std::string& id, Setting* panel);
  bool busy() const { return task_ != nullptr; }

  // For tools and tests: requests sent, the last outcome and the reason of the last failure.
  int requestsSent = 0;
  std::string lastResult, lastError;

  void Update() override;

 private:
  struct Task {
    bool restore = false;
    bool completed = false;
    eng::HttpResponse response;
  };
  // The request of `id`, with the login when one is set; false (with the reason) when no
  // server can be used.
  bool Request(const std::string& method, const std::string& id, eng::HttpRequest& out, std::string& error);
  void Send(eng::HttpRequest request, bool restore, Setting* panel);
  void BackUpFailed(Setting* panel, const std::string& error);
  void RestoreFailed(Setting* panel, const std::string& error);
  void Completed(Task& task);
  static std::string Describe(const eng::HttpResponse& r, bool restore);

  std::shared_ptr<Task> task_;
  eng::Handle<Setting> panel_;
};
