#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/core/ContentCatalogues.h"

namespace eng::ui {
class Widget;
class Image;
class Text;
}
class GameManager;
class GameController;
class PlayCanvas;

// The confirmation screen of an egg reroll: the two kinds, the chance and the price in rock.
// The widgets are bound by the HUD layout; without them (a corral alone) the offer is only kept
// in `price` and nothing is drawn.
class RerollPanel : public eng::Component {
 public:
  eng::ui::Widget* greatDeal = nullptr;                               // ribbon of the day's first reroll
  eng::ui::Image* currentSlime = nullptr, *nextSlime = nullptr;       // plort icons
  eng::ui::Text* percentSuccess = nullptr;                            // "38%"
  eng::ui::Text* priceRock = nullptr;
  eng::ui::Image* rerollButtonImage = nullptr;                        // the pay button
  std::string enoughSprite = "reroll_enough", notEnoughSprite = "reroll_not_enough";
  eng::ui::Widget* arrow = nullptr;                                   // between the two icons
  eng::ui::Image* underButton = nullptr;                              // glow under the pay button
  eng::Handle<PlayCanvas> playCanvas;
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
  bool WantsFixedUpdate() const override { return false; }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void TakeArrowOrigin();
  void StopLoops();
  eng::Tween arrowTween_, glowScale_, glowFade_;
  bool originTaken_ = false;
};

// "38%": the chance rounded half to even, then the sign.
std::string PercentText(float percent);
