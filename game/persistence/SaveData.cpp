#include "game/persistence/SaveData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A float32 as the shortest JSON number that reads back to the same float (0.1f -> 0.1).
double ShortFloat(float v) {
  if (!std::isfinite(v)) return 0.0;  // JSON has no NaN or infinity
  char buf[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return std::strtod(buf, nullptr);
}

ordered_json IntArray(const std::vector<int32_t>& v) {
  ordered_json a = ordered_json::array();
  for (int32_t x : v) a.push_back(x);
  return a;
}

// Reading throws BadMember with the member's name; LoadFromJson turns it into false.
struct BadMember : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Bad(const char* key, const char* expected) {
  throw BadMember(std::string("member \"") + key + "\" is not " + expected);
}

const json* Member(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

int32_t ToInt(const json& v, const char* key) {
  if (v.is_number_integer()) {
    auto x = v.get<int64_t>();
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) Bad(key, "an int32");
    return static_cast<int32_t>(x);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) || d != std::trunc(d))
      Bad(key, "an int32");
    return static_cast<int32_t>(d);
  }
  Bad(key, "a number");
}

void Read(const json& j, const char* key, int32_t& out) {
  if (auto* v = Member(j, key)) out = ToInt(*v, key);
}
void Read(const json& j, const char* key, float& out) {
  auto* v = Member(j, key);
  if (!v) return;
  if (!v->is_number()) Bad(key, "a number");
  out = static_cast<float>(v->get<double>());
}
void Read(const json& j, const char* key, bool& out) {
  auto* v = Member(j, key);
  if (!v) return;
  if (!v->is_boolean()) Bad(key, "a boolean");
  out = v->get<bool>();
}
void Read(const json& j, const char* key, std::string& out) {
  auto* v = Member(j, key);
  if (!v) return;
  if (v->is_null())
    out.clear();  // a text that holds nothing
  else if (v->is_string())
    out = v->get<std::string>();
  else
    Bad(key, "a text");
}
void Read(const json& j, const char* key, std::vector<int32_t>& out) {
  auto* v = Member(j, key);
  if (!v) return;
  if (!v->is_array()) Bad(key, "an array");
  std::vector<int32_t> r;
  r.reserve(v->size());
  for (const json& x : *v) r.push_back(ToInt(x, key));
  out = std::move(r);
}

template <class T, class F>
void ReadList(const json& j, const char* key, std::vector<T>& out, F readOne) {
  auto* v = Member(j, key);
  if (!v) return;
  if (!v->is_array()) Bad(key, "an array");
  std::vector<T> r;
  r.reserve(v->size());
  for (const json& e : *v) {
    if (!e.is_object()) Bad(key, "a list of objects");
    T item;
    readOne(e, item);
    r.push_back(std::move(item));
  }
  out = std::move(r);
}

}  // namespace

ordered_json SaveData::ToJsonValue() const {
  ordered_json j = ordered_json::object();
  j["playerLevel"] = playerLevel;
  j["playerCoin"] = ShortFloat(playerCoin);
  j["playerAllCoin"] = ShortFloat(playerAllCoin);
  j["rockCount"] = rockCount;
  j["brickCount"] = brickCount;
  j["brickCountDuringEvent"] = brickCountDuringEvent;
  j["toolLevel"] = toolLevel;
  j["earnCoinLevel"] = earnCoinLevel;
  j["spentCoinLevel"] = spentCoinLevel;
  j["earnRockLevel"] = earnRockLevel;
  j["spentRockLevel"] = spentRockLevel;
  j["playerAllRock"] = playerAllRock;
  j["slimeKingBuilded"] = slimeKingBuilded;
  j["christmasTreeBuilded"] = christmasTreeBuilded;
  j["currentTicketInDay"] = currentTicketInDay;
  j["lastDayGetTicket"] = lastDayGetTicket;
  j["eventStartTime"] = eventStartTime;
  j["tutorialState"] = tutorialState;
  j["isLoginRewardOnCooldown"] = isLoginRewardOnCooldown;
  j["currentReward"] = currentReward;
  j["lastDayGetLoginReward"] = lastDayGetLoginReward;
  j["plortCount"] = IntArray(plortCount);
  j["eggCount"] = IntArray(eggCount);

  ordered_json list = ordered_json::array();
  for (auto& s : slimeDataStruct) {
    ordered_json e;
    e["slimeId"] = s.slimeId;
    e["isHached"] = s.isHached;
    list.push_back(std::move(e));
  }
  j["slimeDataStruct"] = std::move(list);

  list = ordered_json::array();
  for (auto& s : landDataStruct) {
    ordered_json e;
    e["landId"] = s.landId;
    e["currentPrice"] = ShortFloat(s.currentPrice);
    e["currentRock"] = s.currentRock;
    list.push_back(std::move(e));
  }
  j["landDataStruct"] = std::move(list);

  list = ordered_json::array();
  for (auto& s : farmDataStruct) {
    ordered_json e;
    e["farmId"] = s.farmId;
    e["slimeType"] = s.slimeType;
    e["farmState"] = s.farmState;
    e["slime4Count"] = s.slime4Count;
    e["plortCount"] = s.plortCount;
    e["rerollCount"] = s.rerollCount;
    list.push_back(std::move(e));
  }
  j["farmDataStruct"] = std::move(list);

  list = ordered_json::array();
  for (auto& s : barnDataStruct) {
    ordered_json e;
    e["barnID"] = s.barnID;
    e["barnLevel"] = s.barnLevel;
    e["plortInBarn"] = IntArray(s.plortInBarn);
    e["levelWorker"] = IntArray(s.levelWorker);
    e["plortInWorker"] = IntArray(s.plortInWorker);
    list.push_back(std::move(e));
  }
  j["barnDataStruct"] = std::move(list);

  list = ordered_json::array();
  for (auto& s : missionDataStruct) {
    ordered_json e;
    e["missionId"] = s.missionId;
    e["lastMission"] = s.lastMission;
    e["count"] = s.count;
    e["isTake"] = s.isTake;
    list.push_back(std::move(e));
  }
  j["missionDataStruct"] = std::move(list);

  list = ordered_json::array();
  for (auto& s : outfitDataStruct) {
    ordered_json e;
    e["outfitId"] = s.outfitId;
    e["isBought"] = s.isBought;
    list.push_back(std::move(e));
  }
  j["outfitDataStruct"] = std::move(list);

  list = ordered_json::array();
  for (auto& s : gunDataStruct) {
    ordered_json e;
    e["gunId"] = s.gunId;
    e["isBought"] = s.isBought;
    list.push_back(std::move(e));
  }
  j["gunDataStruct"] = std::move(list);
  return j;
}

