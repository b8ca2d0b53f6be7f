/*
 * Sends events to listeners kept in a map by event id, through a dispatcher that lives as a
 * component in the current world. The file-level handle points at the active dispatcher: Awake
 * claims it, OnDestroy releases it, and Instance creates a new object when it is empty.
 * Registration appends to an id's list, and posting calls that list in registration order.
 */
#include "game/core/EventDispatcher.h"

namespace {
eng::Handle<EventDispatcher> s_instance;
constexpr const char* kNames[] = {
    "None", "OnSaveLandData", "OnEggHatched", "OnEggHatchedFromReroll", "OnEventEggHatched",
    "OnSlimeCountChange", "OnCoinChange", "OnRockChange", "OnBrickChange", "OnPlayerLevelChange",
    "OnEmptyRock", "OnRain", "OnSpawnGift", "OnFreeRainTimeUp", "OnFishCaught", "OnFreeChestAvailable",
    "OnFreeChestUnlock", "OnFreeChestClaim", "OnSlimeKingAvailable", "OnPetTimeUp", "OnPlayerChooseOutfit",
    "OnPlayerChooseGun", "OnLoginRewardReady", "OnLoginRewardReceived", "OnRainPanelShowed", "OnFishShopOpen"};
}  // namespace

const char* EventIDName(EventID id) {
  auto i = static_cast<int>(id);
  // The names are looked up by position, so kNames must follow the order of the enum, and 25 is
  // its last index.
  return i >= 0 && i <= 25 ? kNames[i] : "Unknown";
}

EventDispatcher* EventDispatcher::Instance() {
  if (auto* d = s_instance.get()) return d;
  auto* o = eng::World::Current().CreateObject("Singleton - EventDispatcher");
  return o->AddComponent<EventDispatcher>();
}

bool EventDispatcher::HasInstance() { return static_cast<bool>(s_instance); }

void EventDispatcher::Awake() {
  // A second dispatcher destroys its own object and leaves the handle with the first; the flag
  // makes its OnDestroy do nothing.
  if (s_instance && s_instance.get() != this) {
    discarded_ = true;
    gameObject().world().Destroy(&gameObject());
    return;
  }
  s_instance.Reset(this);
}

void EventDispatcher::OnDestroy() {
  if (discarded_ || s_instance.get() != this) return;
  ClearAllListener();
  s_instance.Reset();
}

void EventDispatcher::RegisterListener(EventID id, const void* owner, std::function<void(const std::any&)> cb) {
  listeners_[id].push_back({owner, std::move(cb)});
}

void EventDispatcher::PostEvent(EventID id, const std::any& payload) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  // RemoveListener can leave an empty list behind, so HasEntry stays true until the next post
  // drops it here.
  if (it->second.empty()) {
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
      // A reverse iterator's base() is one element further on, hence the step. With owners A, B,
      // A, removing A leaves A, B.
      list.erase(std::next(r).base());
      return;
    }
}

void EventDispatcher::ClearAllListener() { listeners_.clear(); }

size_t EventDispatcher::ListenerCount(EventID id) const {
  auto it = listeners_.find(id);
  return it == listeners_.end() ? 0 : it->second.size();
}
