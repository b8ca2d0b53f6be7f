/*
 * Turns the save record into JSON text and back, driven by tables of fields. Each table names the
 * members of one struct and how to get, set and write them, so reading and writing share one list.
 * Writing has two paths, a document from ToJsonValue and direct text from ToJson, which must give
 * the same members in the same order. Loading refuses text that is not a JSON object, but
 * otherwise goes on past bad members and elements, adding a line to the problem list for each.
 */
#include "game/persistence/SaveData.h"

#include <cstdint>

#include "engine/platform/JsonInput.h"

using fields::Field;
using fields::Source;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Passed as the lower bound of an integer field, it lets negative ids through.
constexpr int64_t kAnyInt = INT32_MIN;
// The game has at most a handful of workers per barn; a list longer than this is not a save's.
constexpr size_t kMaxBarnEntries = 64;

using Slime = SaveData::SlimeDataStruct;
using Land = SaveData::LandDataStruct;
using Farm = SaveData::FarmDataStruct;
using Barn = SaveData::BarnDataStruct;
using Mission = SaveData::MissionDataStruct;
using Outfit = SaveData::OutfitDataStruct;
using Gun = SaveData::GunDataStruct;

}  // namespace

// The tables are built on first call and then shared, so they do not depend on the start-up order
// of globals. Entry order is the order in the file, and changing a save name makes older files
// lose that member on loading.
const std::vector<Field<Slime>>& SaveData::SlimeFields() {
  static const std::vector<Field<Slime>> t = {fields::Int<Slime>("sId", "slimeId", &Slime::slimeId, kAnyInt),
                                              fields::Bool<Slime>("isHatched", "isHached", &Slime::isHached)};
  return t;
}
const std::vector<Field<Land>>& SaveData::LandFields() {
  // The price's lower bound is the lowest finite float, so negative marker prices pass.
  static const std::vector<Field<Land>> t = {fields::Text<Land>("id", "landId", &Land::landId),
                                             // Prices below 0 mark plots that open with a neighbour.
                                             fields::Float<Land>("currentPrice", "currentPrice", &Land::currentPrice,
                                                                 -3.4028234663852886e38),
                                             fields::Int<Land>("currentRock", "currentRock", &Land::currentRock)};
  return t;
}
const std::vector<Field<Farm>>& SaveData::FarmFields() {
  // slimeType indexes the 16-entry inventories; farmState is one of the corral's 7 states.
  static const std::vector<Field<Farm>> t = {
      fields::Text<Farm>("farmId", "farmId", &Farm::farmId),
      fields::Int<Farm>("slimeType", "slimeType", &Farm::slimeType, 0, kSlimeKinds - 1),
      fields::Int<Farm>("farmState", "farmState", &Farm::farmState, 0, 6),
      fields::Int<Farm>("slime4Count", "slime4Count", &Farm::slime4Count),
      fields::Int<Farm>("plortCount", "plortCount", &Farm::plortCount),
      fields::Int<Farm>("rerollCount", "rerollCount", &Farm::rerollCount)};
  return t;
}
// The three lists share one length limit, which is handed to the field's reader.
const std::vector<Field<Barn>>& SaveData::BarnFields() {
  static const std::vector<Field<Barn>> t = {
      fields::Int<Barn>("barnID", "barnID", &Barn::barnID, kAnyInt),
      fields::Int<Barn>("barnLevel", "barnLevel", &Barn::barnLevel),
      fields::IntList<Barn>("plortInBarn", "plortInBarn", &Barn::plortInBarn, kMaxBarnEntries),
      fields::IntList<Barn>("levelWorker", "levelWorker", &Barn::levelWorker, kMaxBarnEntries),
      fields::IntList<Barn>("plortInWorker", "plortInWorker", &Barn::plortInWorker, kMaxBarnEntries)};
  return t;
}
const std::vector<Field<Mission>>& SaveData::MissionFields() {
  static const std::vector<Field<Mission>> t = {
      fields::Int<Mission>("missionId", "missionId", &Mission::missionId, kAnyInt),
      fields::Text<Mission>("lastMission", "lastMission", &Mission::lastMission),
      fields::Int<Mission>("count", "count", &Mission::count),
      fields::Bool<Mission>("isTake", "isTake", &Mission::isTake)};
  return t;
}
const std::vector<Field<Outfit>>& SaveData::OutfitFields() {
  static const std::vector<Field<Outfit>> t = {fields::Int<Outfit>("oId", "outfitId", &Outfit::outfitId, kAnyInt),
                                               fields::Bool<Outfit>("isBought", "isBought", &Outfit::isBought)};
  return t;
}
const std::vector<Field<Gun>>& SaveData::GunFields() {
  static const std::vector<Field<Gun>> t = {fields::Int<Gun>("gId", "gunId", &Gun::gunId, kAnyInt),
                                            fields::Bool<Gun>("isBought", "isBought", &Gun::isBought)};
  return t;
}

