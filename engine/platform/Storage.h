#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// Whole-file text storage in the application's persistent data folder. Natively a folder on
// disk; the browser build plugs in its own backend.
class StorageBackend {
 public:
  virtual ~StorageBackend() = default;
  // Replaces the file as a whole: a reader sees the old or the new text, never a torn one.
  virtual bool Write(const std::string& name, std::string_view contents, std::string& error) = 0;
  virtual bool Read(const std::string& name, std::string& contents, std::string& error) = 0;
  virtual bool Exists(const std::string& name) = 0;
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
  virtual bool Remove(const std::string& name) = 0;
  virtual std::string FullPath(const std::string& name) const = 0;
};

// Files in a folder; writes go to a temporary file that is flushed and renamed into place.
class FolderStorage final : public StorageBackend {
 public:
  explicit FolderStorage(std::string folder);
  bool Write(const std::string& name, std::string_view contents, std::string& error) override;
  bool Read(const std::string& name, std::string& contents, std::string& error) override;
  bool Exists(const std::string& name) override;
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  bool Remove(const std::string& name) override;
  std::string FullPath(const std::string& name) const override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// Files held in memory (tests, and runs with no data folder).
class MemoryStorage final : public StorageBackend {
 public:
  bool Write(const std::string& name, std::string_view contents, std::string& error) override;
  bool Read(const std::string& name, std::string& contents, std::string& error) override;
  bool Exists(const std::string& name) override;
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  bool Remove(const std::string& name) override;
  std::string FullPath(const std::string& name) const override { return "memory://" + name; }

 private:
  std::unordered_map<std::string, std::string> files_;
};

// The process's persistent data folder.
class Storage {
 public:
  static StorageBackend& Get();
  static void Set(std::shared_ptr<StorageBackend> backend);
  static std::string PersistentDataPath();
};

}  // namespace eng
