#include "game/settings/BackupServer.h"

#include "engine/platform/Http.h"

namespace {
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The host part of "scheme://host[:port]/path", without brackets or port.
std::string_view Host(std::string_view url) {
  auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (StartsWith(rest, "[")) return rest.substr(1, rest.find(']') == std::string_view::npos ? 0 : rest.find(']') - 1);
  return rest.substr(0, rest.find(':'));
}
}  // namespace

bool IsLoopbackAddress(std::string_view url) {
  std::string_view host = Host(url);
  return host == "localhost" || host == "::1" || StartsWith(host, "127.");
}

std::string BackupServer::Resolve(const eng::ServiceAddress& services, std::string& error) const {
  const bool own = address.empty();
  std::string base = own ? (services.online() ? services.Url("webdav") : std::string()) : address;
  if (base.empty()) {
    error = "No backup server is set: the game is offline";
    return {};
  }
  const bool https = StartsWith(base, "https://"), http = StartsWith(base, "http://");
  std::string_view authority = std::string_view(base).substr(base.find("://") == std::string::npos ? 0 : base.find("://") + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if ((!https && !http) || Host(base).empty() || authority.find('@') != std::string_view::npos) {
    // A login written into the address would be shown and logged with it.
    error = "The backup server's address is not an http or https address without a login in it";
    return {};
  }
  // The service host's own address is the one the game already uses for everything else; an
  // address set by hand, or any login, must not travel in the clear off this machine.
  if (http && !allowHttp && !IsLoopbackAddress(base) && (!own || hasLogin())) {
    error = "The backup server's address is plain http to another machine; allow http in the settings to use it";
    return {};
  }
  return base;
}
