// The automation command reader against any bytes: a line is refused with a reason, or the
// command handed to its handler holds exactly the declared fields, each of its kind and in
// range, whole numbers equal to the ones sent. The command-line number reader rides along: what
// it accepts is the decimal number written, nothing more and nothing less.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/cli/CliOptions.h"
#include "app/common/CommandTable.h"
#include "app/common/Session.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"

using nlohmann::json;

namespace {
std::unique_ptr<Session> session;

// Longest refusal: a shortened name is at most 40 bytes plus its length note, the rest is ours.
constexpr size_t kLongestError = 400;

void ExpectFieldFits(const CommandField& f, const json& sent, const json& got) {
  const std::string what = "'" + f.name + "' sent as " + Shorten(sent.dump());
  switch (f.kind) {
    case CommandField::Kind::Whole: {
      Expect(got.is_number_integer(), what + " reaches the handler as a whole number");
      const double d = got.get<double>();
      Expect(d >= f.min && d <= f.max, what + " is within its range");
      if (sent.is_number_integer()) Expect(sent.get<int64_t>() == got.get<int64_t>(), what + " is unchanged");
      else if (sent.is_number_unsigned()) Expect(sent.get<uint64_t>() == got.get<uint64_t>(), what + " is unchanged");
      else Expect(sent.get<double>() == d, what + " is the whole number sent");
      break;
    }
    case CommandField::Kind::Number: {
      Expect(got.is_number(), what + " reaches the handler as a number");
      const double d = got.get<double>();
      Expect(std::isfinite(d) && d >= f.min && d <= f.max, what + " is finite and within its range");
      Expect(d == sent.get<double>(), what + " is unchanged");
      break;
    }
    case CommandField::Kind::Flag: Expect(got.is_boolean() && got == sent, what + " is a flag"); break;
    case CommandField::Kind::Text: Expect(got.is_string() && got == sent, what + " is the text sent"); break;
    case CommandField::Kind::Any: Expect(got == sent, what + " is passed on as sent"); break;
  }
}

void CheckCommand(const std::string& text) {
  const json line = json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) return;
  auto cmd = line.find("cmd");
  if (cmd == line.end() || !cmd->is_string()) return;
  const CommandTable::Command* c = CommandTable::Get().Find(cmd->get<std::string>());
  if (!c) return;
  std::string error;
  auto checked = CommandTable::Check(*c, line, error);
  if (!checked) {
    Expect(!error.empty() && error.size() < kLongestError, "a refusal says why, briefly: " + Shorten(error, 500));
    return;
  }
  Expect(error.empty(), "an accepted command has no error");
  for (auto& [key, _] : checked->items()) {
    if (key == "cmd") continue;
    bool declared = false;
    for (auto& f : c->fields) declared = declared || f.name == key;
    Expect(declared, "'" + Shorten(key) + "' is a field of '" + c->name + "'");
  }
  for (const CommandField& f : c->fields) {
    auto sent = line.find(f.name);
    if (sent == line.end()) {
      Expect(!f.required, "required '" + f.name + "' was given");
      Expect(f.fallback.is_null() ? !checked->contains(f.name) : (*checked)[f.name] == f.fallback,
             "absent '" + f.name + "' takes its default");
      continue;
    }
    ExpectFieldFits(f, *sent, (*checked)[f.name]);
  }
}

// ParseWhole must accept exactly the optionally signed runs of decimal digits whose value lies
// in range, and read them as strtoll/strtoull do.
void CheckWhole(const std::string& text) {
  auto v = ParseWhole<int64_t>(text, -1000000, 1000000);
  auto u = ParseWhole<uint64_t>(text, 0, UINT64_MAX);
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  const bool digits = text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
  if (!digits) {
    Expect(!v && !u, "'" + Shorten(text) + "' is not a number and is refused");
    return;
  }
  errno = 0;
  const long long s = std::strtoll(text.c_str(), nullptr, 10);
  const bool sFits = errno == 0 && s >= -1000000 && s <= 1000000;
  Expect(v.has_value() == sFits && (!v || *v == s), "'" + Shorten(text) + "' reads as strtoll does");
  errno = 0;
  const unsigned long long w = std::strtoull(text.c_str(), nullptr, 10);
  const bool wFits = start == 0 && errno == 0;
  Expect(u.has_value() == wFits && (!u || *u == w), "'" + Shorten(text) + "' reads as strtoull does");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetKeep(false);
  session = std::make_unique<Session>(Session::Options{});  // fills the command table
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckCommand(text);
  if (size <= 64) CheckWhole(text);
  return 0;
}
