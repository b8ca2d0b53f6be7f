#include "app/cli/CliOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/common/CommandTable.h"
#include "engine/format/DateTimeText.h"

namespace fs = std::filesystem;

CliOptions& CliOptions::Text(std::string name, std::string meta, std::string& out, std::string about) {
  return Value(
      std::move(name), std::move(meta),
      [&out](const std::string& text, std::string&) {
        out = text;
        return true;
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

std::optional<int> CliOptions::Parse(const std::vector<std::string>& args) const {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << Usage();
      return 0;
    }
    const Option* o = nullptr;
    for (auto& x : options_) o = x.name == a ? &x : o;
    if (!o) return Refuse("unknown option " + Shorten(a));
    if (o->flag) {
      *o->flag = true;
      continue;
    }
    if (i + 1 >= args.size()) return Refuse(o->name + " needs " + o->meta);
    std::string error;
    const std::string& value = args[++i];
    if (!o->read(value, error)) return Refuse(o->name + " " + error + ", not '" + Shorten(value) + "'");
  }
  return std::nullopt;
}

std::string CliOptions::Usage() const {
  std::string line = "usage: mirelot " + verb_;
  std::string list;
  for (auto& o : options_) {
    line += " [" + o.name + (o.meta.empty() ? "" : " " + o.meta) + "]";
    std::string left = "  " + o.name + (o.meta.empty() ? "" : " " + o.meta);
    list += left + std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') + o.about + "\n";
  }
  return line + "\n" + about_ + "\n" + list;
}

int CliOptions::Refuse(const std::string& problem) const {
  std::cerr << "mirelot " << verb_ << ": " << problem << "\n" << Usage();
  return 2;
}

void AddClockOption(CliOptions& cli, std::optional<eng::DateTime>& clock) {
  cli.Value(
      "--clock", "ISO-DATE-TIME",
      [&clock](const std::string& text, std::string& error) {
        auto t = eng::fmt::ParseRoundTrip(text);
        if (t) clock = *t;
        else error = "needs a date-time like 2026-12-23T10:00:00.0000000+00:00";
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
  fs::create_directories(dir, ec);
  if (ec) return "cannot make the data folder " + Shorten(dir, 160) + ": " + ec.message();
  // Permissions alone do not tell (root writes anywhere, a full or read-only disk refuses
  // anyone): write a file and take it away again.
  std::string probe = (fs::path(dir) / (".mirelot-probe-" + std::to_string(getpid()))).string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return "cannot write in the data folder " + Shorten(dir, 160) + ": " + std::strerror(errno);
  bool written = ::write(fd, "x", 1) == 1;
  int error = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!written) return "cannot write in the data folder " + Shorten(dir, 160) + ": " + std::strerror(error);
  return {};
}
