#pragma once
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"

namespace web {

// The browser keeps the game's files and preferences in localStorage, under keys that start
// with "mirelot:" so that nothing else on the origin collides with them.
class LocalStorageFiles final : public eng::StorageBackend {
 public:
  bool Write(const std::string& name, std::string_view contents, std::string& error) override;
  eng::ReadStatus Read(const std::string& name, std::string& contents, std::string& error) override;
  bool Exists(const std::string& name) override;
  bool RenameNew(const std::string& from, const std::string& to, std::string& error) override;
  bool WriteNew(const std::string& name, std::string_view contents, std::string& error) override;
  bool Remove(const std::string& name) override;
  std::string FullPath(const std::string& name) const override;
  static std::string Key(const std::string& name) { return "mirelot:file:" + name; }
};

// All preferences as one JSON text under one key: a write replaces them together.
class LocalStoragePreferences final : public eng::PreferencesBackend {
 public:
  eng::ReadStatus Load(std::string& text, std::string& error) override;
  bool Store(const std::string& text, std::string& error) override;
  std::optional<std::string> SetAside(std::optional<std::string_view> copy, std::string& error) override;
  static constexpr const char* kKey = "mirelot:preferences";
};

}  // namespace web
