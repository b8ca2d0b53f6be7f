/*
 * Runs the HUD of the three minigames as one shared flow, with a Game index picking the panel,
 * state, ad placement and delay. Begin opens a panel and switches the game state and camera; Offer
 * shows the again and close buttons; paying with rock or a video leads to PlayAgain, which
 * restarts the round through the controller. Close asks the controller to finish, and End restores
 * normal play. The numeral and camera return after a delay, which a change of endSerial_ makes
 * void. Update hands stick and key input to the controller in the firefly and bunny games.
 */
#include "game/minigames/MinigamePanelsUI.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/seams/GameDefine.h"
#include "game/core/GameManager.h"
#include "game/core/Wallet.h"
#include "game/seams/CameraShots.h"
#include "game/seams/HudCounters.h"
#include "game/seams/HudPanels.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/PlayerView.h"
#include "game/seams/TrackingEvent.h"

using eng::ui::IsShown;
using eng::ui::SetShown;
using eng::ui::SetText;

namespace {
// Indexed by Game, as are kPlacements and kBackDelay: Rock 0, Firefly 1, Bunny 2. Reordering the
// enum or one array alone would mix up the games.
constexpr GameState kStates[] = {GameState::Rock, GameState::Firefly, GameState::Bunny};
const char* const kPlacements[] = {GameDefine::ROCKAGAIN, GameDefine::FIREFLYAGAIN, GameDefine::BUNNYAGAIN};
// The counters and the normal camera come back this long after a close.
constexpr float kBackDelay[] = {0.5f, 1.0f, 0.5f};
// Units a second the arrow keys slide the bunny.
constexpr float kKeySlideSpeed = 6;
}  // namespace

// Registering as the MinigamePanels service lets game code open, offer and end minigames without
// knowing this class.
void MinigamePanelsUI::Awake() {
  RefreshController(gameController);
  gameObject().world().services().Provide<MinigamePanels>(*this);
}

bool MinigamePanelsUI::IsOpen() const { return OpenGame() >= 0; }

// The lowest index wins if more than one panel is shown; IsOpen relies on -1 meaning none.
int MinigamePanelsUI::OpenGame() const {
  for (int g = 0; g < 3; ++g)
    if (IsShown(panels[size_t(g)].panel)) return g;
  return -1;
}

// The again button stands for the whole offer, since Offer and PlayAgain switch it together with
// the close and video buttons.
bool MinigamePanelsUI::IsOffering(Game g) const { return IsShown(panels[size_t(g)].againBtn); }

void MinigamePanelsUI::ShowHint(Game g, bool shown) {
  const Panel& p = panels[size_t(g)];
  if (g == Firefly) return;  // the shoot button hides itself once pressed
  SetShown(p.hint, shown);
  if (g == Bunny) SetShown(sliderImage, shown);
}

void MinigamePanelsUI::LogPlay(Game g, bool isFirst, bool isAd) {
  if (g == Rock) TrackingEvent::LogEventRock(isFirst, isAd);
  else if (g == Firefly) TrackingEvent::LogEventFirefly(isFirst, isAd);
  else TrackingEvent::LogEventBunny(isFirst, isAd);
}

void MinigamePanelsUI::Begin(Game g) {
  RefreshController(gameController);
  ++endSerial_;  // a close's delayed return no longer applies
  eng::Service<PlayerView>().ShowModel(false);
  if (GameManager* gm = GameManager::Instance()) gm->gameState = kStates[g];
  HudCounters& hud = eng::Service<HudCounters>();
  hud.ShowPlayButtons(false);
  const Panel& p = panels[size_t(g)];
  for (W w : {p.closeBtn, p.againBtn, p.againVideoBtn}) SetShown(w, false);
  SetShown(p.panel, true);
  if (g == Firefly) SetShown(shotFireflyButton, true);
  else ShowHint(g, true);
  hud.ShowNumeral(false);
  CameraShots& cam = eng::Service<CameraShots>();
  if (g == Rock) cam.HatchCamera();
  else if (g == Firefly) cam.FireflyCamera();
  else cam.BunnyCamera();
  // The opening play is logged as first and without an ad; PlayAgain logs the extra one as not
  // first, with how it was paid.
  LogPlay(g, true, false);
}

void MinigamePanelsUI::Offer(Game g) {
  const Panel& p = panels[size_t(g)];
  for (W w : {p.closeBtn, p.againBtn, p.againVideoBtn}) SetShown(w, true);
  ShowHint(g, false);
  const GameManager* gm = GameManager::Instance();
  // Without a game manager the label reads 1, but AgainWithRock then spends nothing and starts
  // nothing.
  SetText(p.priceText, std::to_string(gm ? gm->playAgainGemsCount : 1));
  TrackingEvent::LogEventAdRewardOffer(kPlacements[g]);
}

// The offer check comes before the spending: PlayAgain hides the button, so a second press in the
// same offer returns here and is not charged again.
void MinigamePanelsUI::AgainWithRock(Game g) {
  if (!IsOffering(g)) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Too little rock: the pop-up says so and the offer stays.
  if (!gm->wallet.Spend(Currency::Rock, float(gm->playAgainGemsCount))) {
    eng::Service<HudCounters>().ShowPopUpNotEnoughGems();
    return;
  }
  PlayAgain(g, false);
}

