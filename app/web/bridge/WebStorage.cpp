/*
 * Keeps named files and one preferences text in the browser's localStorage. The EM_JS functions do
 * the browser side: they turn C strings and byte ranges into JavaScript strings and catch
 * exceptions, so a failure comes back as a plain 0. ReadKey and WriteKey wrap them for both
 * classes, which keeps the text-or-marker encoding in one place. No copy of the data is kept in
 * C++, so a read shows what localStorage holds at that moment.
 */
#include "WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

// localStorage holds UTF-16 text. Valid UTF-8 is stored as text so the saves stay readable in
// the browser's tools; anything else is stored byte per character behind a marker.
EM_JS(int, mirelot_ls_write, (const char* key, const char* data, int size, char* error, int errorSize), {
  try {
    // Five characters, NUL included; mirelot_ls_read builds the same mark and skips it by that
    // length, so the two must change together.
    const mark = String.fromCharCode(0) + "bin:";
    const bytes = HEAPU8.slice(data, data + size);
    let text;
    try {
      // fatal makes malformed UTF-8 throw instead of turning into replacement characters, which
      // sends such data to the byte form in the catch below.
      text = new TextDecoder("utf-8", {fatal: true}).decode(bytes);
      // Text that itself begins with the mark also goes the byte way, or the reader would take it
      // for bytes and drop its first five characters.
      if (text.startsWith(mark)) throw new Error("marker");
    } catch (e) {
      let s = "";
      // apply passes each byte as an argument and engines limit how many a call may have, hence
      // the pieces: 20000 bytes go as 8192, 8192 and 3616.
      for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      text = mark + s;
    }
    // Throws when the quota is used up; the outer catch turns that into the error text and 0.
    localStorage.setItem(UTF8ToString(key), text);
    return 1;
  } catch (e) {
    stringToUTF8(String(e && e.message || e), error, errorSize);
    return 0;
  }
});

// Returns a malloc'ed buffer (length in *size) or 0 when the key is absent or storage is closed.
EM_JS(char*, mirelot_ls_read, (const char* key, int* size), {
  let text;
  try {
    text = localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    text = null;
  }
  if (text === null) return 0;
  const mark = String.fromCharCode(0) + "bin:";
  let bytes;
  if (text.startsWith(mark)) {
    // One byte for each character after the mark: a stored length of 8 gives 3 bytes.
    bytes = new Uint8Array(text.length - 5);
    for (let i = 5; i < text.length; i++) bytes[i - 5] = text.charCodeAt(i) & 255;
  } else {
    bytes = new TextEncoder().encode(text);
  }
  const ptr = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, ptr);
  HEAPU8[ptr + bytes.length] = 0;
  HEAP32[size >> 2] = bytes.length;
  return ptr;
});

