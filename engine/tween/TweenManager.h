#pragma once
namespace eng {
class TweenManager {
 public:
  void Update(float dt, float unscaledDt) {}
};
}  // namespace eng
