#pragma once

namespace eng {

// Easing curves of the tweens. OutQuad is what a tween gets unless told otherwise.
enum class EaseType {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

constexpr EaseType kDefaultEase = EaseType::OutQuad;
constexpr float kBackOvershoot = 1.70158f;

// Maps progress t in [0, 1] to eased progress; exactly 0 at t <= 0 and 1 at t >= 1. Back and
// elastic curves leave [0, 1] in between.
float Ease(EaseType type, float t);
const char* EaseName(EaseType type);

}  // namespace eng
