#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/World.h"

// Every event of the game, in the order of its number; a new event adds one line at the end.
#define MIRELOT_EVENT_IDS(X) \
  X(None)                    \
  X(OnSaveLandData)          \
  X(OnEggHatched)            \
  X(OnEggHatchedFromReroll)  \
  X(OnEventEggHatched)       \
  X(OnSlimeCountChange)      \
  X(OnCoinChange)            \
  X(OnRockChange)            \
  X(OnBrickChange)           \
  X(OnPlayerLevelChange)     \
  X(OnEmptyRock)             \
  X(OnRain)                  \
  X(OnSpawnGift)             \
  X(OnFreeRainTimeUp)        \
  X(OnFishCaught)            \
  X(OnFreeChestAvailable)    \
  X(OnFreeChestUnlock)       \
  X(OnFreeChestClaim)        \
  X(OnSlimeKingAvailable)    \
  X(OnPetTimeUp)             \
  X(OnPlayerChooseOutfit)    \
  X(OnPlayerChooseGun)       \
  X(OnLoginRewardReady)      \
  X(OnLoginRewardReceived)   \
  X(OnRainPanelShowed)       \
  X(OnFishShopOpen)

enum class EventID : int32_t {
#define MIRELOT_EVENT_ID(name) name,
  MIRELOT_EVENT_IDS(MIRELOT_EVENT_ID)
#undef MIRELOT_EVENT_ID
};
const char* EventIDName(EventID id);

// A listener is a callback with the identity of its owner, so that it can be removed again.
struct EventListener {
  const void* owner = nullptr;
  std::function<void(const std::any&)> callback;
};

// The event bus of the loaded scene. It is a scene object: loading a scene discards it with every
// registration made in the old scene, and the next access makes a fresh one.
class EventDispatcher : public eng::Component {
 public:
  static EventDispatcher* Instance();
  static bool HasInstance();

  void RegisterListener(EventID id, const void* owner, std::function<void(const std::any&)> callback);
  void PostEvent(EventID id, const std::any& payload = {});
  // Removes the last registration of that owner for the id.
  void RemoveListener(EventID id, const void* owner);
  void ClearAllListener();
  bool HasEntry(EventID id) const { return listeners_.count(id) > 0; }
  size_t ListenerCount(EventID id) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<EventID, std::vector<EventListener>> listeners_;
  bool discarded_ = false;
};

// The convenience forms every component uses; the sender only names the caller.
namespace Events {
inline void RegisterListener(EventID id, const void* owner, std::function<void(const std::any&)> cb) {
  EventDispatcher::Instance()->RegisterListener(id, owner, std::move(cb));
}
inline void PostEvent(EventID id, const std::any& payload = {}) { EventDispatcher::Instance()->PostEvent(id, payload); }
// Removing from a scene that is going away must not make a new bus.
inline void RemoveListener(EventID id, const void* owner) {
  if (EventDispatcher::HasInstance()) EventDispatcher::Instance()->RemoveListener(id, owner);
}
}  // namespace Events
