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
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

using ComponentType = TypeInfo<Component>;
using ComponentField = FieldInfo<Component>;

class ComponentRegistry : public TypeRegistry<Component> {
 public:
  // The process-wide table; filled by static registration before main runs.
  static ComponentRegistry& Instance();

  template <typename T>
  bool Register(const char* name, void (*reflect)(TypeBuilder<T, Component>&)) {
    Factory factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      factory = [] {
        auto c = std::unique_ptr<Component>(new T());
        c->SetHookMask(Component::HookMaskOf<T>());
        return c;
      };
    return TypeRegistry<Component>::Register<T>(name, reflect, std::move(factory));
  }
};

}  // namespace engine

// Registration blocks are named by __COUNTER__, so that files compiled together cannot clash.
#define ARENA_DETAIL_CAT2(a, b) a##b
#define ARENA_DETAIL_CAT(a, b) ARENA_DETAIL_CAT2(a, b)
// Registers component type T under its own name; the block that follows fills `type`.
#define ARENA_COMPONENT(T) ARENA_COMPONENT_NAMED(T, #T)
#define ARENA_COMPONENT_NAMED(T, NAME) ARENA_DETAIL_COMPONENT(T, NAME, __COUNTER__)
#define ARENA_DETAIL_COMPONENT(T, NAME, N)                                                            \
  static void ARENA_DETAIL_CAT(ArenaReflect_, N)(::engine::TypeBuilder<T, ::engine::Component>&);     \
  [[maybe_unused]] static const bool ARENA_DETAIL_CAT(arenaRegistered_, N) =                          \
      ::engine::ComponentRegistry::Instance().Register<T>(NAME, &ARENA_DETAIL_CAT(ArenaReflect_, N)); \
  static void ARENA_DETAIL_CAT(ArenaReflect_, N)([[maybe_unused]] ::engine::TypeBuilder<T, ::engine::Component> & type)
