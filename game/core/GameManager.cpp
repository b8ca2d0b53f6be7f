/*
 * Raises the player's level, reports coin and rock milestones, offers an ad when the app resumes
 * and exposes its state by field name. FixedUpdate drives ProgressionStep, which compares running
 * totals with threshold tables and moves the level and each milestone cursor by at most one entry
 * per pass. The tuning content can replace the level table, which is then padded at creation to
 * the length the level test needs. Reads and writes by name share one field table that joins the
 * base record's fields with the running state.
 */
#include "game/core/GameManager.h"

#include "content/ContentAssets.h"
#include "engine/format/Format.h"
#include "engine/platform/Preferences.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameController.h"
#include "game/seams/GameDefine.h"
#include "game/core/GameFloat.h"
#include "game/seams/AdService.h"
#include "game/seams/NavigationPanels.h"
#include "game/seams/TrackingEvent.h"

void GameManager::OnSingletonCreated() {
  attribution = true;
  if (auto text = content::Asset("Tuning")) {
    // With exceptions off, broken text yields a discarded value, and the values already set stay
    // in force.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_discarded()) ApplyTuning(j);
  }
  // The level test reads entry playerLevel - 1 for levels up to 19: it needs 20 entries.
  if (coinRequireToUpLevel.size() < 20) {
    // Padding comes after the tuning, which may have brought a shorter table. Each new entry
    // doubles the last: 100, 300 goes on with 600, 1200.
    float v = coinRequireToUpLevel.empty() ? 100.f : coinRequireToUpLevel.back();
    while (coinRequireToUpLevel.size() < 20) coinRequireToUpLevel.push_back(v *= 2);
  }
  // Levels start at 1 because the level minus one is used as an index.
  if (playerLevel < 1) playerLevel = 1;
}

// Takes either the whole tuning document or the GameManager section alone. Keys left out keep
// their current values, while a given level table replaces the old one entirely.
void GameManager::ApplyTuning(const nlohmann::json& t) {
  const auto& gm = t.contains("GameManager") ? t["GameManager"] : t;
  firstRerollGems = gm.value("firstRerollGems", firstRerollGems);
  nextRerollGems = gm.value("nextRerollGems", nextRerollGems);
  playerLevel = gm.value("playerLevel", playerLevel);
  if (gm.contains("coinRequireToUpLevel")) coinRequireToUpLevel = gm["coinRequireToUpLevel"].get<std::vector<float>>();
}

void GameManager::FixedUpdate() {
  if (discarded()) return;
  ProgressionStep();
}

void GameManager::ProgressionStep() {
  if (gameState == GameState::None) return;
  // Only frames whose number divides by 10 do the work.
  if (gameObject().world().time.frameCount % 10 != 0) return;

  int n = playerLevel;
  // Level 1 tests entry 0, and the total must exceed it: with a threshold of 100, exactly 100
  // coins is not enough. One pass gives one level, so a large gain climbs over several passes, and
  // 20 is the highest level reached here.
  if (n >= 1 && static_cast<size_t>(n - 1) < coinRequireToUpLevel.size() && playerAllCoin > coinRequireToUpLevel[n - 1] &&
      n <= 19) {
    playerLevel = n + 1;
    Events::PostEvent(EventID::OnPlayerLevelChange);
    TrackingEvent::LogEventPlayerLevel(playerLevel);
    AttributionManager::LevelAchieved(playerLevel, FloatJson(playerAllCoin));
    PublisherAnalytics::SetPlayerLevel(playerLevel);
    // Inside the level-up branch, so the panel is asked for on arriving at level 4 and not on
    // later passes.
    if (playerLevel == 4)
      if (gameController) eng::Service<NavigationPanels>().ShowRatePanel(false);
  }
  CheckCurrencyMilestones();
}

void GameManager::CheckCurrencyMilestones() {
  // Cursors and totals come from files and tools; a value outside its table or a difference
  // beyond int32 must not index out of bounds or overflow.
  auto within = [](int32_t cursor, size_t size) { return cursor >= 0 && static_cast<size_t>(cursor) < size; };
  if (within(earnCoinLevel, coinsStones.size()) && playerAllCoin > coinsStones[earnCoinLevel]) {
    // The milestone is logged before the cursor moves, while the cursor still points at the one
    // just passed.
    TrackingEvent::LogEventEarnCoin(eng::fmt::FormatGeneral(coinsStones[earnCoinLevel]));
    ++earnCoinLevel;
  }
  // Spending is what was ever earned minus what is held: 500 earned with 120 left means 380 spent.
  // It shares the coin table with earnings but has its own cursor.
  if (within(spentCoinLevel, coinsStones.size()) &&
      (double(playerAllCoin) - double(playerCoin)) > coinsStones[spentCoinLevel]) {
    TrackingEvent::LogEventSpentCoin(eng::fmt::FormatGeneral(coinsStones[spentCoinLevel]));
    ++spentCoinLevel;
  }
  if (within(earnRockLevel, rockStones.size()) && playerAllRock > rockStones[earnRockLevel]) {
    TrackingEvent::LogEventEarnRock(eng::fmt::FormatGeneral(rockStones[earnRockLevel]));
    ++earnRockLevel;
  }
  if (within(spentRockLevel, rockStones.size()) &&
      (int64_t(playerAllRock) - int64_t(playerRock)) > rockStones[spentRockLevel]) {
    TrackingEvent::LogEventSpentRock(eng::fmt::FormatGeneral(rockStones[spentRockLevel]));
    ++spentRockLevel;
  }
}

// Acts on resume, not on pause. The preference must be stored as 1, so a player without it sees no
// ad, and neither an ad already on screen nor an open shop frame is interrupted.
void GameManager::OnApplicationPause(bool paused) {
  if (discarded() || paused) return;
  AdService& ads = eng::Service<AdService>();
  if (ads.IsFullScreenAdShowing()) return;
  if (eng::Preferences::GetInt(GameDefine::APP_OPEN_AD, 0) != 1) return;
  if (!gameController) return;
  if (shopFrameOpen) return;
  ads.ShowAppOpenAdIfAvailable();
}

// Built once, on the first call, and shared afterwards. The two read-only entries have no setter,
// so SetField refuses them; shopFrameOpen can be set but has no save name, so it stays out of the
// save file.
const std::vector<fields::Field<GameManager>>& GameManager::Fields() {
  static const std::vector<fields::Field<GameManager>> table = [] {
    std::vector<fields::Field<GameManager>> t;
    for (auto& f : GameRecordFields()) t.push_back(fields::Widen<GameManager>(f));
    // The running game's own state, beside the record's.
    t.push_back(fields::ReadOnly<GameManager>("gameController", [](const GameManager& m) { return nlohmann::json(bool(m.gameController)); }));
    t.push_back(fields::ReadOnly<GameManager>("attribution", [](const GameManager& m) { return nlohmann::json(m.attribution); }));
    t.push_back(fields::Bool<GameManager>("shopFrameOpen", nullptr, &GameManager::shopFrameOpen));
    return t;
  }();
  return table;
}

nlohmann::json GameManager::ToJson() const { return fields::ToJson(Fields(), *this); }

bool GameManager::SetField(const std::string& name, const nlohmann::json& v, std::string& error) {
  return fields::Set(Fields(), *this, name, v, "GameManager", error);
}
