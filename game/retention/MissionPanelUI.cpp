/*
 * Shows the current mission's page, lets the player claim its reward and flies the coins and gems.
 * A start-up check decides whether the HUD button shows and whether the panel opens by itself; an
 * opening runs Opened, which takes the page from MissionController and fills it through LoadPage.
 * CompleteMission marks and credits the claim before Payout animates the pieces. coinsReward and
 * shownPage_ carry the displayed amount from LoadPage to the claim, and paying_ blocks a claim
 * while another is being paid.
 */
#include "game/retention/MissionPanelUI.h"

#include "engine/core/Pace.h"
#include "engine/core/World.h"
#include "engine/format/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"
#include "game/ranch/CoinShowers.h"
#include "game/retention/MissionController.h"
#include "game/seams/PanelQueue.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/HudCounters.h"

using eng::ui::SetShown;
using eng::ui::SetText;

namespace {
constexpr const char* kMissionShowed = "EventMissionShowed";

// Gives null for an index outside the list, so a page may lack some widgets; callers that
// dereference the result test it first.
eng::ui::Widget* At(const std::vector<MissionPanelUI::W>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}
game::MissionInfo* Info(int i) {
  auto& infos = game::MissionData::Instance().missionInfos;
  return i >= 0 && static_cast<size_t>(i) < infos.size() ? &infos[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void MissionPanelUI::Awake() { gameObject().world().services().Provide<MissionPanelUI>(*this); }

void MissionPanelUI::Start() {
  auto& infos = game::MissionData::Instance().missionInfos;
  // The range runs to the mission's own target, so LoadPage can set the raw count as the slider's
  // value.
  for (size_t i = 0; i < infos.size(); ++i)
    if (auto* s = dynamic_cast<eng::ui::Slider*>(At(sliders, int(i)))) s->SetRange(0, float(infos[i].maxValue));
  StartSequence(FirstCheck());
}

// The calendar is evaluated when the scene starts; the button waits for it.
eng::Sequence MissionPanelUI::FirstCheck() {
  co_await eng::NextFrame();
  CheckMissionPanelIsReady();
}

void MissionPanelUI::CheckMissionPanelIsReady() {
  GameManager* gm = GameManager::Instance();
  float threshold = eng::Service<HudCounters>().CoinsToShowAds();
  // Any one failing condition hides the button and also holds back the first automatic opening.
  if (!gm || gm->tutorialState < 8 || gm->playerAllCoin < threshold || !eng::Service<RemoteConfig>().IsLoaded()) {
    SetShown(missionButton, false);
    return;
  }
  SetShown(missionButton, true);
  if (eng::Preferences::GetInt(kMissionShowed, 0) != 1) ShowMissionPanel();
}

// Shown by itself the first time, it may find another panel up: it then waits its turn.
void MissionPanelUI::ShowMissionPanel() {
  // Written when the opening is requested, not when it happens, so a second check while the panel
  // waits in the queue does not request it again.
  eng::Preferences::SetInt(kMissionShowed, 1);
  eng::Handle<MissionPanelUI> self(this);
  eng::Service<PanelQueue>().Open(root, [self] {
    if (!self) return;
    self->SetOpen(true);
    self->Opened();
  });
}

// The panel may be shown by the HUD's own rules too: its opening is noticed here.
void MissionPanelUI::Update() {
  if (TurnedOpen()) Opened();
}

void MissionPanelUI::Opened() {
  NoteOpened();
  int current = missionController ? missionController->currentMission : 0;
  for (eng::ui::Widget* page : images) SetShown(page, false);
  if (auto* page = At(images, current)) {
    page->SetActive(true);
    page->localScale = {0, 0};
    // An unfinished tween from an earlier opening would compete with the new one for localScale.
    pageTween_.Kill();
    pageTween_ = eng::DOScale(*page, {1, 1}, 0.7f).SetEase(eng::EaseType::OutBack);
  }
  LoadPage(current);
}

void MissionPanelUI::LoadPage(int i) {
  game::MissionInfo* m = Info(i);
  GameManager* gm = GameManager::Instance();
  if (!m || !gm) return;
  if (auto* s = dynamic_cast<eng::ui::Slider*>(At(sliders, i))) s->SetValue(float(m->count));
  SetText(At(countTexts, i), std::to_string(m->count) + "/" + std::to_string(m->maxValue));
  SetShown(At(buttonImages, i), !m->isTake);
  SetShown(At(receivedText, i), m->isTake);
  const bool reached = m->count >= m->maxValue;
  eng::ui::SetSprite(At(buttonImages, i), reached ? canComplete : cantComplete);
  eng::ui::SetTint(At(buttonImages, i), reached ? canCompleteTint : cantCompleteTint);
  if (reached) SetShown(At(leftTexts, i), false);
  SetText(At(gemsTexts, i), std::to_string(m->gems));
  // Example: 100 coins per level at level 4 give 100 * 1.5 * 4 = 600.
  coinsReward = m->coinsPerLevel * 1.5f * float(gm->playerLevel);
  // Ties coinsReward to this page, so CompleteMission can tell whether the amount is the one on
  // display.
  shownPage_ = i;
  SetText(At(coinsTexts, i), eng::fmt::ThousandsText(coinsReward, 10000));
  if (missionController) SetText(At(countDownTexts, i), missionController->GetCountDownText(i));
}

// Refreshes only the countdown while the panel stays open; the count and the button are drawn by
// LoadPage when it opens.
void MissionPanelUI::FixedUpdate() {
  if (!IsOpen() || !missionController) return;
  int i = missionController->currentMission;
  SetText(At(countDownTexts, i), missionController->GetCountDownText(i));
}

// With 7 of 10 sold, a press shows 3 left and pays nothing; at 10 of 10 the same press claims the
// reward.
void MissionPanelUI::CompleteMission(int i) {
  game::MissionInfo* m = Info(i);
  // A claim before the target says what is left instead of doing nothing.
  if (m && m->count < m->maxValue && !m->isTake) {
    ShowLeft(i, m->maxValue - m->count);
    return;
  }
  // Paid once per window: a claim already taken (or under way) pays nothing more.
  if (!m || m->count < m->maxValue || m->isTake || paying_) return;
  // Set before anything is paid, so a repeated press stops at the test above.
  m->isTake = true;
  SetShown(At(buttonImages, i), false);
  SetShown(At(receivedText, i), true);
  TrackingEvent::LogEventMission(m->missionName);
  // Paid with the claim, so the record never holds a claim whose coins are still in the air; the
  // amount is the one the page shows, even if a level was gained since it was drawn.
  GameManager* gm = GameManager::Instance();
  // CloseMissionPanel resets shownPage_ to -1, so a claim made after it is priced at the present
  // level.
  if (shownPage_ != i && gm) coinsReward = m->coinsPerLevel * 1.5f * float(gm->playerLevel);
  CreditReward(eng::FindService<HudCounters>(), coinsReward, m->gems);
  StartSequence(Payout(i, true));
}

// Plays the shower without a claim: isTake stays as it is and nothing is credited first, which is
// why Payout gets false.
void MissionPanelUI::ShowCoin(int i) {
  if (!Info(i) || !eng::FindService<HudCounters>()) return;
  if (GameManager* gm = GameManager::Instance()) coinsReward = Info(i)->coinsPerLevel * 1.5f * float(gm->playerLevel);
  StartSequence(Payout(i, false));
}

// The credited flag says whether the reward was booked before the shower, and it is handed on to
// the coins and gems. The page's close button stays hidden until the last piece has left.
eng::Sequence MissionPanelUI::Payout(int i, bool credited) {
  paying_ = true;
  SetShown(At(closePanelButtons, i), false);
  // The coins leave from the gift box for as long as it is there.
  W box = At(giftBoxs, i);
  // Holds a handle and tests it per piece: if the box goes away during the waits, the pieces start
  // from (0, 0).
  auto from = [box] { return box ? box->ScreenRect().Center() : eng::Vec2{}; };
  ShowerSplit split = SplitShower(coinsReward, kCoinPieces, CoinShowerDivisor(CoinType::Mission));
  // A piece each 0.05 s of play, several in a long frame.
  const eng::Time& time = gameObject().world().time;
  eng::Pace pace(0.05, time.time, true);
  for (int k = 0; k < split.pieces; co_await eng::Wait(pace.UntilNext()))
    for (int n = pace.Take(time.time, split.pieces - k); n > 0; --n, ++k)
      if (auto* hud = eng::FindService<HudCounters>()) SpawnUiCoin(flyingCoin, *hud, *this, CoinType::Mission, from(), split.unit, false, credited);
  if (auto* hud = eng::FindService<HudCounters>()) SpawnUiCoin(flyingCoin, *hud, *this, CoinType::Mission, from(), split.last, true, credited);
  int gems = Info(i) ? Info(i)->gems : 0;
  pace.Restart(time.time, true);
  for (int k = 0; k < gems; co_await eng::Wait(pace.UntilNext()))
    for (int n = pace.Take(time.time, gems - k); n > 0; --n, ++k)
      if (auto* hud = eng::FindService<HudCounters>()) SpawnUiRock(flyingGem, *hud, from(), credited);
  SetShown(At(closePanelButtons, i), true);
  paying_ = false;
}

void MissionPanelUI::ShowRewardInfo(int i) {
  eng::ui::Widget* info = At(rewardInfo, i);
  if (!info) return;
  infoTween_.Kill();
  // A hide still pending from an earlier tap would close the info too soon.
  infoHide_.Kill();
  info->SetActive(true);
  info->localScale = {0, 0};
  eng::ui::WidgetHandle<eng::ui::Widget> shown = info;
  // The info grows for 0.5 s and is hidden 1 s later, about 1.5 s in all.
  infoTween_ = eng::DOScale(*info, {1, 1}, 0.5f).OnComplete([this, shown] {
    if (eng::ui::Widget* w = shown.get()) infoHide_ = eng::DelayedCall(*w, 1, [shown] { shown->SetActive(false); }, true);
  });
}

void MissionPanelUI::ShowLeft(int i, int left) {
  eng::ui::Widget* text = At(leftTexts, i);
  if (!text) return;
  SetText(text, std::to_string(left) + " more to sell");
  text->SetActive(true);
  // A new press starts the 2.5 s again; the old timer would cut the new text short.
  leftHide_.Kill();
  eng::ui::WidgetHandle<eng::ui::Widget> shown = text;
  leftHide_ = eng::DelayedCall(*text, 2.5f, [shown] { eng::ui::SetShown(shown, false); });
}

void MissionPanelUI::CloseMissionPanel() {
  shownPage_ = -1;
  for (eng::ui::Widget* page : images) SetShown(page, false);
  SetOpen(false);
}

// The completion callback of infoTween_ captures this, so that tween must not outlive the
// component.
void MissionPanelUI::OnDestroy() {
  pageTween_.Kill();
  infoTween_.Kill();
  infoHide_.Kill();
  leftHide_.Kill();
}
