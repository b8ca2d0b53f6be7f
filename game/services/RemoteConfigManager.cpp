/*
 * Fetches the remote settings, checks each value and writes the good ones over the current fields
 * and the mission calendar. A fetch answers into ApplyConfigData, which reports a step or starts
 * the AfterSuccess sequence; that reads the values and announces Loaded a frame later.
 * SetUpConfigData is called separately and turns the event values into a start date, resetting
 * event progress when that date changes or events are off. Refused values leave the current ones
 * in place.
 */
#include "game/services/RemoteConfigManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Sequence.h"
#include "engine/format/DateTimeText.h"
#include "engine/format/Format.h"
#include "engine/platform/Log.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameManager.h"

using nlohmann::json;

namespace {
// Row i belongs to missionInfos[i]: first the key of its start delay, then the key of its length.
// Reordering the rows would give missions each other's dates.
const char* kMissionKeys[6][2] = {
    {"missionRockDelayStartTime", "missionRockLength"},     {"missionMermaidDelayStartTime", "missionMermaidLength"},
    {"missionFireflyDelayStartTime", "missionFireflyLength"}, {"missionBabyBlueDelayStartTime", "missionBabyBlueLength"},
    {"missionCatDelayStartTime", "missionCatLength"},       {"missionBunnyDelayStartTime", "missionBunnyLength"},
};
// Far enough for any real calendar; further out the derived start leaves the date range.
constexpr int kMaxDays = 36500;
constexpr float kMaxBonus = 10;

// Typed reads of one key; a missing key reads as 0 / false (the getter's default). A value of
// the wrong kind or outside its range is refused: the reason is logged and nothing is written.
struct Reader {
  const json& config;
  std::vector<std::string>& refused;

  // Invalid UTF-8 is replaced rather than thrown on, so a broken value cannot stop the remaining
  // reads. The key is added to the list that ReadValues returns.
  void Refuse(const std::string& key, const json& v, const std::string& why) {
    // ASCII only, so that the cut never splits a character; a long value is shown by its start.
    std::string shown = v.dump(-1, ' ', true, json::error_handler_t::replace);
    if (shown.size() > 80) shown = shown.substr(0, 80) + "...";
    std::string text = "Remote value " + key + " = " + shown + " refused (" + why + "); the current value is kept";
    eng::Log::Warning(text);
    refused.push_back(key);
  }
  // A missing key gives null, so it is treated exactly like an explicit null.
  json Value(const std::string& key) {
    auto it = config.find(key);
    return it == config.end() ? json() : *it;
  }
  // No conversion is made: 1 or "true" is refused, and the flag keeps its current value.
  void Bool(const std::string& key, bool& out) {
    json v = Value(key);
    if (v.is_null()) out = false;
    else if (v.is_boolean()) out = v.get<bool>();
    else Refuse(key, v, "not true or false");
  }
  // The default of 0 passes through the range check too, so a missing key is accepted only where
  // the range includes 0.
  void Float(const std::string& key, float& out, float min, float max) {
    json v = Value(key);
    double d = 0;
    if (!v.is_null()) {
      if (!v.is_number()) return Refuse(key, v, "not a number");
      d = v.get<double>();
    }
    // The comparison is made in double, before narrowing, so a number too large for a float is
    // refused instead of becoming infinity.
    if (!std::isfinite(d) || d < min || d > max)
      return Refuse(key, v, "outside " + eng::fmt::FormatGeneral(min) + " to " + eng::fmt::FormatGeneral(max));
    out = float(d);
  }
  // Reads through double, so 5.0 is accepted as 5 while 5.5 is refused. A missing key counts as 0:
  // for maxBrick, whose minimum is 1, it is refused and the current value stays.
  void Int(const std::string& key, int& out, int min, int max) {
    json v = Value(key);
    double d = 0;
    if (!v.is_null()) {
      if (!v.is_number()) return Refuse(key, v, "not a number");
      d = v.get<double>();
      if (!std::isfinite(d) || d != std::floor(d)) return Refuse(key, v, "not a whole number");
    }
    // Must come before the cast: 3000000000 does not fit an int, and converting it would be
    // undefined behaviour.
    if (d < min || d > max) return Refuse(key, v, "outside " + std::to_string(min) + " to " + std::to_string(max));
    out = int(d);
  }
};
}  // namespace

