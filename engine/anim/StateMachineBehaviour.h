#pragma once
// Behaviours attached to animation states: a state reports its entry, exit and updates to them.
// Each Animator gets its own instances, so a behaviour may cache what it found on its object.
//
//   // in Animator_AniEnter.cpp
//   ARENA_STATE_BEHAVIOUR(Animator_AniEnter) { type.Field("RoleState", &Animator_AniEnter::RoleState); }
//
// Controller files name the type and set its fields:
//   "behaviours": [ { "type": "Animator_AniEnter", "RoleState": 3 } ]
// Fields are declared as components declare theirs, but for object references (a controller
// file has no objects to point at) and assets.
#include <memory>
#include <type_traits>

#include "engine/core/TypeRegistry.h"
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

using BehaviourType = TypeInfo<StateMachineBehaviour>;

class BehaviourRegistry : public TypeRegistry<StateMachineBehaviour> {
 public:
  // The process-wide table; filled by static registration before main runs.
  static BehaviourRegistry& Instance();

  template <typename T>
  bool Register(const char* name, void (*reflect)(TypeBuilder<T, StateMachineBehaviour>&)) {
    static_assert(std::is_default_constructible_v<T>);
    return TypeRegistry<StateMachineBehaviour>::Register<T>(
        name, reflect, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
  }

  // A new instance of `type` with the configured fields applied; throws FieldError naming the
  // field.
  static std::unique_ptr<StateMachineBehaviour> Instantiate(const BehaviourType& type, const Json& fields);
};

}  // namespace engine

#define ARENA_BEHAVIOUR_CAT2(a, b) a##b
#define ARENA_BEHAVIOUR_CAT(a, b) ARENA_BEHAVIOUR_CAT2(a, b)
// Registers state behaviour type T under its own name; the block that follows fills `type`.
#define ARENA_STATE_BEHAVIOUR(T) ARENA_STATE_BEHAVIOUR_NAMED(T, #T)
#define ARENA_STATE_BEHAVIOUR_NAMED(T, NAME) ARENA_DETAIL_STATE_BEHAVIOUR(T, NAME, __COUNTER__)
#define ARENA_DETAIL_STATE_BEHAVIOUR(T, NAME, N)                                                                  \
  static void ARENA_BEHAVIOUR_CAT(ArenaBehaviourReflect_,                                                         \
                                  N)(::engine::TypeBuilder<T, ::engine::StateMachineBehaviour>&);                 \
  [[maybe_unused]] static const bool ARENA_BEHAVIOUR_CAT(arenaBehaviourRegistered_, N) =                          \
      ::engine::BehaviourRegistry::Instance().Register<T>(NAME, &ARENA_BEHAVIOUR_CAT(ArenaBehaviourReflect_, N)); \
  static void ARENA_BEHAVIOUR_CAT(                                                                                \
      ArenaBehaviourReflect_, N)([[maybe_unused]] ::engine::TypeBuilder<T, ::engine::StateMachineBehaviour> & type)
