#pragma once
namespace eng {
class Renderable;
}

// The fairy pet as the world controller sees it. The fairy serves this seam while it exists;
// without one there is nothing to show (the sale bonus is the controller's own).
class Pet {
 public:
  virtual ~Pet() = default;
  virtual void ShowPink() {}
  // What the pet looks like in the world, for a view that shows it elsewhere (a panel).
  virtual const eng::Renderable* Look() const { return nullptr; }
};