// Built once, on the first call, and shared afterwards: seven general keys, twelve mission keys
// and three more, 22 in all. A key added to ReadValues needs its entry here as well.
const std::vector<std::string>& RemoteConfigManager::RemoteKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"coinToShowAd", "rainDelayTime", "maxBrick", "eventIsOpening", "eventTimeLength",
                                  "eventStartAfterThisDays", "daysPerCycle"};
    for (auto& m : kMissionKeys) {
      k.push_back(m[0]);
      k.push_back(m[1]);
    }
    for (const char* s : {"isSlimeKing", "slimeKingBonus", "isNoel"}) k.push_back(s);
    return k;
  }();
  return keys;
}

void RemoteConfigManager::OnSingletonCreated() {
  gameManager = GameManager::Instance();
  missionData = &game::MissionData::Instance();
  environmentId = isDevelopment ? kDevelopmentEnvironment : kProductionEnvironment;
  // The world controller asks for the event set-up and two remote values at each scene start.
  gameObject().world().services().Provide<RemoteConfig>(*this);
}

void RemoteConfigManager::FetchRemoteConfig(std::function<void(FetchStep)> onStep) {
  // An empty onStep leaves the earlier listener in place, so a retry can be started without
  // passing it again.
  if (onStep) onStep_ = std::move(onStep);
  isLoaded = false;
  // Numbers the fetches: if a second starts while the first is still out, the first one's answer
  // carries 1, no longer matches 2 and is dropped.
  int serial = ++fetchSerial_;
  eng::Handle<RemoteConfigManager> self(this);
  service_.Fetch(
      gameObject().world(),
      [self, serial](const ConfigResponse& r) {
        // The manager may have gone with its world; an older fetch's answer is not waited for.
        if (RemoteConfigManager* m = self.get(); m && serial == m->fetchSerial_)
          m->ApplyConfigData(r.requestOrigin, r.status, r.config);
      },
      {{"environmentId", environmentId}});
}

// Only Success touches any value; the other states just tell the listener which step was reached.
void RemoteConfigManager::ApplyConfigData(ConfigOrigin origin, ConfigRequestStatus status, const json& config) {
  switch (status) {
    case ConfigRequestStatus::None:
    case ConfigRequestStatus::Pending:
      Tell(FetchStep::Reconnecting);
      return;
    case ConfigRequestStatus::Failed:
      Tell(FetchStep::Offline);
      return;
    case ConfigRequestStatus::Success:
      StartSequence(AfterSuccess(origin, config));
      return;
  }
}

// The config is taken by value because a coroutine can outlive the answer it was started from; a
// reference might then dangle.
eng::Sequence RemoteConfigManager::AfterSuccess(ConfigOrigin origin, json config) {
  switch (origin) {
    case ConfigOrigin::Remote:
      eng::Log::Info("New settings loaded this session; update values accordingly.");
      ReadValues(config);
      break;
    case ConfigOrigin::Cached:
      // The copy of an earlier session's answer stands in for the fresh one (the console says so).
      eng::Log::Info("No settings loaded this session; using cached values from a previous session.");
      ReadValues(config);
      break;
    // Nothing is read here, so the fields keep what they already hold.
    case ConfigOrigin::Default:
      eng::Log::Info("No settings loaded this session; using default values.");
      break;
  }
  co_await eng::NextFrame();
  // If two sequences wait at the same time, the first to resume announces Loaded and the second
  // ends here, so the listener is told once.
  if (isLoaded) co_return;
  Tell(FetchStep::Loaded);
  isLoaded = true;
}

