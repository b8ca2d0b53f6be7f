#pragma once
// Names of parameterised tests that can be read and pasted into `ctest -R` or --gtest_filter:
// letters, digits and '_' only, the same in every build (never a printout of the parameter's bytes).
#include <string>
#include <string_view>

// The words of `text` joined by '_', cut to a readable length, with the case's place in its table
// after them so that two similar rows never share a name.
inline std::string ParamName(std::string_view text, size_t index) {
  constexpr size_t kMaxWords = 48;
  std::string out;
  bool gap = false;
  for (char ch : text) {
    bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!word) {
      gap = !out.empty();
      continue;
    }
    if (out.size() >= kMaxWords) break;
    if (gap) out += '_';
    gap = false;
    out += ch;
  }
  return (out.empty() ? "case" : out) + "_" + std::to_string(index);
}
