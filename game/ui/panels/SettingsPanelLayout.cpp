/*
 * Builds the settings sheet, the backup, restore and location sheets opened from it, and the short
 * messages that answer their buttons. Four components on the HUD's object share the work: Setting
 * runs most of it, Locating its own sheet, SaveFileButtons the save files and the report, and
 * CloudBackupManager is handed to Setting. Widgets are drawn in the order they are made, so the
 * settings sheet comes first and the messages last. At the end the sheets are looked up by name
 * for the HUD's panel queue, so the names there must match those given at creation.
 */
#include "game/ui/panels/SettingsPanelLayout.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/settings/CloudBackupManager.h"
#include "game/settings/Locating.h"
#include "game/settings/SaveFileButtons.h"
#include "game/settings/Setting.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f}, kTopRight{1, 0};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f1b);

// A cream card with its title on a dimmed backdrop; returns the backdrop.
Widget* Sheet(Widget& canvas, const std::string& name, const std::string& title, Vec2 size) {
  Widget* panel = eng::ui::AddBackdrop(canvas, name, 0.45f);
  eng::ui::AddImage(*panel, "card", kCenter, {0, 0}, size, "panel_card")->color = eng::ui::Color::Hex(0xfff4e0);
  // Positions are measured from the centre, so the title sits 100 below the card's top edge: a
  // height of 1400 gives y = -600. Taking 240 off the width leaves 120 free on each side, which
  // keeps the title clear of the corners.
  eng::ui::AddText(*panel, "title", kCenter, {0, -size.y / 2 + 100}, {size.x - 240, 100}, title, 62)->color = kInk;
  return panel;
}

// The box is centred on `at` and 90 high whatever the font. Lines created with an empty text are
// kept in a component's field, to be written later.
eng::ui::Text* Line(Widget& parent, const std::string& name, Vec2 at, const std::string& text, float font = 44,
                    float width = 820) {
  auto* t = eng::ui::AddText(parent, name, kCenter, at, {width, 90}, text, font);
  t->color = kInk;
  return t;
}

// Switches the button on at once, so it shows whenever its sheet does unless a component hides it
// through a stored pointer.
eng::ui::Button* Key(Widget& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& caption,
                     std::function<void()> click) {
  auto* b = eng::ui::AddButton(parent, name, kCenter, at, size, caption, std::move(click), 40);
  b->SetActive(true);
  return b;
}

// A message picture with its words, centred near the top; hidden until a popup shows it.
void Message(Widget& canvas, Setting& s, size_t slot, const std::string& name, const std::string& words, float y = 150) {
  // Anchored to the top centre of the canvas, so `y` counts down from the top edge and not from
  // the middle.
  auto* image = eng::ui::AddImage(canvas, name, {0.5f, 0}, {0, y}, {860, 150}, "popup");
  image->color = eng::ui::Color::Hex(0x2f2f3a, 0.92f);
  auto* text = eng::ui::AddText(*image, "text", kCenter, {0, 0}, {820, 140}, words, 42);
  text->color = kInk;
  image->SetActive(false);
  // A slot inside the list is stored by index, so both lists must already have their full size,
  // and messageTexts must be as long as messageImages. A slot past the end means the error
  // message, which has fields of its own.
  if (slot < s.messageImages.size()) {
    s.messageImages[slot] = image;
    s.messageTexts[slot] = text;
  } else {
    s.errorImage = image;
    s.errorText = text;
  }
}
}  // namespace

