#pragma once
#include <map>
#include <string>

#include "engine/core/Object.h"

namespace eng {
class NavArea;
}

// The walkable ground of the workers and walking slimes: one rectangle per open plot of the
// island, added as plots open (and dropped if one closes). It sits beside the scene's NavArea.
class RanchNavGround : public eng::Component {
 public:
  float plotSize = 20;
  eng::Handle<eng::NavArea> area;

  // Brings the area in line with the plots; true when it changed.
  bool Sync();
  int openPlots() const { return static_cast<int>(rects_.size()); }

  void Start() override;
  void Update() override;

 private:
  std::map<std::string, int> rects_;  // plot id -> rectangle id
};
