#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace eng {
class Renderable;
}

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
  // One entry of RenderList: what the object is and where it is drawn.
  static nlohmann::json RenderObject(const eng::Renderable& r);
};

// The drawn objects for a renderer that reads them every frame, without text: each object's
// transform as flat numbers, and the description (an entry of the scene list) only of objects
// that are new or whose look changed since the last update.
class RenderStream {
 public:
  struct Record {
    int32_t id;    // the scene list's id
    int32_t look;  // changes exactly when the object's description does
    float position[3];
    float rotation[4];  // x, y, z, w
    float scale[3];
    int32_t animState;  // the animator's state, its place in the description's "anim" list; -1: none
    float animTime;     // seconds in that state
  };
  static_assert(sizeof(Record) == 14 * 4, "the page reads records as 14 words");

  void Update(eng::World& world);
  const std::vector<Record>& records() const { return records_; }
  // Descriptions of the objects whose look serial changed in the last update, in record order.
  const nlohmann::json& changedLooks() const { return changed_; }

 private:
  // What the description is made of, kept to compare with the next frame.
  struct Look {
    int shape = 0;
    uint32_t color = 0;
    float size[3]{}, offset[3]{};
    float opacity = 1;
    uint16_t look = 0;
    std::string text, style, name;
  };
  struct Known {
    uint32_t generation = 0;
    int32_t serial = 0;
    uint64_t pass = 0;
    bool animated = false;  // has an animator (looked for when the look changes)
    Look look;
  };
  std::unordered_map<uint32_t, Known> known_;  // by id index
  std::vector<Record> records_;
  nlohmann::json changed_ = nlohmann::json::array();
  int32_t nextSerial_ = 0;
  uint64_t pass_ = 0;
};
