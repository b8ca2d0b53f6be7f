/*
 * Turns gameplay actions into named events with ordered parameters and hands them to the current
 * world's analytics service, which queues them until they are drained. The logging calls build an
 * AnalyticsEvent and pass it to SendAnalytics, which picks the service. Counter families first
 * raise a count kept in the preferences, so the number sent already includes the present action.
 * The device record belongs to the world and is read while an event is built, so its ID has to be
 * set before the events that carry it.
 */
#include "game/seams/TrackingEvent.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/seams/PreferenceKeys.h"

using nlohmann::json;

namespace {
constexpr size_t kMaxPending = 10000;  // nobody may be reading them
constexpr const char* kNoCountry = "NO_COUNTRY";

// A parameter is a two-element array. The lists of them are built with json::array by name,
// because a plain brace list of [string, value] pairs would become an object and lose its order.
json Param(const std::string& name, json value) { return json::array({name, std::move(value)}); }
json UserId() { return json::array({Param("user_id", TrackingEvent::device().deviceID)}); }

// "value" (64-bit), "Count" (text) and "user_id".
json CountParameters(int64_t n) {
  return json::array({Param("value", n), Param("Count", std::to_string(n)), Param("user_id", TrackingEvent::device().deviceID)});
}

void Send(std::string name, json parameters = json::array()) { SendAnalytics({std::move(name), std::move(parameters)}); }

// A damaged counter starts again from nothing rather than sending a negative count.
int Increment(const char* key) {
  int n = std::max(0, eng::Preferences::GetInt(key, 0));
  // At INT32_MAX the count stays where it is, as one more would overflow a signed int; the same
  // number is then stored and sent again.
  if (n < INT32_MAX) ++n;
  eng::Preferences::SetInt(key, n);
  return n;
}

void Milestone(const std::string& family, int n) { Send(family + "_" + std::to_string(n), UserId()); }

// The counter families: count, main event, milestone, then the kit's event when it has one.
void CountedEvent(const char* key, bool (*milestone)(int), const char* kitName = nullptr) {
  // The key names the preference, the main event and the milestone alike, so renaming it would
  // also restart the count. The 100th egg sends GAME_EggCount with 100, then GAME_EggCount_100,
  // then the kit's EggCount.
  int n = Increment(key);
  Send(key, CountParameters(n));
  if (milestone(n)) Milestone(key, n);
  if (kitName) PublisherAnalytics::Event(kitName, {{"Count", std::to_string(n)}});
}

// The counter and the first-play event may share one string, as they do for Firefly and Mermaid;
// Rock and Bunny keep them apart.
struct MiniGameNames {
  const char* counter;  // preference key of the play counter
  const char* first;
  const char* again;
  const char* kitType;
};

// Whether this is a first play is the caller's word, not read from the count. A repeat sends two
// events, one plain and one telling how it was paid for. The 100th rock play, by ad, gives
// GAME_PlayRock_Again, GAME_PlayRock_Again_Ad and the milestone GAME_PlayRock_100.
void MiniGame(const MiniGameNames& f, bool isFirst, bool isAd) {
  int n = Increment(f.counter);
  if (isFirst) {
    Send(f.first, CountParameters(n));
    // The unlock also needs a count of 1, so a later call with isFirst set does not report the
    // game as unlocked again.
    if (n == 1) PublisherAnalytics::Event("MiniGameUnlock", {{"Type", f.kitType}});
  } else {
    Send(f.again, CountParameters(n));
    Send(std::string(f.again) + (isAd ? "_Ad" : "_Gem"), CountParameters(n));
  }
  if (TrackingEvent::PlayMilestone(n)) Milestone(f.first, n);
}

// The milestone travels as a parameter in the caller's own text, so one event name serves all
// milestones of a currency and direction.
void CoinMilestone(const char* name, const std::string& milestone) {
  Send(name, json::array({Param("Miles_stones", milestone), Param("user_id", TrackingEvent::device().deviceID)}));
}
}  // namespace

