/*
 * Turns the XML answer of an ad server into one playable ad, a "no ad" result or an error text.
 * Reader first builds a whole tree of Nodes under limits on size and depth; ParseVast then walks
 * that tree and copies what it needs into the answer, so nothing points into the tree afterwards.
 * Texts pass through Bounded, addresses through IsWebAddress and sizes through Pixels on the way.
 * The first linear or non-linear creative decides the result, and later ones are not looked at.
 */
#include "game/services/Vast.h"

#include <cctype>
#include <cstdlib>
#include <memory>

namespace {

constexpr size_t kMaxSize = 256 * 1024;
// Element calls itself for each child, so this bounds the stack. The root is at depth 0 and depth
// 33 is refused.
constexpr int kMaxDepth = 32;
constexpr size_t kMaxTextBytes = 200;
constexpr int kMaxPixels = 10000;

// A text of the answer as the game keeps it: at most kMaxTextBytes, never cut inside a UTF-8
// sequence.
std::string Bounded(std::string s) {
  if (s.size() <= kMaxTextBytes) return s;
  // s[cut] is the first byte to be dropped. If a three-byte character fills bytes 199 to 201, byte
  // 200 is a continuation byte, so the cut moves back to 199 and the character goes whole.
  size_t cut = kMaxTextBytes;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  return s;
}

// A size in pixels, 0 when it is not a plain number within 0..kMaxPixels.
int Pixels(const std::string& s) {
  // Five digits at most keep atoi far from overflow; "640" is taken, while "100%", "-5" and
  // "10001" give 0.
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  int v = std::atoi(s.c_str());
  return v <= kMaxPixels ? v : 0;
}

// A parent owns its children, and the pointers handed out by the lookups are valid only while the
// root lives.
struct Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<std::unique_ptr<Node>> children;

  // A missing attribute and an empty one both give an empty string.
  std::string Attribute(std::string_view n) const {
    for (auto& [k, v] : attributes)
      if (k == n) return v;
    return {};
  }
  const Node* Child(std::string_view n) const {
    for (auto& c : children)
      if (c->name == n) return c.get();
    return nullptr;
  }
  std::vector<const Node*> Children(std::string_view n) const {
    std::vector<const Node*> out;
    for (auto& c : children)
      if (c->name == n) out.push_back(c.get());
    return out;
  }
  // The first descendant of that name, depth first.
  const Node* Find(std::string_view n) const {
    for (auto& c : children) {
      if (c->name == n) return c.get();
      if (const Node* f = c->Find(n)) return f;
    }
    return nullptr;
  }
};

// Goes over the input once and never rereads its output, so "&amp;lt;" becomes "&lt;" and not "<".
// An entity outside the table, such as "&#38;", stays as written.
void Decode(std::string_view in, std::string& out) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
  for (size_t i = 0; i < in.size();) {
    bool done = false;
    if (in[i] == '&')
      for (auto& [name, c] : kEntities)
        if (in.substr(i, name.size()) == name) {
          out += c;
          i += name.size();
          done = true;
          break;
        }
    if (!done) out += in[i++];
  }
}

