/*
 * Finds assets by name in a table defined elsewhere, scanning from the front, so the first of two
 * equal names wins.
 */
#include "content/ContentAssets.h"

#include <utility>

namespace content {
extern const std::pair<std::string_view, std::string_view> kEmbeddedAssets[];
// The array is declared without its size, so this count bounds both loops.
extern const int kEmbeddedAssetCount;

std::optional<std::string_view> Asset(std::string_view name) {
  for (int i = 0; i < kEmbeddedAssetCount; ++i)
    if (kEmbeddedAssets[i].first == name) return kEmbeddedAssets[i].second;
  return std::nullopt;
}

std::vector<std::string> AssetNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kEmbeddedAssetCount; ++i) names.emplace_back(kEmbeddedAssets[i].first);
  return names;
}

const char* SourceDir() { return MIRELOT_CONTENT_DIR; }
}  // namespace content
