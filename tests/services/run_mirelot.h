#pragma once
// `mirelot run` as a separate process fed a script of commands; one parsed answer per line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

inline std::vector<nlohmann::json> RunMirelot(const std::string& args, const std::string& input, int* exitCode = nullptr) {
  static int calls = 0;
  // ctest runs tests as parallel processes: the file name must be theirs alone.
  std::string script = ::testing::TempDir() + "mirelot_services_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
  std::ofstream(script) << input;
  FILE* p = popen((std::string(MIRELOT_BIN) + " run " + args + " < " + script + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  if (exitCode) *exitCode = WEXITSTATUS(status);
  std::remove(script.c_str());
  std::vector<nlohmann::json> lines;
  std::istringstream ss(out);
  for (std::string l; std::getline(ss, l);) lines.push_back(nlohmann::json::parse(l, nullptr, false));
  return lines;
}
