#pragma once
// The reflection table: a registered type names its serialised fields once, and the same
// entries serve loading from files, copying, the script binding and debug dumps. Components
// and animation-state behaviours each keep a registry over this template, with the root
// class their instances share.
//
//   type.Field("speed", &Spinner::speed);  // a member
//   type.Property<float>("alpha", [](const Fade& f) { return f.alpha(); },
//                        [](Fade& f, float a) { f.SetAlpha(a); });  // behind accessors
//   type.Base<Spinner>();  // inherit a registered base's fields
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"

namespace engine {

template <typename Root>
struct FieldInfo {
  std::string name;
  std::string kind;
  // Names objects of the same file, so a loader reads it once the whole file is built.
  bool isReference = false;
  std::function<void(Root&, const Json&, ReadContext&)> read;
  std::function<Json(const Root&)> write;
  std::function<void(const Root&, Root&, CopyContext&)> copy;
  // For a field holding one object reference: the object itself, as scripts see it.
  std::function<Object*(const Root&)> object;
};

template <typename Root>
class TypeRegistry;

template <typename Root>
class TypeInfo {
 public:
  TypeInfo(const TypeRegistry<Root>& registry, std::string name, std::type_index type)
      : registry_(registry), name_(std::move(name)), type_(type) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  // The registered base whose fields this type inherits, if any.
  std::optional<std::type_index> base() const { return base_; }
  bool isAbstract() const { return !factory_; }
  std::unique_ptr<Root> Create() const { return factory_ ? factory_() : nullptr; }
  // The base types' fields first, then the type's own; a field redeclared replaces the base's.
  const std::vector<FieldInfo<Root>>& fields() const {
    if (!all_) {
      std::vector<FieldInfo<Root>> all;
      if (base_)
        if (const TypeInfo* base = registry_.Find(*base_)) all = base->fields();
      for (const auto& f : own_) {
        auto same = std::find_if(all.begin(), all.end(), [&](const auto& x) { return x.name == f.name; });
        if (same != all.end())
          *same = f;
        else
          all.push_back(f);
      }
      all_ = std::move(all);
    }
    return *all_;
  }
  const FieldInfo<Root>* FindField(std::string_view name) const {
    if (fieldIndex_.empty())
      for (const auto& f : fields()) fieldIndex_.emplace(f.name, &f);
    auto it = fieldIndex_.find(name);
    return it == fieldIndex_.end() ? nullptr : it->second;
  }

 private:
  template <typename T, typename R>
  friend class TypeBuilder;
  friend class TypeRegistry<Root>;
  const TypeRegistry<Root>& registry_;
  std::string name_;
  std::type_index type_;
  std::function<std::unique_ptr<Root>()> factory_;
  std::vector<FieldInfo<Root>> own_;
  std::optional<std::type_index> base_;
  mutable std::optional<std::vector<FieldInfo<Root>>> all_;
  // The fields by name, into all_ (which is made once and never changes): loading a file
  // looks up every field it names.
  mutable std::unordered_map<std::string_view, const FieldInfo<Root>*> fieldIndex_;
};

namespace detail {
template <typename M>
struct SingleObjectRef : std::false_type {};
template <typename X>
struct SingleObjectRef<ObjectRef<X>> : std::true_type {};
}  // namespace detail

template <typename T, typename Root>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo<Root>& type) : type_(type) {}

  template <typename M, typename C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    FieldInfo<Root> f = Named<M>(name);
    f.read = [member](Root& r, const Json& j, ReadContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T&>(r).*member, ctx);
    };
    f.write = [member](const Root& r) { return FieldCodec<M>::Write(static_cast<const T&>(r).*member); };
    f.copy = [member](const Root& from, Root& to, CopyContext& ctx) {
      FieldCodec<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, ctx);
    };
    if constexpr (detail::SingleObjectRef<M>::value)
      f.object = [member](const Root& r) -> Object* { return (static_cast<const T&>(r).*member).get(); };
    type_.own_.push_back(std::move(f));
    return *this;
  }

  // A field kept behind accessors instead of a public member.
  template <typename M>
  TypeBuilder& Property(const char* name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
    FieldInfo<Root> f = Named<M>(name);
    f.read = [set](Root& r, const Json& j, ReadContext& ctx) {
      M v{};
      FieldCodec<M>::Read(j, v, ctx);
      set(static_cast<T&>(r), std::move(v));
    };
    f.write = [get](const Root& r) { return FieldCodec<M>::Write(get(static_cast<const T&>(r))); };
    f.copy = [get, set](const Root& from, Root& to, CopyContext& ctx) {
      M v{};
      FieldCodec<M>::Copy(get(static_cast<const T&>(from)), v, ctx);
      set(static_cast<T&>(to), std::move(v));
    };
    type_.own_.push_back(std::move(f));
    return *this;
  }

  // Inherits the serialised fields of a registered base type (and, for scripts, its methods).
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    type_.base_ = std::type_index(typeid(B));
    return *this;
  }

 private:
  template <typename M>
  static FieldInfo<Root> Named(const char* name) {
    FieldInfo<Root> f;
    f.name = name;
    f.kind = FieldCodec<M>::Kind();
    f.isReference = f.kind.find("reference") != std::string::npos;
    return f;
  }
  TypeInfo<Root>& type_;
};

template <typename Root>
class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Root>()>;

  // Fills the entry of T under `name`; a null factory makes the type abstract (only its
  // fields are inherited).
  template <typename T>
  bool Register(const char* name, void (*reflect)(TypeBuilder<T, Root>&), Factory factory) {
    static_assert(std::is_base_of_v<Root, T>);
    auto type = std::make_unique<TypeInfo<Root>>(*this, name, std::type_index(typeid(T)));
    type->factory_ = std::move(factory);
    TypeBuilder<T, Root> builder(*type);
    reflect(builder);
    Add(std::move(type));
    return true;
  }

  const TypeInfo<Root>* Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  const TypeInfo<Root>* Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
  }
  const TypeInfo<Root>* Of(const Root& r) const { return Find(std::type_index(typeid(r))); }
  // Every registered name, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  // Two types under one name would make every file that names it ambiguous: start-up stops.
  void Add(std::unique_ptr<TypeInfo<Root>> type);

  std::vector<std::unique_ptr<TypeInfo<Root>>> types_;
  // Looked up by string_view without making a string of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, TypeInfo<Root>*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo<Root>*> byType_;
};

namespace detail {
[[noreturn]] void RegisteredTwice(const std::string& name);
}  // namespace detail

template <typename Root>
void TypeRegistry<Root>::Add(std::unique_ptr<TypeInfo<Root>> type) {
  if (byName_.count(type->name())) detail::RegisteredTwice(type->name());
  TypeInfo<Root>* raw = type.get();
  byName_[raw->name()] = raw;
  byType_.emplace(raw->type(), raw);
  types_.push_back(std::move(type));
}

}  // namespace engine
