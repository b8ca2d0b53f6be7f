#include "game/core/FieldTable.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fields {

std::optional<int32_t> ToInt32(const json& v, int64_t min, int64_t max, std::string& why) {
  auto range = [&] { return " within " + std::to_string(min) + ".." + std::to_string(max); };
  if (v.is_number_unsigned()) {
    // Read as unsigned first: a huge unsigned value would wrap to a small signed one.
    uint64_t x = v.get<uint64_t>();
    if (max >= 0 && x <= static_cast<uint64_t>(max) && static_cast<int64_t>(x) >= min) return static_cast<int32_t>(x);
    why = "not an integer" + range();
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    int64_t x = v.get<int64_t>();
    if (x >= min && x <= max) return static_cast<int32_t>(x);
    why = "not an integer" + range();
    return std::nullopt;
  }
  if (v.is_number_float()) {
    // 3.0 is an integer written as a float; 3.5 is not one.
    double d = v.get<double>();
    if (d == std::trunc(d) && d >= static_cast<double>(min) && d <= static_cast<double>(max))
      return static_cast<int32_t>(d);
    why = "not an integer" + range();
    return std::nullopt;
  }
  why = "not a number";
  return std::nullopt;
}

std::optional<float> ToFloat(const json& v, double min, double max, std::string& why) {
  if (!v.is_number()) {
    why = "not a number";
    return std::nullopt;
  }
  double d = v.get<double>();
  // Beyond the float range the value would turn into infinity.
  if (!std::isfinite(d) || d < min || d > max || std::fabs(d) > FLT_MAX) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "not a finite float within %g..%g", min, max);
    why = buf;
    return std::nullopt;
  }
  return static_cast<float>(d);
}

json FloatJson(float v) {
  if (std::isnan(v)) return 0.0;
  if (std::isinf(v)) v = v > 0 ? FLT_MAX : -FLT_MAX;
  char buf[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return std::strtod(buf, nullptr);
}

bool ReadInts(const json& v, size_t maxLength, int64_t min, int64_t max, Source source, std::vector<int32_t>& out,
              std::string& why) {
  if (!v.is_array()) {
    why = "not an array";
    return false;
  }
  size_t n = v.size();
  if (n > maxLength) {
    if (source == Source::Command) {
      why = "more than " + std::to_string(maxLength) + " entries";
      return false;
    }
    n = maxLength;
  }
  out.clear();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    auto x = ToInt32(v[i], min, max, why);
    if (!x) {
      why = "entry " + std::to_string(i) + " is " + why;
      return false;
    }
    out.push_back(*x);
  }
  if (n < v.size()) why = "entries past " + std::to_string(maxLength) + " ignored";
  return true;
}

}  // namespace fields
