#pragma once
#include <string>

// Whole-file text input and output in the persistent data folder. Failures are logged and
// reported as false; nothing throws.
class FileManager {
 public:
  // Replaces the file as a whole (the storage writes a temporary file and renames it).
  static bool WriteToFile(const std::string& fileName, const std::string& contents);
  // On failure (a missing file included) `contents` is left empty.
  static bool LoadFromFile(const std::string& fileName, std::string& contents);
  // Moves a file to another name, replacing whatever held that name.
  static bool MoveFile(const std::string& fromName, const std::string& toName);
  static bool Exists(const std::string& fileName);
  static std::string FullPath(const std::string& fileName);
};
