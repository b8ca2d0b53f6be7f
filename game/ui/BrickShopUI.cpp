/*
 * Trades plorts for bricks and, once the goal is met, spends the bricks on the season's monument.
 * ReloadUI redraws the panel from the GameManager's record in one of three states: already built,
 * ready to build, or still trading. The two coin methods credit the whole reward first and then
 * start Shower, which animates it, waits for the record to say the monument stands and closes the
 * shop. While showering_ is set, no new build is accepted.
 */
#include "game/ui/BrickShopUI.h"

#include <string>

#include "engine/core/World.h"
#include "engine/format/Format.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Widgets.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/ranch/CoinShowers.h"
#include "game/seams/GameAudio.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/TrackingEvent.h"
#include "game/ui/PlayCanvas.h"

using eng::ui::SetShown;

namespace {
GameManager* Record() { return GameManager::Instance(); }
void Tint(eng::ui::Widget* w, eng::ui::Color c) {
  if (auto* image = dynamic_cast<eng::ui::Image*>(w)) image->color = c;
}
}  // namespace

void BrickShopUI::Awake() { gameObject().world().services().Provide<BrickShopUI>(*this); }

int BrickShopUI::Goal() const { return eng::Service<RemoteConfig>().MaxBrick(); }

void BrickShopUI::Update() {
  // TurnedOpen comes from the panel base; the refresh hangs on it, so counts changed while the
  // panel was closed are read on opening.
  if (TurnedOpen()) OnOpened();
  // The shine turns a full turn every 2 s while the panel shows.
  if (IsOpen() && shine) shine->rotation -= 180 * gameObject().world().time.deltaTime;
}

void BrickShopUI::OnOpened() {
  ReloadUI();
  SetShown(shopImage, true);
  SetShown(coinsImage, false);
}

void BrickShopUI::ReloadUI() {
  GameManager* gm = Record();
  if (!gm) return;
  // Everything optional is hidden first, so each early return below leaves only the widgets of its
  // own state.
  SetShown(buildedText, false);
  SetShown(buildBtn, false);
  for (auto& b : exchangeButtons) SetShown(b, false);
  auto& remote = eng::Service<RemoteConfig>();
  if ((remote.IsSlimeKing() && gm->slimeKingBuilded) || (remote.IsNoel() && gm->christmasTreeBuilded)) {
    SetShown(buildedText, true);
    SetShown(brickSlider, false);
    SetShown(brickText, false);
    return;
  }
  SetShown(brickSlider, true);
  SetShown(brickText, true);
  if (auto* bar = dynamic_cast<eng::ui::Slider*>(brickSlider.get())) {
    bar->SetRange(0, float(Goal()));
    // Set without notifying, so a refresh does not fire the slider's change listeners.
    bar->SetValueWithoutNotify(float(gm->playerBrick));
  }
  eng::ui::SetText(brickText, std::to_string(gm->playerBrick) + "/" + std::to_string(Goal()));
  // Reaching the goal exactly is enough. The return leaves the exchange buttons hidden, so trading
  // stops being offered at that point.
  if (Goal() <= gm->playerBrick) {
    SetShown(buildBtn, true);
    return;
  }
  for (size_t i = 0; i < exchangeButtons.size(); ++i) {
    SetShown(exchangeButtons[i], true);
    // The four buttons stand for kinds 11 to 14 in order, so the fire button, i = 2, reads
    // plortCount[13]. Pink only signals too few plorts; the refusal itself is in
    // ExchangeBrickFromPlort.
    Tint(exchangeButtons[i], gm->plortCount[11 + i] < kPlortsPerTrade ? pink : white);
  }
}

void BrickShopUI::ExchangeKind(int slimeId) {
  const auto& all = game::SlimeData::Instance().slimeInfos;
  if (slimeId >= 0 && size_t(slimeId) < all.size()) ExchangeBrickFromPlort(all[size_t(slimeId)]);
}

void BrickShopUI::ExchangeBrickFromPlort(const game::SlimeInfo& slimeInfo) {
  GameManager* gm = Record();
  if (!gm || slimeInfo.sId < 0 || slimeInfo.sId >= kSlimeKinds) return;
  auto& plorts = gm->plortCount[size_t(slimeInfo.sId)];
  // One trade per call: 16 plorts are needed, so 15 are refused, and 35 leave 19. The reference
  // into plortCount makes the subtraction below change the record itself.
  if (plorts <= kPlortsPerTrade - 1) return;
  plorts -= kPlortsPerTrade;
  // The price is the number of bricks, with any fraction cut off.
  const int bricks = int(slimeInfo.price);
  // Earned bricks count on the event's board too; the wallet posts the change and logs the total.
  gm->wallet.Earn(Currency::Brick, float(bricks));
  // Prices 1 to 3 map to effects 0 to 2. Another price still pays out but shows no effect, and the
  // test keeps the index inside the array.
  if (bricks >= 1 && bricks <= 3) ShowPartical(plusParticles[size_t(bricks - 1)]);
  Sounds().PlaySfx("sell");
  // Redrawn after the trade is booked, so the tints follow the plorts that are left.
  ReloadUI();
  Events::PostEvent(EventID::OnSlimeCountChange);
}

