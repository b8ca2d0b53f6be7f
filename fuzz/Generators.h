#pragma once
// Inputs libFuzzer's own mutations rarely reach: nesting just past (and far past) a reader's
// limit, and texts just past a length limit. Each target's custom mutator calls Mutate with its
// limits; most of the time it is libFuzzer's mutation as usual.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzzgen {

struct Limits {
  int depth;                          // the nesting limit of the reader
  std::initializer_list<size_t> texts;  // length limits worth stepping over
};

// Replaces data[0, size) with `text` cut to maxSize; the new size.
inline size_t Put(uint8_t* data, size_t maxSize, const std::string& text) {
  size_t n = std::min(text.size(), maxSize);
  std::memcpy(data, text.data(), n);
  return n;
}

inline size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed, const Limits& limits) {
  std::minstd_rand rng(seed);
  const unsigned pick = rng() % 16;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t at = size ? rng() % (size + 1) : 0;
  if (pick == 0) {
    // Nesting at the limit, one past it, or as deep as the room allows, at a random place.
    const int choices[] = {limits.depth - 1, limits.depth, limits.depth + 1, int(maxSize / 2)};
    int d = std::max(1, choices[rng() % 4]);
    const bool objects = rng() % 2;
    std::string open, close;
    for (int i = 0; i < d && open.size() + close.size() + 8 < maxSize; ++i) {
      open += objects ? "{\"a\":" : "[";
      close += objects ? "}" : "]";
    }
    return Put(data, maxSize, input.substr(0, at) + open + "1" + close + input.substr(at));
  }
  if (pick == 1 && limits.texts.size() > 0) {
    // A text of a limit's length, one byte more or one less, as a JSON string.
    size_t limit = *(limits.texts.begin() + rng() % limits.texts.size());
    size_t n = limit + (rng() % 3) - 1;
    if (n + 2 + size > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    return Put(data, maxSize, input.substr(0, at) + "\"" + std::string(n, char('a' + rng() % 26)) + "\"" + input.substr(at));
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace fuzzgen
