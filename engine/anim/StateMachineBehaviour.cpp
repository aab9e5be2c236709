#include "engine/anim/StateMachineBehaviour.h"

#include <stdexcept>

namespace engine {

const BehaviourField* BehaviourType::FindField(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

std::unique_ptr<StateMachineBehaviour> BehaviourType::Instantiate(const Json& fields) const {
  auto b = Create();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const BehaviourField* f = FindField(it.key());
    if (!f) {
      std::string known;
      for (const auto& k : fields_) known += (known.empty() ? "" : ", ") + k.name;
      throw FieldError("\"" + it.key() + "\" is not a field of " + name_ +
                       (known.empty() ? " (it has none)" : " (fields: " + known + ")"));
    }
    try {
      f->read(*b, it.value());
    } catch (const FieldError& e) {
      throw FieldError("\"" + it.key() + "\": " + e.what());
    }
  }
  return b;
}

BehaviourRegistry& BehaviourRegistry::Instance() {
  static BehaviourRegistry registry;
  return registry;
}

void BehaviourRegistry::Add(std::unique_ptr<BehaviourType> type) {
  std::string name = type->name();
  if (types_.count(name)) throw std::logic_error("state behaviour type " + name + " is registered twice");
  types_.emplace(std::move(name), std::move(type));
}

const BehaviourType* BehaviourRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> BehaviourRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
