/*
 * Keeps a game clock and measures two claim cooldowns and the time away against it. The clock is a
 * device reading plus the unscaled frame seconds summed since, and a resume takes a fresh reading.
 * Start restores the free chest from Preferences, while StartCheckLoginReward restores the login
 * reward from fields kept on GameManager. Update then moves the clock and ends a cooldown once
 * claim time plus waiting time is reached. Quitting saves the clock as text, which UnPlayTime
 * later subtracts from the current moment.
 */
#include "game/persistence/TimeManager.h"

#include "content/ContentAssets.h"
#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/seams/LoginRewards.h"

using eng::Preferences;

namespace {
// Text that cannot be read gives an empty optional and an error in the log, so callers must test
// the result before using it.
std::optional<eng::DateTime> ParseMoment(const std::string& text, const eng::DateTime& now) {
  auto t = eng::fmt::ParseRoundTrip(text, now.offsetMinutes);
  if (!t) eng::Log::Error("String '" + text + "' was not recognized as a valid DateTime.");
  return t;
}
}  // namespace

void TimeManager::OnSingletonCreated() {
  gameObject().world().services().Provide<Cooldowns>(*this);
  gameManager = GameManager::Instance();
  rewardData = &game::RewardData::Instance();
  if (auto text = content::Asset("Tuning")) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check rejects, and the default cooldown stays.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_discarded() && j.is_object() && j.contains("TimeManager") && j["TimeManager"].is_object()) {
      const auto& t = j["TimeManager"];
      // Zero or a negative number is refused, since the deadline would then lie at or before the
      // claim itself.
      if (t.contains("freeChestCooldown") && t["freeChestCooldown"].is_number() &&
          t["freeChestCooldown"].get<double>() > 0)
        freeChestCooldown = t["freeChestCooldown"].get<double>();
    }
  }
}

void TimeManager::InitClock() {
  now = clockBase_ = gameObject().world().clock().Now();
  // The clock is clockBase_ plus this sum, so both are reset together; an old sum on a new base
  // would count the same seconds twice.
  sinceBase_ = 0;
  isInitialized = true;
  // The device clock read already holds this frame's time: counting it again would keep the
  // game's clock one frame ahead of the device for good.
  initFrame_ = gameObject().world().time.frameCount;
}

void TimeManager::Start() {
  if (discarded()) return;
  InitClock();
  bool onCooldown = false;
  std::string text = Preferences::GetString(LAST_CLAIM_FREE_CHEST_TIME, "");
  if (Preferences::GetInt(FREE_CHEST_ON_COOLDOWN, 0) == 1 && !text.empty()) {
    auto t = ParseMoment(text, now);
    if (!t) return;  // the flags keep their defaults
    lastClaimFreeChestTime = *t;
    // With 4 hours, a chest claimed at 10:00 is still cooling at 13:59 and free at 14:00. A
    // cooldown found finished here posts no event, because Update reports only those still
    // running.
    onCooldown = now < lastClaimFreeChestTime.AddHours(freeChestCooldown);
  }
  Preferences::SetInt(FREE_CHEST_ON_COOLDOWN, onCooldown ? 1 : 0);
  freeChestOnCooldown = onCooldown;
}

// Without a catalogue, or with an index outside it, the wait falls back to one day.
int TimeManager::NextLoginRewardDays() const {
  if (!gameManager || !rewardData) return 1;
  int i = gameManager->currentReward;
  if (i < 0 || static_cast<size_t>(i) >= rewardData->rewardInfos.size()) return 1;
  return rewardData->rewardInfos[static_cast<size_t>(i)].day;
}

// Reads `now`, so Start must have set the clock first. Both copies of the flag are written before
// LoginRewards is asked to check, so it finds them up to date.
void TimeManager::StartCheckLoginReward() {
  if (!gameManager) return;
  bool onCooldown = false;
  if (gameManager->isLoginRewardOnCooldown && !gameManager->lastDayGetLoginReward.empty()) {
    auto t = ParseMoment(gameManager->lastDayGetLoginReward, now);
    if (!t) return;
    lastClaimLoginRewardTime = *t;
    onCooldown = now < lastClaimLoginRewardTime.AddDays(NextLoginRewardDays());
  }
  gameManager->isLoginRewardOnCooldown = onCooldown;
  loginRewardOnCooldown = onCooldown;
  eng::Service<LoginRewards>().CheckCanShowLoginReward();
}