std::string SaveData::ToJson() const { return ToJsonValue().dump(); }

bool SaveData::LoadFromJson(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  // Read into a copy so that a bad member leaves this record as it was.
  SaveData r = *this;
  try {
    Read(j, "playerLevel", r.playerLevel);
    Read(j, "playerCoin", r.playerCoin);
    Read(j, "playerAllCoin", r.playerAllCoin);
    Read(j, "rockCount", r.rockCount);
    Read(j, "brickCount", r.brickCount);
    Read(j, "brickCountDuringEvent", r.brickCountDuringEvent);
    Read(j, "toolLevel", r.toolLevel);
    Read(j, "earnCoinLevel", r.earnCoinLevel);
    Read(j, "spentCoinLevel", r.spentCoinLevel);
    Read(j, "earnRockLevel", r.earnRockLevel);
    Read(j, "spentRockLevel", r.spentRockLevel);
    Read(j, "playerAllRock", r.playerAllRock);
    Read(j, "slimeKingBuilded", r.slimeKingBuilded);
    Read(j, "christmasTreeBuilded", r.christmasTreeBuilded);
    Read(j, "currentTicketInDay", r.currentTicketInDay);
    Read(j, "lastDayGetTicket", r.lastDayGetTicket);
    Read(j, "eventStartTime", r.eventStartTime);
    Read(j, "tutorialState", r.tutorialState);
    Read(j, "isLoginRewardOnCooldown", r.isLoginRewardOnCooldown);
    Read(j, "currentReward", r.currentReward);
    Read(j, "lastDayGetLoginReward", r.lastDayGetLoginReward);
    Read(j, "plortCount", r.plortCount);
    Read(j, "eggCount", r.eggCount);
    ReadList(j, "slimeDataStruct", r.slimeDataStruct, [](const json& e, SlimeDataStruct& s) {
      Read(e, "slimeId", s.slimeId);
      Read(e, "isHached", s.isHached);
    });
    ReadList(j, "landDataStruct", r.landDataStruct, [](const json& e, LandDataStruct& s) {
      Read(e, "landId", s.landId);
      Read(e, "currentPrice", s.currentPrice);
      Read(e, "currentRock", s.currentRock);
    });
    ReadList(j, "farmDataStruct", r.farmDataStruct, [](const json& e, FarmDataStruct& s) {
      Read(e, "farmId", s.farmId);
      Read(e, "slimeType", s.slimeType);
      Read(e, "farmState", s.farmState);
      Read(e, "slime4Count", s.slime4Count);
      Read(e, "plortCount", s.plortCount);
      Read(e, "rerollCount", s.rerollCount);
    });
    ReadList(j, "barnDataStruct", r.barnDataStruct, [](const json& e, BarnDataStruct& s) {
      Read(e, "barnID", s.barnID);
      Read(e, "barnLevel", s.barnLevel);
      Read(e, "plortInBarn", s.plortInBarn);
      Read(e, "levelWorker", s.levelWorker);
      Read(e, "plortInWorker", s.plortInWorker);
    });
    ReadList(j, "missionDataStruct", r.missionDataStruct, [](const json& e, MissionDataStruct& s) {
      Read(e, "missionId", s.missionId);
      Read(e, "lastMission", s.lastMission);
      Read(e, "count", s.count);
      Read(e, "isTake", s.isTake);
    });
    ReadList(j, "outfitDataStruct", r.outfitDataStruct, [](const json& e, OutfitDataStruct& s) {
      Read(e, "outfitId", s.outfitId);
      Read(e, "isBought", s.isBought);
    });
    ReadList(j, "gunDataStruct", r.gunDataStruct, [](const json& e, GunDataStruct& s) {
      Read(e, "gunId", s.gunId);
      Read(e, "isBought", s.isBought);
    });
  } catch (const BadMember& e) {
    if (error) *error = e.what();
    return false;
  }
  *this = std::move(r);
  return true;
}
