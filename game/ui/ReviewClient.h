#pragma once
#include <string>

namespace eng {
class World;
}

// Hands a five-star rating to the device: its in-app review flow, or this application's page in
// the store.
class ReviewClient {
 public:
  std::string storePrefix = "https://play.google.com/store/apps/details?id=";
  std::string applicationId = "com.mirelot.ranch";

  std::string StoreUrl() const { return storePrefix + applicationId; }
  // True when the device took the request. A device without an in-app flow gets the store page,
  // one without a store page (a browser) neither: false.
  bool ShowRate(eng::World& world, bool isDirectToStore) const;
};
