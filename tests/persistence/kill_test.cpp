// The game killed at random moments while it autosaves: the save on disk must always be a
// whole save, never a torn one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/persistence/SaveData.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Starts `mirelot run` on the folder with its input and output on pipes; returns the pid.
pid_t StartGame(const std::string& dir, int& input, int& output) {
  int fds[2], outFds[2];
  if (pipe(fds) != 0) return -1;
  if (pipe(outFds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[0], STDIN_FILENO);
    dup2(outFds[1], STDOUT_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    close(outFds[0]);
    close(outFds[1]);
    execl(MIRELOT_BIN, MIRELOT_BIN, "run", "--data-dir", dir.c_str(), "--clock", "2026-12-23T10:00:00.0000000+01:00",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  close(outFds[1]);
  input = fds[1];
  output = outFds[0];
  return pid;
}

// Each run starts `games` games on one folder (each with its own autosaves and saves) and
// kills them all at one random moment.
void KillRuns(int games, uint32_t seed) {
  std::string pattern = ::testing::TempDir() + "mirelot_kill_XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  const std::string dir = buf.data();
  const fs::path save = fs::path(dir) / "SaveData.dat";

  auto oldPipe = signal(SIGPIPE, SIG_IGN);  // writes to a game already killed must not end the test
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 60);
  int runsWithFile = 0;
  const int kRuns = 60;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<pid_t> pids(games);
    std::vector<int> inputs(games), outputs(games);
    for (int g = 0; g < games; ++g) {
      pids[g] = StartGame(dir, inputs[g], outputs[g]);
      ASSERT_GT(pids[g], 0);
      // Enough work queued for many autosaves; the pipe holds it all, so writing never blocks.
      std::string batch = "{\"cmd\":\"save\"}\n";  // answered once a first save is on disk
      for (int k = 0; k < 150; ++k) {
        batch += "{\"cmd\":\"set\",\"path\":\"GameManager.playerCoin\",\"value\":" +
                 std::to_string(run * 1000 + g * 500 + k) + "}\n";
        batch += "{\"cmd\":\"frames\",\"n\":100}\n";
        if (k % 5 == 0) batch += "{\"cmd\":\"save\"}\n";
      }
      ASSERT_LT(batch.size(), 60000u);
      ssize_t written = write(inputs[g], batch.data(), batch.size());
      (void)written;
    }
    // The random moment counts from the games' first answers, so a slow start on a loaded
    // machine cannot make every kill land before the first save.
    for (int g = 0; g < games; ++g) {
      char first = 0;
      ssize_t got = read(outputs[g], &first, 1);
      (void)got;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
    for (int g = 0; g < games; ++g) kill(pids[g], SIGKILL);
    for (int g = 0; g < games; ++g) {
      int status = 0;
      waitpid(pids[g], &status, 0);
      close(inputs[g]);
      // Every save answered before the kill succeeded: a writer beside it must not make one fail.
      std::string answers;
      char chunk[4096];
      ssize_t n;
      while ((n = read(outputs[g], chunk, sizeof chunk)) > 0) answers.append(chunk, static_cast<size_t>(n));
      close(outputs[g]);
      EXPECT_EQ(answers.find("\"ok\":false"), std::string::npos) << "run " << run << " game " << g << ": " << answers;
    }

    if (fs::exists(save)) {
      ++runsWithFile;
      std::vector<std::string> problems;
      SaveData d;
      EXPECT_TRUE(d.LoadFromJson(ReadFile(save), &problems) && problems.empty())
          << "run " << run << ": " << (problems.empty() ? "" : problems.front());
    }
    // A torn save would have been set aside by the next start.
    EXPECT_FALSE(fs::exists(fs::path(dir) / "SaveData.dat.bad")) << "run " << run;
    // The preferences are written the same way; a torn file would lose "IsNotFirstOpen".
    if (fs::exists(fs::path(dir) / "Preferences.json")) {
      auto prefs = nlohmann::json::parse(ReadFile(fs::path(dir) / "Preferences.json"), nullptr, false);
      EXPECT_TRUE(prefs.is_object()) << "run " << run;
    }
  }
  signal(SIGPIPE, oldPipe);
  // Most runs live long enough to save; if none did the test proved nothing.
  EXPECT_GT(runsWithFile, kRuns / 2);

  // A last, calm run reads what the killed ones left.
  std::string cmd =
      std::string(MIRELOT_BIN) + " run --data-dir " + dir +
      " 2>/dev/null <<'EOF'\n{\"cmd\":\"frames\",\"n\":3}\n{\"cmd\":\"get\",\"path\":\"SaveManager\"}\nEOF\n";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
  pclose(p);
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  auto answer = nlohmann::json::parse(line, nullptr, false);
  EXPECT_EQ(answer["value"]["saveLoaded"], true) << out;
  EXPECT_EQ(answer["value"]["saveSetAside"], false) << out;
  // Temporary files of the killed games are swept by the next start.
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(SaveUnderKill, SaveOnDiskAlwaysParsesAsASave) { KillRuns(1, 20261223); }

// Two games on one folder share nothing but the files: neither tears the other's save.
TEST(SaveUnderKill, TwoGamesOnOneFolderNeverTearOrFailASave) { KillRuns(2, 20261224); }

}  // namespace
