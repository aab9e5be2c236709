/*
 * Describes component types at run time. A registration creates a type entry, lets a builder fill
 * it with named fields, and hands it to the process-wide registry. Each field carries callbacks
 * that work on a plain Component, so code that reads, writes or copies components needs no
 * knowledge of their classes. Components are created through the factory stored in the entry.
 */
#pragma once
// The table of component types: each registers its name and serialised fields once, and the
// same table serves scene loading, copying, the script binding and debug dumps.
//
//   // in Spinner.cpp
//   ARENA_COMPONENT(Spinner) {
//     type.Field("speed", &Spinner::speed);
//     type.Field("target", &Spinner::target);
//   }
//   // a type that adds fields to a registered base:
//   ARENA_COMPONENT(FastSpinner) { type.Base<Spinner>(); type.Field("boost", &FastSpinner::boost); }
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/json/Json.h"

namespace engine {

// The callbacks cast the Component to the registered class without a check, so they must only be
// given objects of that class or one derived from it.
struct FieldInfo {
  std::string name;
  std::string kind;
  std::function<void(Component&, const Json&, ReadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(const Component&, Component&, CopyContext&)> copy;
};

class ComponentType {
 public:
  ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  // True also for a concrete class without a default constructor, since such a class gets no
  // factory either; Create then returns null.
  bool isAbstract() const { return !factory_; }
  std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
  // Own fields after those of the registered base types.
  const std::vector<FieldInfo>& fields() const;
  const FieldInfo* FindField(std::string_view name) const;

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class ComponentRegistry;
  std::string name_;
  std::type_index type_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> own_;
  // Held as a type index rather than a pointer, because the base may not be registered yet when
  // the derived type is.
  std::optional<std::type_index> base_;
  // Empty until fields() is first called; own fields added after that would not show up.
  mutable std::optional<std::vector<FieldInfo>> all_;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // C is separate from T because the address of an inherited member has the base's member type:
  // &Derived::x is an M Base::* when x is declared in Base.
  template <typename M, typename C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<M>::Kind();
    // Captures only the member pointer, so the callback stays usable after the builder is gone.
    f.read = [member](Component& c, const Json& j, ReadContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); };
    f.copy = [member](const Component& from, Component& to, CopyContext& ctx) {
      FieldCodec<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, ctx);
    };
    type_.own_.push_back(std::move(f));
    return *this;
  }

  // A field kept behind accessors instead of a public member.
  template <typename M>
  TypeBuilder& Property(const char* name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
    // M cannot be deduced from a lambda, so callers name it, as in Property<float>(...).
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<M>::Kind();
    f.read = [set](Component& c, const Json& j, ReadContext& ctx) {
      // The value is read into a fresh M and handed to the setter afterwards, so a read that
      // throws leaves the component untouched. Unlike Field, the codec does not see the current
      // value.
      M v{};
      FieldCodec<M>::Read(j, v, ctx);
      set(static_cast<T&>(c), std::move(v));
    };
    f.write = [get](const Component& c) { return FieldCodec<M>::Write(get(static_cast<const T&>(c))); };
    f.copy = [get, set](const Component& from, Component& to, CopyContext& ctx) {
      M v{};
      FieldCodec<M>::Copy(get(static_cast<const T&>(from)), v, ctx);
      set(static_cast<T&>(to), std::move(v));
    };
    type_.own_.push_back(std::move(f));
    return *this;
  }

  // Inherits the serialised fields of a registered base type.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    // Holds a single base, so a second call replaces the first. Fields of further ancestors come
    // through the base's own list.
    type_.base_ = std::type_index(typeid(B));
    return *this;
  }

 private:
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  // The process-wide table; filled by static registration before main runs.
  static ComponentRegistry& Instance();

  template <typename T>
  bool Register(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    auto type = std::make_unique<ComponentType>(name, std::type_index(typeid(T)));
    // Tested at compile time because new T() would not compile for an abstract class; such a type
    // is still registered, to be found and used as a base.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      type->factory_ = [] {
        auto c = std::unique_ptr<Component>(new T());
        // Done inside the factory because the mask is computed from the concrete T, which callers
        // of Create no longer know.
        c->SetHookMask(Component::HookMaskOf<T>());
        return c;
      };
    TypeBuilder<T> builder(*type);
    // Fields are filled in before Add, so the table never holds a half-described type.
    reflect(builder);
    Add(std::move(type));
    // The value carries no news; it lets the macro run the registration as the initialiser of a
    // static bool.
    return true;
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  // The match is on the exact class: an unregistered subclass of a registered type gives null, not
  // the base's entry.
  const ComponentType* Of(const Component& c) const { return Find(std::type_index(typeid(c))); }
  std::vector<std::string> Names() const;

 private:
  void Add(std::unique_ptr<ComponentType> type);
  // Owns the entries; the two maps point into them. Each entry is its own heap object, so the
  // pointers stay valid as the vector grows.
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine

#define ARENA_DETAIL_CAT2(a, b) a##b
#define ARENA_DETAIL_CAT(a, b) ARENA_DETAIL_CAT2(a, b)
// Registers component type T under its own name; the block that follows fills `type`.
#define ARENA_COMPONENT(T) ARENA_COMPONENT_NAMED(T, #T)
// Declares the reflect function, registers T with its address, then opens the function's
// definition, whose body is the caller's block. All three uses of __LINE__ agree because the macro
// expands on one line; two registrations on the same line would clash. Being static, equal names
// in different source files do not.
#define ARENA_COMPONENT_NAMED(T, NAME)                                                                       \
  static void ARENA_DETAIL_CAT(ArenaReflect_, __LINE__)(::engine::TypeBuilder<T>&);                          \
  [[maybe_unused]] static const bool ARENA_DETAIL_CAT(arenaRegistered_, __LINE__) =                          \
      ::engine::ComponentRegistry::Instance().Register<T>(NAME, &ARENA_DETAIL_CAT(ArenaReflect_, __LINE__)); \
  static void ARENA_DETAIL_CAT(ArenaReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & type)
