#pragma once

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
};
