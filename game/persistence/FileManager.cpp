/*
 * Passes file requests to the storage object and turns its error text into log lines that carry
 * the full path. LoadFromFile is built on Read, so both log and clear in the same way. No state is
 * kept between calls.
 */
#include "game/persistence/FileManager.h"

#include "engine/platform/Log.h"

bool FileManager::WriteToFile(const std::string& fileName, const std::string& contents) {
  std::string error;
  if (eng::Storage::Get().Write(fileName, contents, error)) return true;
  eng::Log::Error("Failed to write to " + FullPath(fileName) + " with exception " + error);
  return false;
}

eng::ReadStatus FileManager::Read(const std::string& fileName, std::string& contents, std::string& error) {
  eng::ReadStatus status = eng::Storage::Get().Read(fileName, contents, error);
  if (status == eng::ReadStatus::Ok) return status;
  eng::Log::Error("Failed to read to " + FullPath(fileName) + " with exception " + error);
  // Drops anything the storage may have put there before it failed, so callers cannot mistake part
  // of a file for the whole.
  contents.clear();
  return status;
}

// The reason is dropped here because Read has already logged it; callers that must tell a missing
// file from an unreadable one need Read itself.
bool FileManager::LoadFromFile(const std::string& fileName, std::string& contents) {
  std::string error;
  return Read(fileName, contents, error) == eng::ReadStatus::Ok;
}

std::optional<std::string> FileManager::SetAside(const std::string& fileName, const std::string* copy) {
  std::string error;
  // A null `copy` becomes an empty optional, which selects the move. A pointer to an empty string
  // is still a copy, one with no text in it.
  auto aside = eng::Storage::SetAside(eng::Storage::Get(), fileName,
                                      copy ? std::optional<std::string_view>(*copy) : std::nullopt, error);
  if (!aside)
    eng::Log::Error("Failed to keep " + FullPath(fileName) + " aside with exception " + error);
  return aside;
}

bool FileManager::Exists(const std::string& fileName) { return eng::Storage::Get().Exists(fileName); }

std::string FileManager::FullPath(const std::string& fileName) { return eng::Storage::Get().FullPath(fileName); }
