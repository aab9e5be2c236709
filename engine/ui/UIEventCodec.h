#pragma once
// How a widget event's file-bound handlers are read from scene JSON:
//   "onClick": [ { "target": "Canvas/StartPanel", "method": "onBtnStartClick", "argument": "" } ]
// Listeners added in code are not data: they are neither written nor copied.
#include "engine/core/FieldCodec.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <>
struct FieldCodec<PersistentCall> {
  // "reference" in the kind makes the loader read it once the whole file exists.
  static std::string Kind() { return "handler reference"; }
  static void Read(const Json& j, PersistentCall& v, ReadContext& ctx) {
    if (!j.is_object()) detail::Expected("{\"target\": path, \"method\": name}", j);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
        throw FieldError("unknown key \"" + it.key() + "\" (expected target, method, argument)");
    if (!j.contains("target")) throw FieldError("a handler needs a \"target\" object path");
    if (!j.contains("method")) throw FieldError("a handler needs a \"method\" name");
    try {
      FieldCodec<ObjectRef<GameObject>>::Read(j["target"], v.target, ctx);
    } catch (const FieldError& e) {
      throw FieldError(std::string("target: ") + e.what());
    }
    FieldCodec<std::string>::Read(j["method"], v.method, ctx);
    if (v.method.empty()) throw FieldError("method: the handler name is empty");
    v.argument.clear();
    if (j.contains("argument")) FieldCodec<std::string>::Read(j["argument"], v.argument, ctx);
  }
  static Json Write(const PersistentCall& v) {
    return Json{
        {"target", FieldCodec<ObjectRef<GameObject>>::Write(v.target)}, {"method", v.method}, {"argument", v.argument}};
  }
  static void Copy(const PersistentCall& f, PersistentCall& t, CopyContext& c) {
    FieldCodec<ObjectRef<GameObject>>::Copy(f.target, t.target, c);
    t.method = f.method;
    t.argument = f.argument;
  }
};

template <typename... Args>
struct FieldCodec<UIEvent<Args...>> {
  static std::string Kind() { return FieldCodec<std::vector<PersistentCall>>::Kind(); }
  static void Read(const Json& j, UIEvent<Args...>& v, ReadContext& ctx) {
    FieldCodec<std::vector<PersistentCall>>::Read(j, v.persistentCalls, ctx);
  }
  static Json Write(const UIEvent<Args...>& v) {
    return FieldCodec<std::vector<PersistentCall>>::Write(v.persistentCalls);
  }
  static void Copy(const UIEvent<Args...>& f, UIEvent<Args...>& t, CopyContext& c) {
    FieldCodec<std::vector<PersistentCall>>::Copy(f.persistentCalls, t.persistentCalls, c);
  }
};

}  // namespace engine
