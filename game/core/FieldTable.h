#pragma once
// A record's fields listed once: name, save-file member, how to read it as JSON and how to
// write it from JSON with its range checked. The save writer and reader, the `get`/`set`
// paths and the state view all go through the same list, so a field is added in one place
// and a value refused in one path is refused in all of them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fields {

using nlohmann::json;

// Where a value comes from: a command may be strict about lengths, a file is read leniently
// (extra array entries are dropped with a note instead of refusing the whole array).
enum class Source { Command, File };

template <class R>
struct Field {
  const char* name;      // the record's own field name
  const char* saveName;  // its member in the save file, or nullptr when it is not saved
  std::function<json(const R&)> get;
  // Writes the field when the value fits; otherwise leaves it and says why. A lenient read
  // that kept part of the value returns true with a note in `why`.
  std::function<bool(R&, const json&, Source, std::string& why)> set;  // null: read-only
  std::function<void(const R& from, R& to)> copy;
  // Appends the value as JSON text, as `get(r).dump()` would write it, without building a
  // document (the autosave runs on the frame). Null for fields that are not saved.
  std::function<void(const R&, std::string&)> write = nullptr;
};

// Strict number conversions: a value that does not fit is refused, never wrapped or rounded.
std::optional<int32_t> ToInt32(const json& v, int64_t min, int64_t max, std::string& why);
std::optional<float> ToFloat(const json& v, double min, double max, std::string& why);
// The float as the shortest JSON number that reads back to it (0.1f -> 0.1). Values JSON
// cannot hold are clamped: NaN to 0, infinities to the largest finite float.
json FloatJson(float v);

// JSON text appended straight to `out`, in the form nlohmann's dump writes: the float as its
// shortest text that reads back to it (clamped as FloatJson), a text escaped with any byte
// that is not UTF-8 written as U+FFFD.
void AppendFloat(std::string& out, float v);
void AppendInt(std::string& out, int64_t v);
void AppendText(std::string& out, std::string_view text);
template <class C>
void AppendInts(std::string& out, const C& values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    AppendInt(out, values[i]);
  }
  out += ']';
}

template <class R>
Field<R> Int(const char* name, const char* save, int32_t R::*m, int64_t min = 0,
             int64_t max = INT32_MAX) {
  return {name, save, [m](const R& r) { return json(r.*m); },
          [m, min, max](R& r, const json& v, Source, std::string& why) {
            auto x = ToInt32(v, min, max, why);
            if (x) r.*m = *x;
            return x.has_value();
          },
          [m](const R& a, R& b) { b.*m = a.*m; }, [m](const R& r, std::string& out) { AppendInt(out, r.*m); }};
}

template <class R>
Field<R> Float(const char* name, const char* save, float R::*m, double min = 0, double max = 3.4028234663852886e38) {
  return {name, save, [m](const R& r) { return FloatJson(r.*m); },
          [m, min, max](R& r, const json& v, Source, std::string& why) {
            auto x = ToFloat(v, min, max, why);
            if (x) r.*m = *x;
            return x.has_value();
          },
          [m](const R& a, R& b) { b.*m = a.*m; }, [m](const R& r, std::string& out) { AppendFloat(out, r.*m); }};
}

template <class R>
Field<R> Bool(const char* name, const char* save, bool R::*m) {
  return {name, save, [m](const R& r) { return json(r.*m); },
          [m](R& r, const json& v, Source, std::string& why) {
            if (!v.is_boolean()) {
              why = "not a boolean";
              return false;
            }
            r.*m = v.get<bool>();
            return true;
          },
          [m](const R& a, R& b) { b.*m = a.*m; },
          [m](const R& r, std::string& out) { out += r.*m ? "true" : "false"; }};
}

// A text; null reads as the empty text (a text that holds nothing).
template <class R>
Field<R> Text(const char* name, const char* save, std::string R::*m) {
  return {name, save, [m](const R& r) { return json(r.*m); },
          [m](R& r, const json& v, Source, std::string& why) {
            if (v.is_null()) {
              (r.*m).clear();
              return true;
            }
            if (!v.is_string()) {
              why = "not a text";
              return false;
            }
            r.*m = v.get<std::string>();
            return true;
          },
          [m](const R& a, R& b) { b.*m = a.*m; }, [m](const R& r, std::string& out) { AppendText(out, r.*m); }};
}

