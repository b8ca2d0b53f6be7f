/*
 * Joins the build commit to a 64-bit FNV-1a hash of the content's names and texts, worked out on
 * the first call and reused afterwards.
 */
#include "app/common/replay/BuildIdentity.h"

#include <cstdint>
#include <cstdio>

#include "content/ContentAssets.h"

namespace replay {

std::string BuildIdentity() {
  static const std::string identity = [] {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const std::string& name : content::AssetNames()) {
      auto text = content::Asset(name);
      for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
      if (text)
        for (char c : *text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    // Keeps the first 12 of the 16 hex digits, the upper 48 bits.
    return std::string(BuildCommit()) + "/content-" + std::string(hash, 12);
  }();
  return identity;
}

}  // namespace replay
