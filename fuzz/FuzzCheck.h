#pragma once
// What every target shares: a failed expectation is a finding, reported with the reason and
// ended by abort() so that libFuzzer keeps the input that caused it.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

inline void Expect(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "expectation failed: %s\n", what.c_str());
  std::abort();
}

// Every number the reader kept must be the number the file held at that place, or the value a
// fresh record has there (a refused member falls back to it): never a wrapped, rounded or
// clamped stand-in for the input. Empty when that holds, else the first place where it does not.
template <class Out, class In>
std::string NumbersKept(const Out& out, const In& in, const Out* fresh, const std::string& path) {
  if (out.is_object()) {
    if (!in.is_object()) return {};
    for (auto it = out.begin(); it != out.end(); ++it) {
      auto i = in.find(it.key());
      if (i == in.end()) continue;
      const Out* f = fresh && fresh->is_object() && fresh->contains(it.key()) ? &(*fresh)[it.key()] : nullptr;
      if (auto bad = NumbersKept(it.value(), *i, f, path + "." + it.key()); !bad.empty()) return bad;
    }
  } else if (out.is_array()) {
    if (!in.is_array()) return {};
    auto freshAt = [&](size_t k) { return fresh && fresh->is_array() && k < fresh->size() ? &(*fresh)[k] : nullptr; };
    if (out.size() >= in.size()) {
      // Read in place, perhaps padded to the list's full length.
      for (size_t k = 0; k < in.size(); ++k)
        if (auto bad = NumbersKept(out[k], in[k], freshAt(k), path + "." + std::to_string(k)); !bad.empty()) return bad;
    } else {
      // Some entries were left out: the kept ones are the file's, in the file's order.
      size_t j = 0;
      for (size_t k = 0; k < out.size(); ++k, ++j) {
        while (j < in.size() && !NumbersKept(out[k], in[j], freshAt(k), path).empty()) ++j;
        if (j == in.size()) return path + "." + std::to_string(k) + " is no entry of the file: " + out[k].dump();
      }
    }
  } else if (out.is_number() && in.is_number()) {
    const double o = out.template get<double>(), i = in.template get<double>();
    bool same;
    if (out.is_number_integer() && in.is_number_unsigned())
      same = in.template get<uint64_t>() <= uint64_t(INT64_MAX) &&
             out.template get<int64_t>() == int64_t(in.template get<uint64_t>());
    else if (out.is_number_integer() && in.is_number_integer())
      same = out.template get<int64_t>() == in.template get<int64_t>();
    else if (out.is_number_integer())
      same = o == i;  // 3.0 read as 3, never 3.5 as 3
    else
      same = std::fabs(i) <= 3.4028234663852886e38 && float(o) == float(i);  // a float member keeps float precision
    bool fallback = (fresh && fresh->is_number() && fresh->template get<double>() == o) || (!fresh && o == 0);
    if (!same && !fallback) return path + " holds " + out.dump() + " from " + in.dump();
  }
  return {};
}
