#pragma once
// Each catalogue record's runtime fields in their saved form, and back. The save, the state
// view and the `set` path all go through these and SaveData's field tables, so a runtime field
// is added here, in its SaveData element and in its table.
#include "game/core/ContentCatalogues.h"
#include "game/persistence/SaveData.h"

namespace saved {

inline SaveData::SlimeDataStruct Of(const game::SlimeInfo& s) { return {s.sId, s.isHatched}; }
inline void Apply(const SaveData::SlimeDataStruct& d, game::SlimeInfo& s) { s.isHatched = d.isHached; }

inline SaveData::LandDataStruct Of(const game::LandInfo& l) {
  return {l.landIndex.id, l.landIndex.currentPrice, l.landIndex.currentRock};
}
inline void Apply(const SaveData::LandDataStruct& d, game::LandInfo& l) {
  l.landIndex.currentPrice = d.currentPrice;
  l.landIndex.currentRock = d.currentRock;
}

inline SaveData::FarmDataStruct Of(const game::FarmInfo& f) {
  return {f.farmId, f.slimeType, f.farmState, f.slime4Count, f.plortCount, f.rerollCount};
}
inline void Apply(const SaveData::FarmDataStruct& d, game::FarmInfo& f) {
  f.slimeType = d.slimeType;
  f.farmState = d.farmState;
  f.slime4Count = d.slime4Count;
  f.plortCount = d.plortCount;
  f.rerollCount = d.rerollCount;
}

inline SaveData::BarnDataStruct Of(const game::BarnInfo& b) {
  return {b.barnID, b.barnLevel, b.plortInBarn, b.levelWorker, b.plortInWorker};
}
inline void Apply(const SaveData::BarnDataStruct& d, game::BarnInfo& b) {
  b.barnLevel = d.barnLevel;
  b.plortInBarn = d.plortInBarn;
  b.levelWorker = d.levelWorker;
  b.plortInWorker = d.plortInWorker;
}

inline SaveData::MissionDataStruct Of(const game::MissionInfo& m) {
  return {m.missionId, m.lastMission, m.count, m.isTake};
}
inline void Apply(const SaveData::MissionDataStruct& d, game::MissionInfo& m) {
  m.lastMission = d.lastMission;
  m.count = d.count;
  m.isTake = d.isTake;
}

inline SaveData::OutfitDataStruct Of(const game::OutfitInfo& o) { return {o.oId, o.isBought}; }
inline void Apply(const SaveData::OutfitDataStruct& d, game::OutfitInfo& o) { o.isBought = d.isBought; }

inline SaveData::GunDataStruct Of(const game::GunInfo& g) { return {g.gId, g.isBought}; }
inline void Apply(const SaveData::GunDataStruct& d, game::GunInfo& g) { g.isBought = d.isBought; }

}  // namespace saved
