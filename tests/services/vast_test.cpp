// The VAST reader takes what the house-ad player needs and refuses what it cannot safely use.
#include <gtest/gtest.h>

#include <string>

#include "game/services/Vast.h"

namespace {

// Feeds small VAST documents to ParseVast and checks the three kinds of answer: an ad with its
// fields, no ad, and a refusal with an error text. Linear builds a complete one-ad document around
// the given media text, duration and skip offset, so a case can vary one value and keep the rest
// as it is. It inserts the media text unescaped, which lets a caller pass CDATA or plain text, and
// leaves out the skipoffset attribute when skip is empty.
std::string Linear(const std::string& media, const std::string& duration = "00:00:15.000", const std::string& skip = "") {
  return "<?xml version=\"1.0\"?><VAST version=\"3.0\"><Ad id=\"a1\"><InLine><AdTitle>t</AdTitle>"
         "<Impression><![CDATA[http://h/track?e=impression]]></Impression><Creatives><Creative><Linear" +
         (skip.empty() ? "" : " skipoffset=\"" + skip + "\"") + "><Duration>" + duration +
         "</Duration><TrackingEvents><Tracking event=\"complete\"><![CDATA[http://h/track?e=complete&amp;x=1]]></Tracking>"
         "</TrackingEvents><MediaFiles><MediaFile type=\"image/svg+xml\" width=\"1080\" height=\"1920\">" + media +
         "</MediaFile></MediaFiles></Linear></Creative></Creatives></InLine></Ad></VAST>";
}

TEST(Vast, ALinearAdWithItsTimesAndAddresses) {
  // The address has a space on each side inside its CDATA and is expected back without them.
  VastAnswer a = ParseVast(Linear("<![CDATA[ http://h/creative/rewarded.svg ]]>", "00:00:15.000", "00:00:05.000"));
  ASSERT_EQ(a.kind, VastAnswer::Kind::Ad) << a.error;
  EXPECT_EQ(a.ad.id, "a1");
  EXPECT_TRUE(a.ad.linear);
  EXPECT_DOUBLE_EQ(a.ad.durationSeconds, 15);
  EXPECT_DOUBLE_EQ(a.ad.skipOffsetSeconds, 5);
  EXPECT_EQ(a.ad.mediaUrl, "http://h/creative/rewarded.svg");
  EXPECT_EQ(a.ad.impressions, std::vector<std::string>{"http://h/track?e=impression"});
  // CDATA is taken as written, entities outside it are decoded.
  EXPECT_EQ(a.ad.TrackingFor("complete"), std::vector<std::string>{"http://h/track?e=complete&amp;x=1"});
  // A percentage is taken of the duration: 25% of 20 s is 5 s.
  EXPECT_DOUBLE_EQ(ParseVast(Linear("http://h/m.svg", "00:00:20", "25%")).ad.skipOffsetSeconds, 5);
  EXPECT_DOUBLE_EQ(ParseVast(Linear("http://h/m.svg", "00:00:20")).ad.skipOffsetSeconds, -1);
  // A skip offset past the end means no close before the end.
  EXPECT_DOUBLE_EQ(ParseVast(Linear("http://h/m.svg", "00:00:10", "00:00:30")).ad.skipOffsetSeconds, -1);
}

TEST(Vast, ABannerIsANonLinearAd) {
  // A NonLinear ad is accepted without a Duration, while a linear one whose duration reads "soon"
  // is refused further down.
  VastAnswer a = ParseVast(
      "<VAST version=\"3.0\"><Ad id=\"b\"><InLine><Creatives><Creative><NonLinearAds><NonLinear width=\"320\" "
      "height=\"50\"><StaticResource creativeType=\"image/svg+xml\">https://h/banner.svg</StaticResource></NonLinear>"
      "</NonLinearAds></Creative></Creatives></InLine></Ad></VAST>");
  ASSERT_EQ(a.kind, VastAnswer::Kind::Ad) << a.error;
  EXPECT_FALSE(a.ad.linear);
  EXPECT_EQ(a.ad.mediaUrl, "https://h/banner.svg");
  EXPECT_EQ(a.ad.width, 320);
}

TEST(Vast, EmptyAnswersAreNoFillAndBadOnesAreRefused) {
  EXPECT_EQ(ParseVast("<?xml version=\"1.0\"?>\n<VAST version=\"3.0\"/>\n").kind, VastAnswer::Kind::NoAd);
  EXPECT_EQ(ParseVast("<VAST version=\"3.0\"><!-- nothing today --></VAST>").kind, VastAnswer::Kind::NoAd);
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<a>";
  const struct {
    const char* name;
    // The rows own their text, since several are built at run time from temporaries that are gone
    // once the table is set up.
    std::string text;
  } bad[] = {
      {"not XML", "{\"ad\": 1}"},
      {"another root", "<html><body/></html>"},
      {"unclosed", "<VAST><Ad>"},
      {"mismatched", "<VAST><Ad></VAST></Ad>"},
      {"a DOCTYPE with entities", "<!DOCTYPE VAST [<!ENTITY x \"y\">]><VAST/>"},
      {"nested too deep", "<VAST>" + deep},
      {"a wrapper", "<VAST><Ad><Wrapper><VASTAdTagURI>http://x</VASTAdTagURI></Wrapper></Ad></VAST>"},
      {"no duration", Linear("http://h/m.svg", "soon")},
      {"a script address", Linear("javascript:alert(1)")},
      {"an address breaking out of a style", Linear("http://h/m.svg\");background:url(\"http://evil")},
      {"a file address", Linear("file:///etc/passwd")},
      {"too large", "<VAST>" + std::string(300 * 1024, ' ') + "</VAST>"},
  };
  // EXPECT with the row's name lets the remaining rows run after one fails and tells which it was.
  for (auto& b : bad) {
    VastAnswer a = ParseVast(b.text);
    EXPECT_EQ(a.kind, VastAnswer::Kind::Invalid) << b.name;
    EXPECT_FALSE(a.error.empty()) << b.name;
  }
}

TEST(Vast, ClockTexts) {
  EXPECT_DOUBLE_EQ(ParseVastClock("00:00:15"), 15);
  // 1 * 3600 + 2 * 60 + 3.5 = 3723.5 seconds.
  EXPECT_DOUBLE_EQ(ParseVastClock("01:02:03.500"), 3723.5);
  // Refused in turn: no text, no colons, 60 minutes, one-digit seconds, letters, and a one-digit
  // fraction.
  for (const char* t : {"", "15", "00:60:00", "00:00:5", "aa:bb:cc", "00:00:15.5"}) EXPECT_EQ(ParseVastClock(t), -1) << t;
}

}  // namespace
