#pragma once
#include <string>
#include <string_view>

namespace eng {
struct ServiceAddress;
}

// Where the cloud backup keeps saves: any WebDAV server, reached by plain GET and PUT of
// "users/<id>.dat" under `address`. Set by the shell (options, the automation command); never
// built in, and the password never leaves this record except as the login of a request to it.
struct BackupServer {
  // The WebDAV base address; empty: the service host's ("<services>/webdav").
  std::string address;
  std::string user, password;
  // Plain http to anything but this machine sends the save (and any login) readable on the way.
  bool allowHttp = false;
  double timeoutSeconds = 15;

  bool hasLogin() const { return !user.empty() || !password.empty(); }
  // The base address in force, or empty with `error` saying why none can be used.
  std::string Resolve(const eng::ServiceAddress& services, std::string& error) const;
};

// Whether the address names this machine (localhost, 127.x.x.x, [::1]).
bool IsLoopbackAddress(std::string_view url);
