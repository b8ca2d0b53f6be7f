/*
 * Turns the two networks' JSON assets into plain structs. Each field is read on its own, so a
 * missing or wrongly typed one becomes an empty string, false or 0 and the rest still loads.
 */
#include "game/services/AdsData.h"

#include "game/core/ContentCatalogues.h"

namespace {
using nlohmann::json;

std::string Text(const json& j, const char* key) {
  auto it = j.is_object() ? j.find(key) : j.end();
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool Flag(const json& j, const char* key) {
  auto it = j.is_object() ? j.find(key) : j.end();
  return it != j.end() && it->is_boolean() && it->get<bool>();
}
AdsInfor Unit(const json& j) {
  return {Flag(j, "enble"), Text(j, "idAndroid"), Text(j, "idIos")};
}
}  // namespace

AdsData AdsData::Load() {
  json j = game::LoadContentAsset(kAssetName);
  AdsData d;
  d.isTest = Flag(j, "isTest");
  d.idAndroid = Text(j, "idAndroid");
  d.idIos = Text(j, "idIos");
  // `json::value` throws on anything but an object, so an asset that is not one keeps the
  // defaults.
  if (j.is_object()) {
    d.banner = Unit(j.value("banner", json::object()));
    d.interstitial = Unit(j.value("interstitial", json::object()));
    d.videoReward = Unit(j.value("videoReward", json::object()));
    d.limitVideoEnable = Flag(j, "limitVideoEnable");
    // A JSON 5 is taken; 5.0 or "5" is no integer here and leaves 0.
    if (auto it = j.find("limitVideoReward"); it != j.end() && it->is_number_integer()) d.limitVideoReward = it->get<int>();
  }
  return d;
}

VideoAdsData VideoAdsData::Load() {
  json j = game::LoadContentAsset(kAssetName);
  // Filled by position, so the order must follow the struct's declaration.
  return {Text(j, "idAndroid"),      Text(j, "idIos"),         Text(j, "placementBanner"),
          Text(j, "placementVideo"), Text(j, "placementVideoReward")};
}
