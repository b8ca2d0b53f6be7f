/*
 * Keeps typed key-value preferences in one JSON object in memory and hands the whole object, as
 * text, to a replaceable backend after a change. SetBackend loads the backend's text, Parse
 * filters it entry by entry, and what survives becomes the state that getters and setters share.
 * Setters go through Put and StoreAll; the typed getters go through Entry and fall back to the
 * caller's default when key or type does not match. The file backend may write in the background,
 * so it flushes before it reads the file, moves it aside or changes writers.
 */
#include "engine/platform/Preferences.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform/JsonInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/StorageWriter.h"

namespace eng {
namespace {
using nlohmann::json;

// One per process, starting on a memory backend so that preferences work before SetBackend is
// called. No lock guards it, so callers must not use it from two threads at once.
struct PrefState {
  std::shared_ptr<PreferencesBackend> backend = std::make_shared<MemoryPreferences>();
  json data = json::object();
  std::string writeBlocked;
  Preferences::StoreCost cost;
};
PrefState& S() {
  // Never destroyed: a session held by a static (a fuzz target, a tool) flushes it at exit, after
  // function statics are gone. Quit, pause and a session's end flush the writes before that.
  static PrefState* s = new PrefState;
  return *s;
}
void StoreAll() {
  auto& s = S();
  // A blocked store still takes changes in memory: getters see them during this run, but they do
  // not reach the backend.
  if (!s.writeBlocked.empty()) return;
  ThreadCostTimer timer;
  std::string error;
  if (!s.backend->Store(s.data.dump(), error)) Log::Error("Failed to write preferences: " + error);
  ++s.cost.stores;
  s.cost.worst.KeepWorst(timer.Elapsed());
}
std::string Cut(const std::string& key);
void Put(const std::string& key, const char* type, json value) {
  if (key.size() > Preferences::kMaxKeyBytes) {
    Log::Warning("preference \"" + Cut(key) + "\" not written: its key is longer than " +
                 std::to_string(Preferences::kMaxKeyBytes) + " bytes");
    return;
  }
  // nlohmann turns a list of pairs that each start with a text into an object, so this stores
  // {"type": ..., "value": ...}. An entry already under the key is replaced, whatever its type
  // was.
  S().data[key] = {{"type", type}, {"value", std::move(value)}};
  StoreAll();
}
// Points into the shared data, so the result must be used before the next change to the store.
// Only the declared type is compared; callers check the value itself.
const json* Entry(const std::string& key, const char* type) {
  auto& d = S().data;
  auto it = d.find(key);
  if (it == d.end() || !it->is_object()) return nullptr;
  auto t = it->find("type");
  auto v = it->find("value");
  if (t == it->end() || !t->is_string() || *t != type || v == it->end()) return nullptr;
  return &*v;
}

// A key as a log line shows it.
std::string Cut(const std::string& key) { return key.size() <= 80 ? key : key.substr(0, 80) + "..."; }

// The entry's value in its stored form, or a reason why it cannot be one.
std::optional<json> CheckValue(const std::string& type, const json& v, std::string& why) {
  if (type == "int") {
    // The parser reads non-negative integers as unsigned, so they are compared as uint64 first.
    // 18446744073709551615 converted straight to int64 would come out as -1 and pass the range
    // check below; here it fails and is refused.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max()))
      return json(v.get<int32_t>());
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      int64_t x = v.get<int64_t>();
      if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max())
        return json(static_cast<int32_t>(x));
    }
    why = "an int entry whose value is not an int32";
    return std::nullopt;
  }
  if (type == "float") {
    if (v.is_number()) {
      // Compared as a double, before narrowing: 1e39 is finite as a double but past FLT_MAX (about
      // 3.4e38). Whole numbers pass too, so a stored 3 becomes 3.0.
      double d = v.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return json(static_cast<float>(d));
    }
    why = "a float entry whose value is not a finite float";
    return std::nullopt;
  }
  if (type == "string") {
    if (v.is_string() && v.get_ref<const std::string&>().size() <= Preferences::kMaxTextBytes) return v;
    why = v.is_string() ? "a text longer than " + ByteCountText(Preferences::kMaxTextBytes) : "a string entry whose value is not a text";
    return std::nullopt;
  }
  why = "unknown type '" + type + "'";
  return std::nullopt;
}
}  // namespace

