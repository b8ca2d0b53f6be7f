#pragma once
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

// A float32 as the JSON number that reads back to the same float, in its shortest form
// (0.1f is written 0.1, not 0.10000000149011612).
inline nlohmann::json FloatJson(float v) {
  char buf[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return std::strtod(buf, nullptr);
}