// An array of ints, each within [min, max]. A fixed array takes up to N entries (the rest
// become 0); a list takes any length up to maxLength.
bool ReadInts(const json& v, size_t maxLength, int64_t min, int64_t max, Source source, std::vector<int32_t>& out,
              std::string& why);

template <class R, size_t N>
Field<R> IntArray(const char* name, const char* save, std::array<int32_t, N> R::*m, int64_t min = 0,
                  int64_t max = INT32_MAX) {
  return {name, save, [m](const R& r) { return json(r.*m); },
          [m, min, max](R& r, const json& v, Source s, std::string& why) {
            std::vector<int32_t> read;
            if (!ReadInts(v, N, min, max, s, read, why)) return false;
            std::array<int32_t, N> a{};
            for (size_t i = 0; i < read.size(); ++i) a[i] = read[i];
            r.*m = a;
            return true;
          },
          [m](const R& a, R& b) { b.*m = a.*m; }, [m](const R& r, std::string& out) { AppendInts(out, r.*m); }};
}

template <class R>
Field<R> IntList(const char* name, const char* save, std::vector<int> R::*m, size_t maxLength, int64_t min = 0,
                 int64_t max = INT32_MAX) {
  return {name, save, [m](const R& r) { return json(r.*m); },
          [m, maxLength, min, max](R& r, const json& v, Source s, std::string& why) {
            std::vector<int32_t> read;
            if (!ReadInts(v, maxLength, min, max, s, read, why)) return false;
            r.*m = std::vector<int>(read.begin(), read.end());
            return true;
          },
          [m](const R& a, R& b) { b.*m = a.*m; }, [m](const R& r, std::string& out) { AppendInts(out, r.*m); }};
}

// A field read from the record and never written through the table (the running state).
template <class R>
Field<R> ReadOnly(const char* name, std::function<json(const R&)> get) {
  return {name, nullptr, std::move(get), nullptr, nullptr};
}

// The field of a base record, as a field of a record built on it: one table can then list the
// base's fields and the derived record's own.
template <class Derived, class Base>
Field<Derived> Widen(const Field<Base>& f) {
  Field<Derived> d{f.name, f.saveName, nullptr, nullptr, nullptr};
  d.get = [g = f.get](const Derived& r) { return g(r); };
  if (f.set) d.set = [s = f.set](Derived& r, const json& v, Source source, std::string& why) { return s(r, v, source, why); };
  if (f.copy) d.copy = [c = f.copy](const Derived& a, Derived& b) { c(a, b); };
  if (f.write) d.write = [w = f.write](const Derived& r, std::string& out) { w(r, out); };
  return d;
}

template <class R>
const Field<R>* Find(const std::vector<Field<R>>& table, const std::string& name) {
  for (auto& f : table)
    if (name == f.name) return &f;
  return nullptr;
}

// Every field by name.
template <class R>
json ToJson(const std::vector<Field<R>>& table, const R& r) {
  json j = json::object();
  for (auto& f : table) j[f.name] = f.get(r);
  return j;
}

// Sets one field by name, or one entry of an array field ("plortCount.3"), through the
// field's own checks.
template <class R>
bool Set(const std::vector<Field<R>>& table, R& r, const std::string& path, const json& v, const char* recordName,
         std::string& error) {
  auto dot = path.find('.');
  const Field<R>* f = Find(table, path.substr(0, dot));
  if (!f || !f->set) {
    error = std::string("no writable ") + recordName + " field '" + path + "'";
    return false;
  }
  if (dot == std::string::npos) {
    if (f->set(r, v, Source::Command, error)) return true;
    error = "'" + path + "': " + error;
    return false;
  }
  json whole = f->get(r);
  std::string tail = path.substr(dot + 1);
  if (!whole.is_array() || tail.empty() || tail.size() > 9 || tail.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(tail) >= whole.size()) {
    error = "no entry '" + path + "'" + (whole.is_array() ? " (0.." + std::to_string(whole.size() - 1) + ")" : "");
    return false;
  }
  whole[std::stoul(tail)] = v;
  if (f->set(r, whole, Source::Command, error)) return true;
  error = "'" + path + "': " + error;
  return false;
}

}  // namespace fields