void AnalyticsService::Send(AnalyticsEvent event) {
  // When full, the older half goes at once: 10000 events become 5000, then the new one makes 5001.
  // Erasing at the front of a vector moves the rest, and this way that happens once in thousands
  // of sends.
  if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 2);
  pending_.push_back(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsService::Drain() {
  std::vector<AnalyticsEvent> out;
  // The swap leaves the queue empty, so an event is handed out by one drain only.
  out.swap(pending_);
  return out;
}

void SendAnalytics(AnalyticsEvent event) {
  if (eng::World::HasCurrent()) eng::Service<AnalyticsService>().Send(std::move(event));
}
std::vector<AnalyticsEvent> DrainAnalytics() {
  return eng::World::HasCurrent() ? eng::Service<AnalyticsService>().Drain() : std::vector<AnalyticsEvent>{};
}

// The record is made on the first request in a world and registered there, so later calls find the
// same one. The reference stays good after this function because the registry shares ownership.
TrackingEvent::Device& TrackingEvent::device() {
  static Device outside;  // events made outside any world (a tool's set-up) are dropped anyway
  if (!eng::World::HasCurrent()) return outside;
  eng::Services& services = eng::World::Current().services();
  if (Device* d = services.Find<Device>()) return *d;
  auto owned = std::make_shared<Device>();
  services.Provide<Device>(owned);
  return *owned;
}

void TrackingEvent::LogEventEgg() { CountedEvent("GAME_EggCount", PlayMilestone, "EggCount"); }
void TrackingEvent::LogEventFeed() { CountedEvent("GAME_FeedCount", PlayMilestone); }
void TrackingEvent::LogEventVacuum() { CountedEvent("GAME_VacuumCount", PlayMilestone); }
void TrackingEvent::LogEventSell() { CountedEvent("GAME_SellCount", PlayMilestone); }
// Land follows the tens rule: 1, 2, 3, 10, 20 and so on are milestones, where the play rule goes
// from 3 to 100.
void TrackingEvent::LogEventUnlock() { CountedEvent("GAME_UnlockTime", LandMilestone, "OpenLandCount"); }
void TrackingEvent::LogEventShopClick() { CountedEvent("SHOP_Click", PlayMilestone); }
// Rerolls have extra early milestones at 5 and 10, then one at each hundred.
void TrackingEvent::LogEventReroll() { CountedEvent("GAME_RerollCount", RerollMilestone, "RerollCount"); }

void TrackingEvent::LogEventRock(bool isFirst, bool isAd) {
  MiniGame({"GAME_RockCount", "GAME_PlayRock", "GAME_PlayRock_Again", "Rock"}, isFirst, isAd);
}
void TrackingEvent::LogEventFirefly(bool isFirst, bool isAd) {
  MiniGame({"GAME_FireflyCount", "GAME_FireflyCount", "GAME_FireflyCount_Again", "Firefly"}, isFirst, isAd);
}
void TrackingEvent::LogEventMermaid(bool isFirst, bool isAd) {
  MiniGame({"GAME_MermaidCount", "GAME_MermaidCount", "GAME_MermaidCount_Again", "Fish"}, isFirst, isAd);
}
void TrackingEvent::LogEventBunny(bool isFirst, bool isAd) {
  MiniGame({"GAME_BunnyCount", "GAME_PlayBunny", "GAME_PlayBunny_Again", "Bunny"}, isFirst, isAd);
}

void TrackingEvent::LogEventUnlockHouse(const std::string& house) {
  Send("GAME_UNLOCK_" + house, UserId());
  PublisherAnalytics::Event("BuildingUnlock", {{"Building", house}});
}

void TrackingEvent::LogEventNewSlime(const std::string& slimeName) { Send("GAME_NEW_SLIME_" + slimeName, UserId()); }

// The general event keeps its trailing underscore and carries the level as its value. Level 7
// sends GAME_PlayerLevel_ and GAME_PlayerLevel_7, the second without parameters; level 11 sends
// only the first.
void TrackingEvent::LogEventPlayerLevel(int level) {
  Send("GAME_PlayerLevel_", CountParameters(level));
  if (level <= 10) Send("GAME_PlayerLevel_" + std::to_string(level));
}

void TrackingEvent::LogEventEarnCoin(const std::string& m) { CoinMilestone("EARNED_Coin", m); }
void TrackingEvent::LogEventSpentCoin(const std::string& m) { CoinMilestone("SPENT_Coin", m); }
void TrackingEvent::LogEventEarnRock(const std::string& m) { CoinMilestone("EARNED_Rock", m); }
void TrackingEvent::LogEventSpentRock(const std::string& m) { CoinMilestone("SPENT_Rock", m); }

// The type is the whole event name, with no prefix added here, so the caller passes it complete.
void TrackingEvent::LogEventUpgrade(const std::string& typeUpgrade, int level) { Send(typeUpgrade, CountParameters(level)); }
void TrackingEvent::LogEventMission(const std::string& missionName) { Send("MISSION_" + missionName + "_DONE", UserId()); }

void TrackingEvent::LogEventPlaySpecialEvent(const std::string& eventName, const std::string& ticketType) {
  // One counter serves whatever eventName is given, so the count runs on across events.
  int n = Increment("EVENT_SLIMEINVASION");
  Send("EVENT_" + eventName,
       json::array({Param("Count", std::to_string(n)), Param("Miles_stones", ticketType), Param("user_id", device().deviceID)}));
}

void TrackingEvent::LogEventBuildSlimeKing() { Send("EVENT_BUILD_SLIME_KING", UserId()); }
void TrackingEvent::LogEventBuildChristmasTree() { Send("EVENT_BUILD_CHRISTMAS_TREE", UserId()); }
// The number is the caller's current total, sent as value and as Count; no counter is raised for
// it.
void TrackingEvent::LogEventBrickChange(int brickCount) { Send("EVENT_BRICK", CountParameters(brickCount)); }
void TrackingEvent::LogEventPlaceEventEgg(int slimeType) { Send("EVENT_PLACE_EGG_" + std::to_string(slimeType), UserId()); }
void TrackingEvent::LogEventRanking(int ranking) { Send("EVENT_RANKING", CountParameters(ranking)); }
void TrackingEvent::LogEventReceiveLoginReward(int day) { Send("LOGIN_REWARD_DAY_" + std::to_string(day), UserId()); }
void TrackingEvent::LogEventAdsReward(const std::string& typeAds) { Send("ADS_REWARD_" + typeAds); }
void TrackingEvent::LogEventGift() { Send("ADS_GIFT"); }
void TrackingEvent::LogEventGiftLoseIt() { Send("ADS_GIFT_LOSEIT"); }
void TrackingEvent::LogEventOpenLandReward() { Send("ADS_OPENLAND"); }
void TrackingEvent::LogEventOpenLandRewardLoseIt() { Send("ADS_OPENLAND_LOSEIT"); }
void TrackingEvent::LogEventAdsRain() { Send("ADS_RAIN"); }
void TrackingEvent::LogEventAdRewardOffer(const std::string& placement) {
  Send("ads_reward_offer", json::array({Param("placement", placement)}));
}

bool TrackingEvent::CountryIsSet() {
  if (!eng::Preferences::HasKey(PreferenceKeys::COUNTRY)) return false;
  // The placeholder may itself have been saved, so finding the key is not enough to call the
  // country known.
  std::string saved = eng::Preferences::GetString(PreferenceKeys::COUNTRY, kNoCountry);
  if (saved == kNoCountry) return false;
  if (!IsCountryText(saved)) {
    // A country kept before it was checked: asked again, rather than sent with every event.
    eng::Log::Warning("The kept country (" + std::to_string(saved.size()) + " bytes) is not a country name; it is asked again");
    eng::Preferences::DeleteKey(PreferenceKeys::COUNTRY);
    return false;
  }
  // Only a checked name gets here; after a false return the device record keeps the country it
  // had.
  device().country = saved;
  return true;
}

bool TrackingEvent::IsCountryText(const std::string& text) {
  // The limit counts bytes, so a name in UTF-8 with accented letters reaches it with fewer
  // characters.
  if (text.empty() || text.size() > kMaxCountryBytes) return false;
  // The bytes are read as unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed
  // char and be refused as control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Stores the text without checking it. One that IsCountryText refuses would be used for now and
// deleted at the next CountryIsSet.
void TrackingEvent::SaveCountry(const std::string& text) {
  eng::Preferences::SetString(PreferenceKeys::COUNTRY, text);
  device().country = text;
}

void AttributionManager::LevelAchieved(int level, const json& score) {
  SendAnalytics({"level_achieved",
                 json::array({Param("af_level", level), Param("af_score", score),
                              Param("af_customer_user_id", TrackingEvent::device().deviceID)}),
                 "attribution"});
}
void AttributionManager::onShowRewardVideo() { SendAnalytics({"af_rewarded_ad_eligible", json::array(), "attribution"}); }
// The outcome is sent as the text "true" or "false", not as a JSON boolean.
void AttributionManager::onTutorialComplete(bool success, const std::string& tutorialId) {
  SendAnalytics({"af_tutorial_completion",
                 json::array({Param("af_success", success ? "true" : "false"), Param("af_tutorial_id", tutorialId),
                              Param("af_customer_user_id", TrackingEvent::device().deviceID)}),
                 "attribution"});
}

void PublisherAnalytics::SetPlayerLevel(int level) {
  SendAnalytics({"SetPlayerLevel", json::array({Param("level", level)}), "publisher"});
}
void PublisherAnalytics::GameStart() { SendAnalytics({"GameStart", json::array(), "publisher"}); }
void PublisherAnalytics::TutorialCompleted() { SendAnalytics({"TutorialCompleted", json::array(), "publisher"}); }
// Values stay text and keep the given order, and a repeated name stays as a second pair.
void PublisherAnalytics::Event(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  json params = json::array();
  for (auto& [k, v] : values) params.push_back(Param(k, v));
  SendAnalytics({name, std::move(params), "publisher"});
}
