#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/services/run_mirelot.h"
#include "tests/services/service_host.h"

// `mirelot bot` runs on one game folder against the real service host, each with the device
// clock it is given: a player coming back on other days.
struct BotRun : ::testing::Test {
  std::filesystem::path dir;
  std::unique_ptr<ServiceHost> host;

  explicit BotRun(std::string name) : name_(std::move(name)) {}
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) / ("mirelot_" + name_ + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    host = ServiceHost::Started(dir / "host");
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    host.reset();
    std::filesystem::remove_all(dir);
  }
  std::string Common(const std::string& clock) const {
    return "--data-dir " + (dir / "game").string() + " --clock " + clock + " --services " + host->url;
  }
  void Bot(int minutes, const std::string& clock) {
    std::string cmd = std::string(MIRELOT_BIN) + " bot --minutes " + std::to_string(minutes) + " " + Common(clock) +
                      " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

 private:
  std::string name_;
};
