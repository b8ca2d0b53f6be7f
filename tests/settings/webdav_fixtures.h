#pragma once
// The backup's servers for tests: Debian's rclone serving WebDAV over a folder with a login, on
// a free port; and a small server that answers every request with one fixed, broken answer
// (what no well-behaved WebDAV server can be made to do: a 503, a cut-off answer, silence).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

class WebdavServer {
 public:
  WebdavServer(std::filesystem::path root, std::string user, std::string pass)
      : root_(std::move(root)), user_(std::move(user)), pass_(std::move(pass)) {
    std::filesystem::create_directories(root_ / "users");
  }
  ~WebdavServer() { Stop(); }

  bool Start() {
    int err[2];
    if (pipe(err) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(err[1], 2);
      close(err[0]);
      close(err[1]);
      setenv("RCLONE_USER", user_.c_str(), 1);
      setenv("RCLONE_PASS", pass_.c_str(), 1);
      execlp("rclone", "rclone", "serve", "webdav", root_.c_str(), "--addr", "127.0.0.1:0", "--config", "/dev/null",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(err[1]);
    FILE* f = fdopen(err[0], "r");
    char line[1024];
    while (f && fgets(line, sizeof line, f)) {
      std::string text = line;
      auto at = text.find("WebDav Server started on ");
      if (at == std::string::npos) continue;
      url = text.substr(at + 25);
      while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
      if (url.back() != '/') url += '/';
      // Its later lines are not read; a thread drains them so rclone never blocks on the pipe.
      std::thread([f] {
        char rest[1024];
        while (fgets(rest, sizeof rest, f)) {
        }
        fclose(f);
      }).detach();
      return true;
    }
    if (f) fclose(f);
    ADD_FAILURE() << "rclone serve webdav did not start (run scripts/setup)";
    Stop();
    return false;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  std::filesystem::path Object(const std::string& id) const { return root_ / "users" / (id + ".dat"); }

  std::string url;

 private:
  std::filesystem::path root_;
  std::string user_, pass_;
  pid_t pid_ = -1;
};

class FaultServer {
 public:
  // `answer` is sent as it is after a request's headers; empty: nothing is ever answered.
  explicit FaultServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
    thread_ = std::thread([this] { Serve(); });
  }
  ~FaultServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::atomic<int> requests{0};
  std::string url;

 private:
  void Serve() {
    while (!stop_) {
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string got;
      char buf[4096];
      for (ssize_t n; got.find("\r\n\r\n") == std::string::npos && (n = read(c, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
      ++requests;
      if (answer_.empty()) {
        // Silent until the client gives up.
        while (!stop_ && read(c, buf, sizeof buf) > 0) {
        }
      } else {
        for (size_t sent = 0; sent < answer_.size();) {
          ssize_t n = write(c, answer_.data() + sent, answer_.size() - sent);
          if (n <= 0) break;
          sent += size_t(n);
        }
      }
      close(c);
    }
  }
  std::string answer_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
