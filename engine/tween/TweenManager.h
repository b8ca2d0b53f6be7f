#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

// Runs every tween of a world once per frame, after the sequences. Callbacks may create and kill
// tweens freely: new ones first run on the next update, killed ones are dropped after the pass.
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update(float dt, float unscaledDt);
  Tween Add(std::shared_ptr<detail::TweenCore> core);

  // Stops the target's tweens; with complete they jump to their end and run OnComplete first.
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  int ActiveCount() const;
  int TweensOf(const void* target) const;

  // Used by the handles.
  static void Complete(detail::TweenCore& t);

 private:
  static void Step(detail::TweenCore& t, float dt);
  static void Finish(detail::TweenCore& t, int cyclesPlayed);
  void Compact();

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  bool updating_ = false;
};

}  // namespace eng