// A small reader for the documents ad servers send: elements, attributes, text and CDATA;
// declarations and comments skipped; no DOCTYPE and so no entities of the document's own.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  // Reading stops at the end tag of the root; what follows it is not examined.
  std::unique_ptr<Node> Document(std::string& error) {
    SkipMisc();
    if (!Starts("<") || failed_) return Fail(error, "no root element");
    auto root = Element(0);
    if (!root || failed_) return Fail(error, why_.empty() ? "not well-formed" : why_);
    return root;
  }

 private:
  std::unique_ptr<Node> Fail(std::string& error, std::string why) {
    error = std::move(why);
    return nullptr;
  }
  // p_ may reach the end of the text but must not pass it, because substr would throw.
  bool Starts(std::string_view t) const { return s_.substr(p_, t.size()) == t; }
  // Only the first reason is kept, as it is the one nearest the cause.
  void Bad(const char* why) {
    if (!failed_) why_ = why;
    failed_ = true;
  }
  void SkipSpace() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  void SkipUntil(std::string_view end) {
    size_t at = s_.find(end, p_);
    if (at == std::string_view::npos) return Bad("unterminated markup");
    p_ = at + end.size();
  }
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (Starts("<?")) SkipUntil("?>");
      else if (Starts("<!--")) SkipUntil("-->");
      else if (Starts("<!DOCTYPE") || Starts("<!doctype")) return Bad("a DOCTYPE is not taken");
      else return;
      if (failed_) return;
    }
  }
  // Leaves p_ at the first character that cannot belong to a name. An empty result means there was
  // none, which callers treat as an error.
  std::string Name() {
    size_t start = p_;
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_' || s_[p_] == '-' ||
                              s_[p_] == ':' || s_[p_] == '.'))
      ++p_;
    return std::string(s_.substr(start, p_ - start));
  }
  // Expects p_ on the '<' and leaves it just past the element. Each null return follows a call to
  // Bad, so a parent only has to pass the null on.
  std::unique_ptr<Node> Element(int depth) {
    if (depth > kMaxDepth) {
      Bad("nested too deep");
      return nullptr;
    }
    ++p_;  // '<'
    auto node = std::make_unique<Node>();
    node->name = Name();
    if (node->name.empty()) {
      Bad("an element without a name");
      return nullptr;
    }
    for (;;) {
      SkipSpace();
      if (p_ >= s_.size()) {
        Bad("unterminated tag");
        return nullptr;
      }
      if (Starts("/>")) {
        p_ += 2;
        return node;
      }
      if (s_[p_] == '>') {
        ++p_;
        break;
      }
      std::string key = Name();
      SkipSpace();
      if (key.empty() || p_ >= s_.size() || s_[p_] != '=') {
        Bad("a malformed attribute");
        return nullptr;
      }
      ++p_;
      SkipSpace();
      // Zero stands for the end of the text. It is no quote, so it fails below in the same way as
      // an unquoted value or one whose closing quote is missing.
      char quote = p_ < s_.size() ? s_[p_] : 0;
      size_t end = (quote == '"' || quote == '\'') ? s_.find(quote, p_ + 1) : std::string_view::npos;
      if (end == std::string_view::npos) {
        Bad("an attribute value without quotes");
        return nullptr;
      }
      std::string value;
      Decode(s_.substr(p_ + 1, end - p_ - 1), value);
      node->attributes.emplace_back(std::move(key), std::move(value));
      p_ = end + 1;
    }
    // Content up to the matching end tag.
    for (;;) {
      if (p_ >= s_.size()) {
        Bad("an element is not closed");
        return nullptr;
      }
      // CDATA, comments and end tags all begin with '<', so they must be tested before the branch
      // that reads a child element.
      if (Starts("<![CDATA[")) {
        size_t end = s_.find("]]>", p_ + 9);
        if (end == std::string_view::npos) {
          Bad("unterminated CDATA");
          return nullptr;
        }
        // CDATA is taken raw: an '&' in an address there stays as it is. Ordinary text is decoded,
        // and both kinds are joined in the same field.
        node->text.append(s_.substr(p_ + 9, end - p_ - 9));
        p_ = end + 3;
      } else if (Starts("<!--")) {
        SkipUntil("-->");
        if (failed_) return nullptr;
      } else if (Starts("</")) {
        p_ += 2;
        std::string closing = Name();
        SkipSpace();
        if (closing != node->name || p_ >= s_.size() || s_[p_] != '>') {
          Bad("mismatched end tag");
          return nullptr;
        }
        ++p_;
        return node;
      } else if (s_[p_] == '<') {
        auto child = Element(depth + 1);
        if (!child) return nullptr;
        node->children.push_back(std::move(child));
      } else {
        // The current character is not '<', so this step always moves forward. Without a further
        // '<' it runs to the end, and the next turn reports the element as not closed.
        size_t end = s_.find('<', p_);
        if (end == std::string_view::npos) end = s_.size();
        Decode(s_.substr(p_, end - p_), node->text);
        p_ = end;
      }
    }
  }

  std::string_view s_;
  size_t p_ = 0;
  bool failed_ = false;
  std::string why_;
};

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Only web addresses without spaces or quotes: they go into requests and into the page's styles.
bool IsWebAddress(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  if (url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == '"' || c == '\'' || c == '\\' || c == '(' || c == ')' || c == '<' || c == '>' || c >= 0x7f)
      return false;
  return true;
}

// Looks at direct children only. An unacceptable address is left out without failing the ad.
void Urls(const Node& parent, std::string_view name, std::vector<std::string>& out) {
  for (const Node* n : parent.Children(name))
    if (std::string u = Trimmed(n->text); IsWebAddress(u)) out.push_back(u);
}

}  // namespace

std::vector<std::string> VastAd::TrackingFor(std::string_view event) const {
  std::vector<std::string> out;
  for (auto& [e, url] : tracking)
    if (e == event) out.push_back(url);
  return out;
}

// Reads "HH:MM:SS" with optional ".mmm" into seconds: "00:01:05.500" gives 65 + 0.5 = 65.5.
// Anything else gives -1, which callers must tell apart from a real zero.
double ParseVastClock(std::string_view t) {
  auto digits = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  // The two accepted lengths also make the fixed positions 2, 5 and, for the longer form, 8 valid
  // to index.
  if (t.size() != 8 && t.size() != 12) return -1;
  int h = digits(0, 2), m = digits(3, 2), s = digits(6, 2);
  if (h < 0 || m < 0 || m > 59 || s < 0 || s > 59 || t[2] != ':' || t[5] != ':') return -1;
  double ms = 0;
  if (t.size() == 12) {
    int f = digits(9, 3);
    if (t[8] != '.' || f < 0) return -1;
    ms = f / 1000.0;
  }
  return h * 3600.0 + m * 60.0 + s + ms;
}

