#pragma once
#include <string>

namespace replay {
// What a recording must have been made by to replay here: the source commit the program was built
// from and a hash of the content compiled into it ("<commit>/content-<hash>"). The native and the
// web build of one tree share it.
std::string BuildIdentity();
// The commit alone (written at build time; "unknown" outside a git tree).
const char* BuildCommit();
}  // namespace replay
