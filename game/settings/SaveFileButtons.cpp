/*
 * Moves the save and the session recording between the game and files on the device. Both exports
 * fetch their text first, then offer it as a file, and count only offers the device accepted. The
 * import hands the picked text to RestoreSave and reports to the Setting panel, which is reached
 * by handle and may be absent.
 */
#include "game/settings/SaveFileButtons.h"

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/seams/SaveFiles.h"
#include "game/seams/SessionReport.h"
#include "game/settings/Setting.h"

void SaveFileButtons::DownloadSave() {
  Setting* s = setting.get();
  std::string text, error;
  if (!eng::Service<SaveFiles>().CurrentSave(text, error)) {
    if (s) s->ShowError(error);
    return;
  }
  if (!gameObject().world().services().Get<eng::DeviceServices>().OfferFile(kDownloadName, text)) {
    if (s) s->ShowError("This device cannot save a file");
    return;
  }
  ++filesOffered;
}

void SaveFileButtons::SendReport() {
  Setting* s = setting.get();
  SessionReport& report = eng::Service<SessionReport>();
  const std::string text = report.RecordingText();
  // Checked first so that an empty file is not offered.
  if (text.empty()) {
    if (s) s->ShowError("Nothing of this game is recorded");
    return;
  }
  if (!gameObject().world().services().Get<eng::DeviceServices>().OfferFile(report.ReportFileName(), text)) {
    if (s) s->ShowError("This device cannot save a file");
    return;
  }
  ++reportsOffered;
}

void SaveFileButtons::OpenSaveFile() {
  eng::Handle<SaveFileButtons> self(this);
  auto done = [self](const std::string& text, const std::string& error) {
    SaveFileButtons* me = self.get();
    Setting* s = me ? me->setting.get() : nullptr;
    // Leaves before RestoreSave, so the save is replaced only while a panel is there to report it.
    if (!s) return;
    // An error from the picker ends the import before the text is looked at.
    if (!error.empty()) return s->RestoreFinished(false, error);
    std::string why;
    const bool ok = eng::Service<SaveFiles>().RestoreSave(text, why);
    s->RestoreFinished(ok, why);
  };
  // The result tells only whether picking could start; later errors arrive through `done`.
  if (!gameObject().world().services().Get<eng::DeviceServices>().PickFile(SaveFiles::kMaxSaveBytes, done))
    if (Setting* s = setting.get()) s->ShowError("This device cannot open a file: use mirelot import");
}
