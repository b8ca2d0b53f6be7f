/*
 * Supplies the device id, model, system and address checks behind the recording device. The id is
 * read from storage or made new, then cached in the object. OpenUrl filters addresses through
 * IsOpenableUrl and only records those that pass.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdio>
#include <random>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/utsname.h>
#endif

namespace eng {

const char* ApplicationVersion() { return "0.1.0"; }

bool IsUuid(const std::string& t) {
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Dashes must stand at exactly these four places; hex digits of either case pass, and the
    // version is not checked.
    if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
  }
  return true;
}

std::string NewUuid() {
  // Its own source: drawing from the game's seeded random numbers would shift every later roll.
  std::random_device device;
  std::mt19937_64 gen((uint64_t(device()) << 32) ^ device());
  uint64_t hi = gen(), lo = gen();
  // Only the top digit of the third group changes: a low half of 0xABCD becomes 0x4BCD.
  hi = (hi & ~0xF000ull) | 0x4000ull;                     // version 4
  // The top two bits become 10, so a top byte of 0xFF turns into 0xBF.
  lo = (lo & ~(0xC0ull << 56)) | (0x80ull << 56);         // variant 10
  // 32 digits, 4 dashes and the closing zero.
  char out[37];
  std::snprintf(out, sizeof out, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return out;
}

std::string LoadOrCreateDeviceId(StorageBackend& storage, const std::string& fileName) {
  std::string text, error;
  // A missing or unreadable file leads to a new id without the warning below. Trailing white
  // space, such as a final newline, is tolerated.
  if (storage.Exists(fileName) && storage.Read(fileName, text, error) == ReadStatus::Ok) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (IsUuid(text)) return text;
    Log::Warning("The kept device id is not well formed; a new one is made");
  }
  std::string id = NewUuid();
  if (!storage.Write(fileName, id, error)) Log::Warning("The device id could not be kept: " + error);
  return id;
}

bool IsOpenableUrl(const std::string& url) {
  auto starts = [&](const char* p) {
    std::string s = p;
    if (url.size() <= s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
  };
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return starts("https://") || starts("http://") || starts("mailto:");
}

RecordingDevice::RecordingDevice() {
#if !defined(__EMSCRIPTEN__)
  utsname u{};
  if (uname(&u) == 0) {
    model_ = std::string("PC ") + u.machine;
    system_ = std::string(u.sysname) + " " + u.release;
  }
#endif
  if (model_.empty()) model_ = "unknown";
  if (system_.empty()) system_ = "unknown";
}

std::string RecordingDevice::DeviceId() {
  // Storage is touched on the first call only, so the id stays the same for this object even if it
  // could not be written.
  if (id_.empty()) id_ = LoadOrCreateDeviceId(Storage::Get());
  return id_;
}

bool RecordingDevice::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refused to open an address that is not a web or mail address");
    return false;
  }
  opened_.push_back(url);
  return true;
}

bool RecordingDevice::RequestStoreReview() {
  ++reviews_;
  return false;  // a headless run has no store to rate in
}

}  // namespace eng
