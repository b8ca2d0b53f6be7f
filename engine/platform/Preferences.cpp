#include "engine/platform/Preferences.h"

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace eng {
namespace {
struct PrefState {
  std::shared_ptr<PreferencesBackend> backend = std::make_shared<MemoryPreferences>();
  nlohmann::json data = nlohmann::json::object();
};
PrefState& S() {
  static PrefState s;
  return s;
}
void Put(const std::string& key, const char* type, nlohmann::json value) {
  S().data[key] = {{"type", type}, {"value", std::move(value)}};
  S().backend->Store(S().data);
}
const nlohmann::json* Entry(const std::string& key, const char* type) {
  auto& d = S().data;
  auto it = d.find(key);
  if (it == d.end() || !it->is_object() || it->value("type", "") != type || !it->contains("value")) return nullptr;
  return &(*it)["value"];
}
}  // namespace

void Preferences::SetBackend(std::shared_ptr<PreferencesBackend> backend) {
  S().backend = std::move(backend);
  S().data = S().backend->Load();
  if (!S().data.is_object()) S().data = nlohmann::json::object();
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
void Preferences::SetFloat(const std::string& key, float value) { Put(key, "float", value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Put(key, "string", value); }
bool Preferences::HasKey(const std::string& key) { return S().data.contains(key); }
void Preferences::DeleteKey(const std::string& key) {
  if (S().data.erase(key) > 0) S().backend->Store(S().data);
}
void Preferences::DeleteAll() {
  S().data = nlohmann::json::object();
  S().backend->Store(S().data);
}
std::optional<Preferences::Value> Preferences::Get(const std::string& key) {
  if (auto* v = Entry(key, "int")) return Value(v->get<int>());
  if (auto* v = Entry(key, "float")) return Value(v->get<float>());
  if (auto* v = Entry(key, "string")) return Value(v->get<std::string>());
  return std::nullopt;
}
nlohmann::json Preferences::Dump() { return S().data; }

nlohmann::json FilePreferences::Load() {
  std::string text, error;
  if (!Storage::Get().Read(fileName_, text, error)) return nlohmann::json::object();
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("Preferences file could not be read; starting with empty preferences");
    return nlohmann::json::object();
  }
  return j;
}

void FilePreferences::Store(const nlohmann::json& all) {
  std::string error;
  if (!Storage::Get().Write(fileName_, all.dump(), error)) Log::Error("Failed to write preferences: " + error);
}

}  // namespace eng
