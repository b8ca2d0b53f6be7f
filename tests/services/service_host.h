#pragma once
// The real local service host (app/services/host.mjs under Node.js) on a free port, for tests
// that talk to it over HTTP. Stopped when the object goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class ServiceHost {
 public:
  // Files the host serves and writes, all inside `dir`.
  explicit ServiceHost(const std::filesystem::path& dir) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    config = dir_ / "RemoteConfig.json";
    flags = dir_ / "RemoteFlags.json";
    analytics = dir_ / "analytics.jsonl";
  }
  ~ServiceHost() { Stop(); }

  // A host under `dir` with the default remote documents (empty overrides), started; null (with
  // a test failure) when it would not come up.
  static std::unique_ptr<ServiceHost> Started(const std::filesystem::path& dir) {
    auto host = std::make_unique<ServiceHost>(dir);
    host->Write(host->config, "{}");
    host->Write(host->flags, "{}");
    if (!host->Start()) return nullptr;
    return host;
  }

  void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

  // Starts it, on a free port or on `port` (to come back where a game still looks for it); false
  // (with a test failure) when Node.js or the host would not come up.
  bool Start(int port = 0) {
    std::string portText = std::to_string(port);
    int out[2];
    if (pipe(out) != 0) return false;
    std::string script = std::string(MIRELOT_SOURCE_DIR) + "/app/services/host.mjs";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<std::string> args = {"node", script, "--port", portText, "--config", config.string(), "--flags", flags.string(),
                                       "--analytics-out", analytics.string()};
      if (!webdavRoot.empty()) args.insert(args.end(), {"--webdav-root", webdavRoot.string()});
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp("node", argv.data());
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[512] = {0};
    bool got = f && fgets(line, sizeof line, f);
    if (f) fclose(f);
    std::string text = got ? line : "";
    auto at = text.find("http://");
    if (at == std::string::npos) {
      ADD_FAILURE() << "the service host did not start: " << text;
      Stop();
      return false;
    }
    url = text.substr(at);
    while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
    return true;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  int port() const {
    auto colon = url.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
  }
  // One HTTP request to the running host (the admin endpoints); the status and the body, or
  // status 0 when it could not be reached.
  std::pair<int, std::string> Request(const std::string& method, const std::string& path, const std::string& body = "") const {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {0, ""};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port()));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return {0, ""};
    }
    std::string req = method + " /services" + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) +
                      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body;
    for (size_t sent = 0; sent < req.size();) {
      ssize_t n = write(fd, req.data() + sent, req.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
    close(fd);
    int status = answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
    auto split = answer.find("\r\n\r\n");
    return {status, split == std::string::npos ? "" : answer.substr(split + 4)};
  }

  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(analytics);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  std::string url;  // the base address, ".../services"
  std::filesystem::path config, flags, analytics;
  // When set before Start, the host runs the backups' WebDAV server over this folder.
  std::filesystem::path webdavRoot;

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};
