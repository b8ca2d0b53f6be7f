#pragma once
#include <optional>
#include <string>

#include "engine/platform/Storage.h"

// Whole-file text input and output in the persistent data folder. Failures are logged and
// reported; nothing throws.
class FileManager {
 public:
  // Replaces the file as a whole (the storage writes a temporary file and renames it).
  static bool WriteToFile(const std::string& fileName, const std::string& contents);
  // On failure (a missing file included) `contents` is left empty.
  static bool LoadFromFile(const std::string& fileName, std::string& contents);
  // As LoadFromFile, telling a missing file from one that is there but cannot be read;
  // `error` holds the reason of a failure.
  static eng::ReadStatus Read(const std::string& fileName, std::string& contents, std::string& error);
  // Keeps a damaged file under the first free numbered ".bad" name (never replacing an older
  // copy): moved there, or with `copy` copied there while the file stays. The name used.
  static std::optional<std::string> SetAside(const std::string& fileName, const std::string* copy = nullptr);
  static bool Exists(const std::string& fileName);
  static std::string FullPath(const std::string& fileName);
};