// Returns null without a canvas, before any component is added. Otherwise the components come
// first, because the buttons' handlers capture them, and then the sheets, the messages and the
// queue.
Setting* BuildSettingsPanels(PlayCanvas& hud, const nlohmann::json& data) {
  if (!hud.canvas) return nullptr;
  Widget& c = *hud.canvas;
  eng::GameObject& owner = hud.gameObject();
  auto* s = owner.AddComponent<Setting>();
  auto* cloud = owner.AddComponent<CloudBackupManager>();
  auto* locating = owner.AddComponent<Locating>();
  auto* files = owner.AddComponent<SaveFileButtons>();
  s->cloudBackupManager.Reset(cloud);
  files->setting.Reset(s);
  // value() throws on JSON that is not an object, so other data leaves both fields at the
  // component's defaults. In an object a missing key gives the fallback, but a key that is present
  // has to hold a string.
  if (data.is_object()) {
    s->supportEmail = data.value("supportEmail", "");
    s->privacyPolicyUrl = data.value("privacyPolicyUrl", "");
  }

  // Top right, under the leaderboard's place in the column of round buttons.
  auto* button = eng::ui::AddShownButton(c, "settingButton", "settingButton", kTopRight, {-40, 1290}, {140, 140}, "",
                                         [s] { s->SetOpen(true); });
  // Among the HUD's buttons, under every panel and the first-tap veil.
  if (hud.shopButton) button->SetSiblingAfter(*hud.shopButton);

  Widget* panel = Sheet(c, "settingPanel", "Settings", {960, 1400});
  s->root = panel;
  // Two columns centred at -220 and 220: with a width of 400 they span -420 to -20 and 20 to 420,
  // a gap of 40 inside the 960 wide card.
  const float w2 = 400, h = 120;
  s->musicButton = Key(*panel, "musicButton", {-220, -500}, {w2, h}, "Music", [s] { s->TurnMusic(); });
  s->sfxButton = Key(*panel, "sfxButton", {220, -500}, {w2, h}, "Sound", [s] { s->TurnSFX(); });
  Line(*panel, "supportIdLabel", {0, -390}, "Support ID", 40);
  // Smaller type and a wider box than the other lines, to leave room for a long ID.
  s->deviceIdText = Line(*panel, "deviceIdText", {0, -325}, "", 34, 880);
  Key(*panel, "copyIdButton", {0, -235}, {w2, 110}, "Copy ID", [s] { s->CopyID(); });
  Key(*panel, "backupButton", {-220, -130}, {w2, h}, "Back up", [s] { s->ShowBackUpImage(); });
  Key(*panel, "restoreButton", {220, -130}, {w2, h}, "Restore", [s] { s->ShowRestoreImage(); });
  // Saves as files, for a device with no server: shown where the system can hand files over.
  files->downloadButton = Key(*panel, "downloadSaveButton", {-220, 10}, {w2, h}, "Download my save", [files] { files->DownloadSave(); });
  files->openButton = Key(*panel, "openSaveButton", {220, 10}, {w2, h}, "Open a save file", [files] { files->OpenSaveFile(); });
  Key(*panel, "privacyButton", {-220, 150}, {w2, h}, "Privacy policy", [s] { s->PressPrivacyPolicy(); });
  Key(*panel, "mailButton", {220, 150}, {w2, h}, "Contact us", [s] { s->PressCustomerService(); });
  Key(*panel, "rateButton", {-220, 290}, {w2, h}, "Rate us", [s] { s->PressRate(); });
  Key(*panel, "locationButton", {220, 290}, {w2, h}, "Location", [locating] { locating->Open(); });
  Key(*panel, "reportButton", {220, 470}, {w2, h}, "Send a report", [files] { files->SendReport(); });
  Key(*panel, "closeButton", {-220, 470}, {w2, h}, "Close", [s] { s->SetOpen(false); });

  Widget* backup = Sheet(c, "backUpImage", "Back up", {920, 900});
  s->backUpImage = backup;
  Line(*backup, "words", {0, -190}, "Your save is kept under your support ID:", 38);
  // A second text for the support ID, beside the one on the settings sheet. Both widgets are
  // called "deviceIdText", but under different parents and in different fields, so each has to be
  // filled.
  s->backupIdText = Line(*backup, "deviceIdText", {0, -110}, "", 34, 880);
  s->backupProgressText = Line(*backup, "backupProgressText", {0, 20}, "");
  s->copyButton = Key(*backup, "copyButton", {0, 160}, {w2, h}, "Copy ID", [s] { s->CopyID(); });
  Key(*backup, "closeButton", {0, 320}, {w2, h}, "Close", [s] { s->CloseBackUpImage(); });

  Widget* restore = Sheet(c, "restoreImage", "Restore", {920, 1080});
  s->restoreImage = restore;
  Line(*restore, "words", {0, -300}, "Type the support ID of the save to bring back:", 38);
  auto* input = eng::ui::AddPlaced<eng::ui::InputField>(*restore, "inputField", kCenter, {0, -190}, {820, 120});
  input->placeholder = "Support ID";
  // Input is capped at 64 characters, so support IDs must not be longer than that.
  input->characterLimit = 64;
  s->inputField = input;
  // The restore sheet's buttons are all kept in fields, so Setting can reach each one. Cancel and
  // Close run the same CloseRestoreImage.
  s->yesButton = Key(*restore, "yesButton", {-220, -30}, {w2, h}, "Restore", [s] { s->RestoreYes(); });
  s->noButton = Key(*restore, "noButton", {220, -30}, {w2, h}, "Cancel", [s] { s->CloseRestoreImage(); });
  s->undoButton = Key(*restore, "undoButton", {0, 120}, {w2 + 100, h}, "Undo restore", [s] { s->UndoRestore(); });
  s->progressText = Line(*restore, "progressText", {0, 60}, "");
  s->restoreCloseButton = Key(*restore, "closeButton", {0, 400}, {w2, h}, "Close", [s] { s->CloseRestoreImage(); });

  Widget* where = Sheet(c, "locatingPanel", "Location", {900, 900});
  // This sheet belongs to Locating, which opens and closes it itself; Setting holds no pointer to
  // it.
  locating->root = where;
  locating->textState = Line(*where, "textState", {0, -180}, "");
  locating->textContinent = Line(*where, "textContinent", {0, -60}, "");
  locating->textCountry = Line(*where, "textCountry", {0, 40}, "");
  locating->textCity = Line(*where, "textCity", {0, 140}, "");
  Key(*where, "closeButton", {0, 320}, {w2, h}, "Close", [locating] { locating->Close(); });

  // Last, so they show over every panel.
  Message(c, *s, size_t(PopupEnum::userIdCopied), "userIdCopied", "Support ID copied");
  Message(c, *s, size_t(PopupEnum::backUpSuccessfully), "backUpSuccessfully", "Your save is backed up");
  Message(c, *s, size_t(PopupEnum::backUpFail), "backUpFail", "Backup failed");
  Message(c, *s, size_t(PopupEnum::deviceIdCannotEmpty), "deviceIdCannotEmpty", "Please type a support ID");
  // The list's size is one past its last slot, which sends this message to the error fields. Its
  // words are left empty because they depend on the error. At y 310 it lies 160 below the other
  // messages, which share y 150 and are 150 high, so it can show along with one of them.
  Message(c, *s, s->messageImages.size(), "errorImage", "", 310);
  // Panels of the HUD: the ones opened from the settings stand over it, and the messages that
  // answer their buttons over them.
  if (HudPanelQueue* queue = hud.panelQueue.get()) {
    for (const char* name : {"settingPanel", "backUpImage", "restoreImage", "locatingPanel"}) queue->Register(c.Find(name));
    // Messages are kept on top and not registered as panels. The error image is outside the list,
    // so it needs a call of its own.
    for (auto& m : s->messageImages) queue->KeepOnTop(m.get());
    queue->KeepOnTop(s->errorImage.get());
  }
  return s;
}