namespace {

// ordered_json keeps insertion order, so members come out in table order, as AppendList writes
// them. Each field of a list table needs a save name here: unlike the game record's loop, this one
// does not skip a null name.
template <class T>
ordered_json WriteList(const std::vector<T>& items, const std::vector<Field<T>>& table) {
  ordered_json a = ordered_json::array();
  for (auto& item : items) {
    ordered_json e = ordered_json::object();
    for (auto& f : table) e[f.saveName] = ordered_json(f.get(item));
    a.push_back(std::move(e));
  }
  return a;
}

// Reads the members of one object that the table names. False when a member does not fit;
// `problems` gets one line per member that did not fit or was only partly read.
template <class T>
bool ReadMembers(const json& j, const std::vector<Field<T>>& table, T& out, const std::string& where,
                 std::vector<std::string>& problems) {
  // A bad member clears this flag but does not stop the loop, so one pass reports all the bad
  // members of the object.
  bool whole = true;
  for (auto& f : table) {
    // A field without a save name is not part of the file, and ToJsonValue and ToJson skip it in
    // the game record too.
    if (!f.saveName) continue;
    auto it = j.find(f.saveName);
    // An absent member is no error: `out` keeps the value it already had, which lets an older file
    // load after a field is added.
    if (it == j.end()) continue;
    std::string why;
    // set reports in two ways: false means the value did not fit, while true with text in `why`
    // means it was taken only in part. The second adds a problem but leaves the object whole.
    if (!f.set(out, *it, Source::File, why)) {
      problems.push_back("member \"" + where + f.saveName + "\" is " + why);
      whole = false;
    } else if (!why.empty()) {
      problems.push_back("member \"" + where + f.saveName + "\": " + why);
    }
  }
  return whole;
}

template <class T>
void ReadList(const json& j, const char* key, const std::vector<Field<T>>& table, std::vector<T>& out,
              std::vector<std::string>& problems) {
  auto it = j.find(key);
  // An absent list is not a problem either, and `out` is left as it was.
  if (it == j.end()) return;
  if (!it->is_array()) {
    problems.push_back(std::string("member \"") + key + "\" is not an array; it reads as empty");
    return;
  }
  // Elements are gathered aside and moved into `out` at the end, so its old contents are replaced
  // as a whole and not added to.
  std::vector<T> r;
  r.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    // The index is the position in the file, which can differ from the one in `out` once elements
    // are left out. A bad slimeType in the third farm is reported as farmDataStruct[2].slimeType.
    std::string where = std::string(key) + "[" + std::to_string(i) + "].";
    if (!e.is_object()) {
      // The last character of `where` is the dot meant for a member name, so it is cut off here.
      problems.push_back("element \"" + where.substr(0, where.size() - 1) + "\" is not an object; left out");
      continue;
    }
    // Starts from the struct's defaults, which stay for members the file lacks. When ReadMembers
    // returns false it has added at least one line, so back() exists and belongs to this element.
    T item;
    // An element with a bad member is left out whole: its catalogue record then takes the
    // values it has when the file does not know it, instead of a half-read mix.
    if (ReadMembers(e, table, item, where, problems))
      r.push_back(std::move(item));
    else
      problems.back() += "; the element is left out";
  }
  out = std::move(r);
}

}  // namespace

// The game record's members sit at the top level, followed by the seven lists. A list added here
// must also go into ToJson, at the same place, and into LoadFromJson.
ordered_json SaveData::ToJsonValue() const {
  ordered_json j = ordered_json::object();
  for (auto& f : GameRecordFields())
    if (f.saveName) j[f.saveName] = ordered_json(f.get(game));
  j["slimeDataStruct"] = WriteList(slimeDataStruct, SlimeFields());
  j["landDataStruct"] = WriteList(landDataStruct, LandFields());
  j["farmDataStruct"] = WriteList(farmDataStruct, FarmFields());
  j["barnDataStruct"] = WriteList(barnDataStruct, BarnFields());
  j["missionDataStruct"] = WriteList(missionDataStruct, MissionFields());
  j["outfitDataStruct"] = WriteList(outfitDataStruct, OutfitFields());
  j["gunDataStruct"] = WriteList(gunDataStruct, GunFields());
  return j;
}

