/*
 * Lets automation read and change saved state. Views() makes one RuntimeView per catalogue, and
 * registration turns each into a state root: its getter dumps the live records as JSON, and its
 * setter edits one field of such a dump, checks it against the save's field table and writes the
 * dump back. The service roots read their singletons, and TimeManager's also accepts a new
 * cooldown. The commands write preferences, save the file and run daily and timer operations.
 * SaveManager and TimeManager may not exist yet, which gives null in a dump and a failure in a
 * command.
 */
#include "app/common/PersistenceCommands.h"

#include <limits>
#include <vector>

#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Preferences.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/GameFloat.h"
#include "game/core/CheckRockInDay.h"
#include "game/persistence/FileManager.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SavedRecords.h"
#include "game/persistence/TimeManager.h"

using nlohmann::json;

namespace {

// ---- catalogue runtime fields as JSON, and back ----

// One catalogue's runtime view: `get` builds it, `put` writes the runtime fields of a view of
// the same shape back. Ids are shown so records can be told apart, but they are authored.
struct RuntimeView {
  // Key of the record array in the JSON from get. SetInView compares against it to tell a path
  // ending at the whole list from one ending at an array field.
  const char* list;
  std::vector<std::string> readOnly;
  std::function<json()> get;
  std::function<void(const json&)> put;
  // Whether a field of one record may take the value: the save reader's own checks.
  std::function<bool(const std::string& field, const json& value, std::string& why)> check;
};

// Tries the value on a scratch record, so a refused value touches nothing live, and set puts the
// reason in why. The table is held by reference, here and in ViewOf, so it must outlive the view.
template <class T>
auto CheckedBy(const std::vector<fields::Field<T>>& table) {
  return [&table](const std::string& field, const json& value, std::string& why) {
    const fields::Field<T>* f = fields::Find(table, field);
    if (!f) {
      why = "not a saved field";
      return false;
    }
    T scratch;
    return f->set(scratch, value, fields::Source::Command, why);
  };
}

// A catalogue's view from its records' saved form and the save's field table: every field by
// its catalogue name (nested under `nest` when the record keeps them in a part of its own).
// `records` is asked at each use: the records are those of the world at hand.
template <class Records, class Saved>
RuntimeView ViewOf(const char* list, Records records, const std::vector<fields::Field<Saved>>& table, const char* id,
                   const char* nest = nullptr) {
  return {list,
          {id},
          [=, &table] {
            json a = json::array();
            for (auto& info : records()) {
              json e = fields::ToJson(table, saved::Of(info));
              // With nest the path gets one more part: a land's field is reached through
              // landInfos.3.landIndex, a slime's directly under slimeInfos.3.
              a.push_back(nest ? json{{nest, e}} : e);
            }
            return json{{list, a}};
          },
          [=, &table](const json& j) {
            // Indexing const JSON checks neither bounds nor keys, so j must have the shape get
            // gave for these same records, one entry each and in the same order.
            auto* infos = &records();
            for (size_t i = 0; i < infos->size(); ++i) {
              const json& e = nest ? j[list][i][nest] : j[list][i];
              // Starts from the record's present saved form, so the id, which the loop skips,
              // keeps its value when the form is applied.
              Saved s = saved::Of((*infos)[i]);
              std::string why;
              for (auto& f : table)
                if (std::string(f.name) != id) f.set(s, e[f.name], fields::Source::Command, why);
              saved::Apply(s, (*infos)[i]);
            }
          },
          CheckedBy(table)};
}

// Each lambda returns a reference to the catalogue's own list, since put writes through it into
// the live records.
std::vector<std::pair<std::string, RuntimeView>> Views() {
  using namespace game;
  return {
      {"SlimeData", ViewOf("slimeInfos", []() -> auto& { return SlimeData::Instance().slimeInfos; }, SaveData::SlimeFields(), "sId")},
      {"LandData", ViewOf("landInfos", []() -> auto& { return LandData::Instance().landInfos; }, SaveData::LandFields(), "id", "landIndex")},
      {"FarmData", ViewOf("farmInfos", []() -> auto& { return FarmData::Instance().farmInfos; }, SaveData::FarmFields(), "farmId")},
      {"BarnData", ViewOf("barnInfos", []() -> auto& { return BarnData::Instance().barnInfos; }, SaveData::BarnFields(), "barnID")},
      {"MissionData",
       ViewOf("missionInfos", []() -> auto& { return MissionData::Instance().missionInfos; }, SaveData::MissionFields(), "missionId")},
      {"OutfitData", ViewOf("outfitInfos", []() -> auto& { return OutfitData::Instance().outfitInfos; }, SaveData::OutfitFields(), "oId")},
      {"GunData", ViewOf("gunInfos", []() -> auto& { return GunData::Instance().gunInfos; }, SaveData::GunFields(), "gId")},
  };
}

// Eight digits at most, so std::stoul cannot overflow on what passes: 12 is accepted, while -1, 1a
// and 123456789 are not. The caller still compares the index with the array's size.
bool IsIndex(const std::string& s) {
  return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The new value must be of the kind the field holds: an int for an int, a number for a float,
// an array of ints for an array.
bool SameKind(const json& old, const json& value) {
  if (old.is_boolean()) return value.is_boolean();
  if (old.is_string()) return value.is_string();
  // Must come before the general number case, as is_number is true for integers too and would let
  // 2.5 into an int field. The range test refuses 3000000000.
  if (old.is_number_integer())
    return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
           value.get<int64_t>() <= std::numeric_limits<int>::max();
  // Reached only for a float field, which takes 3 as well as 3.5.
  if (old.is_number()) return value.is_number();
  if (old.is_array()) {
    if (!value.is_array()) return false;
    // Only the kind of the entries is tested, not their number, so an empty array passes here and
    // the view's own check decides.
    for (auto& x : value)
      if (!x.is_number_integer()) return false;
    return true;
  }
  return false;
}

// Works on a copy: the dump is walked along the dotted path, changed and checked, and only then
// given to put. Every failure returns before that, so the live records stay as they were.
bool SetInView(const RuntimeView& view, const std::string& rest, const json& value, std::string& error) {
  json j = view.get();
  json* at = &j;
  json* leafValue = nullptr;  // the whole field, when the path ends inside one (an array entry)
  std::string leaf;
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t next = rest.find('.', pos);
    std::string part = rest.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    // After the last part pos goes one past the size, which ends the loop. For a.b, of size 3,
    // part a sets pos to 2, then b finds no further dot and sets it to 4.
    pos = next == std::string::npos ? rest.size() + 1 : next + 1;
    if (at->is_object() && at->contains(part)) {
      at = &(*at)[part];
      leaf = part;
      leafValue = at;
    } else if (at->is_array() && IsIndex(part) && std::stoul(part) < at->size()) {
      // leaf and leafValue stay on the field that holds the array, so a path ending in an entry is
      // still checked under that field's name.
      at = &(*at)[std::stoul(part)];
    } else {
      error = "no runtime field at '" + Shorten(rest, 80) + "'";
      return false;
    }
  }
  // Stops a path that ends at a record or at the whole list. Other arrays go on, because a field
  // may itself hold an array of ints.
  if (at->is_object() || (at->is_array() && leaf == view.list)) {
    error = "'" + Shorten(rest, 80) + "' is not a field";
    return false;
  }
  // put skips the id without a word, so without this test a write to it would be answered as a
  // success that changed nothing.
  for (auto& ro : view.readOnly)
    if (leaf == ro) {
      error = "'" + leaf + "' is authored, not runtime";
      return false;
    }
  if (!SameKind(*at, value)) {
    error = "value does not fit '" + Shorten(rest, 80) + "'";
    return false;
  }
  *at = value;
  std::string why;
  // leafValue points into the edited copy and so already holds the new value. Setting entry 1 of
  // [1,2,3] to 9 has the check look at [1,9,3], not at 9 alone.
  if (!leafValue || !view.check(leaf, *leafValue, why)) {
    error = "value does not fit '" + Shorten(rest, 80) + "': " + why;
    return false;
  }
  view.put(j);
  return true;
}

// ---- persistent services ----

json SaveManagerJson() {
  // HasInstance is asked first, so a dump taken before the service exists gives null.
  auto* sm = SaveManager::HasInstance() ? SaveManager::Instance() : nullptr;
  if (!sm) return nullptr;
  return {{"fileName", sm->fileName},
          {"firstRun", sm->firstRun},
          {"saveLoaded", sm->saveLoaded},
          {"saveSetAside", sm->saveSetAside},
          {"setAsideAs", sm->setAsideAs},
          {"loadProblems", sm->loadProblems},
          {"saveBlocked", sm->saveBlocked},
          {"saveCount", sm->saveCount},
          {"autosavesSkipped", sm->autosavesSkipped},
          {"autosaveFrameMicrosMax", sm->autosaveFrameMicrosMax},
          {"autosaveFrameCpuMicrosMax", sm->worstAutosaveCost.cpu},
          {"lastSaveFailed", sm->lastSaveFailed},
          {"fileExists", FileManager::Exists(sm->fileName)},
          {"badFileExists", FileManager::Exists(sm->fileName + ".bad")}};
}

json TimeManagerJson() {
  auto* tm = TimeManager::HasInstance() ? TimeManager::Instance() : nullptr;
  if (!tm) return nullptr;
  // Moments and countdowns of a cooldown that is not running mean nothing: null.
  auto moment = [](const eng::DateTime& t) {
    return t.ticks == 0 ? json(nullptr) : json(eng::fmt::FormatRoundTrip(t));
  };
  // These flags govern only the four countdowns. The claim moments go by their own ticks, so a
  // past claim can still be shown after its cooldown has ended.
  bool chest = tm->freeChestOnCooldown, login = tm->loginRewardOnCooldown;
  return {{"now", eng::fmt::FormatRoundTrip(tm->now)},
          {"isInitialized", tm->isInitialized},
          {"freeChestOnCooldown", tm->freeChestOnCooldown},
          {"loginRewardOnCooldown", tm->loginRewardOnCooldown},
          {"freeChestCooldown", tm->freeChestCooldown},
          {"lastClaimFreeChestTime", moment(tm->lastClaimFreeChestTime)},
          {"lastClaimLoginRewardTime", moment(tm->lastClaimLoginRewardTime)},
          {"FreeChestTimeLeft", chest ? json(tm->FreeChestTimeLeft()) : json(nullptr)},
          {"LoginRewardTimeLeft", login ? json(tm->LoginRewardTimeLeft()) : json(nullptr)},
          {"FreeChestSecondsLeft", chest ? json(tm->FreeChestSecondsLeft()) : json(nullptr)},
          {"LoginRewardSecondsLeft", login ? json(tm->LoginRewardSecondsLeft()) : json(nullptr)},
          {"NextLoginRewardDays", tm->NextLoginRewardDays()},
          {"UnPlayTime", tm->UnPlayTime()}};
}

json DailyJson() {
  return {
      {"LastDayPlay", CheckRockInDay::LastDayPlay()},       {"CountRockInday", CheckRockInDay::CountRockInday()},
      {"FirstReroll", CheckRockInDay::FirstReroll()},       {"CheckRockLimit", CheckRockInDay::CheckRockLimit()},
      {"CheckFirstRock", CheckRockInDay::CheckFirstRock()}, {"CheckFirstReroll", CheckRockInDay::CheckFirstReroll()}};
}

// Absent gives null, and the other kinds keep their type. The last std::get throws on anything but
// a text, so a new kind of preference needs a case above it.
json PrefValue(const std::string& key) {
  auto v = eng::Preferences::Get(key);
  if (!v) return nullptr;
  if (auto* i = std::get_if<int>(&*v)) return *i;
  if (auto* f = std::get_if<float>(&*v)) return FloatJson(*f);
  return std::get<std::string>(*v);
}

json Prefs(Session&, const json& c) {
  if (!c.contains("key")) {
    json all = json::object();
    const json stored = eng::Preferences::Dump();  // items() of a temporary would outlive it
    // Only the keys are taken from the dump. The values go through PrefValue, so the full listing
    // shows a preference just as a single read does.
    for (auto& [k, _] : stored.items()) all[k] = PrefValue(k);
    return Ok({{"prefs", all}});
  }
  if (!c["key"].is_string()) return Fail("'key' must be a text");
  std::string key = c["key"].get<std::string>();
  bool del = c.value("delete", false);
  if (del && c.contains("value")) return Fail("give either 'value' or 'delete'");
  if (del) {
    eng::Preferences::DeleteKey(key);
    return Ok({{"value", nullptr}});
  }
  if (c.contains("value")) {
    const json& v = c["value"];
    // Integers are tested first because is_number covers them too: 5 is stored as an int, 5.0 as a
    // float.
    if (v.is_number_integer()) {
      auto x = v.get<int64_t>();
      // Compared in 64 bits before the cast, so 3000000000 fails instead of being stored as some
      // other int.
      if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return Fail("int out of range");
      eng::Preferences::SetInt(key, static_cast<int>(x));
    } else if (v.is_number()) {
      std::string why;
      // The bounds are the finite range of a float, so 1e39 is refused rather than stored as
      // infinity.
      auto f = fields::ToFloat(v, -3.4028234663852886e38, 3.4028234663852886e38, why);
      if (!f) return Fail("'value' is " + why);
      eng::Preferences::SetFloat(key, *f);
    } else if (v.is_string()) {
      eng::Preferences::SetString(key, v.get<std::string>());
    } else {
      return Fail("'value' must be a number or a text");
    }
  }
  // A write falls through to here and is read back, so the answer shows what is now stored, not
  // what was sent.
  return Ok({{"value", PrefValue(key)}});
}

json Daily(Session&, const json& c) {
  std::string op = c.value("op", "");
  // Stays null for the ops that only act, and then no value is put in the answer. The counters are
  // read after the op and so include its effect.
  json result = nullptr;
  if (op == "LoadData")
    CheckRockInDay::LoadData();
  else if (op == "PlusRockCount")
    CheckRockInDay::PlusRockCount();
  else if (op == "PlusReroll")
    CheckRockInDay::PlusReroll();
  else if (op == "CheckRockLimit")
    result = CheckRockInDay::CheckRockLimit();
  else if (op == "CheckFirstRock")
    result = CheckRockInDay::CheckFirstRock();
  else if (op == "CheckFirstReroll")
    result = CheckRockInDay::CheckFirstReroll();
  else if (!op.empty())
    return Fail("unknown op '" + Shorten(op) + "'");
  json out = {{"daily", DailyJson()}};
  if (!result.is_null()) out["value"] = result;
  return Ok(out);
}

json Timers(Session&, const json& c) {
  auto* tm = TimeManager::HasInstance() ? TimeManager::Instance() : nullptr;
  if (!tm) return Fail("TimeManager does not exist yet");
  std::string op = c.value("op", "");
  if (op == "SetClaimFreeChestTime")
    tm->SetClaimFreeChestTime();
  else if (op == "SetReceiveLoginRewardTime")
    tm->SetReceiveLoginRewardTime();
  else if (op == "StartCheckLoginReward")
    tm->StartCheckLoginReward();
  else if (!op.empty())
    return Fail("unknown op '" + Shorten(op) + "'");
  // Built after the op, so the answer carries the new claim times and flags. With no op the
  // command is a plain read.
  return Ok({{"timers", TimeManagerJson()}});
}

}  // namespace

