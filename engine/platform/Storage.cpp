#include "engine/platform/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {
namespace fs = std::filesystem;

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
}

std::string FolderStorage::FullPath(const std::string& name) const { return (fs::path(folder_) / name).string(); }

bool FolderStorage::Write(const std::string& name, std::string_view contents, std::string& error) {
  std::string path = FullPath(name);
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file, or a crash could leave an
  // empty file under the real name.
  if (::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool FolderStorage::Read(const std::string& name, std::string& contents, std::string& error) {
  std::ifstream in(FullPath(name), std::ios::binary);
  if (!in) {
    error = "Could not find file \"" + FullPath(name) + "\"";
    contents.clear();
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  contents = ss.str();
  return true;
}

bool FolderStorage::Exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(FullPath(name), ec);
}

bool FolderStorage::Rename(const std::string& from, const std::string& to, std::string& error) {
  std::error_code ec;
  fs::rename(FullPath(from), FullPath(to), ec);
  if (ec) error = ec.message();
  return !ec;
}

bool FolderStorage::Remove(const std::string& name) {
  std::error_code ec;
  return fs::remove(FullPath(name), ec);
}

bool MemoryStorage::Write(const std::string& name, std::string_view contents, std::string&) {
  files_[name] = std::string(contents);
  return true;
}
bool MemoryStorage::Read(const std::string& name, std::string& contents, std::string& error) {
  auto it = files_.find(name);
  if (it == files_.end()) {
    error = "Could not find file \"" + FullPath(name) + "\"";
    contents.clear();
    return false;
  }
  contents = it->second;
  return true;
}
bool MemoryStorage::Exists(const std::string& name) { return files_.count(name) > 0; }
bool MemoryStorage::Rename(const std::string& from, const std::string& to, std::string& error) {
  auto it = files_.find(from);
  if (it == files_.end()) {
    error = "no such file";
    return false;
  }
  files_[to] = it->second;
  files_.erase(from);
  return true;
}
bool MemoryStorage::Remove(const std::string& name) { return files_.erase(name) > 0; }

namespace {
std::shared_ptr<StorageBackend>& Backend() {
  static std::shared_ptr<StorageBackend> b = std::make_shared<MemoryStorage>();
  return b;
}
}  // namespace

StorageBackend& Storage::Get() { return *Backend(); }
void Storage::Set(std::shared_ptr<StorageBackend> backend) { Backend() = std::move(backend); }
std::string Storage::PersistentDataPath() { return Backend()->FullPath(""); }

}  // namespace eng
