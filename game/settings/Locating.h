#pragma once
#include "engine/ui/PanelComponent.h"
#include "engine/ui/Widgets.h"

// A diagnostic panel: where the geo-IP lookup places this device (continent, country, city).
class Locating : public eng::ui::PanelComponent {
 public:
  eng::ui::WidgetHandle<eng::ui::Text> textState, textContinent, textCountry, textCity;
  int lookups = 0;

  // Opens the panel and asks the lookup again.
  void Open();
  void Close() { SetOpen(false); }
  void Start() override;

 private:
  void Locate();
};
