#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace eng::ui {
class Widget;
}
class Land;
class MinimapController;

// What the overhead map draws: one tile per plot (open, for sale, for sale with a building, or
// none) with the marker of what an open plot carries, and the player's marker. The tiles float
// high above the island, where only the map camera looks; they live under the map object, so
// they exist only while the map is open.
class MinimapView : public eng::Component {
 public:
  struct Tile {
    eng::Handle<Land> land;
    eng::Handle<eng::GameObject> tile, marker;
  };
  static constexpr float kHeight = 30;
  std::vector<Tile> tiles;
  eng::Handle<eng::GameObject> playerMarker, player;

  // Brings every tile and marker in line with its plot.
  void Refresh();

  void OnEnable() override;
  void Update() override;
};

// The HUD's map control: the button that opens the map panel and the panel's pan, zoom and close
// buttons, bound to the map controller.
class MinimapPanel : public eng::Component {
 public:
  eng::Handle<eng::GameObject> minimap;  // the MinimapController's object
  eng::ui::WidgetHandle<eng::ui::Widget> minimapButton;
  eng::ui::WidgetHandle<eng::ui::Widget> minimapPanel;

  bool IsOpen() const;
  void Open();
  void Close();
  MinimapController* Controller() const;

};
