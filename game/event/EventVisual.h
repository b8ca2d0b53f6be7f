#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Widget.h"

// The season's dress of the world: the slime-king decoration or the snow one (both when both
// kinds are set), and the listed renderers and pictures in that kind's colours, snow winning.
class EventVisual : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> slimeKingObjects, noelObjects;
  std::vector<eng::Handle<eng::Renderable>> renderers;
  std::vector<uint32_t> slimeKingColors, noelColors;
  std::vector<eng::ui::WidgetHandle<eng::ui::Widget>> images;
  std::vector<std::string> slimeKingSprites, noelSprites;

  void Start() override;
};
