#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// How a read ended. Only `Missing` means there is nothing at the name. `NotAFile` is a folder,
// pipe or device under the name: it holds no text of ours and can be moved aside as it is.
// Any other failure (permissions, an I/O error) is `Failed`: a file may be there, and the
// caller must not take it for absent and replace it.
enum class ReadStatus { Ok, Missing, NotAFile, Failed };

// Whole-file text storage in the application's persistent data folder. Natively a folder on
// disk; the browser build plugs in its own backend. Writes may come from a worker thread.
class StorageBackend {
 public:
  virtual ~StorageBackend() = default;
  // Replaces the file as a whole: a reader sees the old or the new text, never a torn one.
  virtual bool Write(const std::string& name, std::string_view contents, std::string& error) = 0;
  virtual ReadStatus Read(const std::string& name, std::string& contents, std::string& error) = 0;
  // Whether anything stands at the name (a file, or something that is not one).
  virtual bool Exists(const std::string& name) = 0;
  // Renames, never replacing: fails when `to` exists.
  virtual bool RenameNew(const std::string& from, const std::string& to, std::string& error) = 0;
  // Creates a whole new file, never replacing: fails when `name` exists.
  virtual bool WriteNew(const std::string& name, std::string_view contents, std::string& error) = 0;
  virtual bool Remove(const std::string& name) = 0;
  virtual std::string FullPath(const std::string& name) const = 0;
};

// Files in a folder. A write goes to a temporary file of its own (so two processes on one
// folder never write into each other's), is flushed, renamed into place, and the folder is
// flushed so the rename itself survives a power cut.
class FolderStorage final : public StorageBackend {
 public:
  explicit FolderStorage(std::string folder);
  bool Write(const std::string& name, std::string_view contents, std::string& error) override;
  ReadStatus Read(const std::string& name, std::string& contents, std::string& error) override;
  bool Exists(const std::string& name) override;
  bool RenameNew(const std::string& from, const std::string& to, std::string& error) override;
  bool WriteNew(const std::string& name, std::string_view contents, std::string& error) override;
  bool Remove(const std::string& name) override;
  std::string FullPath(const std::string& name) const override;
  const std::string& folder() const { return folder_; }

 private:
  // Writes `contents` to a fresh temporary file beside `path`; its name, or empty on failure.
  std::string WriteTemporary(const std::string& path, std::string_view contents, std::string& error);
  void RemoveStaleTemporaries();
  void SyncFolder();
  std::string folder_;
};

// Files held in memory (tests, and runs with no data folder).
class MemoryStorage final : public StorageBackend {
 public:
  bool Write(const std::string& name, std::string_view contents, std::string& error) override;
  ReadStatus Read(const std::string& name, std::string& contents, std::string& error) override;
  bool Exists(const std::string& name) override;
  bool RenameNew(const std::string& from, const std::string& to, std::string& error) override;
  bool WriteNew(const std::string& name, std::string_view contents, std::string& error) override;
  bool Remove(const std::string& name) override;
  std::string FullPath(const std::string& name) const override { return "memory://" + name; }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> files_;
};

// The process's persistent data folder.
class Storage {
 public:
  static StorageBackend& Get();
  static std::shared_ptr<StorageBackend> Shared();
  static void Set(std::shared_ptr<StorageBackend> backend);
  static std::string PersistentDataPath();

  // Keeps a damaged file where no later write can replace it: under the first free name of
  // `name`.bad, `name`.bad.1, `name`.bad.2, ... An older copy is never replaced. With
  // `copy` the file stays in place and the copy holds `copy`; without, the file is moved.
  // Returns the name used, or nothing (with the reason in `error`).
  static std::optional<std::string> SetAside(StorageBackend& storage, const std::string& name,
                                             std::optional<std::string_view> copy, std::string& error);
};

}  // namespace eng
