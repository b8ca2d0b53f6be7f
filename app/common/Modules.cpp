/*
 * Calls the registration function of each module declared below, once per process. The
 * declarations are written by hand, so a name must agree with its definition elsewhere or the
 * program will not link. Later calls do nothing.
 */
#include "app/common/Modules.h"

// One line per module: declare its registration function and call it below.
void RegisterSessionCommands();
void RegisterPersistenceCommands();
void RegisterUiCommands();
void RegisterPlayerCommands();
void RegisterRanchCommands();
void RegisterViewCommands();
void RegisterWaitCommand();
void RegisterServicesCommands();
void RegisterBarnCommands();
void RegisterFairyCommands();
void RegisterMinimapCommands();
void RegisterRewardCommands();
void RegisterMinigameCommands();
void RegisterTutorialCommands();
void RegisterRetentionCommands();
void RegisterSettingsCommands();
void RegisterFishingCommands();
void RegisterEventCommands();
void RegisterReplayCommands();

void RegisterModuleCommands() {
  // Set before the first registration, so a call made from inside one of the functions below would
  // also return at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSessionCommands();
  RegisterPersistenceCommands();
  RegisterUiCommands();
  RegisterPlayerCommands();
  RegisterRanchCommands();
  RegisterViewCommands();
  RegisterWaitCommand();
  RegisterServicesCommands();
  RegisterBarnCommands();
  RegisterFairyCommands();
  RegisterMinimapCommands();
  RegisterRewardCommands();
  RegisterMinigameCommands();
  RegisterTutorialCommands();
  RegisterRetentionCommands();
  RegisterSettingsCommands();
  RegisterFishingCommands();
  RegisterEventCommands();
  RegisterReplayCommands();
}
