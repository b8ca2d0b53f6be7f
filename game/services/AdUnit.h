#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/services/Vast.h"

// One ad unit of a network: asks the ad server for an ad of its format and keeps the loaded one
// until it is shown. Answers arrive on the frame's thread; a unit destroyed meanwhile ignores them.
class AdUnit {
 public:
  AdUnit(std::string network, std::string format, std::string placement)
      : network_(std::move(network)), format_(std::move(format)), placement_(std::move(placement)) {}

  // `done(true, "")` once an ad is loaded; `done(false, why)` on no fill, an error or no answer.
  // A request while one is under way or an ad is loaded does nothing.
  void Load(eng::World& world, std::function<void(bool loaded, const std::string& why)> done);
  bool loaded() const { return state_->loaded; }
  bool loading() const { return state_->loading; }
  // The loaded ad, taken out of the unit (it is shown once).
  VastAd Take();
  const VastAd& ad() const { return state_->ad; }
  const std::string& format() const { return format_; }
  const std::string& placement() const { return placement_; }
  int requests() const { return state_->requests; }

 private:
  struct State {
    bool loading = false, loaded = false;
    VastAd ad;
    int requests = 0;
  };
  std::string network_, format_, placement_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
