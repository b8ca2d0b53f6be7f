#pragma once
#include <cstddef>
#include <string>

// The save file as a whole, for what carries it between devices (the cloud backup, a file the
// player downloads or opens). A save put in is checked as the start-up reads one, the save it
// replaces is kept so one undo can bring it back, and only then is it read into the game.
// Without a provider there is no save to give and none is taken.
class SaveFiles {
 public:
  // A save is a few kilobytes; anything past this is not one.
  static constexpr size_t kMaxSaveBytes = 1 << 20;

  virtual ~SaveFiles() = default;
  // The save as it stands on disk now (after any write under way); false with the reason.
  virtual bool CurrentSave(std::string& text, std::string& error) {
    error = "there is no save here";
    return false;
  }
  // Checks that `text` reads as a save, keeps the current one for UndoRestore, replaces it and
  // reads it into the game. On false nothing has changed and `error` says why.
  virtual bool RestoreSave(const std::string& text, std::string& error) {
    error = "saves cannot be replaced here";
    return false;
  }
  // Swaps the save kept by the last restore back in (the replaced one is kept in its turn).
  virtual bool UndoRestore(std::string& error) {
    error = "there is no earlier save to bring back";
    return false;
  }
  virtual bool CanUndoRestore() const { return false; }
};
