#include "game/persistence/FileManager.h"

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

bool FileManager::WriteToFile(const std::string& fileName, const std::string& contents) {
  std::string error;
  if (eng::Storage::Get().Write(fileName, contents, error)) return true;
  eng::Log::Error("Failed to write to " + FullPath(fileName) + " with exception " + error);
  return false;
}

bool FileManager::LoadFromFile(const std::string& fileName, std::string& contents) {
  std::string error;
  if (eng::Storage::Get().Read(fileName, contents, error)) return true;
  eng::Log::Error("Failed to read to " + FullPath(fileName) + " with exception " + error);
  contents.clear();
  return false;
}

bool FileManager::MoveFile(const std::string& fromName, const std::string& toName) {
  auto& storage = eng::Storage::Get();
  std::string error;
  // Not every backend replaces on rename; the older copy goes first.
  if (storage.Exists(toName)) storage.Remove(toName);
  if (storage.Rename(fromName, toName, error)) return true;
  eng::Log::Error("Failed to move " + FullPath(fromName) + " to " + FullPath(toName) + " with exception " + error);
  return false;
}

bool FileManager::Exists(const std::string& fileName) { return eng::Storage::Get().Exists(fileName); }

std::string FileManager::FullPath(const std::string& fileName) { return eng::Storage::Get().FullPath(fileName); }
