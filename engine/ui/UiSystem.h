#pragma once
namespace eng {
class Input;
class UiSystem {
 public:
  void ProcessInput(Input& input) {}
  void Update(float unscaledDt) {}
};
}  // namespace eng