// Gives 0 as well when storage throws, so WriteNew then goes on to the write, which reports the
// real error.
EM_JS(int, mirelot_ls_exists, (const char* key), {
  try {
    return localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, mirelot_ls_remove, (const char* key), {
  try {
    const k = UTF8ToString(key);
    // removeItem is silent about an absent key, so presence is looked up first to make the result
    // mean that something was removed.
    const had = localStorage.getItem(k) !== null;
    localStorage.removeItem(k);
    return had ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The page runs on one thread, so copy-then-remove is seen by nobody half done.
EM_JS(int, mirelot_ls_rename, (const char* from, const char* to, char* error, int errorSize), {
  try {
    const f = UTF8ToString(from);
    const text = localStorage.getItem(f);
    if (text === null) {
      stringToUTF8("no such file", error, errorSize);
      return 0;
    }
    // The stored string is copied as it is, mark included. Setting before removing keeps the
    // source if setItem throws. Equal names would lose the value here, but RenameNew refuses a
    // target that exists.
    localStorage.setItem(UTF8ToString(to), text);
    localStorage.removeItem(f);
    return 1;
  } catch (e) {
    stringToUTF8(String(e && e.message || e), error, errorSize);
    return 0;
  }
});

namespace web {
namespace {
// The explicit size keeps zero bytes inside the data. An empty value still comes back as a
// non-null buffer of size 0, so it counts as found. On failure out is left untouched.
bool ReadKey(const std::string& key, std::string& out) {
  int size = 0;
  char* p = mirelot_ls_read(key.c_str(), &size);
  if (!p) return false;
  out.assign(p, static_cast<size_t>(size));
  std::free(p);
  return true;
}
bool WriteKey(const std::string& key, std::string_view data, std::string& error) {
  char buffer[256] = {0};
  if (mirelot_ls_write(key.c_str(), data.data(), static_cast<int>(data.size()), buffer, sizeof buffer)) return true;
  // The buffer starts zeroed, so an empty one means the browser gave no message.
  error = buffer[0] ? buffer : "localStorage refused the write";
  return false;
}
}  // namespace

bool LocalStorageFiles::Write(const std::string& name, std::string_view contents, std::string& error) {
  return WriteKey(Key(name), contents, error);
}

eng::ReadStatus LocalStorageFiles::Read(const std::string& name, std::string& contents, std::string& error) {
  if (ReadKey(Key(name), contents)) return eng::ReadStatus::Ok;
  error = "no such file: " + name;
  return eng::ReadStatus::Missing;
}

bool LocalStorageFiles::Exists(const std::string& name) { return mirelot_ls_exists(Key(name).c_str()) != 0; }

bool LocalStorageFiles::RenameNew(const std::string& from, const std::string& to, std::string& error) {
  if (Exists(to)) {
    error = "File exists";
    return false;
  }
  char buffer[256] = {0};
  if (mirelot_ls_rename(Key(from).c_str(), Key(to).c_str(), buffer, sizeof buffer)) return true;
  error = buffer[0] ? buffer : "rename failed";
  return false;
}

bool LocalStorageFiles::WriteNew(const std::string& name, std::string_view contents, std::string& error) {
  if (Exists(name)) {
    error = "File exists";
    return false;
  }
  return WriteKey(Key(name), contents, error);
}

bool LocalStorageFiles::Remove(const std::string& name) { return mirelot_ls_remove(Key(name).c_str()) != 0; }

std::string LocalStorageFiles::FullPath(const std::string& name) const { return "localStorage:" + Key(name); }

eng::ReadStatus LocalStoragePreferences::Load(std::string& text, std::string& error) {
  if (ReadKey(kKey, text)) return eng::ReadStatus::Ok;
  error = "nothing stored";
  return eng::ReadStatus::Missing;
}

bool LocalStoragePreferences::Store(const std::string& text, std::string& error) { return WriteKey(kKey, text, error); }

// Under the first free key of kKey.bad, kKey.bad.1, ...; an older copy is never replaced.
std::optional<std::string> LocalStoragePreferences::SetAside(std::optional<std::string_view> copy,
                                                            std::string& error) {
  std::string text;
  // A given copy is stored as it is, without looking at what the key holds now.
  if (copy) text = std::string(*copy);
  else if (!ReadKey(kKey, text)) {
    error = "nothing stored";
    return std::nullopt;
  }
  for (int n = 0; n < 1000; ++n) {
    // n = 0 gives .bad, n = 1 gives .bad.1, and the last one tried is .bad.999.
    std::string key = std::string(kKey) + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    if (mirelot_ls_exists(key.c_str())) continue;
    if (!WriteKey(key, text, error)) return std::nullopt;
    // Removed after the copy is written, so a failed write leaves the preferences in place. Text
    // handed in by the caller leaves the key alone.
    if (!copy) mirelot_ls_remove(kKey);
    return "localStorage:" + key;
  }
  error = "no free key for a set-aside copy";
  return std::nullopt;
}

}  // namespace web
