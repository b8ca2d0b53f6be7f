/*
 * Bends linear progress into the curve an EaseType selects, and gives the curves their names. Ease
 * settles both ends first, so the formulas only see t strictly between 0 and 1, and the bounce
 * curves are all built from the one OutBounce helper.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Vec.h"
#include "engine/math/FloatMath.h"

namespace eng {
namespace {

// Four parabolas of equal steepness, each shifted along t and lifted so that neighbours meet at 1.
// At t = 1/d1 the first gives n1/d1² = 1; the second dips to 0.75 at 1.5/d1 and is back at 1 by
// 2/d1.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

// The first test is written as a negation so that NaN also gives 0.
float Ease(EaseType type, float t) {
  // The ends are pinned so that a finished tween lands exactly on its value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  // c3 is c1 + 1 so that InBack ends at c3 - c1 = 1. c2 is the larger overshoot used by the two
  // half-length swings of InOutBack.
  constexpr float c1 = kBackOvershoot, c2 = c1 * 1.525f, c3 = c1 + 1;
  // Angular steps of the elastic sines: with 10 * t one swing takes 0.3 of the tween, with 20 * t
  // and c5 it takes 0.225.
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InSine: return 1 - Cos(t * kPi / 2);
    case EaseType::OutSine: return Sin(t * kPi / 2);
    case EaseType::InOutSine: return -(Cos(kPi * t) - 1) / 2;
    case EaseType::InQuad: return t * t;
    case EaseType::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut curves squeeze the In curve into the first half and its mirror into the second,
    // meeting at 0.5. Here t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    case EaseType::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case EaseType::InCubic: return t * t * t;
    case EaseType::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case EaseType::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
    case EaseType::InQuart: return t * t * t * t;
    case EaseType::OutQuart: return 1 - (1 - t) * (1 - t) * (1 - t) * (1 - t);
    case EaseType::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
    // Near t = 0 this is about 2^-10, not 0, so the exponential curves rely on the pinned ends for
    // an exact start or finish.
    case EaseType::InExpo: return Exp2(10 * t - 10);
    case EaseType::OutExpo: return 1 - Exp2(-10 * t);
    case EaseType::InOutExpo:
      return t < 0.5f ? Exp2(20 * t - 10) / 2 : (2 - Exp2(-20 * t + 10)) / 2;
    case EaseType::InBack: return c3 * t * t * t - c1 * t * t;
    // Passes the target before settling: t = 0.5 gives about 1.088, while InBack at the same point
    // gives about -0.088.
    case EaseType::OutBack: return 1 + c3 * (t - 1) * (t - 1) * (t - 1) + c1 * (t - 1) * (t - 1);
    case EaseType::InOutBack:
      return t < 0.5f ? ((2 * t) * (2 * t) * ((c2 + 1) * 2 * t - c2)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case EaseType::InElastic: return -Exp2(10 * t - 10) * Sin((t * 10 - 10.75f) * c4);
    case EaseType::OutElastic: return Exp2(-10 * t) * Sin((t * 10 - 0.75f) * c4) + 1;
    case EaseType::InOutElastic:
      return t < 0.5f ? -(Exp2(20 * t - 10) * Sin((20 * t - 11.125f) * c5)) / 2
                      : (Exp2(-20 * t + 10) * Sin((20 * t - 11.125f) * c5)) / 2 + 1;
    // Playing OutBounce backwards and upside down puts the small bounces at the start.
    case EaseType::InBounce: return 1 - OutBounce(1 - t);
    case EaseType::OutBounce: return OutBounce(t);
    case EaseType::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

const char* EaseName(EaseType type) {
  switch (type) {
    case EaseType::Linear: return "Linear";
    case EaseType::InSine: return "InSine";
    case EaseType::OutSine: return "OutSine";
    case EaseType::InOutSine: return "InOutSine";
    case EaseType::InQuad: return "InQuad";
    case EaseType::OutQuad: return "OutQuad";
    case EaseType::InOutQuad: return "InOutQuad";
    case EaseType::InCubic: return "InCubic";
    case EaseType::OutCubic: return "OutCubic";
    case EaseType::InOutCubic: return "InOutCubic";
    case EaseType::InQuart: return "InQuart";
    case EaseType::OutQuart: return "OutQuart";
    case EaseType::InOutQuart: return "InOutQuart";
    case EaseType::InExpo: return "InExpo";
    case EaseType::OutExpo: return "OutExpo";
    case EaseType::InOutExpo: return "InOutExpo";
    case EaseType::InBack: return "InBack";
    case EaseType::OutBack: return "OutBack";
    case EaseType::InOutBack: return "InOutBack";
    case EaseType::InElastic: return "InElastic";
    case EaseType::OutElastic: return "OutElastic";
    case EaseType::InOutElastic: return "InOutElastic";
    case EaseType::InBounce: return "InBounce";
    case EaseType::OutBounce: return "OutBounce";
    case EaseType::InOutBounce: return "InOutBounce";
  }
  return "?";
}

}  // namespace eng