void RegisterPersistenceCommands() {
  // The views last only as long as this loop, so each closure takes its own copy. The world
  // argument goes unused, as the catalogues are reached through their Instance().
  for (auto& [name, view] : Views()) {
    StatePaths::AddRoot(name, {[view = view](eng::World&) { return view.get(); },
                               [view = view](eng::World&, const std::string& rest, const json& v, std::string& error) {
                                 return SetInView(view, rest, v, error);
                               }});
  }
  StatePaths::AddRoot("SaveManager", {[](eng::World&) { return SaveManagerJson(); }, nullptr});
  StatePaths::AddRoot("TimeManager", {[](eng::World&) { return TimeManagerJson(); },
                                      [](eng::World&, const std::string& rest, const json& v, std::string& error) {
                                        auto* tm = TimeManager::HasInstance() ? TimeManager::Instance() : nullptr;
                                        if (!tm) {
                                          error = "TimeManager does not exist yet";
                                          return false;
                                        }
                                        // is_number comes before get, which would throw on a text.
                                        // A value of 0.5 is accepted, while 0, -1 and any other
                                        // field name are refused.
                                        if (rest != "freeChestCooldown" || !v.is_number() || v.get<double>() <= 0) {
                                          error = "only freeChestCooldown (hours, above 0) can be set";
                                          return false;
                                        }
                                        tm->freeChestCooldown = v.get<double>();
                                        return true;
                                      }});
  StatePaths::AddRoot("CheckRockInDay", {[](eng::World&) { return DailyJson(); }, nullptr});

  Session::AddCommand("prefs", Prefs,
                      "read a preference by 'key' (null when absent); with 'value' write it (int, float or text), "
                      "with 'delete':true remove it; without 'key' every preference",
                      {field::Text("key"), field::Any("value", "an int, float or text"), field::Flag("delete")});
  Session::AddCommand(
      "save",
      [](Session&, const json&) {
        auto* sm = SaveManager::HasInstance() ? SaveManager::Instance() : nullptr;
        if (!sm) return Fail("SaveManager does not exist yet");
        sm->SaveJsonData();
        // SaveJsonData's outcome is read from lastSaveFailed right after the call. A filled
        // saveBlocked gives the reason the save was held back; an empty one is reported as a
        // failed write.
        if (sm->lastSaveFailed)
          return Fail(sm->saveBlocked.empty() ? "the save file could not be written" : "not saved: " + sm->saveBlocked);
        return Ok({{"saveCount", sm->saveCount}});
      },
      "write the save file now", {});
  Session::AddCommand("daily", Daily,
                      "daily counters: 'op' LoadData, PlusRockCount, PlusReroll, CheckRockLimit, CheckFirstRock or "
                      "CheckFirstReroll; answers the counters",
                      {field::Text("op")});
  Session::AddCommand("timers", Timers,
                      "timers: 'op' SetClaimFreeChestTime, SetReceiveLoginRewardTime or StartCheckLoginReward; "
                      "answers the TimeManager state",
                      {field::Text("op")});
}
