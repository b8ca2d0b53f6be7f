/*
 * Delivers posted events to the callbacks registered under their id, in the order of registration,
 * through one bus kept as a service of the current world. Instance() finds or creates that
 * component, Awake() provides it as the service or destroys a duplicate, and OnDestroy() withdraws
 * it.
 */
#include "game/core/EventDispatcher.h"

#include <iterator>

namespace {
constexpr const char* kNames[] = {
#define MIRELOT_EVENT_NAME(name) #name,
    MIRELOT_EVENT_IDS(MIRELOT_EVENT_NAME)
#undef MIRELOT_EVENT_NAME
};
constexpr int kEventCount = int(std::size(kNames));
}  // namespace

const char* EventIDName(EventID id) {
  auto i = static_cast<int>(id);
  return i >= 0 && i < kEventCount ? kNames[i] : "Unknown";
}

// The bus of the current world's scene, made on first use.
EventDispatcher* EventDispatcher::Instance() {
  if (auto* d = eng::FindService<EventDispatcher>()) return d;
  auto* o = eng::World::Current().CreateObject("Singleton - EventDispatcher");
  return o->AddComponent<EventDispatcher>();
}

bool EventDispatcher::HasInstance() { return eng::FindService<EventDispatcher>() != nullptr; }

void EventDispatcher::Awake() {
  if (auto* d = eng::FindService<EventDispatcher>(); d && d != this) {
    // Marks the duplicate, so its OnDestroy() leaves the bus in service untouched.
    discarded_ = true;
    gameObject().world().Destroy(&gameObject());
    return;
  }
  gameObject().world().services().Provide<EventDispatcher>(*this);
}

void EventDispatcher::OnDestroy() {
  if (discarded_ || eng::FindService<EventDispatcher>() != this) return;
  ClearAllListener();
  gameObject().world().services().Withdraw<EventDispatcher>(*this);
}

void EventDispatcher::RegisterListener(EventID id, const void* owner, std::function<void(const std::any&)> cb) {
  listeners_[id].push_back({owner, std::move(cb)});
}

void EventDispatcher::PostEvent(EventID id, const std::any& payload) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  if (it->second.empty()) {
    // RemoveListener() can leave an empty list behind; it goes here, so HasEntry() may stay true
    // until the next post.
    listeners_.erase(it);
    return;
  }
  // A snapshot: listeners added or removed by a callback take effect from the next post.
  auto callbacks = it->second;
  for (auto& l : callbacks) l.callback(payload);
}

void EventDispatcher::RemoveListener(EventID id, const void* owner) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto r = list.rbegin(); r != list.rend(); ++r)
    if (r->owner == owner) {
      // A reverse iterator's base() lies one past its element, so stepping on first gives the
      // forward iterator of this very entry. With owners A, B, A, removing A erases the third.
      list.erase(std::next(r).base());
      return;
    }
}

void EventDispatcher::ClearAllListener() { listeners_.clear(); }

size_t EventDispatcher::ListenerCount(EventID id) const {
  auto it = listeners_.find(id);
  return it == listeners_.end() ? 0 : it->second.size();
}
