#pragma once
#include <string>
#include <string_view>

// The geo-IP lookup's reply, read member by member (every member a string; a missing or
// non-string one reads empty).
struct Country {
  std::string businessName, businessWebsite, city, continent, country, countryCode, ipName, ipType, isp, lat, lon,
      org, query, region, status;

  // False when the text is not a JSON object.
  bool FromJson(std::string_view text);
};
