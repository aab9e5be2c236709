#pragma once
// How each kind of serialised field is read from JSON, written back and copied.
//
// FieldCodec<T> has:
//   static std::string Kind();                                    // for messages and dumps
//   static void Read(const Json&, T&, ReadContext&);              // throws FieldError
//   static Json Write(const T&);
//   static void Copy(const T& from, T& to, CopyContext&);
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A value of the wrong kind; the loader adds the file, object and field to the message.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReadContext {
  // Where asset fields load their resource paths from; null where no asset can be named.
  AssetStore* assets = nullptr;
  // An object of the file being read by its path from the file's roots; null when none (and
  // no function at all where the data has no objects to point at).
  std::function<GameObject*(const std::string&)> resolve;
};

struct CopyContext {
  // The copy of an object inside the copied tree, or the object itself when outside it.
  std::function<GameObject*(GameObject*)> remap;
};

namespace detail {
[[noreturn]] inline void Expected(const char* what, const Json& j) {
  throw FieldError(std::string("expected ") + what + ", got " + (j.is_null() ? "null" : j.type_name()));
}
inline float ReadNumber(const Json& j) {
  if (!j.is_number()) Expected("a number", j);
  return j.get<float>();
}
template <typename T>
void CopyValue(const T& from, T& to, CopyContext&) {
  to = from;
}
}  // namespace detail

template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string Kind() { return "bool"; }
  static void Read(const Json& j, bool& v, ReadContext&) {
    if (!j.is_boolean()) detail::Expected("true or false", j);
    v = j.get<bool>();
  }
  static Json Write(const bool& v) { return v; }
  static void Copy(const bool& f, bool& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Kind() { return "int"; }
  static void Read(const Json& j, T& v, ReadContext&) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      v = j.get<T>();
    } else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
      v = static_cast<T>(j.get<double>());
    } else {
      detail::Expected("a whole number", j);
    }
  }
  static Json Write(const T& v) { return v; }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Kind() { return "float"; }
  static void Read(const Json& j, T& v, ReadContext&) {
    if (!j.is_number()) detail::Expected("a number", j);
    v = j.get<T>();
  }
  static Json Write(const T& v) { return v; }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

