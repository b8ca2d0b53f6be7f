#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Storage.h"
#include "engine/platform/ThreadCost.h"

namespace eng {

class MainThreadQueue;
class StorageWriter;

// Where the preferences live as one JSON text: natively a file replaced atomically, in the
// browser localStorage.
class PreferencesBackend {
 public:
  virtual ~PreferencesBackend() = default;
  virtual ReadStatus Load(std::string& text, std::string& error) = 0;
  virtual bool Store(const std::string& text, std::string& error) = 0;
  // Keeps the stored text where no later Store can replace it (numbered, never replacing an
  // older copy); with `copy` the store stays and the copy holds `copy`. Where it went.
  virtual std::optional<std::string> SetAside(std::optional<std::string_view> copy, std::string& error) = 0;
  // Waits until every text handed to Store is written (for a store that writes in the background).
  virtual void Flush() {}
};

// Key-value preferences (int, float, text), written through at once so that nothing is lost
// when the process dies.
class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;
  // Bounds of what the store keeps, so that no entry, and no number of them, makes each write
  // slow: a text past the bound is not written, a stored one is dropped on reading, and so are
  // the entries past the count (the file as it was is kept aside then).
  static constexpr size_t kMaxTextBytes = 2 * 1024 * 1024;
  static constexpr size_t kMaxKeyBytes = 256;
  static constexpr size_t kMaxEntries = 1024;

  // What a stored text holds: the entries that read correctly, as
  // {"key": {"type": "int"|"float"|"string", "value": ...}}, and one line per entry dropped.
  // `parsed` is false when the text is not a JSON object at all.
  struct ReadResult {
    bool parsed = false;
    nlohmann::json entries = nlohmann::json::object();
    std::vector<std::string> problems;
  };
  static ReadResult Parse(std::string_view text);

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  // A value that is not finite is refused (logged): the store holds numbers only.
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::optional<Value> Get(const std::string& key);
  // Everything stored, in the layout of Parse's entries.
  static nlohmann::json Dump();
  // Why the store is not written back in this process (it could not be read), or empty.
  static const std::string& WriteBlocked();
  // Waits for the writes under way: before the process may end (quit, going to the background).
  static void Flush();
  // What storing cost the calling thread (text made and handed to the store), for benchmarks.
  struct StoreCost {
    long stores = 0;
    ThreadCost worst;
  };
  static StoreCost& Cost();

  static void SetBackend(std::shared_ptr<PreferencesBackend> backend);
};

// Stores the preferences as one file of the persistent data folder. With the frame's queue the
// file is written as the autosave is: the text made on the calling thread, the write, flush and
// rename on a worker (an fsync costs milliseconds a frame cannot spare), counted as work under way
// on the queue so a lockstep run waits for it at the delivery step, a failure logged there. A
// newer text replaces one not yet started. Without a queue each write is done at once.
class FilePreferences final : public PreferencesBackend {
 public:
  explicit FilePreferences(std::string fileName = "Preferences.json", std::shared_ptr<MainThreadQueue> frame = nullptr);
  ~FilePreferences() override;
  ReadStatus Load(std::string& text, std::string& error) override;
  bool Store(const std::string& text, std::string& error) override;
  std::optional<std::string> SetAside(std::optional<std::string_view> copy, std::string& error) override;
  void Flush() override;

 private:
  StorageWriter& Writer();
  std::string fileName_;
  std::shared_ptr<MainThreadQueue> frame_;
  std::unique_ptr<StorageWriter> writer_;
};

class MemoryPreferences final : public PreferencesBackend {
 public:
  MemoryPreferences() = default;
  explicit MemoryPreferences(std::string text) : text_(std::move(text)), stored_(true) {}
  ReadStatus Load(std::string& text, std::string& error) override;
  bool Store(const std::string& text, std::string&) override;
  std::optional<std::string> SetAside(std::optional<std::string_view> copy, std::string& error) override;
  const std::string& text() const { return text_; }
  const std::vector<std::string>& setAside() const { return setAside_; }

 private:
  std::string text_;
  bool stored_ = false;
  std::vector<std::string> setAside_;
};

}  // namespace eng
