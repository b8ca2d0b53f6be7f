#pragma once
#include <array>

#include "engine/ui/PanelComponent.h"
#include "game/core/GameEnums.h"
#include "game/seams/AdService.h"
#include "game/seams/MinigamePanels.h"

class GameController;

// The HUD side of the rock, firefly and bunny minigames: each one's panel with its hint, and the
// offer at its end to play once more for rock or for a rewarded video, or to close.
class MinigamePanelsUI : public eng::ui::PanelComponent, public MinigamePanels {
 public:
  enum Game { Rock = 0, Firefly = 1, Bunny = 2 };
  struct Panel {
    W panel = nullptr, closeBtn = nullptr, againBtn = nullptr, againVideoBtn = nullptr, priceText = nullptr;
    W hint = nullptr;
  };
  std::array<Panel, 3> panels;
  // The firefly's shoot button is its hint; the bunny's meter shows beside its swipe hint.
  W shotFireflyButton = nullptr, carrotSlider = nullptr, sliderImage = nullptr;
  // The second stick of the firefly minigame, which aims the gun.
  W fireflyJoystick = nullptr;
  eng::Handle<GameController> gameController;
  // A video asked for by an again button is still showing.
  bool videoShowing = false;

  // --- MinigamePanels ---
  bool IsOpen() const override;
  void OnHavestRockSlime(eng::Component&) override { Begin(Rock); }
  void ShowRockAgain() override { Offer(Rock); }
  void EndRock() override { End(Rock); }
  void OnFeedFireflySlime(eng::Component&) override { Begin(Firefly); }
  void ShowFireflyAgain() override { Offer(Firefly); }
  void EndFirefly() override { End(Firefly); }
  void OnHavestBunnySlime(eng::Component&) override { Begin(Bunny); }
  void ShowBunnyAgain() override { Offer(Bunny); }
  void EndBunny() override { End(Bunny); }
  void ChangeCarrotSlider(float value) override;

  // --- buttons ---
  void TapRockAgain() { AgainWithVideo(Rock); }
  void TapRockAgainUseRock() { AgainWithRock(Rock); }
  void CloseRockPanel() { Close(Rock); }
  void ShotCarrotToFirefly();
  void FeedFireflyAgain() { AgainWithVideo(Firefly); }
  void FeedFireflyAgainUseRock() { AgainWithRock(Firefly); }
  void CloseFireflyPanel() { Close(Firefly); }
  void FeedBunnyAgain() { AgainWithVideo(Bunny); }
  void FeedBunnyAgainUseRock() { AgainWithRock(Bunny); }
  void CloseBunnyPanel() { Close(Bunny); }

  // Whether the again offer of that minigame is up.
  bool IsOffering(Game g) const;
  // The minigame whose panel is open, or -1.
  int OpenGame() const;

  void Awake() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  void Begin(Game g);
  void Offer(Game g);
  void AgainWithRock(Game g);
  void AgainWithVideo(Game g);
  // Steps after the again play is paid: hide the offer, show the hint, restart, log.
  void PlayAgain(Game g, bool byVideo);
  void Close(Game g);
  void End(Game g);
  void ShowHint(Game g, bool shown);
  void LogPlay(Game g, bool isFirst, bool isAd);
  int endSerial_ = 0;
};