// Enumerations are stored as their numbers.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Kind() { return "enum"; }
  static void Read(const Json& j, T& v, ReadContext&) {
    if (!j.is_number_integer() && !j.is_number_unsigned()) detail::Expected("a whole number", j);
    v = static_cast<T>(j.get<long long>());
  }
  static Json Write(const T& v) { return static_cast<long long>(v); }
  static void Copy(const T& f, T& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Kind() { return "string"; }
  static void Read(const Json& j, std::string& v, ReadContext&) {
    if (!j.is_string()) detail::Expected("a string", j);
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
  static void Copy(const std::string& f, std::string& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

template <>
struct FieldCodec<Vector2> {
  static std::string Kind() { return "Vector2"; }
  static void Read(const Json& j, Vector2& v, ReadContext&) {
    if (!j.is_array() || j.size() != 2) detail::Expected("[x, y]", j);
    v = {detail::ReadNumber(j[0]), detail::ReadNumber(j[1])};
  }
  static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
  static void Copy(const Vector2& f, Vector2& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

template <>
struct FieldCodec<Vector3> {
  static std::string Kind() { return "Vector3"; }
  static void Read(const Json& j, Vector3& v, ReadContext&) {
    if (!j.is_array() || j.size() != 3) detail::Expected("[x, y, z]", j);
    v = {detail::ReadNumber(j[0]), detail::ReadNumber(j[1]), detail::ReadNumber(j[2])};
  }
  static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
  static void Copy(const Vector3& f, Vector3& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

// Written as Euler angles in degrees [x, y, z]; four numbers are read as [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
  static std::string Kind() { return "Quaternion"; }
  static void Read(const Json& j, Quaternion& v, ReadContext&) {
    if (j.is_array() && j.size() == 3)
      v = Quaternion::Euler(detail::ReadNumber(j[0]), detail::ReadNumber(j[1]), detail::ReadNumber(j[2]));
    else if (j.is_array() && j.size() == 4)
      v = Quaternion(detail::ReadNumber(j[0]), detail::ReadNumber(j[1]), detail::ReadNumber(j[2]),
                     detail::ReadNumber(j[3]))
              .normalized();
    else
      detail::Expected("Euler angles [x, y, z]", j);
  }
  static Json Write(const Quaternion& v) {
    Vector3 e = v.eulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
  static void Copy(const Quaternion& f, Quaternion& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static std::string Kind() { return "Color"; }
  static void Read(const Json& j, Color& v, ReadContext&);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void Copy(const Color& f, Color& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static std::string Kind() { return "list of " + FieldCodec<T>::Kind(); }
  static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) detail::Expected("a list", j);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], v[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e));
    return out;
  }
  static void Copy(const std::vector<T>& f, std::vector<T>& t, CopyContext& c) {
    t.resize(f.size());
    for (size_t i = 0; i < f.size(); ++i) FieldCodec<T>::Copy(f[i], t[i], c);
  }
};

template <typename T>
struct FieldCodec<std::map<std::string, T>> {
  static std::string Kind() { return "map of " + FieldCodec<T>::Kind(); }
  static void Read(const Json& j, std::map<std::string, T>& v, ReadContext& ctx) {
    if (!j.is_object()) detail::Expected("an object of named values", j);
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      try {
        FieldCodec<T>::Read(it.value(), v[it.key()], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[\"" + it.key() + "\"]: " + e.what());
      }
    }
  }
  static Json Write(const std::map<std::string, T>& v) {
    Json out = Json::object();
    for (const auto& [k, e] : v) out[k] = FieldCodec<T>::Write(e);
    return out;
  }
  static void Copy(const std::map<std::string, T>& f, std::map<std::string, T>& t, CopyContext& c) {
    t.clear();
    for (const auto& [k, e] : f) FieldCodec<T>::Copy(e, t[k], c);
  }
};

// A path to an object of the same file ("Canvas/StartPanel/btnStart"), or null. For a
// component type, the object at the path must carry one.
template <typename T>
struct FieldCodec<ObjectRef<T>> {
  static std::string Kind() { return "reference"; }
  static void Read(const Json& j, ObjectRef<T>& v, ReadContext& ctx) {
    v.Reset();
    if (j.is_null()) return;
    if (!j.is_string()) detail::Expected("an object path or null", j);
    std::string path = j.get<std::string>();
    GameObject* go = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!go) throw FieldError("no object at path \"" + path + "\"");
    if constexpr (std::is_same_v<T, GameObject>) {
      v.Reset(go);
    } else {
      T* c = go->GetComponent<T>();
      if (!c) throw FieldError("the object at \"" + path + "\" has no component of the referenced type");
      v.Reset(c);
    }
  }
  static Json Write(const ObjectRef<T>& v) {
    T* t = v.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return t->transform()->GetPath();
    else
      return t->gameObject()->transform()->GetPath();
  }
  static void Copy(const ObjectRef<T>& f, ObjectRef<T>& t, CopyContext& c) {
    T* src = f.get();
    if (!src) {
      t.Reset();
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      t.Reset(c.remap(src));
    } else {
      GameObject* mapped = c.remap(src->gameObject());
      if (mapped == src->gameObject()) {
        t.Reset(src);
        return;
      }
      // The same position among the copy's components of that type.
      auto from = src->gameObject()->template GetComponents<T>();
      auto to = mapped->template GetComponents<T>();
      size_t i = 0;
      while (i < from.size() && from[i] != src) ++i;
      t.Reset(i < to.size() ? to[i] : nullptr);
    }
  }
};

// A resource path, loaded as the field is read; a missing asset is an error.
template <typename T>
struct FieldCodec<AssetRef<T>> {
  static std::string Kind() { return "asset"; }
  static void Read(const Json& j, AssetRef<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = AssetRef<T>();
      return;
    }
    if (!j.is_string()) detail::Expected("a resource path or null", j);
    std::string path = j.get<std::string>();
    if (!ctx.assets) throw FieldError("no assets can be loaded here (\"" + path + "\")");
    std::shared_ptr<T> asset;
    try {
      asset = ctx.assets->Require<T>(path);
    } catch (const AssetError& e) {
      throw FieldError(e.what());
    }
    v = AssetRef<T>(path, asset);
  }
  static Json Write(const AssetRef<T>& v) { return v ? Json(v.path()) : Json(nullptr); }
  static void Copy(const AssetRef<T>& f, AssetRef<T>& t, CopyContext& c) { detail::CopyValue(f, t, c); }
};

}  // namespace engine
