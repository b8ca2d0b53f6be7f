#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/core/ContentCatalogues.h"

class GameManager;
class GameController;

// The confirmation screen of an egg reroll: the two kinds, the chance and the price in rock.
// The panel's look is plain state here; the HUD draws it from these fields.
class RerollPanel : public eng::Component {
 public:
  bool greatDeal = false;            // ribbon of the first reroll of the day shown
  std::string currentSlime, nextSlime;  // plort icons
  std::string percentSuccess;        // "38%"
  std::string priceRock;
  std::string rerollButtonImage;     // enoughSprite or notEnoughSprite
  std::string enoughSprite = "reroll_enough", notEnoughSprite = "reroll_not_enough";
  eng::Vec3 arrow{};                 // the arrow's local position
  bool underButton = false;          // the glow under the button shown
  float underButtonScale = 1, underButtonAlpha = 1;
  game::SlimeData* slimeData = nullptr;
  GameManager* gameManager = nullptr;
  GameController* gameController = nullptr;
  int price = 0;
  eng::Vec3 arrowOrigin{};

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
  void StopLoops();
  eng::Tween arrowTween_, glowScale_, glowFade_;
};

// "38%": the chance rounded half to even, then the sign.
std::string PercentText(float percent);