// Each key is checked by itself, so one bad value does not hold back the others. The result lists
// the refused keys; a config that is not an object changes nothing and gives an empty list.
std::vector<std::string> RemoteConfigManager::ReadValues(const json& config) {
  std::vector<std::string> refused;
  if (!config.is_object()) return refused;
  Reader r{config, refused};
  constexpr int kIntMax = std::numeric_limits<int>::max();
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  r.Float("coinToShowAd", coinToShowAd, 0, kFloatMax);
  r.Float("rainDelayTime", rainDelayTime, 0, kFloatMax);
  // Progress toward the statue is bricks / maxBrick.
  r.Int("maxBrick", maxBrick, 1, kIntMax);
  r.Bool("eventIsOpening", eventIsOpening);
  r.Int("eventTimeLength", eventTimeLength, 1, kMaxDays);
  r.Int("eventStartAfterThisDays", eventStartAfterThisDays, 0, kMaxDays);
  if (missionData) {
    // The mission calendar divides by its cycle and by each mission's length.
    r.Int("daysPerCycle", missionData->daysCycle, 1, kMaxDays);
    // Six is the number of rows in kMissionKeys. With fewer missions the remaining keys are still
    // checked and can be refused, but their values are stored nowhere.
    for (size_t i = 0; i < 6; ++i) {
      int delay = 0, length = 0;
      bool have = i < missionData->missionInfos.size();
      // The locals start from the current values, so a refused read writes the old number back.
      // With a delay of 3 and a length of 0, the delay becomes 3 and the length stays as it was.
      if (have) delay = missionData->missionInfos[i].delayStartTime, length = missionData->missionInfos[i].missionLength;
      r.Int(kMissionKeys[i][0], delay, 0, kMaxDays);
      r.Int(kMissionKeys[i][1], length, 1, kMaxDays);
      if (have) missionData->missionInfos[i].delayStartTime = delay, missionData->missionInfos[i].missionLength = length;
    }
  }
  r.Bool("isSlimeKing", isSlimeKing);
  r.Float("slimeKingBonus", slimeKingBonus, 0, kMaxBonus);
  r.Bool("isNoel", isNoel);
  return refused;
}

// Safe to repeat during one event: progress is cleared only when the computed start differs from
// the stored one. While events are off, each call clears it again.
void RemoteConfigManager::SetUpConfigData() {
  GameManager* gm = gameManager ? gameManager : GameManager::Instance();
  if (!gm) return;
  // What counts as event progress: eggs and plorts with ids 11 to 14, and the Brick balance.
  auto wipe = [gm] {
    for (int id = 11; id <= 14; ++id) {
      gm->eggs.Clear(id);
      gm->plortCount[size_t(id)] = 0;
    }
    gm->wallet.Set(Currency::Brick, 0);
  };
  std::optional<eng::DateTime> first = eng::fmt::ParseRoundTrip(firstDay);
  if (eventIsOpening && !first) eng::Log::Error("The event calendar's first day '" + firstDay + "' does not parse; events stay off");
  if (eventIsOpening && first) {
    // The start is the fixed first day plus the remote delay: a first day of 1 March and a delay
    // of 10 give 11 March.
    startTime = first->AddDays(eventStartAfterThisDays);
    std::string start = eng::fmt::FormatRoundTrip(startTime);
    std::string today = eng::fmt::DayText(gameObject().world().clock().Now());
    // Tickets do not pile up: a new day sets the count back to four.
    if (gm->lastDayGetTicket != today) {
      // Done before the start date is compared, because a new day must refill the tickets within a
      // running event as well.
      gm->currentTicketInDay = 4;
      gm->lastDayGetTicket = today;
    }
    // Same start, same event: the player's progress is kept. Changing firstDay or the delay
    // changes this text and so wipes the progress.
    if (gm->eventStartTime == start) return;
    wipe();
    gm->eventStartTime = start;
    return;
  }
  // Reached when events are off or the first day does not parse: the tickets, the progress and the
  // stored start are all cleared.
  gm->lastDayGetTicket = "";
  gm->currentTicketInDay = 0;
  wipe();
  gm->eventStartTime = "";
}

// The mission delays and lengths are left out, as they live in missionData. startTime is the last
// start worked out; SetUpConfigData does not reset it when events are off.
json RemoteConfigManager::ToJson() const {
  return {{"isDevelopment", isDevelopment},
          {"coinToShowAd", coinToShowAd},
          {"rainDelayTime", rainDelayTime},
          {"firstDay", firstDay},
          {"eventIsOpening", eventIsOpening},
          {"eventStartAfterThisDays", eventStartAfterThisDays},
          {"startTime", eng::fmt::FormatRoundTrip(startTime)},
          {"eventTimeLength", eventTimeLength},
          {"maxBrick", maxBrick},
          {"isSlimeKing", isSlimeKing},
          {"slimeKingBonus", slimeKingBonus},
          {"isNoel", isNoel},
          {"isLoaded", isLoaded}};
}
