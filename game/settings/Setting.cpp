/*
 * Applies the saved sound switches, composes the support mail and walks the player through backup
 * and restore. Opening either panel parks the game state once, with holding_ as the mark, and
 * closing gives it back. An undo reports through RestoreFinished, which hands the outcome to
 * ShowPopup: success sets reloading_ and counts down to the Intro scene, failure brings the
 * buttons back for another try. Once reloading_ is set, further restores, undos and closing of the
 * restore panel are ignored.
 */
#include "game/settings/Setting.h"

#include <cctype>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/WidgetTweens.h"
#include "game/core/GameManager.h"
#include "game/seams/PreferenceKeys.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/SaveFiles.h"
#include "game/settings/CloudBackupManager.h"

using eng::ui::IsShown;
using eng::ui::SetShown;
using eng::ui::SetText;

// Works byte by byte, so a UTF-8 letter outside ASCII becomes one escape per byte. "a+b c" gives
// "a%2Bb%20c", and a line break gives "%0A". The unsigned char matters: std::isalnum is undefined
// for negative values, and a sign-extended byte would print more than two hex digits.
std::string MailEscape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += char(c);
    } else if (c == ' ') {
      out += "%20";  // the form's "+" for a space, written as mail programs read it
    } else {
      // Room for the percent sign, two digits and the terminating null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

namespace {
eng::DeviceServices& Device(eng::Component& c) { return c.gameObject().world().services().Get<eng::DeviceServices>(); }
GameManager* Game() { return GameManager::Existing(); }
}  // namespace

void Setting::Start() {
  GameManager* gm = Game();
  // In the GenerateData state the deviceId already set on the panel is kept; otherwise, also with
  // no GameManager, the device's own id replaces it.
  if (!gm || gm->gameState != GameState::GenerateData) deviceId = Device(*this).DeviceId();
  SetText(deviceIdText, deviceId);
  SetText(backupIdText, deviceId);
  // Both flags must be true here because the Turn methods toggle: a stored 0 then flips the switch
  // to off, which mutes the channel, tints the button and writes the same 0 back. A missing
  // preference reads as 1 and leaves the switch on.
  musicIsOn = sfxIsOn = true;
  eng::ui::SetTint(musicButton, onColor);
  eng::ui::SetTint(sfxButton, onColor);
  if (eng::Preferences::GetInt(PreferenceKeys::MUSIC, 1) == 0) TurnMusic();
  if (eng::Preferences::GetInt(PreferenceKeys::SFX, 1) == 0) TurnSFX();
}

void Setting::TurnMusic() {
  musicIsOn = !musicIsOn;
  gameObject().world().audio().SetMusicMuted(!musicIsOn);
  eng::ui::SetTint(musicButton, musicIsOn ? onColor : offColor);
  eng::Preferences::SetInt(PreferenceKeys::MUSIC, musicIsOn ? 1 : 0);
}

void Setting::TurnSFX() {
  sfxIsOn = !sfxIsOn;
  gameObject().world().audio().SetSfxMuted(!sfxIsOn);
  eng::ui::SetTint(sfxButton, sfxIsOn ? onColor : offColor);
  eng::Preferences::SetInt(PreferenceKeys::SFX, sfxIsOn ? 1 : 0);
}

void Setting::CopyID() {
  Device(*this).SetClipboard(deviceId);
  ShowPopup(PopupEnum::userIdCopied);
}

void Setting::PressPrivacyPolicy() { Device(*this).OpenUrl(privacyPolicyUrl); }

void Setting::PressRate() { eng::Service<NavigationPanels>().ShowRatePanel(true); }

std::string Setting::MailAddress(const std::string& message) {
  auto& d = Device(*this);
  // The line breaks and colons are plain text here and are escaped with the rest of the body
  // below. The id is read from the device again, so it can differ from the deviceId shown on the
  // panel.
  const std::string body = "Device Model: " + d.Model() + " \nOS: " + d.OperatingSystem() + " \nSupport ID: " +
                           d.DeviceId() + " \nGame Version: " + d.AppVersion() + " \nBugs: " + message;
  return "mailto:" + supportEmail + "?subject=" + MailEscape("Mirelot Bug Report") + "&body=" + MailEscape(body);
}

void Setting::SendMail(const std::string& message) { Device(*this).OpenUrl(MailAddress(message)); }

void Setting::HoldGameState() {
  GameManager* gm = Game();
  // A second hold would save None as the state to return to, for example when RestoreFinished
  // opens the restore panel while the backup panel is already holding.
  if (holding_ || !gm) return;
  currentGameState = gm->gameState;
  gm->gameState = GameState::None;
  holding_ = true;
}

void Setting::GiveGameStateBack() {
  GameManager* gm = Game();
  if (!holding_ || !gm) return;
  // A restore that succeeded reloads the game from its loading scene instead.
  if (!reloading_) gm->gameState = currentGameState;
  holding_ = false;
}

void Setting::ShowBackUpImage() {
  HoldGameState();
  SetShown(backUpImage, true);
  SetText(backupProgressText, "Backing up data...");
  SetShown(backupProgressText, true);
  SetShown(copyButton, false);
  if (CloudBackupManager* cloud = cloudBackupManager.get()) cloud->BackUpData(deviceId, this);
}

void Setting::CloseBackUpImage() {
  SetShown(backUpImage, false);
  GiveGameStateBack();
}

// Also called by RestoreFinished, which hides the buttons again straight after. The undo button
// shows only when SaveFiles reports a restore that can be undone.
void Setting::ShowRestoreImage() {
  HoldGameState();
  SetShown(restoreImage, true);
  SetShown(yesButton, true);
  SetShown(noButton, true);
  SetShown(undoButton, eng::Service<SaveFiles>().CanUndoRestore());
  SetShown(progressText, false);
}

void Setting::CloseRestoreImage() {
  if (reloading_) return;  // the reload is under way; the panel goes with the scene
  SetShown(restoreImage, false);
  GiveGameStateBack();
}

void Setting::RestoreYes() {
  CloudBackupManager* cloud = cloudBackupManager.get();
  // Keeps a second press from starting another download while the cloud manager is busy or the
  // reload is counting down.
  if (reloading_ || (cloud && cloud->busy())) return;
  std::string id = inputField ? inputField->text() : std::string();
  // A pasted id often brings a space or a line break along.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!id.empty() && blank(id.back())) id.pop_back();
  // Trailing blanks went first, so an id of blanks alone is already empty here and the scan stops
  // at 0. For " ab12\n" the line break is popped, first becomes 1 and "ab12" remains; blanks
  // inside the id stay.
  size_t first = 0;
  while (first < id.size() && blank(id[first])) ++first;
  id.erase(0, first);
  // Checked before the buttons are hidden, so the player can correct the field and press again.
  if (id.empty()) {
    ShowPopup(PopupEnum::deviceIdCannotEmpty);
    return;
  }
  SetShown(yesButton, false);
  SetShown(noButton, false);
  SetShown(undoButton, false);
  SetText(progressText, "Downloading data...");
  SetShown(progressText, true);
  if (cloud) cloud->RestoreData(id, this);
}

void Setting::UndoRestore() {
  if (reloading_) return;
  std::string error;
  const bool ok = eng::Service<SaveFiles>().UndoRestore(error);
  RestoreFinished(ok, error);
}

void Setting::RestoreFinished(bool ok, const std::string& error) {
  if (reloading_) return;
  // An opened file can finish while the panel is closed; showing it here also takes hold of the
  // game state. The lines below then undo the buttons that ShowRestoreImage turned on.
  if (!IsShown(restoreImage)) ShowRestoreImage();
  SetShown(yesButton, false);
  SetShown(noButton, false);
  SetShown(undoButton, false);
  SetShown(progressText, true);
  if (ok) {
    eng::Log::Info("Download data successfully.");
    ShowPopup(PopupEnum::downloadDataSuccessfully);
  } else {
    eng::Log::Warning("Fail to restore data");
    ShowPopup(PopupEnum::downloadDataFail);
    ShowError(error);
  }
}

// The two download outcomes return early because their words go into progressText through a
// sequence. The other values fall through to the picture with the same index.
void Setting::ShowPopup(PopupEnum popup) {
  const int i = static_cast<int>(popup);
  switch (popup) {
    case PopupEnum::downloadDataSuccessfully:
      // Set before the countdown starts, so a close or another restore during its three seconds
      // finds the guard already up.
      reloading_ = true;
      SetShown(restoreCloseButton, false);  // the reload is under way; the panel goes with the scene
      StartSequence(RestoreCountdown());
      return;
    case PopupEnum::downloadDataFail:
      StartSequence(RestoreFailed());
      return;
    case PopupEnum::backUpSuccessfully:
      SetShown(copyButton, true);
      SetShown(backupProgressText, false);
      break;
    case PopupEnum::backUpFail:
      SetShown(copyButton, false);
      SetShown(backupProgressText, false);
      break;
    default:
      break;
  }
  if (i >= 0 && i < int(messageImages.size())) StartSequence(MessagePopup(messageImages[size_t(i)], messageTexts[size_t(i)]));
}

void Setting::ShowError(const std::string& error) {
  SetText(errorText, error);
  StartSequence(MessagePopup(errorImage, errorText));
}

// The message takes 2.1 seconds: 0.1 to fade in, 1.0 at full strength and 1.0 to fade out. Both
// alphas are zeroed before the first wait, so the picture does not flash at full strength.
eng::Sequence Setting::MessagePopup(H<eng::ui::Image> image, H<eng::ui::Text> text) {
  if (!image) co_return;
  SetShown(image, true);
  image->color.a = 0;
  if (text) text->color.a = 0;
  eng::DOFade(*image, 1, 0.1f);
  if (text) eng::DOFade(*text, 1, 0.1f);
  co_await eng::Wait(0.1 + 1.0);
  // The handles are tested again because the widgets may have been destroyed during the wait.
  if (image) eng::DOFade(*image, 0, 1);
  if (text) eng::DOFade(*text, 0, 1);
  co_await eng::Wait(1.0);
  SetShown(image, false);
}

eng::Sequence Setting::RestoreCountdown() {
  for (const char* words : {"Download Data Successfully", "Reload in 2 seconds", "Reload in 1 second"}) {
    SetText(progressText, words);
    co_await eng::Wait(1.0);
  }
  // The hold ends without restoring currentGameState, so a later GiveGameStateBack returns early
  // and cannot write the old state.
  holding_ = false;
  // The loading scene reads the restored save into a fresh play scene.
  gameObject().world().LoadScene(static_cast<int>(SceneIndex::Intro));
}

eng::Sequence Setting::RestoreFailed() {
  SetText(progressText, "Download Data Fail");
  co_await eng::Wait(1.0);
  // After a second of the failure text the choices return. Undo is asked for afresh, since its
  // availability may have changed with the attempt.
  SetShown(yesButton, true);
  SetShown(noButton, true);
  SetShown(undoButton, eng::Service<SaveFiles>().CanUndoRestore());
  SetShown(progressText, false);
}
