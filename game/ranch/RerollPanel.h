#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PanelComponent.h"
#include "game/core/ContentCatalogues.h"

namespace eng::ui {
class Widget;
class Image;
class Text;
}
class GameManager;
class GameController;

// The confirmation screen of an egg reroll: the two kinds, the chance and the price in rock.
// The widgets are bound by the HUD layout; without them (a corral alone) the offer is only kept
// in `price` and nothing is drawn. Its root is shown and hidden by the HUD.
class RerollPanel : public eng::ui::PanelComponent {
 public:
  eng::ui::WidgetHandle<eng::ui::Widget> greatDeal;                               // ribbon of the day's first reroll
  eng::ui::WidgetHandle<eng::ui::Image> currentSlime, nextSlime;       // plort icons
  eng::ui::WidgetHandle<eng::ui::Text> percentSuccess;                            // "38%"
  eng::ui::WidgetHandle<eng::ui::Text> priceRock;
  eng::ui::WidgetHandle<eng::ui::Image> rerollButtonImage;                        // the pay button
  std::string enoughSprite = "reroll_enough", notEnoughSprite = "reroll_not_enough";
  eng::ui::WidgetHandle<eng::ui::Widget> arrow;                                   // between the two icons
  eng::ui::WidgetHandle<eng::ui::Image> underButton;                              // glow under the pay button
  game::SlimeData* slimeData = nullptr;
  GameManager* gameManager = nullptr;
  eng::Handle<GameController> gameController;
  int price = 0;
  eng::Vec2 arrowOrigin{};

  void ShowConfirm(int current, int next, float percent, int rock);
  void Reroll();
  void Close();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void TakeArrowOrigin();
  void StopLoops();
  eng::Tween arrowTween_, glowScale_, glowFade_;
  bool originTaken_ = false;
};

// "38%": the chance rounded half to even, then the sign.
std::string PercentText(float percent);
