#pragma once
#include <string>
#include <vector>

// `mirelot export --data-dir DIR FILE`: the save of DIR copied to FILE.
int ExportCommand(const std::vector<std::string>& args);
// `mirelot import --data-dir DIR FILE`: FILE put in place of the save of DIR, through the checks of
// a cloud restore; the save it replaces is kept as "SaveData.dat.before-restore".
int ImportCommand(const std::vector<std::string>& args);
