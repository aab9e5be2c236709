#pragma once
// Behaviours attached to animation states: a state reports its entry, exit and updates to them.
// Each Animator gets its own instances, so a behaviour may cache what it found on its object.
//
//   // in Animator_AniEnter.cpp
//   ARENA_STATE_BEHAVIOUR(Animator_AniEnter) { type.Field("RoleState", &Animator_AniEnter::RoleState); }
//
// Controller files name the type and set its fields:
//   "behaviours": [ { "type": "Animator_AniEnter", "RoleState": 3 } ]
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/json/Json.h"

namespace engine {

class Animator;
class AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // When the state is entered (at the start of a transition into it, or by Play).
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo) {}
  // Once per animation update while the state plays, after its time has advanced.
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo) {}
  // When the state is left (at the end of a transition out of it, or when another is played).
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo) {}
};

struct BehaviourField {
  std::string name;
  std::function<void(StateMachineBehaviour&, const Json&)> read;  // throws FieldError
};

class BehaviourType {
 public:
  const std::string& name() const { return name_; }
  std::unique_ptr<StateMachineBehaviour> Create() const { return factory_(); }
  const std::vector<BehaviourField>& fields() const { return fields_; }
  const BehaviourField* FindField(std::string_view name) const;
  // A new instance with the configured fields applied; throws FieldError naming the field.
  std::unique_ptr<StateMachineBehaviour> Instantiate(const Json& fields) const;

 private:
  template <typename T>
  friend class BehaviourTypeBuilder;
  friend class BehaviourRegistry;
  std::string name_;
  std::function<std::unique_ptr<StateMachineBehaviour>()> factory_;
  std::vector<BehaviourField> fields_;
};

template <typename T>
class BehaviourTypeBuilder {
 public:
  explicit BehaviourTypeBuilder(BehaviourType& type) : type_(type) {}

  // A serialised field of any kind the component fields support, but for object references
  // (a controller file has no objects to point at).
  template <typename M, typename C>
  BehaviourTypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    type_.fields_.push_back({name, [member](StateMachineBehaviour& b, const Json& j) {
                               ReadContext ctx;
                               ctx.defer = [](std::function<void()> fn) { fn(); };
                               ctx.resolve = [](const std::string&) -> GameObject* { return nullptr; };
                               FieldCodec<M>::Read(j, static_cast<T&>(b).*member, ctx);
                             }});
    return *this;
  }

 private:
  BehaviourType& type_;
};

class BehaviourRegistry {
 public:
  // The process-wide table; filled by static registration before main runs.
  static BehaviourRegistry& Instance();

  template <typename T>
  bool Register(const char* name, void (*reflect)(BehaviourTypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T> && std::is_default_constructible_v<T>);
    auto type = std::make_unique<BehaviourType>();
    type->name_ = name;
    type->factory_ = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    BehaviourTypeBuilder<T> builder(*type);
    reflect(builder);
    Add(std::move(type));
    return true;
  }

  const BehaviourType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  void Add(std::unique_ptr<BehaviourType> type);
  std::map<std::string, std::unique_ptr<BehaviourType>, std::less<>> types_;
};

}  // namespace engine

#define ARENA_BEHAVIOUR_CAT2(a, b) a##b
#define ARENA_BEHAVIOUR_CAT(a, b) ARENA_BEHAVIOUR_CAT2(a, b)
// Registers state behaviour type T under its own name; the block that follows fills `type`.
#define ARENA_STATE_BEHAVIOUR(T) ARENA_STATE_BEHAVIOUR_NAMED(T, #T)
#define ARENA_STATE_BEHAVIOUR_NAMED(T, NAME)                                                                       \
  static void ARENA_BEHAVIOUR_CAT(ArenaBehaviourReflect_, __LINE__)(::engine::BehaviourTypeBuilder<T>&);           \
  [[maybe_unused]] static const bool ARENA_BEHAVIOUR_CAT(arenaBehaviourRegistered_, __LINE__) =                    \
      ::engine::BehaviourRegistry::Instance().Register<T>(NAME,                                                    \
                                                          &ARENA_BEHAVIOUR_CAT(ArenaBehaviourReflect_, __LINE__)); \
  static void ARENA_BEHAVIOUR_CAT(ArenaBehaviourReflect_,                                                          \
                                  __LINE__)([[maybe_unused]] ::engine::BehaviourTypeBuilder<T> & type)
