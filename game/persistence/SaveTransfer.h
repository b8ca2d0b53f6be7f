#pragma once
#include <string>
#include <string_view>

// Whole saves moved in from outside (a cloud restore, an opened file, `mirelot import`) and the
// one step back from them. Shared by the game and the command line, so both refuse the same files.
namespace SaveTransfer {
// Where the save replaced by the last restore or import is kept.
inline constexpr const char* kBeforeRestoreName = "SaveData.dat.before-restore";
// The incoming save, written and read back before anything else is touched.
inline constexpr const char* kIncomingName = "SaveData.dat.incoming";

// Why `text` is not a save the game can take ("" when it is): too large, not a JSON object,
// not a save at all. A save with a few bad values is taken, as the start-up takes it.
std::string WhyNotASave(std::string_view text);
// Puts `text` in place of the save `fileName`, keeping the current one as kBeforeRestoreName.
// On false nothing is changed and `error` says why.
bool Replace(const std::string& fileName, const std::string& text, std::string& error);
// Swaps the kept save and the current one.
bool Undo(const std::string& fileName, std::string& error);
bool CanUndo();
}  // namespace SaveTransfer