Preferences::ReadResult Preferences::Parse(std::string_view text) {
  ReadResult r;
  std::string error;
  json j = ReadJson(text, json_limits::kPreferences, error);
  if (j.is_discarded() || !j.is_object()) {
    // A syntax error is told as it always was; a size or a nesting refusal by its limit.
    r.problems.push_back(!j.is_discarded() ? "not a JSON object"
                         : error.find(" is not valid JSON") != std::string::npos ? "not valid JSON"
                                                                                 : error);
    return r;
  }
  // Stays true even if every entry is dropped below. SetBackend then keeps a copy of the text
  // instead of moving the store away.
  r.parsed = true;
  size_t kept = 0, overCount = 0;
  // nlohmann::json holds its keys sorted, so a store over the limit loses the entries last in key
  // order, not the newest ones.
  for (auto& [key, e] : j.items()) {
    std::string why;
    // Only good entries count towards the limit. With 1030 good ones, 1024 are kept and 6 are
    // reported in a single line; past the limit entries are no longer checked, so a bad one there
    // is just counted.
    if (kept >= kMaxEntries) {
      // Every write stores them all: a store of many thousands makes each write slow.
      ++overCount;
      continue;
    }
    if (key.size() > kMaxKeyBytes) {
      why = "its key is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
    } else if (!e.is_object()) {
      why = "not an object with a type and a value";
    } else {
      auto t = e.find("type");
      auto v = e.find("value");
      if (t == e.end() || !t->is_string())
        why = "its type is not a text";
      else if (v == e.end())
        why = "it has no value";
      else if (auto value = CheckValue(t->get<std::string>(), *v, why)) {
        r.entries[key] = {{"type", *t}, {"value", std::move(*value)}};
        ++kept;
      }
    }
    if (!why.empty()) r.problems.push_back("preference \"" + Cut(key) + "\" dropped: " + why);
  }
  if (overCount > 0)
    r.problems.push_back(std::to_string(overCount) + " preferences dropped: a store keeps at most " +
                         std::to_string(kMaxEntries) + " entries");
  return r;
}

// The backend must not be null, as it is loaded at once. Whatever the old one left in memory,
// including a write block, is cleared before the load, so each early return leaves an empty store.
void Preferences::SetBackend(std::shared_ptr<PreferencesBackend> backend) {
  auto& s = S();
  // The new store may read the same file: what the old one was writing lands first.
  if (s.backend) s.backend->Flush();
  s.backend = std::move(backend);
  s.data = json::object();
  s.writeBlocked.clear();
  std::string text, error;
  ReadStatus status = s.backend->Load(text, error);
  // Nothing stored yet is a normal first start: writing stays open and the first change creates
  // the store.
  if (status == ReadStatus::Missing) return;
  if (status == ReadStatus::Failed) {
    // Written back, the store would replace preferences that are there but unreadable now.
    s.writeBlocked = "the preferences could not be read (" + error + ")";
    Log::Error("Failed to read preferences: " + error + "; they are not written back until the next start");
    return;
  }
  ReadResult r;
  if (status == ReadStatus::NotAFile)
    r.problems.push_back(error);  // a folder or pipe under the name: moved aside as it is
  else
    r = Parse(text);
  // Also reached for something that is not a file, since Parse was not run and parsed is still
  // false. The stored item itself must be moved away before any write, as the next one would
  // replace it; if the move fails, writing is blocked.
  if (!r.parsed) {
    std::string asideError;
    if (auto aside = s.backend->SetAside(std::nullopt, asideError)) {
      Log::Error("Preferences are unreadable (" + r.problems.front() + "); kept as " + *aside +
                 " and the game starts with empty preferences");
    } else {
      s.writeBlocked = "unreadable preferences could not be set aside (" + asideError + ")";
      Log::Error("Preferences are unreadable (" + r.problems.front() + ") and could not be set aside (" +
                 asideError + "); they are not written back");
    }
    return;
  }
  // Nothing is written back here. The backend holds the old text until the next change, which then
  // stores only the kept entries.
  s.data = std::move(r.entries);
  if (r.problems.empty()) return;
  for (auto& p : r.problems) Log::Warning(p);
  std::string asideError;
  if (auto aside = s.backend->SetAside(std::string_view(text), asideError))
    Log::Warning("Preferences with dropped entries kept as " + *aside);
  else
    Log::Error("Preferences with dropped entries could not be kept aside: " + asideError);
}

