/*
 * Describes the game record as a table with one row per field: its name, its save key, and
 * functions to read, set and copy it. Most rows come from shared helpers for plain types, and the
 * functions here build the rows that need rules of their own. A setter takes JSON, returns false
 * with a reason when the value does not fit, and leaves the field as it was. GameManager widens
 * these rows into its own table.
 */
#include "game/core/GameRecord.h"

namespace {
using fields::Field;
using fields::json;
using fields::Source;
using R = GameRecord;

// The null in the setter's place makes these tables readable and copyable but not settable from
// JSON. The array size is a template parameter, so one function serves tables of different
// lengths.
template <size_t N>
Field<R> Stones(const char* name, std::array<float, N> R::*m) {
  return {name, nullptr,
          [m](const R& r) {
            json a = json::array();
            for (float f : r.*m) a.push_back(fields::FloatJson(f));
            return a;
          },
          nullptr, [m](const R& a, R& b) { b.*m = a.*m; }};
}

// The level test reads entry playerLevel - 1 for every level below the cap.
Field<R> LevelTable() {
  return {"coinRequireToUpLevel", nullptr,
          [](const R& r) {
            json a = json::array();
            for (float f : r.coinRequireToUpLevel) a.push_back(fields::FloatJson(f));
            return a;
          },
          [](R& r, const json& v, Source, std::string& why) {
            // A shorter table would leave some level without an entry, so at least kMaxPlayerLevel
            // numbers are required; 1000 caps the size.
            if (!v.is_array() || v.size() < R::kMaxPlayerLevel || v.size() > 1000) {
              why = "not an array of " + std::to_string(R::kMaxPlayerLevel) + " to 1000 numbers";
              return false;
            }
            // Entries gather in a local vector and move into the record only once the last has
            // passed, so one bad number leaves the old table whole.
            std::vector<float> t;
            for (auto& x : v) {
              // Accepts 0 up to the largest finite float, so a negative threshold or one too big
              // for a float is refused.
              auto f = fields::ToFloat(x, 0, 3.4028234663852886e38, why);
              if (!f) return false;
              t.push_back(*f);
            }
            r.coinRequireToUpLevel = std::move(t);
            return true;
          },
          [](const R& a, R& b) { b.coinRequireToUpLevel = a.coinRequireToUpLevel; }};
}

// The state is written out by name but can be set by name or by number, so "Rock" and 5 have the
// same effect.
Field<R> State() {
  return {"gameState", nullptr, [](const R& r) { return json(GameStateName(r.gameState)); },
          [](R& r, const json& v, Source, std::string& why) {
            // The lookup writes straight into the record, and does so only when the name matches.
            if (v.is_string() && GameStateFromName(v.get<std::string>().c_str(), r.gameState)) return true;
            // The string test keeps text such as "5" from passing as a number, whatever the
            // conversion makes of it.
            if (auto x = fields::ToInt32(v, 0, 11, why); x && !v.is_string()) {
              r.gameState = static_cast<GameState>(*x);
              return true;
            }
            why = "unknown GameState";
            return false;
          },
          [](const R& a, R& b) { b.gameState = a.gameState; }};
}

// Like the state, the position is written as a name and read as either a name or its number, so
// "EventIsland" and 1 are equal. Any other value leaves the position unchanged.
Field<R> Position() {
  return {"playerPosition", nullptr, [](const R& r) { return json(PlayerPositionName(r.playerPosition)); },
          [](R& r, const json& v, Source, std::string& why) {
            if (v == "Base" || v == 0) r.playerPosition = PlayerPosition::Base;
            else if (v == "EventIsland" || v == 1) r.playerPosition = PlayerPosition::EventIsland;
            else {
              why = "unknown PlayerPosition";
              return false;
            }
            return true;
          },
          [](const R& a, R& b) { b.playerPosition = a.playerPosition; }};
}
}  // namespace

// In each row the first string is the field's name and the second its save key, which may differ:
// playerRock is saved as rockCount. A null key marks a field that is not saved. Renaming a key
// would part the field from values already stored under the old one.
const std::vector<Field<GameRecord>>& GameRecordFields() {
  using namespace fields;
  // Created on the first call and kept for the whole run, so references to it stay valid.
  static const std::vector<Field<R>> table = {
      // The save file's members, in its order.
      Int<R>("playerLevel", "playerLevel", &R::playerLevel, 1, R::kMaxPlayerLevel),
      Float<R>("playerCoin", "playerCoin", &R::playerCoin),
      Float<R>("playerAllCoin", "playerAllCoin", &R::playerAllCoin),
      Int<R>("playerRock", "rockCount", &R::playerRock),
      Int<R>("playerBrick", "brickCount", &R::playerBrick),
      Int<R>("playerBrickDuringEvent", "brickCountDuringEvent", &R::playerBrickDuringEvent),
      Int<R>("toolLevel", "toolLevel", &R::toolLevel, 0, R::kMaxToolLevel),
      // Milestone cursors index their tables; the last value means every milestone is passed.
      Int<R>("earnCoinLevel", "earnCoinLevel", &R::earnCoinLevel, 0, std::tuple_size_v<decltype(R::coinsStones)>),
      Int<R>("spentCoinLevel", "spentCoinLevel", &R::spentCoinLevel, 0, std::tuple_size_v<decltype(R::coinsStones)>),
      Int<R>("earnRockLevel", "earnRockLevel", &R::earnRockLevel, 0, std::tuple_size_v<decltype(R::rockStones)>),
      Int<R>("spentRockLevel", "spentRockLevel", &R::spentRockLevel, 0, std::tuple_size_v<decltype(R::rockStones)>),
      Int<R>("playerAllRock", "playerAllRock", &R::playerAllRock),
      Bool<R>("slimeKingBuilded", "slimeKingBuilded", &R::slimeKingBuilded),
      Bool<R>("christmasTreeBuilded", "christmasTreeBuilded", &R::christmasTreeBuilded),
      Int<R>("currentTicketInDay", "currentTicketInDay", &R::currentTicketInDay),
      Text<R>("lastDayGetTicket", "lastDayGetTicket", &R::lastDayGetTicket),
      Text<R>("eventStartTime", "eventStartTime", &R::eventStartTime),
      Int<R>("tutorialState", "tutorialState", &R::tutorialState),
      Bool<R>("isLoginRewardOnCooldown", "isLoginRewardOnCooldown", &R::isLoginRewardOnCooldown),
      Int<R>("currentReward", "currentReward", &R::currentReward),
      Text<R>("lastDayGetLoginReward", "lastDayGetLoginReward", &R::lastDayGetLoginReward),
      IntArray<R>("plortCount", "plortCount", &R::plortCount),
      IntArray<R>("eggCount", "eggCount", &R::eggCount),
      // Not saved: designer-set values and the running state.
      State(),
      Int<R>("firstRerollGems", nullptr, &R::firstRerollGems),
      Int<R>("nextRerollGems", nullptr, &R::nextRerollGems),
      Int<R>("playAgainGemsCount", nullptr, &R::playAgainGemsCount),
      Position(),
      Stones("coinsStones", &R::coinsStones),
      Stones("rockStones", &R::rockStones),
      LevelTable(),
  };
  return table;
}
