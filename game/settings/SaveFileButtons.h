#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

class Setting;

// Saves that travel without a server: the save handed to the player as a file, and a file the
// player opens put in its place through the same checks as a cloud restore; and the session's
// recording handed over the same way, for a bug report.
class SaveFileButtons : public eng::Component {
 public:
  static constexpr const char* kDownloadName = "SaveData.dat";
  eng::Handle<Setting> setting;
  eng::ui::WidgetHandle<eng::ui::Widget> downloadButton, openButton;
  int filesOffered = 0;
  int reportsOffered = 0;

  void DownloadSave();
  void OpenSaveFile();
  // The recording of this session handed over as a file, for a bug report that replays.
  void SendReport();

};
