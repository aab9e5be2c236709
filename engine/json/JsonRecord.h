#pragma once
// Reading and writing plain records as JSON (settings documents, stored records). A record lists its members once,
//
//   template <class S, class V> static void Fields(S& s, V&& v) { v("CD", s.CD); ... }
//
// and that list gives the JSON keys and their order for both directions. Numbers marked
// float are single precision and are written in their shortest form (0.9, not 0.899999976).
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Vector3.h"

namespace engine {

// A member of a document with a value of the wrong kind; the message starts with its path
// ("GameSetting.RoleSetting[2].Name").
class JsonFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace jsonrecord {

struct NoOp {
  template <class F>
  void operator()(const char*, F&) const {}
};

template <class T>
concept Record = requires(T& t) {
  T::Fields(t, NoOp{});
};

// The double whose shortest text is the float's shortest text, so 0.9f is written as 0.9.
inline double FloatForJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

[[noreturn]] inline void Wrong(const std::string& path, const char* expected, const Json& j) {
  throw JsonFieldError(path + ": expected " + expected + ", got " + (j.is_null() ? "null" : j.type_name()));
}

// A map from text keys, written as a JSON object (keys in the map's order).
template <class T>
concept TextKeyedMap = requires {
  typename T::key_type;
  typename T::mapped_type;
}
&&std::is_same_v<typename T::key_type, std::string>;

template <class T>
Json Write(const T& value);

template <class T>
void Read(const Json& j, T& out, const std::string& path);

template <class T>
Json Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatForJson(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return Json{{"x", FloatForJson(value.x)}, {"y", FloatForJson(value.y)}, {"z", FloatForJson(value.z)}};
  } else if constexpr (TextKeyedMap<T>) {
    Json out = Json::object();
    for (const auto& [key, e] : value) out[key] = Write(e);
    return out;
  } else if constexpr (requires {
                         typename T::value_type;
                         value.size();
                       }) {
    Json out = Json::array();
    for (const auto& e : value) out.push_back(Write(e));
    return out;
  } else {
    static_assert(Record<T>, "a record needs a static Fields(self, visitor)");
    Json out = Json::object();
    T::Fields(value, [&out](const char* key, const auto& field) { out[key] = Write(field); });
    return out;
  }
}

template <class T>
void Read(const Json& j, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Wrong(path, "true or false", j);
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    using Whole = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    constexpr auto lowest = std::numeric_limits<Whole>::min();
    constexpr auto highest = std::numeric_limits<Whole>::max();
    // Each kind of JSON number is compared with the field's range in its own type, before any
    // conversion: a number the field cannot hold is an error, never a wrapped or undefined value.
    bool fits = false;
    if (j.is_number_unsigned()) {
      fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest);
    } else if (j.is_number_integer()) {
      const std::int64_t v = j.get<std::int64_t>();
      fits = v < 0 ? v >= static_cast<std::int64_t>(lowest)
                   : static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(highest);
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      if (d != std::trunc(d)) Wrong(path, "a whole number", j);
      // The upper bound as one past the highest, which a double holds exactly.
      fits = d >= static_cast<double>(lowest) && d < static_cast<double>(highest) + 1.0;
    } else {
      Wrong(path, "a whole number", j);
    }
    if (!fits)
      throw JsonFieldError(path + ": " + j.dump() + " is out of range of a whole number from " +
                           std::to_string(lowest) + " to " + std::to_string(highest));
    if (j.is_number_float())
      out = static_cast<T>(static_cast<Whole>(j.get<double>()));
    else if (j.is_number_unsigned())
      out = static_cast<T>(static_cast<Whole>(j.get<std::uint64_t>()));
    else
      out = static_cast<T>(static_cast<Whole>(j.get<std::int64_t>()));
  } else if constexpr (std::is_same_v<T, float>) {
    if (!j.is_number()) Wrong(path, "a number", j);
    // Past the largest float the conversion is undefined; such a number is refused by name.
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
      throw JsonFieldError(path + ": " + j.dump() + " is out of range of a single-precision number");
    out = static_cast<float>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) Wrong(path, "a string", j);
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector3>) {
    if (!j.is_object()) Wrong(path, "an object with x, y and z", j);
    for (auto [key, field] : {std::pair{"x", &out.x}, std::pair{"y", &out.y}, std::pair{"z", &out.z}})
      if (j.contains(key)) Read(j[key], *field, path + "." + key);
  } else if constexpr (TextKeyedMap<T>) {
    if (!j.is_object()) Wrong(path, "an object of named values", j);
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) Read(it.value(), out[it.key()], path + "." + it.key());
  } else if constexpr (requires {
                         typename T::value_type;
                         out.size();
                       }) {
    if (!j.is_array()) Wrong(path, "a list", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], path + "[" + std::to_string(i) + "]");
  } else {
    static_assert(Record<T>, "a record needs a static Fields(self, visitor)");
    if (!j.is_object()) Wrong(path, "an object", j);
    // A member the document leaves out keeps the record's own value.
    T::Fields(out, [&](const char* key, auto& field) {
      if (auto it = j.find(key); it != j.end()) Read(*it, field, path.empty() ? key : path + "." + key);
    });
  }
}

}  // namespace jsonrecord

// The record as a JSON value, members in the record's order.
template <class T>
Json ToJson(const T& value) {
  return jsonrecord::Write(value);
}

// Reads a record from JSON; members that are absent keep their values. Throws JsonFieldError.
template <class T>
T FromJson(const Json& j, const std::string& path = "") {
  T out{};
  jsonrecord::Read(j, out, path);
  return out;
}

}  // namespace engine