void BrickShopUI::ShowPartical(eng::ui::Widget* effect) {
  if (!effect) return;
  // Switching off and on restarts an effect that is still showing from the previous trade.
  effect->SetActive(false);
  effect->SetActive(true);
  // The delayed call keeps a handle instead of the raw pointer, because the widget may be gone 0.8
  // seconds later.
  eng::ui::WidgetHandle<eng::ui::Widget> held = effect;
  eng::DelayedCall(*effect, 0.8f, [held] { SetShown(held, false); });
}

void BrickShopUI::Build() {
  // Any season other than Noel takes the statue path.
  if (eng::Service<RemoteConfig>().IsNoel()) BuildChristmasTree();
  else BuildSlimeKingStatue();
}

void BrickShopUI::BuildSlimeKingStatue() {
  GameManager* gm = Record();
  GameController* gc = GameController::Existing();
  // The goal is checked again here because the method is public and can be called without the
  // button; showering_ blocks a second build while the reward is still flying.
  if (!gm || !gc || Goal() > gm->playerBrick || showering_) return;
  gc->BuildSlimeKing(this);
  SetShown(shopImage, false);
  SetShown(buildBtn, false);
  gm->wallet.Spend(Currency::Brick, float(Goal()));
}

void BrickShopUI::BuildChristmasTree() {
  GameManager* gm = Record();
  GameController* gc = GameController::Existing();
  if (!gm || !gc || Goal() > gm->playerBrick || showering_) return;
  gc->BuildChristmasTree(this);
  SetShown(shopImage, false);
  SetShown(buildBtn, false);
  gm->wallet.Spend(Currency::Brick, float(Goal()));
}

void BrickShopUI::ShowSlimeKingCoin() {
  eng::ui::SetText(giftCoinsText, "+" + eng::fmt::CounterText(giftCoins));
  SetShown(coinsImage, true);
  // The reward is the player's at the grant; the coins only show it arriving.
  CreditReward(playCanvas.get(), giftCoins, 0);
  StartSequence(Shower(true));
}

void BrickShopUI::ShowChristmasCoin() {
  eng::ui::SetText(giftCoinsText, "+" + eng::fmt::CounterText(giftCoins));
  SetShown(coinsImage, true);
  CreditReward(playCanvas.get(), giftCoins, 0);
  StartSequence(Shower(false));
}

// The statue's shower flies 50 screen coins (each worth giftCoins / 55) and a last one with the
// rest; the tree's flies world coins out of the tree. Both pay exactly giftCoins.
eng::Sequence BrickShopUI::Shower(bool statue) {
  showering_ = true;
  // Start points are worked out once, before the first wait, and serve every coin. Without a start
  // widget or a tree they fall back to zero vectors.
  const eng::Vec2 from = coinStartPos ? coinStartPos->ScreenRect().Center() : eng::Vec2{};
  GameController* gc = GameController::Existing();
  const eng::Vec3 tree = gc && gc->christmasTree ? gc->christmasTree->transform.position() : eng::Vec3{};
  const eng::Vec3 at = tree + eng::Vec3{0, 1, 0} + eng::Vec3{0, 0, -2};
  const ShowerSplit split =
      statue ? SplitShower(giftCoins, 50, 55) : SplitShower(giftCoins, flyingCoin3DCount - 5, flyingCoin3DCount);
  // The loop includes split.pieces itself, as the extra coin carrying the remainder. For the
  // statue with 100000 coins, 50 pieces of about 1818 make 90909 and the last brings about 9091.
  // The tree's default of 25 asks for 20 pieces and a last one.
  for (int k = 0; k <= split.pieces; ++k) {
    const bool last = k == split.pieces;
    const float value = last ? split.last : split.unit;
    if (playCanvas && statue) SpawnUiCoin(coinTemplate, *playCanvas, *this, CoinType::SlimeKing, from, value, last, true);
    if (playCanvas && !statue) SpawnCoin3D(coin3DTemplate, *playCanvas, *this, at, value, last, true);
    if (!last) co_await eng::Wait(0.05);
  }
  for (int i = 0; i < 3; ++i) co_await eng::Wait(1);
  SetShown(coinsImage, false);
  // The panel stays up until the record marks the monument as built, and a missing GameManager
  // just keeps it waiting. Clearing showering_ only afterwards keeps the build guard up in
  // between.
  co_await eng::WaitUntil([statue] {
    GameManager* gm = Record();
    return gm && (statue ? gm->slimeKingBuilded : gm->christmasTreeBuilded);
  });
  showering_ = false;
  CloseBrickShop();
  if (statue) TrackingEvent::LogEventBuildSlimeKing();
  else TrackingEvent::LogEventBuildChristmasTree();
}

void BrickShopUI::CloseBrickShop() { eng::Service<NavigationPanels>().CloseBrickShopPanel(); }
