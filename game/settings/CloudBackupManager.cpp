/*
 * Copies the save to a WebDAV server and back, one transfer at a time. BackUpData and RestoreData
 * check the id, build the request and hand it to Send, which keeps a Task in task_. The HTTP
 * callback only stores the response in that task; Update later passes it to Completed, which
 * records the outcome and tells the panel. While task_ is set, further calls return without doing
 * or reporting anything.
 */
#include "game/settings/CloudBackupManager.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "game/seams/SaveFiles.h"
#include "game/settings/BackupServer.h"
#include "game/settings/Setting.h"

namespace {
// Packs three bytes into 24 bits and writes them as four 6-bit characters: "Man" is 0x4D616E,
// which splits into 19, 22, 5, 46 and gives "TWFu". A last single byte gives two characters and
// "==", a last pair three and "="; empty input gives empty output.
std::string Base64(std::string_view in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    for (int s : {18, 12, 6, 0}) out += k[(v >> s) & 63];
  }
  if (i + 1 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    for (int s : {18, 12, 6}) out += k[(v >> s) & 63];
    out += '=';
  }
  return out;
}
}  // namespace

std::string CloudBackupManager::PathToPersistentDataPathUriString(const std::string& fileName) {
  if (fileName.rfind(UriFileScheme, 0) == 0) return fileName;
  std::string path = eng::Storage::Get().FullPath(fileName);
  return path.rfind(UriFileScheme, 0) == 0 || path.find("://") != std::string::npos ? path : UriFileScheme + path;
}

// Accepts hex digits of either case in groups of 8-4-4-4-12. Slashes and dots fail the test, so
// ObjectPath stays a single file name under "users/".
bool CloudBackupManager::IsSupportId(std::string_view id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast is needed because isxdigit is undefined for negative char values.
    if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

bool CloudBackupManager::Request(const std::string& method, const std::string& id, eng::HttpRequest& out,
                                 std::string& error) {
  auto& services = gameObject().world().services();
  const BackupServer& server = services.Get<BackupServer>();
  std::string base = server.Resolve(services.Get<eng::ServiceAddress>(), error);
  // Resolve has already filled in the reason, and `out` is still untouched.
  if (base.empty()) return false;
  out.method = method;
  out.url = eng::JoinUrl(base, ObjectPath(id));
  out.timeoutSeconds = server.timeoutSeconds;
  // Only the size of a save comes back; a longer answer is dropped before it is all in memory.
  out.maxBodyBytes = SaveFiles::kMaxSaveBytes;
  if (server.hasLogin()) out.headers.emplace_back("Authorization", "Basic " + Base64(server.user + ":" + server.password));
  if (method == "PUT") out.headers.emplace_back("Content-Type", "application/octet-stream");
  return true;
}

// task_ is what keeps the Task alive while the request is under way; the callback holds it weakly,
// so an answer that comes after this component is destroyed is dropped. The panel is held by
// handle because it may go away before the answer does.
void CloudBackupManager::Send(eng::HttpRequest request, bool restore, Setting* panel) {
  auto task = std::make_shared<Task>();
  task->restore = restore;
  task_ = task;
  panel_.Reset(panel);
  ++requestsSent;
  std::weak_ptr<Task> weak = task;
  gameObject().world().services().Get<eng::HttpClient>().Send(std::move(request), [weak](const eng::HttpResponse& r) {
    if (auto t = weak.lock()) {
      t->response = r;
      t->completed = true;
    }
  });
}

void CloudBackupManager::BackUpData(const std::string& id, Setting* panel) {
  if (busy()) return;
  std::string error, save;
  eng::HttpRequest request;
  if (!IsSupportId(id)) return BackUpFailed(panel, "This device has no support id to back up under");
  if (!Request("PUT", id, request, error)) return BackUpFailed(panel, error);
  // Read last, so no save is fetched for a bad id or an unusable server. Until Send runs, failures
  // go to the panel passed in, which may be null.
  if (!eng::Service<SaveFiles>().CurrentSave(save, error)) return BackUpFailed(panel, error);
  request.body = std::move(save);
  Send(std::move(request), false, panel);
}

void CloudBackupManager::RestoreData(const std::string& id, Setting* panel) {
  if (busy()) return;
  std::string error;
  eng::HttpRequest request;
  // Refused before any request: the id becomes part of the address.
  if (!IsSupportId(id)) return RestoreFailed(panel, "That is not a support id: it looks like 1b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d");
  if (!Request("GET", id, request, error)) return RestoreFailed(panel, error);
  Send(std::move(request), true, panel);
}

void CloudBackupManager::BackUpFailed(Setting* panel, const std::string& error) {
  lastResult = "backUpFail";
  lastError = error;
  eng::Log::Warning("Fail to back up data");
  if (panel) {
    panel->ShowPopup(PopupEnum::backUpFail);
    panel->ShowError(error);
  }
}

void CloudBackupManager::RestoreFailed(Setting* panel, const std::string& error) {
  lastResult = "downloadDataFail";
  lastError = error;
  eng::Log::Warning("Fail to restore data");
  if (panel) {
    panel->ShowPopup(PopupEnum::downloadDataFail);
    panel->ShowError(error);
  }
}

// Expects a response that is not ok. A missing answer is handled first, as it has no status worth
// quoting. A 404 means "no backup" only for a restore; for a backup it falls through to "did not
// take the request (404)".
std::string CloudBackupManager::Describe(const eng::HttpResponse& r, bool restore) {
  if (!r.answered()) return "No answer from the backup server (" + r.error + ")";
  const std::string code = " (" + std::to_string(r.status) + ")";
  if (r.status == 401 || r.status == 403) return "The backup server refused the login" + code;
  if (r.status == 404 && restore) return "There is no backup under this id" + code;
  if (r.status >= 500) return "The backup server failed" + code;
  return "The backup server did not take the request" + code;
}

void CloudBackupManager::Update() {
  if (task_ && task_->completed) {
    // Moved out before it is handled, so busy() is already false if the panel reacts by starting
    // another transfer; the local pointer keeps the task alive for Completed.
    auto task = std::move(task_);
    Completed(*task);
  }
}

void CloudBackupManager::Completed(Task& task) {
  // Null when the panel is gone; the outcome is still recorded and logged.
  Setting* panel = panel_.get();
  const eng::HttpResponse& r = task.response;
  if (!task.restore) {
    if (!r.ok()) return BackUpFailed(panel, Describe(r, false));
    lastResult = "backUpSuccessfully";
    lastError.clear();
    eng::Log::Info("Back up data successfully.");
    if (panel) panel->ShowPopup(PopupEnum::backUpSuccessfully);
    return;
  }
  if (!r.ok()) return RestoreFailed(panel, Describe(r, true));
  std::string error;
  // A successful download is not yet a restore: a body that RestoreSave refuses is reported as a
  // failed one, with its reason.
  if (!eng::Service<SaveFiles>().RestoreSave(r.body, error)) return RestoreFailed(panel, error);
  lastResult = "downloadDataSuccessfully";
  lastError.clear();
  eng::Log::Info("Download data successfully.");
  if (panel) panel->ShowPopup(PopupEnum::downloadDataSuccessfully);
}
