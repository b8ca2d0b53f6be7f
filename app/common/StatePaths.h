#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

// The game's state as JSON, addressed by paths such as "GameManager.playerCoin".
class StatePaths {
 public:
  struct Root {
    std::function<nlohmann::json(eng::World&)> get;
    // Sets the field at the rest of the path; false with a reason.
    std::function<bool(eng::World&, const std::string& rest, const nlohmann::json& value, std::string& error)> set;
  };
  // Later parts add their roots (catalogues, player, corrals, ...).
  static void AddRoot(const std::string& name, Root root);

  static nlohmann::json State(eng::World& world);
  static std::optional<nlohmann::json> Get(eng::World& world, const std::string& path, std::string& error);
  static bool Set(eng::World& world, const std::string& path, const nlohmann::json& value, std::string& error);
  static nlohmann::json RenderList(eng::World& world);
};
