#include "engine/platform/JsonInput.h"

namespace eng {
namespace {

// Builds the value as nlohmann's own reader does, and stops the parse at the first array or
// object past the limit (returning false from an event ends it there), or reads that one as
// null and passes over everything inside it.
template <class Json>
class BoundedBuilder {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  BoundedBuilder(Json& out, int maxDepth, bool deepAsNull) : dom_(out, false), maxDepth_(maxDepth), deepAsNull_(deepAsNull) {}

  bool null() { return skipping_ || dom_.null(); }
  bool boolean(bool v) { return skipping_ || dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return skipping_ || dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return skipping_ || dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return skipping_ || dom_.number_float(v, s); }
  bool string(string_t& v) { return skipping_ || dom_.string(v); }
  bool binary(binary_t& v) { return skipping_ || dom_.binary(v); }
  bool key(string_t& v) { return skipping_ || dom_.key(v); }
  bool start_object(std::size_t n) { return Open() && (skipping_ || dom_.start_object(n)); }
  bool end_object() { return Close() || dom_.end_object(); }
  bool start_array(std::size_t n) { return Open() && (skipping_ || dom_.start_array(n)); }
  bool end_array() { return Close() || dom_.end_array(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    syntax_ = e.what();
    // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 1, ...".
    if (auto cut = syntax_.find("] "); cut != std::string::npos) syntax_ = syntax_.substr(cut + 2);
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  size_t nulled() const { return nulled_; }
  const std::string& syntax() const { return syntax_; }

 private:
  // False ends the parse. Past the limit, either that, or the value is null and what is inside
  // it is passed over.
  bool Open() {
    if (skipping_) {
      ++skipping_;
      return true;
    }
    if (++depth_ <= maxDepth_) return true;
    --depth_;
    tooDeep_ = true;
    if (!deepAsNull_) return false;
    ++nulled_;
    skipping_ = 1;
    return dom_.null();
  }
  // True when the end belongs to a value passed over (nothing more to do).
  bool Close() {
    if (skipping_) {
      --skipping_;
      return true;
    }
    --depth_;
    return false;
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  bool deepAsNull_;
  int depth_ = 0;
  int skipping_ = 0;  // levels open inside a value passed over
  size_t nulled_ = 0;
  bool tooDeep_ = false;
  std::string syntax_;
};

template <class Json>
Json Read(std::string_view text, const JsonLimits& limits, std::string& error, size_t* nulled) {
  error.clear();
  if (text.size() > limits.maxBytes) {
    error = std::string(limits.what) + " is larger than " + ByteCountText(limits.maxBytes) + " (" +
            ByteCountText(text.size()) + ")";
    return Json(Json::value_t::discarded);
  }
  Json out;
  BoundedBuilder<Json> builder(out, limits.maxDepth, limits.deepValuesAsNull);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, false);
  } catch (const std::exception& e) {
    error = std::string(limits.what) + " is not valid JSON: " + e.what();
  }
  if (nulled) *nulled = builder.nulled();
  if (ok) return out;
  if (error.empty()) {
    if (builder.tooDeep())
      error = std::string(limits.what) + " is nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    else
      error = std::string(limits.what) + " is not valid JSON" + (builder.syntax().empty() ? "" : ": " + builder.syntax());
  }
  return Json(Json::value_t::discarded);
}

}  // namespace

nlohmann::json ReadJson(std::string_view text, const JsonLimits& limits, std::string& error, size_t* nulled) {
  return Read<nlohmann::json>(text, limits, error, nulled);
}
nlohmann::ordered_json ReadOrderedJson(std::string_view text, const JsonLimits& limits, std::string& error) {
  return Read<nlohmann::ordered_json>(text, limits, error, nullptr);
}

std::string ByteCountText(size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + "." + std::to_string(bytes % (1024 * 1024) * 10 / (1024 * 1024)) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  if (bytes >= 1024) return std::to_string(bytes / 1024) + "." + std::to_string(bytes % 1024 * 10 / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace eng
