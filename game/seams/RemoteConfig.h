#pragma once
#include "engine/core/DateTime.h"

// The remote configuration as the play scene asks for it at each start. The null form is a game
// without the remote configuration manager: no event, the statue's bonus at its default.
struct RemoteConfig {
  virtual ~RemoteConfig() = default;
  // The event window and the day's tickets, derived at each start of the play scene.
  virtual void SetUpConfigData() {}
  virtual float SlimeKingBonus() const { return 0.1f; }
  virtual bool EventIsOpening() const { return false; }
  // The loader has applied an answer (fresh, cached or default).
  virtual bool IsLoaded() const { return false; }
  // The event's window and kind, as the set-up derived them.
  virtual eng::DateTime StartTime() const { return {}; }
  virtual int EventTimeLength() const { return 7; }
  virtual bool IsSlimeKing() const { return false; }
  virtual bool IsNoel() const { return false; }
  // The season's brick goal, and the lifetime coins past which (+1000) the portals carry the player.
  virtual int MaxBrick() const { return 210; }
  virtual float CoinToShowAd() const { return 5000; }
};