void MinigamePanelsUI::AgainWithVideo(Game g) {
  if (!IsOffering(g) || videoShowing) return;
  // Set before the ad call, so even a callback that comes at once finds it true and clears it
  // last; meanwhile further presses are ignored.
  videoShowing = true;
  // The callback may outlive this panel, so it holds a handle and looks the panel up again instead
  // of capturing `this`.
  eng::Handle<MinigamePanelsUI> self(this);
  eng::Service<AdService>().ShowRewarded(kPlacements[g], [self, g](AdResult r) {
    MinigamePanelsUI* ui = self.get();
    if (!ui) return;
    // Cleared for whatever result came, before it is examined; otherwise a video that failed or
    // was cut short would block the button for good.
    ui->videoShowing = false;
    if (r == AdResult::Rewarded) {
      // Only while the offer still stands: a close during the video ended the minigame.
      if (ui->IsOffering(g)) ui->PlayAgain(g, true);
    } else if (r == AdResult::NotLoaded) {
      eng::Service<NavigationPanels>().NoVideo();
    }
  });
}

void MinigamePanelsUI::PlayAgain(Game g, bool byVideo) {
  const Panel& p = panels[size_t(g)];
  for (W w : {p.closeBtn, p.againBtn, p.againVideoBtn}) SetShown(w, false);
  ShowHint(g, true);
  if (GameController* gc = gameController.get()) {
    if (g == Rock) gc->TapRockAgain();
    else if (g == Firefly) gc->FeedAgain();
    else gc->FeedBunnyAgain();
  }
  LogPlay(g, false, byVideo);
}

// With a controller the panel stays up here and goes away when End is called through the
// MinigamePanels interface. Without one nobody else would end the game, so End is called directly.
void MinigamePanelsUI::Close(Game g) {
  if (!IsShown(panels[size_t(g)].panel)) return;
  GameController* gc = gameController.get();
  if (!gc) {
    End(g);
    return;
  }
  if (g == Rock) gc->CloseTapRock();
  else if (g == Firefly) gc->CloseFeedFirefly();
  else gc->CloseFeedBunny();
}

void MinigamePanelsUI::End(Game g) {
  eng::Service<PlayerView>().ShowModel(true);
  eng::Service<HudPanels>().HoldRainPrompt(3);
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::Playing;
  eng::Service<HudCounters>().ShowPlayButtons(true);
  const Panel& p = panels[size_t(g)];
  SetShown(p.panel, false);
  if (g == Firefly) SetShown(shotFireflyButton, false);
  if (auto* stick = dynamic_cast<eng::ui::Joystick*>(fireflyJoystick.get())) stick->Recenter();
  // Each End and Begin takes a new number, and the delayed call acts only if its own is still
  // current. If this close takes 4 and a minigame begins within the delay, the number becomes 5,
  // and the old call cannot pull the camera back to normal in the middle of play.
  const int serial = ++endSerial_;
  eng::Handle<MinigamePanelsUI> self(this);
  eng::DelayedCall(kBackDelay[g], [self, serial] {
    MinigamePanelsUI* ui = self.get();
    if (!ui || ui->endSerial_ != serial) return;
    eng::Service<HudCounters>().ShowNumeral(true);
    eng::Service<CameraShots>().NormalCamera();
  }).SetLink(&gameObject());
}

void MinigamePanelsUI::ShotCarrotToFirefly() {
  if (!IsShown(panels[Firefly].panel)) return;
  SetShown(shotFireflyButton, false);
  if (GameController* gc = gameController.get()) gc->ShotCarrotToFirefly();
}

// `value` is the filled share of the meter; at 1 the meter's image is hidden, and ShowHint brings
// it back for the next bunny round.
void MinigamePanelsUI::ChangeCarrotSlider(float value) {
  if (auto* s = dynamic_cast<eng::ui::Slider*>(carrotSlider.get())) s->SetNormalizedValue(value);
  if (value >= 1) SetShown(sliderImage, false);
}

void MinigamePanelsUI::Update() {
  GameController* gc = gameController.get();
  const GameManager* gm = GameManager::Instance();
  // Both are needed: the state decides which input applies, and the controller receives it.
  if (!gc || !gm) return;
  const eng::Input& input = gameObject().world().input;
  if (gm->gameState == GameState::Firefly) {
    // The second stick aims the gun; without a finger on it the keys (or the walking stick) do.
    auto* stick = dynamic_cast<eng::ui::Joystick*>(fireflyJoystick.get());
    // A finger resting at the stick's centre still counts as dragging, so the keys do not take
    // over until it lifts.
    const eng::Vec2 v = stick && stick->dragging() ? stick->Value() : input.joystick();
    gc->fireflyJoystick.Horizontal = v.x;
    gc->fireflyJoystick.Vertical = v.y;
  } else if (gm->gameState == GameState::Bunny && !gc->isSwiping && input.joystick().x != 0) {
    // The arrow keys slide the bunny as a swipe would.
    const float step = input.joystick().x * kKeySlideSpeed * gameObject().world().time.deltaTime;
    // Scaled by the frame time so the speed does not depend on the frame rate: a full push at 0.02
    // s a frame moves 6 * 0.02 = 0.12 units. The clamp keeps the bunny within travelDistance on
    // either side.
    gc->offsetX = std::clamp(gc->offsetX + step, -gc->travelDistance, gc->travelDistance);
  }
}
