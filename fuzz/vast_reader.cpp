// The VAST reader against any bytes: it never crashes, an ad it takes plays at most the longest
// the game plays, can be closed by its end, and holds texts within their bounds. Inputs that
// start with a zero byte build a valid ad (a duration and skip offset within that bound, a
// title), whose values must read back as sent.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/Generators.h"
#include "game/services/Vast.h"

namespace {
std::string Clock(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return buf;
}

void ExpectBounded(const VastAnswer& a) {
  if (a.kind != VastAnswer::Kind::Ad) {
    Expect(a.kind == VastAnswer::Kind::NoAd || !a.error.empty(), "a refused answer says why");
    return;
  }
  const VastAd& ad = a.ad;
  Expect(ad.title.size() <= 200 && ad.id.size() <= 200 && ad.mediaType.size() <= 200, "texts are bounded");
  Expect(ad.width >= 0 && ad.width <= 10000 && ad.height >= 0 && ad.height <= 10000, "sizes are bounded");
  Expect(!ad.mediaUrl.empty(), "an ad has its media");
  if (ad.linear) {
    Expect(ad.durationSeconds > 0 && ad.durationSeconds <= kMaxAdSeconds, "an ad plays at most the longest");
    Expect(ad.skipOffsetSeconds == -1 || (ad.skipOffsetSeconds >= 0 && ad.skipOffsetSeconds <= ad.durationSeconds),
           "an ad can be closed by its end");
  }
}
}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return fuzzgen::Mutate(data, size, maxSize, seed, {32, {200}});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 0) {
    FuzzedDataProvider in(data + 1, size - 1);
    const int duration = in.ConsumeIntegralInRange(1, int(kMaxAdSeconds * 1000));
    const int skip = in.ConsumeIntegralInRange(-1, duration);
    std::string title(in.ConsumeIntegralInRange<size_t>(0, 200), 'x');
    for (char& c : title) c = "abcXYZ019 -!?"[in.ConsumeIntegralInRange(0, 12)];
    while (!title.empty() && title.back() == ' ') title.pop_back();
    while (!title.empty() && title.front() == ' ') title.erase(0, 1);
    const std::string xml = "<?xml version=\"1.0\"?><VAST version=\"3.0\"><Ad id=\"a1\"><InLine><AdTitle>" + title +
                            "</AdTitle><Creatives><Creative><Linear" +
                            (skip >= 0 ? " skipoffset=\"" + Clock(skip) + "\"" : std::string()) + "><Duration>" + Clock(duration) +
                            "</Duration><MediaFiles><MediaFile type=\"image/svg+xml\" width=\"1080\" height=\"1920\">"
                            "https://ads.test/m.svg</MediaFile></MediaFiles></Linear></Creative></Creatives></InLine></Ad></VAST>";
    VastAnswer a = ParseVast(xml);
    Expect(a.kind == VastAnswer::Kind::Ad, "a valid ad is taken: " + a.error);
    ExpectBounded(a);
    Expect(std::fabs(a.ad.durationSeconds - duration / 1000.0) < 1e-9, "the duration reads back");
    Expect(skip < 0 ? a.ad.skipOffsetSeconds == -1 : std::fabs(a.ad.skipOffsetSeconds - skip / 1000.0) < 1e-9,
           "the skip offset reads back");
    Expect(a.ad.title == title, "the title reads back");
    Expect(a.ad.width == 1080 && a.ad.height == 1920, "the size reads back");
    return 0;
  }
  ExpectBounded(ParseVast(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
