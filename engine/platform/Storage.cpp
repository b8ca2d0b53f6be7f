#include "engine/platform/Storage.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {
// Temporary files are named "<file>.tmp-<pid>-<n>": unique per process and write, and the pid
// tells a leftover of a dead process from a write in flight.
constexpr const char* kTempMark = ".tmp-";

bool WriteAll(int fd, std::string_view contents, std::string& error) {
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  RemoveStaleTemporaries();
}

std::string FolderStorage::FullPath(const std::string& name) const { return (fs::path(folder_) / name).string(); }

// A process killed mid-write leaves its temporary file behind; nothing else ever reads it.
void FolderStorage::RemoveStaleTemporaries() {
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    auto mark = name.rfind(kTempMark);
    if (mark == std::string::npos) continue;
    long pid = std::strtol(name.c_str() + mark + std::strlen(kTempMark), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Another process on the same folder may be writing it right now: only the dead one's goes.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

std::string FolderStorage::WriteTemporary(const std::string& path, std::string_view contents, std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = std::strerror(errno);
    return {};
  }
  // The data must be on disk before the rename makes it the file, or a crash could leave an
  // empty file under the real name.
  if (!WriteAll(fd, contents, error) || ::fsync(fd) != 0) {
    if (error.empty()) error = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return {};
  }
  ::close(fd);
  return tmp;
}

void FolderStorage::SyncFolder() {
  int dir = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

bool FolderStorage::Write(const std::string& name, std::string_view contents, std::string& error) {
  std::string path = FullPath(name);
  std::string tmp = WriteTemporary(path, contents, error);
  if (tmp.empty()) return false;
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder();
  return true;
}

bool FolderStorage::WriteNew(const std::string& name, std::string_view contents, std::string& error) {
  std::string path = FullPath(name);
  std::string tmp = WriteTemporary(path, contents, error);
  if (tmp.empty()) return false;
  // A hard link appears whole and fails when the name is taken, which a rename would replace.
  bool ok = ::link(tmp.c_str(), path.c_str()) == 0;
  if (!ok) error = std::strerror(errno);
  ::unlink(tmp.c_str());
  if (ok) SyncFolder();
  return ok;
}

ReadStatus FolderStorage::Read(const std::string& name, std::string& contents, std::string& error) {
  contents.clear();
  const std::string path = FullPath(name);
  // Non-blocking, so that a pipe under the name cannot hold the start-up forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      error = "Could not find file \"" + path + "\"";
      return ReadStatus::Missing;
    }
    error = std::strerror(errno);
    // A socket cannot be opened at all; it is no file either.
    struct stat ls {};
    if (::lstat(path.c_str(), &ls) == 0 && !S_ISREG(ls.st_mode) && !S_ISLNK(ls.st_mode)) {
      error = "\"" + path + "\" is not a regular file";
      return ReadStatus::NotAFile;
    }
    return ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "\"" + path + "\" is a folder, not a file" : "\"" + path + "\" is not a regular file";
    ::close(fd);
    return ReadStatus::NotAFile;
  }
  contents.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      contents.clear();
      return ReadStatus::Failed;
    }
    contents.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadStatus::Ok;
}

bool FolderStorage::Exists(const std::string& name) {
  struct stat st {};
  return ::lstat(FullPath(name).c_str(), &st) == 0;
}

bool FolderStorage::RenameNew(const std::string& from, const std::string& to, std::string& error) {
  std::string a = FullPath(from), b = FullPath(to);
  // link + unlink keeps "never replace" for files; a folder or pipe under the name cannot be
  // linked, and is renamed after a check instead.
  if (::link(a.c_str(), b.c_str()) == 0) {
    ::unlink(a.c_str());
    SyncFolder();
    return true;
  }
  if (errno == EEXIST) {
    error = std::strerror(errno);
    return false;
  }
  if (Exists(to)) {
    error = std::strerror(EEXIST);
    return false;
  }
  if (std::rename(a.c_str(), b.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  SyncFolder();
  return true;
}

bool FolderStorage::Remove(const std::string& name) {
  std::error_code ec;
  return fs::remove(FullPath(name), ec);
}

bool MemoryStorage::Write(const std::string& name, std::string_view contents, std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[name] = std::string(contents);
  return true;
}
ReadStatus MemoryStorage::Read(const std::string& name, std::string& contents, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(name);
  if (it == files_.end()) {
    error = "Could not find file \"" + FullPath(name) + "\"";
    contents.clear();
    return ReadStatus::Missing;
  }
  contents = it->second;
  return ReadStatus::Ok;
}
bool MemoryStorage::Exists(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.count(name) > 0;
}
bool MemoryStorage::RenameNew(const std::string& from, const std::string& to, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(from);
  if (it == files_.end()) {
    error = "no such file";
    return false;
  }
  if (files_.count(to)) {
    error = "File exists";
    return false;
  }
  files_[to] = std::move(it->second);
  files_.erase(from);
  return true;
}
bool MemoryStorage::WriteNew(const std::string& name, std::string_view contents, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (files_.count(name)) {
    error = "File exists";
    return false;
  }
  files_[name] = std::string(contents);
  return true;
}
bool MemoryStorage::Remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.erase(name) > 0;
}

namespace {
std::shared_ptr<StorageBackend>& Backend() {
  static std::shared_ptr<StorageBackend> b = std::make_shared<MemoryStorage>();
  return b;
}
}  // namespace

StorageBackend& Storage::Get() { return *Backend(); }
std::shared_ptr<StorageBackend> Storage::Shared() { return Backend(); }
void Storage::Set(std::shared_ptr<StorageBackend> backend) { Backend() = std::move(backend); }
std::string Storage::PersistentDataPath() { return Backend()->FullPath(""); }

std::optional<std::string> Storage::SetAside(StorageBackend& storage, const std::string& name,
                                             std::optional<std::string_view> copy, std::string& error) {
  constexpr int kMaxCopies = 1000;
  for (int n = 0; n < kMaxCopies; ++n) {
    std::string aside = name + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    if (storage.Exists(aside)) continue;
    bool ok = copy ? storage.WriteNew(aside, *copy, error) : storage.RenameNew(name, aside, error);
    if (ok) return aside;
    // Another process took this name first; anything else will not get better further on.
    if (!storage.Exists(aside)) return std::nullopt;
  }
  error = "no free name for a set-aside copy";
  return std::nullopt;
}

}  // namespace eng
