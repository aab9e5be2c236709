/*
 * Builds a state behaviour from its configuration: creates an instance of the registered type,
 * then reads each JSON key into the field of that name. Fields without a key keep their
 * constructed values.
 */
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

BehaviourRegistry& BehaviourRegistry::Instance() {
  static BehaviourRegistry registry;
  return registry;
}

std::unique_ptr<StateMachineBehaviour> BehaviourRegistry::Instantiate(const BehaviourType& type, const Json& fields) {
  auto b = type.Create();
  ReadContext ctx;  // no objects and no assets to name
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo<StateMachineBehaviour>* f = type.FindField(it.key());
    if (!f) {
      std::string known;
      for (const auto& k : type.fields()) known += (known.empty() ? "" : ", ") + k.name;
      throw FieldError("\"" + it.key() + "\" is not a field of " + type.name() +
                       (known.empty() ? " (it has none)" : " (fields: " + known + ")"));
    }
    try {
      f->read(*b, it.value(), ctx);
    } catch (const FieldError& e) {
      // Rethrown with the key in front, so the message tells which field was bad; the half-filled
      // instance is destroyed.
      throw FieldError("\"" + it.key() + "\": " + e.what());
    }
  }
  return b;
}

}  // namespace engine