void TimeManager::Update() {
  if (discarded() || !isInitialized) return;
  const auto& time = gameObject().world().time;
  if (time.frameCount != initFrame_) {
    // Summed in seconds and added once, so that tick truncation does not pile up frame by frame.
    sinceBase_ += time.unscaledDeltaTime;
    now = clockBase_.AddSeconds(sinceBase_);
  }

  // The flag and the saved state are cleared before the event goes out, so a listener asking about
  // the chest finds it free, and the next frame does not post again.
  if (freeChestOnCooldown && now >= lastClaimFreeChestTime.AddHours(freeChestCooldown)) {
    Preferences::SetString(LAST_CLAIM_FREE_CHEST_TIME, "");
    Preferences::SetInt(FREE_CHEST_ON_COOLDOWN, 0);
    freeChestOnCooldown = false;
    Events::PostEvent(EventID::OnFreeChestAvailable);
  }
  // The index is checked here as well because the one-day fallback of NextLoginRewardDays would
  // otherwise end the cooldown for an index outside the catalogue.
  if (gameManager && rewardData && loginRewardOnCooldown && gameManager->currentReward >= 0 &&
      static_cast<size_t>(gameManager->currentReward) < rewardData->rewardInfos.size() &&
      now >= lastClaimLoginRewardTime.AddDays(NextLoginRewardDays())) {
    gameManager->lastDayGetLoginReward.clear();
    gameManager->isLoginRewardOnCooldown = false;
    loginRewardOnCooldown = false;
    Events::PostEvent(EventID::OnLoginRewardReady);
  }
}

void TimeManager::OnApplicationPause(bool paused) {
  if (discarded() || paused || !isInitialized) return;
  // Time in the background passes on the device clock only.
  now = clockBase_ = gameObject().world().clock().Now();
  sinceBase_ = 0;
}

void TimeManager::OnApplicationQuit() {
  if (discarded()) return;
  // A quit before Start still has to save a real moment, not a default-constructed one.
  if (!isInitialized) InitClock();
  Preferences::SetString(LAST_PLAY_TIME, eng::fmt::FormatRoundTrip(now));
}

// The fields drive Update in this run; the saved text and flag let Start pick the cooldown up in
// the next one.
void TimeManager::SetClaimFreeChestTime() {
  lastClaimFreeChestTime = now;
  Preferences::SetString(LAST_CLAIM_FREE_CHEST_TIME, eng::fmt::FormatRoundTrip(now));
  Preferences::SetInt(FREE_CHEST_ON_COOLDOWN, 1);
  freeChestOnCooldown = true;
}

void TimeManager::SetReceiveLoginRewardTime() {
  lastClaimLoginRewardTime = now;
  if (gameManager) {
    gameManager->lastDayGetLoginReward = eng::fmt::FormatRoundTrip(now);
    gameManager->isLoginRewardOnCooldown = true;
  }
  loginRewardOnCooldown = true;
}

// A claim at 10:00 with 4 hours to wait gives 5400 at 12:30. The result drops below zero once the
// deadline has passed.
double TimeManager::FreeChestSecondsLeft() const {
  return lastClaimFreeChestTime.AddHours(freeChestCooldown).SecondsSince(now);
}
double TimeManager::LoginRewardSecondsLeft() const {
  return lastClaimLoginRewardTime.AddDays(NextLoginRewardDays()).SecondsSince(now);
}
std::string TimeManager::FreeChestTimeLeft() const { return GetFormattedTime(FreeChestSecondsLeft()); }
std::string TimeManager::LoginRewardTimeLeft() const { return GetFormattedTime(LoginRewardSecondsLeft()); }

std::string TimeManager::GetFormattedTime(double seconds) { return eng::fmt::CountdownHMS(seconds); }

double TimeManager::UnPlayTime() {
  std::string text = Preferences::GetString(LAST_PLAY_TIME, "");
  if (text.empty()) return 0;
  auto t = ParseMoment(text, now);
  if (!t) return 0;
  lastPlayTime = *t;
  return now.SecondsSince(lastPlayTime);
}

double TimeManager::UnpaidAwayTime(int barnID) {
  double away = UnPlayTime();
  // A later quit in the same process (tests, a restarted session) begins a new absence.
  std::string quitAt = Preferences::GetString(LAST_PLAY_TIME, "");
  if (quitAt != awayPaidFor_) {
    awayPaidFor_ = quitAt;
    barnsPaid_.clear();
  }
  // The insert fails for a barn already in the set. If barn 3 asks twice, it gets the time away
  // and then 0, until a new quit moment empties the set.
  if (!barnsPaid_.insert(barnID).second) return 0;
  return away;
}
