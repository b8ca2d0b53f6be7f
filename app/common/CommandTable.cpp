/*
 * Holds the automation commands by name and turns raw JSON input into a command whose fields have
 * been checked. Check compares the input with the declared fields, brings numbers to one form and
 * fills in fallbacks; the field readers at the end count on this and throw when a field is absent
 * or of another kind. Describe words a field's limits once, for both the errors of Check and the
 * listing of Help. The two shortening functions keep long echoed text from swamping an answer.
 */
#include "app/common/CommandTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using nlohmann::json;

namespace {
// The low end is the negated max(), because min() of a double is its smallest positive value.
constexpr double kLowest = -std::numeric_limits<double>::max();
constexpr double kHighest = std::numeric_limits<double>::max();
// Whole numbers beyond 2^53 are no longer exact in a double, so ranges stop there.
constexpr double kExactWhole = 9007199254740992.0;

// Prints up to fifteen digits without trailing zeros, so 0.1 reads 0.1 and not its long binary
// expansion.
std::string NumberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

CommandField Make(std::string name, CommandField::Kind kind, double min, double max, std::string about) {
  CommandField f;
  f.name = std::move(name);
  f.kind = kind;
  f.min = min;
  f.max = max;
  f.about = std::move(about);
  return f;
}

// A JSON number that is a whole number within [min, max], read exactly.
std::optional<long long> ReadWhole(const json& v, double min, double max) {
  double d;
  // Unsigned comes first because is_number_integer() is true for it as well, and a value above the
  // signed range would turn negative when read as long long.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(kExactWhole)) return std::nullopt;
    d = double(u);
  } else if (v.is_number_integer()) {
    long long i = v.get<long long>();
    if (i > (long long)kExactWhole || i < -(long long)kExactWhole) return std::nullopt;
    d = double(i);
  } else if (v.is_number_float()) {
    d = v.get<double>();
    // 5.0 counts as the whole number 5, while 5.5 is refused. Infinity equals its own trunc, hence
    // the separate finite test.
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // With the limits field::Whole sets, this also keeps the cast defined: 1e300 has no fraction but
  // is far outside long long.
  if (d < min || d > max) return std::nullopt;
  return static_cast<long long>(d);
}

std::optional<double> ReadNumber(const json& v, double min, double max) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
  return d;
}
}  // namespace

// Limits are pulled in to plus or minus 2^53, so a declared 0..1e20 becomes 0..2^53.
CommandField field::Whole(std::string name, double min, double max, std::string about) {
  return Make(std::move(name), CommandField::Kind::Whole, std::max(min, -kExactWhole), std::min(max, kExactWhole),
              std::move(about));
}
CommandField field::Number(std::string name, double min, double max, std::string about) {
  return Make(std::move(name), CommandField::Kind::Number, min, max, std::move(about));
}
CommandField field::Flag(std::string name, std::string about) {
  return Make(std::move(name), CommandField::Kind::Flag, kLowest, kHighest, std::move(about));
}
CommandField field::Text(std::string name, std::string about) {
  return Make(std::move(name), CommandField::Kind::Text, kLowest, kHighest, std::move(about));
}
CommandField field::Any(std::string name, std::string about) {
  return Make(std::move(name), CommandField::Kind::Any, kLowest, kHighest, std::move(about));
}

std::string CommandField::Describe() const {
  auto range = [&] {
    // A range this wide says nothing useful, so it is left out; Whole from 0 to 100 reads "a whole
    // number 0..100".
    if (min <= -kExactWhole && max >= kExactWhole) return std::string();
    if (min == kLowest && max == kHighest) return std::string();
    return " " + NumberText(min) + ".." + NumberText(max);
  };
  switch (kind) {
    case Kind::Whole: return "a whole number" + range();
    case Kind::Number: return "a finite number" + range();
    case Kind::Flag: return "true or false";
    case Kind::Text: return "a text";
    case Kind::Any: return "any value";
  }
  return {};
}

CommandTable& CommandTable::Get() {
  static CommandTable table;
  return table;
}

void CommandTable::Add(Command command) {
  // The key is copied before the command is moved from. Adding a name again replaces the earlier
  // command.
  std::string name = command.name;
  commands_[name] = std::move(command);
}

