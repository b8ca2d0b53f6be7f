#pragma once
// The fairy pet as the world controller sees it. The fairy serves this seam while it exists;
// without one there is nothing to show (the sale bonus is the controller's own).
class Pet {
 public:
  virtual ~Pet() = default;
  virtual void ShowPink() {}
};
