#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/ui/PanelComponent.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameEnums.h"

class CloudBackupManager;

// The panel's short messages. 0, 1, 2 and 5 are message pictures with their own words; 3 and 4
// are told by the restore panel's progress text.
enum class PopupEnum : int {
  userIdCopied = 0,
  backUpSuccessfully = 1,
  backUpFail = 2,
  downloadDataSuccessfully = 3,
  downloadDataFail = 4,
  deviceIdCannotEmpty = 5,
};

// The settings panel: music and sound switches, the support id (shown, copied), the privacy
// page, the support mail, the rating, and the backup and restore panels over the cloud backup.
// While the backup or restore panel is open the game state is None, so play ignores input.
class Setting : public eng::ui::PanelComponent {
 public:
  template <class T>
  using H = eng::ui::WidgetHandle<T>;

  H<eng::ui::Button> musicButton, sfxButton;
  uint32_t onColor = 0x5bc85b, offColor = 0x9a9a9a;
  std::string deviceId;
  H<eng::ui::Text> deviceIdText, backupIdText;
  H<eng::ui::Widget> backUpImage, copyButton;
  H<eng::ui::Text> backupProgressText;
  H<eng::ui::Widget> restoreImage, noButton, yesButton, undoButton, restoreCloseButton;
  H<eng::ui::InputField> inputField;
  H<eng::ui::Text> progressText;
  // The message pictures of PopupEnum 0, 1, 2, 5 (by value; 3 and 4 stay empty), and the error's.
  std::array<H<eng::ui::Image>, 6> messageImages;
  std::array<H<eng::ui::Text>, 6> messageTexts;
  H<eng::ui::Image> errorImage;
  H<eng::ui::Text> errorText;
  bool musicIsOn = true, sfxIsOn = true;
  GameState currentGameState = GameState::None;
  eng::Handle<CloudBackupManager> cloudBackupManager;

  // Build settings of the panel: where the support mail goes and the privacy page.
  std::string supportEmail, privacyPolicyUrl;

  void TurnMusic();
  void TurnSFX();
  void CopyID();
  void PressPrivacyPolicy();
  void PressCustomerService() { SendMail(""); }
  void PressRate();
  void SendMail(const std::string& message);
  void ShowBackUpImage();
  void CloseBackUpImage();
  void ShowRestoreImage();
  void CloseRestoreImage();
  void RestoreYes();
  // Brings back the save the last restore replaced, and reloads as a restore does.
  void UndoRestore();
  // A save put in by other means (an opened file): the restore panel tells the outcome, and a
  // success reloads as a restore does.
  void RestoreFinished(bool ok, const std::string& error);
  void ShowPopup(PopupEnum popup);
  void ShowError(const std::string& error);

  // The mail address SendMail opens, for tools and tests.
  std::string MailAddress(const std::string& message);
  // A restore succeeded and the reload countdown runs.
  bool reloadPending() const { return reloading_; }
  bool holdingGameState() const { return holding_; }

  void Start() override;

 private:
  eng::Sequence MessagePopup(H<eng::ui::Image> image, H<eng::ui::Text> text);
  eng::Sequence RestoreCountdown();
  eng::Sequence RestoreFailed();
  void HoldGameState();
  void GiveGameStateBack();
  bool holding_ = false;
  bool reloading_ = false;
};

// The URL form-encoding of `s` (a space as "+", a literal "+" encoded) with every "+" then
// written "%20": mail programs read a plus sign literally.
std::string MailEscape(const std::string& s);
