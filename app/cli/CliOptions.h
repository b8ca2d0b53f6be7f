#pragma once
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

// The options of one `mirelot` verb, each declared once: parsed as a whole word (never a number's
// prefix), range-checked, and listed by `--help`.
class CliOptions {
 public:
  CliOptions(std::string verb, std::string about) : verb_(std::move(verb)), about_(std::move(about)) {}

  // Any text but an empty one (an empty path or name is a slip, never a choice).
  CliOptions& Text(std::string name, std::string meta, std::string& out, std::string about);
  CliOptions& Flag(std::string name, bool& out, std::string about);
  // A word after the options (a file), named in the usage line; the verb reads it itself.
  CliOptions& Operand(std::string meta) {
    operand_ = std::move(meta);
    return *this;
  }
  // A value checked by `read`, which says what is wrong with it in `error`.
  CliOptions& Value(std::string name, std::string meta, std::function<bool(const std::string&, std::string&)> read,
                    std::string about);
  template <class T>
  CliOptions& Whole(std::string name, std::string meta, T min, T max, T& out, std::string about);
  // The option added last must be given.
  CliOptions& Required();

  // nullopt when the verb should go on; otherwise its exit code: 0 after --help (usage on
  // stdout), 2 after a bad option (the problem and the usage on stderr).
  std::optional<int> Parse(const std::vector<std::string>& args) const;
  std::string Usage() const;
  // Prints the problem and the usage; the exit code of a refused command line.
  int Refuse(const std::string& problem) const;

 private:
  struct Option {
    std::string name, meta, about;
    std::function<bool(const std::string&, std::string&)> read;  // empty for a flag
    bool* flag = nullptr;
    bool required = false;
  };
  std::string verb_, about_, operand_;
  std::vector<Option> options_;
};

// The whole of `text` as a decimal whole number within [min, max].
template <class T>
std::optional<T> ParseWhole(std::string_view text, T min, T max) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

template <class T>
CliOptions& CliOptions::Whole(std::string name, std::string meta, T min, T max, T& out, std::string about) {
  std::string range = std::to_string(min) + ".." + std::to_string(max);
  return Value(
      std::move(name), std::move(meta),
      [min, max, range, &out](const std::string& text, std::string& error) {
        auto v = ParseWhole<T>(text, min, max);
        if (!v) error = "needs a whole number " + range;
        else out = *v;
        return v.has_value();
      },
      std::move(about) + " (" + range + ")");
}

// The round-trip form with 0..7 fraction digits (fewer is the same time with zeros after them)
// and an offset, `Z` or ±hh:mm: 2026-12-23T10:00:00+01:00, 2026-12-23T10:00:00.5Z, ...
std::optional<eng::DateTime> ParseClockText(std::string_view text);

// The `--clock` and `--services` options of the verbs that start a game.
void AddClockOption(CliOptions& cli, std::optional<eng::DateTime>& clock);
void AddServicesOption(CliOptions& cli, std::string& servicesUrl);

// Splits a verb's words into its options (with the values of `withValue`) and its operands.
void SplitOperands(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                   std::vector<std::string>& options, std::vector<std::string>& operands);

// Empty when `dir` can hold the game's files (made when missing); else why it cannot.
std::string DataDirProblem(const std::string& dir);