// The map's transparent comparison lets a string_view be looked up without building a string. Map
// entries do not move, so the pointer stays valid while other commands are added.
const CommandTable::Command* CommandTable::Find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::optional<json> CommandTable::Check(const Command& command, const json& input, std::string& error) {
  for (auto& [key, _] : input.items()) {
    // "cmd" needs no declaration in any command and stays in the result; other undeclared keys are
    // refused, so a misspelt optional field is reported instead of ignored.
    if (key == "cmd") continue;
    bool known = false;
    for (auto& f : command.fields) known = known || f.name == key;
    if (!known) {
      error = "'" + Shorten(key) + "' is not a field of '" + command.name + "'";
      return std::nullopt;
    }
  }
  // Starting from a copy lets flags, texts and Any values through untouched; only numbers and
  // fallbacks are written below.
  json out = input;
  for (const CommandField& f : command.fields) {
    auto it = input.find(f.name);
    if (it == input.end()) {
      if (f.required) {
        error = "missing '" + f.name + "' (" + f.Describe() + ")";
        return std::nullopt;
      }
      // The fallback is not checked against kind or range. Without one the field stays absent, and
      // the handler has to test for it.
      if (!f.fallback.is_null()) out[f.name] = f.fallback;
      continue;
    }
    bool fits = true;
    switch (f.kind) {
      case CommandField::Kind::Whole:
        // Writing the value back settles its JSON type: 5.0 is stored as the integer 5.
        if (auto v = ReadWhole(*it, f.min, f.max)) out[f.name] = *v;
        else fits = false;
        break;
      case CommandField::Kind::Number:
        if (auto v = ReadNumber(*it, f.min, f.max)) out[f.name] = *v;
        else fits = false;
        break;
      case CommandField::Kind::Flag: fits = it->is_boolean(); break;
      case CommandField::Kind::Text: fits = it->is_string(); break;
      case CommandField::Kind::Any: break;
    }
    if (!fits) {
      error = "'" + f.name + "' must be " + f.Describe() + ", not " + Shorten(it->dump());
      return std::nullopt;
    }
  }
  return out;
}

// The 'within' field of walk_to, for example, comes out as "a finite number 0..100000, default
// 1.0".
json CommandTable::Help() const {
  json t = json::object();
  for (auto& [name, c] : commands_) {
    json fields = json::object();
    for (auto& f : c.fields) {
      std::string what = f.Describe();
      if (f.required) what += ", required";
      if (!f.fallback.is_null()) what += ", default " + f.fallback.dump();
      if (!f.about.empty()) what += ": " + f.about;
      fields[f.name] = what;
    }
    t[name] = {{"about", c.about}, {"fields", fields}};
  }
  return t;
}

std::string Shorten(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // text[cut] is the first byte dropped and exists because the text is longer than max. The note
  // is added on top of max: 100 plain letters give 40 of them and "... (100 bytes)".
  size_t cut = max;
  // Never cut inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string ShortenEchoes(std::string error, const json& command) {
  constexpr size_t kLongest = 240;
  if (error.size() <= kLongest) return error;
  auto cutOut = [&](std::string_view text) {
    if (text.size() <= 40) return;
    const std::string cut = Shorten(text);
    // The search goes on behind the inserted text, so the replacement is not searched again.
    for (size_t at = 0; (at = error.find(text, at)) != std::string::npos; at += cut.size()) error.replace(at, text.size(), cut);
  };
  // A path may be echoed whole or one part of it.
  auto cutText = [&](const std::string& text) {
    cutOut(text);
    // The whole text was tried first, since cutting a part would keep the whole from matching.
    // "a.b/c" then gives a, b and c.
    for (size_t from = 0, to; from < text.size(); from = to + 1) {
      to = std::min(text.find_first_of("./", from), text.size());
      cutOut(std::string_view(text).substr(from, to - from));
    }
  };
  if (command.is_object())
    for (auto& [key, value] : command.items()) {
      cutText(key);
      if (value.is_string()) cutText(value.get<std::string>());
    }
  return Shorten(error, kLongest);
}

long long WholeField(const json& command, const char* name) { return command.at(name).get<long long>(); }
double NumberField(const json& command, const char* name) { return command.at(name).get<double>(); }
// Only a missing key gives `absent`; a null value would throw, but Check has already refused it
// for a Number field.
double NumberField(const json& command, const char* name, double absent) {
  auto it = command.find(name);
  return it == command.end() ? absent : it->get<double>();
}
bool FlagField(const json& command, const char* name) { return command.at(name).get<bool>(); }
// The reference points into `command`, so copy the text if it must outlive that object.
const std::string& TextField(const json& command, const char* name) { return command.at(name).get_ref<const std::string&>(); }