namespace {
void Key(std::string& out, const char* name) {
  // With only the opening brace in `out` its size is 1 and no comma is due; any later member
  // follows another one. This works only for the outermost object, and only if the brace is
  // already written.
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;  // member names are plain ASCII
  out += "\":";
}

// Gives the text of WriteList without building a document. An empty list becomes [].
template <class T>
void AppendList(std::string& out, const char* name, const std::vector<T>& items, const std::vector<Field<T>>& table) {
  Key(out, name);
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += '{';
    // Key cannot place the commas inside an element, as `out` is long past its first brace by
    // then, so a flag per element does it.
    bool first = true;
    for (auto& f : table) {
      if (!first) out += ',';
      first = false;
      out += '"';
      out += f.saveName;
      out += "\":";
      // write must give the same text as dumping the value from get, or the two ways of saving
      // drift apart.
      f.write(items[i], out);
    }
    out += '}';
  }
  out += ']';
}
}  // namespace

// Written straight as text, the same text as ToJsonValue().dump(): the autosave serialises on
// the frame, and building a document first costs several times as much.
std::string SaveData::ToJson() const {
  std::string out;
  // Room taken at once to spare regrowth while appending; a longer save still grows the string.
  out.reserve(8192);
  out += '{';
  for (auto& f : GameRecordFields())
    if (f.saveName) {
      Key(out, f.saveName);
      f.write(game, out);
    }
  AppendList(out, "slimeDataStruct", slimeDataStruct, SlimeFields());
  AppendList(out, "landDataStruct", landDataStruct, LandFields());
  AppendList(out, "farmDataStruct", farmDataStruct, FarmFields());
  AppendList(out, "barnDataStruct", barnDataStruct, BarnFields());
  AppendList(out, "missionDataStruct", missionDataStruct, MissionFields());
  AppendList(out, "outfitDataStruct", outfitDataStruct, OutfitFields());
  AppendList(out, "gunDataStruct", gunDataStruct, GunFields());
  out += '}';
  return out;
}

// False means the text as a whole was refused, and then the record has not been touched. True can
// still come with problems, so a caller who cares about lost data must look at the list too.
bool SaveData::LoadFromJson(std::string_view text, std::vector<std::string>* problems) {
  std::vector<std::string> local;
  // Without a caller's list the lines go into a local one, so the readers below need no null
  // checks.
  std::vector<std::string>& p = problems ? *problems : local;
  std::string error;
  size_t nulled = 0;
  json j = eng::ReadJson(text, eng::json_limits::kSave, error, &nulled);
  // ReadJson marks failed or refused text as discarded, while valid JSON such as an array or a
  // number fails the second test. The message depends on the wording of `error`: if ReadJson's
  // phrase changes, the raw error is passed on instead of the short one.
  if (j.is_discarded() || !j.is_object()) {
    // A syntax error is told as it always was; a size or a nesting refusal by its limit.
    p.push_back(!j.is_discarded() ? "not a JSON object" : error.find(" is not valid JSON") != std::string::npos ? "not valid JSON" : error);
    return false;
  }
  // Values nested too deep do not fail the load; they arrive as null, and the field readers then
  // judge them like any other value.
  if (nulled > 0)
    p.push_back(std::to_string(nulled) + " value(s) nested deeper than " + std::to_string(eng::json_limits::kSave.maxDepth) +
                " levels read as null");
  // The result is ignored on purpose: unlike a list element, the game record is not dropped for
  // one bad member, and the others are still read. The empty prefix makes problems name the bare
  // member.
  ReadMembers(j, GameRecordFields(), game, "", p);
  ReadList(j, "slimeDataStruct", SlimeFields(), slimeDataStruct, p);
  ReadList(j, "landDataStruct", LandFields(), landDataStruct, p);
  ReadList(j, "farmDataStruct", FarmFields(), farmDataStruct, p);
  ReadList(j, "barnDataStruct", BarnFields(), barnDataStruct, p);
  ReadList(j, "missionDataStruct", MissionFields(), missionDataStruct, p);
  ReadList(j, "outfitDataStruct", OutfitFields(), outfitDataStruct, p);
  ReadList(j, "gunDataStruct", GunFields(), gunDataStruct, p);
  return true;
}
