/*
 * Fills the event's leaderboard and pays the player's final place. The board is redrawn from the
 * manager on each update while its panel is open, and a tapped gift shows its place's reward in a
 * popup that hides itself. The final-place panel asks the manager for the ranking, looks up the
 * reward in the same catalogue the popup uses, and keeps the amounts until the player takes them.
 * Taking them credits the player first; the flying coins and gems follow as a timed sequence that
 * ends by closing the panel.
 */
#include "game/ui/LeaderboardUI.h"

#include "engine/core/World.h"
#include "engine/format/Format.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/event/leaderboard/LeaderboardManager.h"
#include "game/ranch/CoinShowers.h"
#include "game/seams/TrackingEvent.h"
#include "game/ui/PlayCanvas.h"

using eng::ui::SetShown;
using eng::ui::SetSprite;
using eng::ui::SetText;

namespace {
std::string CoinsText(float coins) { return eng::fmt::CounterText(coins); }
// Rows count from zero, so place 1 is row 0. A row outside the catalogue gives null, which callers
// must check.
const game::RewardInfos* RewardRow(int row) {
  const auto& rows = game::LeaderboardRewardsData::Instance().rewardInfos;
  return row >= 0 && size_t(row) < rows.size() ? &rows[size_t(row)] : nullptr;
}
}  // namespace

std::string PlaceText(int place) {
  switch (place) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(place) + "th";
  }
}

// --- the board ---

void LeaderboardUI::Update() {
  if (TurnedOpen()) Draw();
}

// The manager's stored list, when there is one, replaces its live list. Rows beyond the end of the
// list are hidden.
void LeaderboardUI::Draw() {
  LeaderboardManager* m = manager.get();
  if (!m) return;
  m->OnLeaderboardPanelOpen();
  std::vector<LeaderboardPlayerInfo> board = m->listOfPlayers;
  if (auto stored = m->GetListOfPlayers()) board = stored->listOfPlayers;
  const auto& avatars = game::AvatarData::Instance().avatarInfos;
  for (size_t i = 0; i < rows.size(); ++i) {
    LeaderBoardRow& row = rows[i];
    SetShown(row.root, i < board.size());
    if (i >= board.size()) continue;
    const auto& p = board[i];
    const int place = int(i) + 1;
    SetText(row.texts[0], PlaceText(place));
    if (i < 3) {
      SetSprite(row.images[LeaderBoardRow::medalImage], medalAndGiftSprites[i]);
      SetShown(row.images[LeaderBoardRow::medalImage], true);
      // The sprite list holds three medals, then their three gifts, then the plain gift: second
      // place (i = 1) takes medal 1 and gift 4.
      SetSprite(row.images[LeaderBoardRow::giftImage], medalAndGiftSprites[i + 3]);
    } else {
      // Past third the medal is there but fully transparent.
      if (auto* medal = dynamic_cast<eng::ui::Image*>(row.images[LeaderBoardRow::medalImage].get())) medal->color.a = 0;
      SetSprite(row.images[LeaderBoardRow::giftImage], medalAndGiftSprites[6]);
    }
    // An avatar id outside the catalogue leaves the row's picture as it was.
    if (p.avatarId >= 0 && size_t(p.avatarId) < avatars.size())
      SetSprite(row.images[LeaderBoardRow::avatarImage], avatars[size_t(p.avatarId)].sprite);
    SetText(row.texts[1], p.playerName);
    SetText(row.texts[2], std::to_string(int(p.score)));
  }
}

