// The settings panel, the cloud backup and its server: a state root and the command that points
// the backup at a WebDAV server. The login is taken, never answered: answers say only whether
// one is set.
#include <memory>

#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/platform/CurlHttpClient.h"
#endif
#include "engine/platform/Http.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"
#include "game/seams/SaveFiles.h"
#include "game/settings/BackupServer.h"
#include "game/settings/CloudBackupManager.h"
#include "game/settings/Locating.h"
#include "game/settings/SaveFileButtons.h"
#include "game/settings/Setting.h"

using nlohmann::json;

namespace {
// Returns JSON rather than bool, so the result can go straight into the dump.
json Shown(const eng::ui::Widget* w) { return eng::ui::IsShown(w); }
// A text widget that is not there reads as empty.
std::string TextOf(const eng::ui::Text* t) { return t ? t->text : ""; }

// Gives both the address as configured and the one Resolve arrives at with the service host's as
// the other input, so a tester can see which applies. Of the login only its presence is told.
json ServerJson(eng::World& world) {
  auto& services = world.services();
  const BackupServer& server = services.Get<BackupServer>();
  std::string error;
  // Resolve fills error as it works, so it must run before the object below is built.
  std::string base = server.Resolve(services.Get<eng::ServiceAddress>(), error);
  return {{"address", server.address}, {"inForce", base},       {"problem", error},
          {"login", server.hasLogin()}, {"allowHttp", server.allowHttp}, {"timeoutSeconds", server.timeoutSeconds}};
}

// The server and the undo flag are answered in any scene. The remaining keys need a Setting
// object; without one the function returns early, leaving out the save-file and locating parts
// too.
json SettingsJson(eng::World& world) {
  json out = {{"server", ServerJson(world)}, {"canUndoRestore", world.services().Get<SaveFiles>().CanUndoRestore()}};
  Setting* s = world.FindObjectOfType<Setting>();
  if (!s) return out;
  json popups = json::array();
  // Runs parallel to messageImages: name i belongs to image i. The order must match, and a new
  // image needs a name here, since the loop below is bounded by the images and not by this list.
  const char* names[] = {"userIdCopied", "backUpSuccessfully", "backUpFail", "downloadDataSuccessfully", "downloadDataFail",
                         "deviceIdCannotEmpty"};
  for (size_t i = 0; i < s->messageImages.size(); ++i)
    if (eng::ui::IsShown(s->messageImages[i].get())) popups.push_back(names[i]);
  // The progress and error texts are given only while their widget is shown, so words left in a
  // hidden one do not pass for current. For the error it is the image that decides, not the text.
  out.update({{"panelOpen", s->IsOpen()},
              {"musicIsOn", s->musicIsOn},
              {"sfxIsOn", s->sfxIsOn},
              {"deviceId", s->deviceId},
              {"backupOpen", Shown(s->backUpImage)},
              {"backupProgressText", Shown(s->backupProgressText) ? TextOf(s->backupProgressText) : ""},
              {"copyShown", Shown(s->copyButton)},
              {"restoreOpen", Shown(s->restoreImage)},
              {"yesNoShown", Shown(s->yesButton) && Shown(s->noButton)},
              {"undoShown", Shown(s->undoButton)},
              {"progressText", Shown(s->progressText) ? TextOf(s->progressText) : ""},
              {"popups", popups},
              {"error", eng::ui::IsShown(s->errorImage.get()) ? TextOf(s->errorText) : ""},
              {"holdingGameState", s->holdingGameState()},
              {"currentGameState", std::string(GameStateName(s->currentGameState))},
              {"reloadPending", s->reloadPending()}});
  // The key is missing altogether when no manager is linked, which differs from a manager that is
  // idle.
  if (CloudBackupManager* cloud = s->cloudBackupManager.get())
    out["cloud"] = {{"busy", cloud->busy()}, {"requestsSent", cloud->requestsSent}, {"lastResult", cloud->lastResult},
                    {"lastError", cloud->lastError}};
  if (auto* files = world.FindObjectOfType<SaveFileButtons>()) {
    out["filesOffered"] = files->filesOffered;
    out["reportsOffered"] = files->reportsOffered;
  }
  // Independent of the panel's own state, and again left out when the scene has no such object.
  if (auto* l = world.FindObjectOfType<Locating>())
    out["locating"] = {{"open", l->IsOpen()},
                       {"lookups", l->lookups},
                       {"textState", TextOf(l->textState)},
                       {"textContinent", TextOf(l->textContinent)},
                       {"textCountry", TextOf(l->textCountry)},
                       {"textCity", TextOf(l->textCity)}};
  return out;
}

// Changes only the fields given: {"timeout": 30} leaves address and login alone, while an empty
// "address" is a value and clears the one set.
json Backup(Session& s, const json& c) {
  auto& services = s.world().services();
  // The record itself, never the registry's null form, is changed.
  if (!services.Find<BackupServer>()) services.Provide(std::make_shared<BackupServer>());
  // Not null after the line above. It refers to the registered object, so the writes below change
  // the settings in place.
  BackupServer& server = *services.Find<BackupServer>();
  if (c.contains("address")) server.address = c["address"].get<std::string>();
  if (c.contains("user")) server.user = c["user"].get<std::string>();
  if (c.contains("password")) server.password = c["password"].get<std::string>();
  if (c.contains("allowHttp")) server.allowHttp = c["allowHttp"].get<bool>();
  if (c.contains("timeout")) server.timeoutSeconds = c["timeout"].get<double>();
#if !defined(__EMSCRIPTEN__)
  // A game started offline fetches nothing; an address given now is reached for real.
  if (!server.address.empty() && dynamic_cast<eng::OfflineHttpClient*>(&services.Get<eng::HttpClient>()))
    services.Provide<eng::HttpClient>(std::make_shared<eng::CurlHttpClient>(s.world().mainThreadShared()));
#endif
  // Built after the changes, so "inForce" and "problem" already judge the new values; a bad
  // address is reported there and the command itself still answers ok.
  return Ok({{"server", ServerJson(s.world())}});
}
}  // namespace

void RegisterSettingsCommands() {
  // Without a setter: the server is changed through the command below.
  StatePaths::AddRoot("settings", {[](eng::World& w) { return SettingsJson(w); }, nullptr});
  // No field has a default or is required. The handler depends on that, since it takes a key's
  // presence as the wish to change it; a default would overwrite a setting the caller did not
  // mention. The timeout's lower bound of 0.1 keeps zero out.
  Session::AddCommand("backup_server", Backup,
                      "where the cloud backup keeps saves: any WebDAV server's 'address' (\"\" for the service "
                      "host's), its login ('user', 'password'; taken, never answered), 'allowHttp' for plain http to "
                      "another machine, 'timeout' seconds; answers the server in force and any problem with it",
                      {field::Text("address", "the WebDAV base address"), field::Text("user", "the login's name"),
                       field::Text("password", "the login's password"), field::Flag("allowHttp", "plain http allowed"),
                       field::Number("timeout", 0.1, 120, "seconds a request may take")});
}
