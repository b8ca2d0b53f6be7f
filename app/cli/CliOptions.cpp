/*
 * Turns a verb's words into values written straight into the caller's variables. The declaring
 * calls append to one list of options and return the object, so they chain; Parse then walks the
 * words once, hands each value to the reader stored with its option, and either lets the verb go
 * on or gives its exit code. The readers hold references, so the bound variables must outlive
 * Parse, and those set before a bad word keep their new values. The free functions add shared
 * options, probe a data folder and part options from operands.
 */
#include "app/cli/CliOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/common/CommandTable.h"
#include "engine/format/DateTimeText.h"

namespace fs = std::filesystem;

CliOptions& CliOptions::Text(std::string name, std::string meta, std::string& out, std::string about) {
  // `meta` is copied, not moved: the reader captures it too, and arguments are evaluated in no
  // fixed order, so a move could leave the capture empty.
  return Value(
      std::move(name), meta,
      [&out, meta](const std::string& text, std::string& error) {
        if (text.empty()) error = "needs " + meta;
        else out = text;
        return !text.empty();
      },
      std::move(about));
}

CliOptions& CliOptions::Flag(std::string name, bool& out, std::string about) {
  options_.push_back({std::move(name), "", std::move(about), nullptr, &out});
  return *this;
}

CliOptions& CliOptions::Value(std::string name, std::string meta,
                              std::function<bool(const std::string&, std::string&)> read, std::string about) {
  options_.push_back({std::move(name), std::move(meta), std::move(about), std::move(read), nullptr});
  return *this;
}

CliOptions& CliOptions::Required() {
  if (!options_.empty()) options_.back().required = true;
  return *this;
}

std::optional<int> CliOptions::Parse(const std::vector<std::string>& args) const {
  std::vector<const Option*> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Acts only when reached: a bad word earlier is refused first, and a `--help` standing where a
    // value is due is taken as that value.
    if (a == "--help" || a == "-h") {
      std::cout << Usage();
      return 0;
    }
    const Option* o = nullptr;
    // Runs through the whole list, so of two options with one name the later declared wins.
    for (auto& x : options_) o = x.name == a ? &x : o;
    if (!o) return Refuse("unknown option " + Shorten(a));
    given.push_back(o);
    if (o->flag) {
      *o->flag = true;
      continue;
    }
    if (i + 1 >= args.size()) return Refuse(o->name + " needs " + o->meta);
    std::string error;
    // The next word is the value even if it starts with a dash; the reader decides whether it will
    // do.
    const std::string& value = args[++i];
    if (!o->read(value, error)) return Refuse(o->name + " " + error + ", not '" + Shorten(value) + "'");
  }
  // Compares addresses, which holds because both sides point into options_ and Parse never changes
  // that list.
  for (auto& o : options_)
    if (o.required && std::find(given.begin(), given.end(), &o) == given.end()) return Refuse(o.name + " is required");
  return std::nullopt;
}

std::string CliOptions::Usage() const {
  std::string line = "usage: mirelot " + verb_;
  std::string list;
  for (auto& o : options_) {
    std::string word = o.name + (o.meta.empty() ? "" : " " + o.meta);
    line += o.required ? " " + word : " [" + word + "]";
    std::string left = "  " + o.name + (o.meta.empty() ? "" : " " + o.meta);
    // Pads the left column to 22 characters: "  --out DIR" has 11 and gets 11 spaces, while one of
    // 22 or more still gets a single space.
    list += left + std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') + o.about + "\n";
  }
  if (!operand_.empty()) line += " " + operand_;
  return line + "\n" + about_ + "\n" + list;
}

int CliOptions::Refuse(const std::string& problem) const {
  std::cerr << "mirelot " << verb_ << ": " << problem << "\n" << Usage();
  return 2;
}

std::optional<eng::DateTime> ParseClockText(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss, then the fraction's digits, then the offset.
  constexpr size_t kSeconds = 19;
  // At least one character of offset must follow the seconds; at most a dot with seven digits (8)
  // and ±hh:mm (6), so 20 to 33 characters.
  if (text.size() < kSeconds + 1 || text.size() > kSeconds + 8 + 6) return std::nullopt;
  size_t end = kSeconds;
  std::string fraction;
  if (text[end] == '.') {
    for (++end; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end) fraction += text[end];
    if (fraction.empty() || fraction.size() > 7) return std::nullopt;
  }
  std::string_view offset = text.substr(end);
  if (offset.empty()) return std::nullopt;  // a clock without an offset would be read as UTC unasked
  // Zeros on the right keep the value: ".5Z" goes on as ".5000000Z", and no fraction at all as
  // ".0000000".
  fraction.resize(7, '0');
  return eng::fmt::ParseRoundTrip(std::string(text.substr(0, kSeconds)) + "." + fraction + std::string(offset));
}

void AddClockOption(CliOptions& cli, std::optional<eng::DateTime>& clock) {
  cli.Value(
      "--clock", "ISO-DATE-TIME",
      [&clock](const std::string& text, std::string& error) {
        auto t = ParseClockText(text);
        if (t) clock = *t;
        else error = "needs a date-time with an offset like 2026-12-23T10:00:00+01:00 (0 to 7 fraction digits)";
        return t.has_value();
      },
      "device clock at start (default: the system clock)");
}

void AddServicesOption(CliOptions& cli, std::string& servicesUrl) {
  cli.Value(
      "--services", "URL",
      [&servicesUrl](const std::string& text, std::string& error) {
        if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
          error = "needs an http:// or https:// address, like http://127.0.0.1:8080/services";
          return false;
        }
        servicesUrl = text;
        return true;
      },
      "address of the service host (default: offline)");
}

std::string DataDirProblem(const std::string& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return Shorten(dir, 160) + " is not a folder";
  // Makes missing parents too, and reports no error for a folder that is already there.
  fs::create_directories(dir, ec);
  if (ec) return "cannot make the data folder " + Shorten(dir, 160) + ": " + ec.message();
  // Permissions alone do not tell (root writes anywhere, a full or read-only disk refuses
  // anyone): write a file and take it away again.
  std::string probe = (fs::path(dir) / (".mirelot-probe-" + std::to_string(getpid()))).string();
  // O_EXCL fails on an existing name, so the probe cannot overwrite a file; the process id keeps
  // simultaneous runs apart.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return "cannot write in the data folder " + Shorten(dir, 160) + ": " + std::strerror(errno);
  bool written = ::write(fd, "x", 1) == 1;
  // Kept now, since close and unlink may change errno before the message is built.
  int error = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!written) return "cannot write in the data folder " + Shorten(dir, 160) + ": " + std::strerror(error);
  return {};
}

void SplitOperands(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                   std::vector<std::string>& options, std::vector<std::string>& operands) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Checked before the dash, so a value stays with its option: with `--seed` in withValue,
    // "--seed 7 a.json" gives the options "--seed", "7" and the operand "a.json". As the last
    // word, `--seed` goes in alone and Parse can report the lack.
    const bool takesValue = std::find(withValue.begin(), withValue.end(), args[i]) != withValue.end();
    if (takesValue && i + 1 < args.size()) {
      options.push_back(args[i]);
      options.push_back(args[++i]);
    } else if (!args[i].empty() && args[i][0] == '-') {
      options.push_back(args[i]);
    } else {
      operands.push_back(args[i]);
    }
  }
}
