#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/World.h"

enum class EventID : int32_t {
  None = 0,
  OnSaveLandData = 1,
  OnEggHatched = 2,
  OnEggHatchedFromReroll = 3,
  OnEventEggHatched = 4,
  OnSlimeCountChange = 5,
  OnCoinChange = 6,
  OnRockChange = 7,
  OnBrickChange = 8,
  OnPlayerLevelChange = 9,
  OnEmptyRock = 10,
  OnRain = 11,
  OnSpawnGift = 12,
  OnFreeRainTimeUp = 13,
  OnFishCaught = 14,
  OnFreeChestAvailable = 15,
  OnFreeChestUnlock = 16,
  OnFreeChestClaim = 17,
  OnSlimeKingAvailable = 18,
  OnPetTimeUp = 19,
  OnPlayerChooseOutfit = 20,
  OnPlayerChooseGun = 21,
  OnLoginRewardReady = 22,
  OnLoginRewardReceived = 23,
  OnRainPanelShowed = 24,
  OnFishShopOpen = 25,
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
  bool WantsFixedUpdate() const override { return false; }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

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