void LeaderboardUI::ShowReward(int rewardRow, eng::ui::Widget* at) {
  const game::RewardInfos* reward = RewardRow(rewardRow);
  eng::ui::Widget* popup = rewardPopup.get();
  if (!reward || !popup) return;
  // A second tap may come while the popup still grows, so the running tween is ended before the
  // scale restarts from zero.
  eng::DOKill(popup);
  popup->localScale = {0, 0};
  // Beside the row of the gift that was tapped.
  if (at && at->parent()) popup->anchoredPosition.y = at->parent()->anchoredPosition.y;
  SetShown(popup, true);
  SetText(rewardCoinText, CoinsText(float(reward->coinRewards)));
  SetText(rewardGemText, std::to_string(reward->rockRewards));
  // The callbacks run later, so they hold a handle and check it rather than keep a raw pointer to
  // the popup.
  eng::ui::WidgetHandle<eng::ui::Widget> held = popup;
  eng::DOScale(*popup, {1, 1}, 0.5f).OnComplete([held] {
    if (eng::ui::Widget* p = held.get())
      eng::DelayedCall(*p, 3, [held] { SetShown(held, false); });
  });
}

void LeaderboardUI::OnCloseButtonClick() {
  if (LeaderboardManager* m = manager.get()) m->StoreLeaderboard();
  SetOpen(false);
}

// --- the final place ---

void EventRankingRewardUI::Start() {
  if (LeaderboardManager* m = manager.get()) m->FakeAwake();
  OnShown();
}

// Closes the panel when the ranking was already shown, the manager is gone or the player has no
// place.
void EventRankingRewardUI::OnShown() {
  LeaderboardManager* m = manager.get();
  if (!showRanking || !m) return ClosePanel();
  ranking = m->GetPlayerRanking();
  if (ranking <= 0) return ClosePanel();
  SetText(placeText, PlaceText(ranking));
  // Places from fourth down share the fourth reward row. The text is set before this clamp: sixth
  // place reads "6th" but takes row 3, and tracking receives 4.
  if (ranking >= 4) ranking = 4;
  const game::RewardInfos* reward = RewardRow(ranking - 1);
  SetOpen(true);
  SetShown(content, true);
  coinRewards = reward ? float(reward->coinRewards) : 0;
  rockRewards = reward ? reward->rockRewards : 0;
  SetText(coinText, "+" + CoinsText(coinRewards));
  SetText(gemText, "+" + std::to_string(rockRewards));
  if (reward) SetSprite(medalImage, reward->medalSprite);
  if (GameManager* gm = GameManager::Instance()) gm->playerBrickDuringEvent = 0;
  showRanking = false;
  TrackingEvent::LogEventRanking(ranking);
}

void EventRankingRewardUI::ClosePanel() {
  SetShown(content, false);
  SetOpen(false);
}

// Both flags are set before any wait, so repeated taps cannot pay twice; paid_ stays set after the
// shower ends.
void EventRankingRewardUI::TakeReward() {
  if (paid_ || paying_) return;
  paid_ = true;
  // The reward is the player's from the tap: a game ended while the pieces fly keeps all of it.
  CreditReward(playCanvas.get(), coinRewards, rockRewards);
  StartSequence(Payout());
}

eng::Sequence EventRankingRewardUI::Payout() {
  paying_ = true;
  SetShown(content, false);
  // Evaluated for each piece, so the shower follows a moving player; without one it starts 1 above
  // the origin.
  auto above = [] {
    GameController* gc = GameController::Existing();
    return (gc && gc->player ? gc->player->transform.position() : eng::Vec3{}) + eng::Vec3{0, 1, 0};
  };
  const ShowerSplit split = SplitShower(coinRewards, flyingCoin3DCount - 5, flyingCoin3DCount);
  for (int k = 0; k < split.pieces; ++k) {
    if (playCanvas) SpawnCoin3D(flyingCoin3D, *playCanvas, *this, above(), split.unit, false, true);
    co_await eng::Wait(0.05);
  }
  if (playCanvas) SpawnCoin3D(flyingCoin3D, *playCanvas, *this, above(), split.last, true, true);
  // One gem flies per rock, 0.05 s apart: 10 rocks add 0.5 s before the final 1 s wait.
  for (int g = 0; g < rockRewards; ++g) {
    SpawnCreditedRock(gem, playCanvas.get(), above());
    co_await eng::Wait(0.05);
  }
  co_await eng::Wait(1);
  paying_ = false;
  ClosePanel();
}
