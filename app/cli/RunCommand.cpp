#include "app/cli/RunCommand.h"

#include <fstream>
#include <iostream>

#include "app/common/Session.h"
#include "engine/format/DateTimeText.h"

namespace {
int Usage(const std::string& problem) {
  std::cerr << "mirelot run: " << problem << "\n"
            << "usage: mirelot run [--data-dir DIR] [--seed N] [--clock ISO-DATE-TIME] [--script FILE] [--services URL]\n";
  return 2;
}
}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  Session::Options options;
  std::string script;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--data-dir") {
      if (!value(options.dataDir)) return Usage("--data-dir needs a folder");
    } else if (a == "--seed") {
      if (!value(v)) return Usage("--seed needs a number");
      try {
        options.seed = std::stoull(v);
      } catch (...) {
        return Usage("--seed needs a number");
      }
    } else if (a == "--clock") {
      if (!value(v)) return Usage("--clock needs a date-time");
      auto t = eng::fmt::ParseRoundTrip(v);
      if (!t) return Usage("--clock needs a date-time like 2026-12-23T10:00:00.0000000+00:00");
      options.clock = *t;
    } else if (a == "--services") {
      if (!value(options.servicesUrl)) return Usage("--services needs an address");
      if (options.servicesUrl.rfind("http://", 0) != 0 && options.servicesUrl.rfind("https://", 0) != 0)
        return Usage("--services needs an http:// or https:// address, like http://127.0.0.1:8080/services");
    } else if (a == "--script") {
      if (!value(script)) return Usage("--script needs a file");
    } else {
      return Usage("unknown option " + a);
    }
  }
  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) return Usage("cannot read " + script);
  }
  std::istream& in = script.empty() ? std::cin : file;

  Session session(options);
  std::string line;
  while (!session.quitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << session.ExecText(line).dump() << std::endl;
  }
  // The input ended without a quit: close the game as a player leaving would.
  if (!session.quitRequested()) session.Exec({{"cmd", "quit"}});
  return 0;
}
