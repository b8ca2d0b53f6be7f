#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {
// The JSON text of an asset by its name ("SlimeData"), as compiled into the program.
std::optional<std::string_view> Asset(std::string_view name);
std::vector<std::string> AssetNames();
// The source folder of the content, for the designers' tools that rewrite it.
const char* SourceDir();
}  // namespace content
