/*
 * Recognises, writes and reads gzip data in memory through zlib; under Emscripten, compression
 * gives an empty string and decompression fails with a reason.
 */
#include "app/common/replay/Gzip.h"

#if !defined(__EMSCRIPTEN__)
#include <zlib.h>
#endif

#include "engine/platform/JsonInput.h"

namespace replay {

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

#if !defined(__EMSCRIPTEN__)
std::string GzipCompress(std::string_view text) {
  z_stream z{};
  // 15 + 16: a gzip wrapper rather than zlib's own.
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room to end
  // the stream; the string is cut to the real length afterwards.
  std::string out(deflateBound(&z, uLong(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

bool GzipDecompress(std::string_view bytes, size_t maxBytes, std::string& text, std::string& error) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) {
    error = "the decompressor could not start";
    return false;
  }
  text.clear();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  char chunk[64 * 1024];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      // Each round offers a fresh output buffer, so Z_BUF_ERROR here means the input ran out
      // before the end of the stream.
      error = rc == Z_BUF_ERROR ? "the gzip stream ends early (the file is cut short)" : "the gzip stream is damaged";
      inflateEnd(&z);
      return false;
    }
    text.append(chunk, sizeof chunk - z.avail_out);
    // Checked after each chunk of up to 64 KiB, so text passes the limit by at most one chunk
    // before the refusal. It then still holds that partial output.
    if (text.size() > maxBytes) {
      error = "it holds more than " + eng::ByteCountText(maxBytes);
      inflateEnd(&z);
      return false;
    }
  }
  inflateEnd(&z);
  return true;
}
#else
std::string GzipCompress(std::string_view) { return {}; }
bool GzipDecompress(std::string_view, size_t, std::string&, std::string& error) {
  error = "gzip is read by the page before the game sees it";
  return false;
}
#endif

}  // namespace replay
