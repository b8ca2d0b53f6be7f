#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace eng {

// Key-value preferences (int, float, text), written through at once so that nothing is lost
// when the process dies. Natively one JSON file replaced atomically; in the browser localStorage.
class PreferencesBackend {
 public:
  virtual ~PreferencesBackend() = default;
  virtual nlohmann::json Load() = 0;
  virtual void Store(const nlohmann::json& all) = 0;
};

class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::optional<Value> Get(const std::string& key);
  // Everything stored, as {"key": {"type": "int"|"float"|"string", "value": ...}}.
  static nlohmann::json Dump();

  static void SetBackend(std::shared_ptr<PreferencesBackend> backend);
};

// Stores the preferences as one file of the persistent data folder.
class FilePreferences final : public PreferencesBackend {
 public:
  explicit FilePreferences(std::string fileName = "Preferences.json") : fileName_(std::move(fileName)) {}
  nlohmann::json Load() override;
  void Store(const nlohmann::json& all) override;

 private:
  std::string fileName_;
};

class MemoryPreferences final : public PreferencesBackend {
 public:
  nlohmann::json Load() override { return data_; }
  void Store(const nlohmann::json& all) override { data_ = all; }

 private:
  nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace eng