VastAnswer ParseVast(std::string_view xml) {
  VastAnswer out;
  // Checked before any reading, so the tree is built only from a text of bounded size.
  if (xml.size() > kMaxSize) {
    out.error = "the answer is larger than 256 KiB";
    return out;
  }
  std::string error;
  auto root = Reader(xml).Document(error);
  if (!root) {
    out.error = "not a VAST document: " + error;
    return out;
  }
  if (root->name != "VAST") {
    out.error = "the root element is <" + root->name.substr(0, 40) + ">, not <VAST>";
    return out;
  }
  // A document without an <Ad> is a proper answer, so it sets NoAd and leaves the error empty.
  const Node* ad = root->Child("Ad");
  if (!ad) {
    out.kind = VastAnswer::Kind::NoAd;
    return out;
  }
  const Node* inLine = ad->Child("InLine");
  if (!inLine) {
    out.error = ad->Child("Wrapper") ? "wrapper ads are not followed" : "an <Ad> without <InLine>";
    return out;
  }
  VastAd& a = out.ad;
  a.id = Bounded(ad->Attribute("id"));
  if (const Node* t = inLine->Child("AdTitle")) a.title = Bounded(Trimmed(t->text));
  // These addresses are read before the creatives, so out.ad holds them even when a later step
  // ends in an error.
  Urls(*inLine, "Impression", a.impressions);
  Urls(*inLine, "Error", a.errors);
  const Node* creatives = inLine->Child("Creatives");
  if (!creatives) {
    out.error = "an ad without creatives";
    return out;
  }
  auto readTracking = [&](const Node& holder) {
    if (const Node* events = holder.Child("TrackingEvents"))
      for (const Node* t : events->Children("Tracking"))
        if (std::string u = Trimmed(t->text); IsWebAddress(u)) a.tracking.emplace_back(Bounded(t->Attribute("event")), u);
  };
  for (const Node* creative : creatives->Children("Creative")) {
    if (const Node* linear = creative->Child("Linear")) {
      const Node* duration = linear->Child("Duration");
      a.durationSeconds = duration ? ParseVastClock(Trimmed(duration->text)) : -1;
      // Refuses both an unreadable duration, which is -1, and "00:00:00".
      if (a.durationSeconds <= 0) {
        out.error = "a linear ad without a usable <Duration>";
        return out;
      }
      std::string skip = linear->Attribute("skipoffset");
      if (!skip.empty() && skip.back() == '%') {
        char* end = nullptr;
        double pct = std::strtod(skip.c_str(), &end);
        // The number must end exactly at the '%', so "5x%" is ignored. "25%" of a 40 second ad
        // gives 10 seconds, reckoned on the full length before it is cut below.
        if (end == skip.c_str() + skip.size() - 1 && pct >= 0 && pct <= 100) a.skipOffsetSeconds = a.durationSeconds * pct / 100;
      } else if (!skip.empty()) {
        a.skipOffsetSeconds = ParseVastClock(skip);
      }
      // An offset past the end of the ad is treated like an unreadable one.
      if (a.skipOffsetSeconds > a.durationSeconds) a.skipOffsetSeconds = -1;
      // Longer ads are cut to the longest the game plays: its card always closes by then.
      if (a.durationSeconds > kMaxAdSeconds) {
        a.durationSeconds = kMaxAdSeconds;
        if (a.skipOffsetSeconds > kMaxAdSeconds) a.skipOffsetSeconds = kMaxAdSeconds;
      }
      readTracking(*linear);
      if (const Node* files = linear->Child("MediaFiles"))
        for (const Node* f : files->Children("MediaFile"))
          if (std::string u = Trimmed(f->text); IsWebAddress(u)) {
            a.mediaUrl = u;
            a.mediaType = Bounded(f->Attribute("type"));
            a.width = Pixels(f->Attribute("width"));
            a.height = Pixels(f->Attribute("height"));
            // The first file with an acceptable address wins; type and size play no part in the
            // choice.
            break;
          }
      a.linear = true;
    } else if (const Node* nonLinearAds = creative->Child("NonLinearAds")) {
      // Only the first <NonLinear> is considered. The size stands on it, but the media type and
      // address come from its <StaticResource>.
      const Node* nl = nonLinearAds->Child("NonLinear");
      const Node* res = nl ? nl->Child("StaticResource") : nullptr;
      if (res)
        if (std::string u = Trimmed(res->text); IsWebAddress(u)) {
          a.mediaUrl = u;
          a.mediaType = Bounded(res->Attribute("creativeType"));
          a.width = Pixels(nl->Attribute("width"));
          a.height = Pixels(nl->Attribute("height"));
        }
      readTracking(*nonLinearAds);
      a.linear = false;
    } else {
      // A creative of neither kind is passed over, and the next one gets its turn.
      continue;
    }
    // This ends the whole parse: a later creative is not tried in place of one without usable
    // media.
    if (a.mediaUrl.empty()) {
      out.error = "a creative without a web address for its media";
      return out;
    }
    out.kind = VastAnswer::Kind::Ad;
    return out;
  }
  out.error = "no linear or non-linear creative";
  return out;
}
