/*
 * Serves game state as JSON under dotted paths and describes the drawn objects for a renderer.
 * State, Get and Set all go through one shared table of roots, each with a getter and perhaps a
 * setter. RenderList describes what is visible now, while RenderStream remembers the last look of
 * each object, so an update gives transforms for every drawn object but descriptions only for new
 * or altered ones.
 */
#include "app/common/StatePaths.h"

#include <iterator>
#include <map>

#include "app/common/CommandTable.h"
#include "engine/anim/Animator.h"
#include "engine/render/Renderable.h"
#include "game/core/GameFloat.h"
#include "game/core/GameManager.h"
#include "game/seams/LookKind.h"

using nlohmann::json;

namespace {
// The table is built on the first call, so AddRoot works however early it runs, and GameManager is
// already in the table by then.
std::map<std::string, StatePaths::Root>& Roots() {
  static std::map<std::string, StatePaths::Root> roots = [] {
    std::map<std::string, StatePaths::Root> r;
    r["GameManager"] = {
        [](eng::World&) {
          auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
          return gm ? gm->ToJson() : json(nullptr);
        },
        [](eng::World&, const std::string& rest, const json& v, std::string& error) {
          if (!GameManager::HasInstance()) {
            error = "GameManager does not exist yet";
            return false;
          }
          return GameManager::Instance()->SetField(rest, v, error);
        }};
    return r;
  }();
  return roots;
}

json Vec(eng::Vec3 v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
}  // namespace

void StatePaths::AddRoot(const std::string& name, Root root) { Roots()[name] = std::move(root); }

namespace {
// The frame and the scene, the state's members beside the roots; `get` reads them too.
json FrameAndScene(eng::World& world) {
  return {{"frame", world.time.frameCount},
          {"scene", world.activeSceneName()},
          {"sceneIndex", world.activeScene()},
          {"time", world.time.time}};
}
}  // namespace

// Roots are written last, so one named like a frame or scene member takes its place, the same
// precedence Get gives it.
json StatePaths::State(eng::World& world) {
  json s = FrameAndScene(world);
  for (auto& [name, root] : Roots()) s[name] = root.get(world);
  return s;
}

// For GameManager.playerCoin the dot is at 11, so the head is GameManager and the walk starts at
// 12 with playerCoin. A path with no dot, or with nothing after the head's dot, answers the whole
// head value.
std::optional<json> StatePaths::Get(eng::World& world, const std::string& path, std::string& error) {
  auto dot = path.find('.');
  std::string head = path.substr(0, dot);
  auto it = Roots().find(head);
  json top = it == Roots().end() ? FrameAndScene(world) : json();
  if (it == Roots().end() && !top.contains(head)) {
    error = "unknown root '" + Shorten(head) + "'";
    return std::nullopt;
  }
  json v = it == Roots().end() ? top[head] : it->second.get(world);
  size_t pos = dot == std::string::npos ? path.size() : dot + 1;
  // Each part picks an object member or, in an array, an element by decimal index: with three
  // elements, 2 is found and 3 ends in the error. The limit of nine digits keeps std::stoul from
  // overflowing.
  while (pos < path.size()) {
    auto next = path.find('.', pos);
    std::string part = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    pos = next == std::string::npos ? path.size() : next + 1;
    if (v.is_object() && v.contains(part)) {
      v = json(v[part]);
    } else if (v.is_array() && !part.empty() && part.size() < 10 && part.find_first_not_of("0123456789") == std::string::npos &&
               std::stoul(part) < v.size()) {
      v = json(v[std::stoul(part)]);
    } else {
      error = "no value at '" + Shorten(path, 80) + "'";
      return std::nullopt;
    }
  }
  return v;
}

// Only the first dot splits the path, so Root.a.b reaches the setter as a.b, and any deeper walk
// is the setter's work. A root with an empty set function is read-only.
bool StatePaths::Set(eng::World& world, const std::string& path, const json& value, std::string& error) {
  auto dot = path.find('.');
  if (dot == std::string::npos) {
    error = "a path names a field: Root.field";
    return false;
  }
  auto it = Roots().find(path.substr(0, dot));
  if (it == Roots().end() || !it->second.set) {
    error = "unknown or read-only root '" + Shorten(path.substr(0, dot)) + "'";
    return false;
  }
  return it->second.set(world, path.substr(dot + 1), value, error);
}

json StatePaths::RenderObject(const eng::Renderable& r) {
  auto& t = r.transform();
  eng::Quat q = t.rotation();
  json o = {{"id", r.id().index},
            {"name", r.gameObject().name},
            {"look", game::LookKindName(r.look)},
            {"shape", eng::Renderable::ShapeName(r.shape)},
            {"color", r.color},
            {"size", Vec(r.size)},
            {"offset", Vec(r.offset)},
            {"position", Vec(t.position())},
            {"rotation", json::array({q.x, q.y, q.z, q.w})},
            {"scale", Vec(t.lossyScale())}};
  if (r.opacity < 1) o["opacity"] = r.opacity;
  if (!r.text.empty()) o["text"] = r.text;
  if (!r.style.empty()) o["style"] = r.style;
  // The animator's states by name (the frame's records give the current one by its place).
  if (const auto* a = r.gameObject().GetComponent<eng::Animator>()) {
    o["anim"] = a->StateNames();
    o["animState"] = a->CurrentState();
  }
  return o;
}

json StatePaths::RenderList(eng::World& world) {
  json out = json::array();
  for (auto* r : world.FindObjectsOfType<eng::Renderable>())
    if (r->visible && r->enabled()) out.push_back(RenderObject(*r));
  return out;
}

namespace {
bool Same3(const float (&a)[3], eng::Vec3 b) { return a[0] == b.x && a[1] == b.y && a[2] == b.z; }
void Put3(float (&a)[3], eng::Vec3 b) {
  a[0] = b.x;
  a[1] = b.y;
  a[2] = b.z;
}
}  // namespace

// Rebuilds records_ and changed_ from the visible, enabled objects; known_ lives on between
// updates as the side to compare with.
void RenderStream::Update(eng::World& world) {
  ++pass_;
  records_.clear();
  changed_ = json::array();
  for (auto* r : world.FindObjectsOfType<eng::Renderable>()) {
    if (!r->visible || !r->enabled()) continue;
    eng::ObjectId id = r->id();
    const std::string& name = r->gameObject().name;
    auto [it, fresh] = known_.try_emplace(id.index);
    Known& k = it->second;
    Look& l = k.look;
    // Fields are compared exactly. Position, rotation and scale are left out because the record
    // carries them each time. The generation catches an index taken over by another object even
    // when the look is identical.
    bool same = !fresh && k.generation == id.generation && l.shape == int(r->shape) && l.color == r->color &&
                Same3(l.size, r->size) && Same3(l.offset, r->offset) && l.opacity == r->opacity && l.text == r->text &&
                l.style == r->style && l.look == r->look && l.name == name;
    if (!same) {
      k.generation = id.generation;
      // One counter serves all objects: A and B, first seen, get 1 and 2; a new colour on A then
      // gives it 3 while B keeps 2.
      k.serial = ++nextSerial_;
      l.shape = int(r->shape);
      l.color = r->color;
      Put3(l.size, r->size);
      Put3(l.offset, r->offset);
      l.opacity = r->opacity;
      l.text = r->text;
      l.style = r->style;
      l.look = r->look;
      l.name = name;
      k.animated = r->gameObject().GetComponent<eng::Animator>() != nullptr;
      changed_.push_back(StatePaths::RenderObject(*r));
    }
    // Marks the entry as seen; the loop at the end drops entries that still hold an older pass.
    k.pass = pass_;
    auto& t = r->transform();
    eng::Vec3 p = t.position(), s = t.lossyScale();
    eng::Quat q = t.rotation();
    const auto* anim = k.animated ? r->gameObject().GetComponent<eng::Animator>() : nullptr;
    records_.push_back({int32_t(id.index), k.serial, {p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z},
                        anim ? anim->StateIndex() : -1, anim ? anim->StateTime() : 0.f});
  }
  // Objects no longer drawn are forgotten, so one drawn again counts as new.
  for (auto it = known_.begin(); it != known_.end();)
    it = it->second.pass == pass_ ? std::next(it) : known_.erase(it);
}