int Preferences::GetInt(const std::string& key, int def) {
  auto* v = Entry(key, "int");
  return v && v->is_number_integer() ? v->get<int>() : def;
}
float Preferences::GetFloat(const std::string& key, float def) {
  auto* v = Entry(key, "float");
  return v && v->is_number() ? v->get<float>() : def;
}
std::string Preferences::GetString(const std::string& key, const std::string& def) {
  auto* v = Entry(key, "string");
  return v && v->is_string() ? v->get<std::string>() : def;
}
void Preferences::SetInt(const std::string& key, int value) { Put(key, "int", value); }
void Preferences::SetFloat(const std::string& key, float value) {
  // JSON has no NaN or infinity; nlohmann would write null, and Parse would drop the entry at the
  // next start.
  if (!std::isfinite(value)) {
    Log::Warning("preference \"" + key + "\" not written: the value is not a finite float");
    return;
  }
  Put(key, "float", value);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
  // The same bound as in CheckValue, so a text accepted here is not dropped for its size when read
  // back. Exactly 2 MiB still passes.
  if (value.size() > kMaxTextBytes) {
    Log::Warning("preference \"" + Cut(key) + "\" not written: a text of " + ByteCountText(value.size()) +
                 " is more than the store keeps (" + ByteCountText(kMaxTextBytes) + ")");
    return;
  }
  Put(key, "string", value);
}
// Ignores the type: for a key stored as a float this is true, while GetInt gives its default.
bool Preferences::HasKey(const std::string& key) { return S().data.contains(key); }
void Preferences::DeleteKey(const std::string& key) {
  // Deleting an absent key costs no write.
  if (S().data.erase(key) > 0) StoreAll();
}
void Preferences::DeleteAll() {
  S().data = json::object();
  StoreAll();
}
// A key has one entry with one type, so at most one of these lookups matches and their order does
// not matter.
std::optional<Preferences::Value> Preferences::Get(const std::string& key) {
  if (auto* v = Entry(key, "int"); v && v->is_number_integer()) return Value(v->get<int>());
  if (auto* v = Entry(key, "float"); v && v->is_number()) return Value(v->get<float>());
  if (auto* v = Entry(key, "string"); v && v->is_string()) return Value(v->get<std::string>());
  return std::nullopt;
}
json Preferences::Dump() { return S().data; }
const std::string& Preferences::WriteBlocked() { return S().writeBlocked; }
void Preferences::Flush() { S().backend->Flush(); }
Preferences::StoreCost& Preferences::Cost() { return S().cost; }

FilePreferences::FilePreferences(std::string fileName, std::shared_ptr<MainThreadQueue> frame)
    : fileName_(std::move(fileName)), frame_(std::move(frame)) {}

FilePreferences::~FilePreferences() { Flush(); }

StorageWriter& FilePreferences::Writer() {
  // A writer of the storage in use now: tests and tools may swap the storage between runs.
  if (!writer_ || &writer_->storage() != &Storage::Get()) {
    // Texts given to the old writer must land in the old storage before that writer is replaced.
    Flush();
    writer_ = std::make_unique<StorageWriter>(Storage::Shared(), frame_, [](const StorageWriter::Result& r) {
      if (!r.ok) Log::Error("Failed to write preferences: " + r.error);
    });
  }
  return *writer_;
}

// Without a writer there is nothing to wait for: either no text was queued or each write was done
// at once.
void FilePreferences::Flush() {
  if (writer_) writer_->Flush();
}

ReadStatus FilePreferences::Load(std::string& text, std::string& error) {
  Flush();
  return Storage::Get().Read(fileName_, text, error);
}
// With a queue, true means only that the text was handed over; a later failure reaches the log
// through the writer's callback.
bool FilePreferences::Store(const std::string& text, std::string& error) {
  if (!frame_) return Storage::Get().Write(fileName_, text, error);
  Writer().Submit(fileName_, text);
  return true;
}
std::optional<std::string> FilePreferences::SetAside(std::optional<std::string_view> copy, std::string& error) {
  Flush();  // the file set aside is the one last written
  auto aside = Storage::SetAside(Storage::Get(), fileName_, copy, error);
  if (aside) return Storage::Get().FullPath(*aside);
  return std::nullopt;
}

ReadStatus MemoryPreferences::Load(std::string& text, std::string& error) {
  // A flag rather than an empty text marks a missing store, so an empty text that was stored is
  // still loaded as one.
  if (!stored_) {
    error = "nothing stored";
    return ReadStatus::Missing;
  }
  text = text_;
  return ReadStatus::Ok;
}
bool MemoryPreferences::Store(const std::string& text, std::string&) {
  text_ = text;
  stored_ = true;
  return true;
}
std::optional<std::string> MemoryPreferences::SetAside(std::optional<std::string_view> copy, std::string&) {
  setAside_.push_back(copy ? std::string(*copy) : text_);
  // Without a copy the text counts as moved away, so the next Load reports Missing, as a renamed
  // file would.
  if (!copy) stored_ = false;
  return "memory preferences copy " + std::to_string(setAside_.size());
}

}  // namespace eng
