#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace replay {
// Whether the bytes begin as a gzip stream does.
bool IsGzip(std::string_view bytes);
// The gzip file of `text` (natively; the page compresses its own downloads).
std::string GzipCompress(std::string_view text);
// The text a gzip stream holds, refused past `maxBytes` so a small bomb cannot fill the memory;
// false with the reason in `error`.
bool GzipDecompress(std::string_view bytes, size_t maxBytes, std::string& text, std::string& error);
}  // namespace replay
