/*
 * Keeps the component types and answers lookups by name or by C++ type. Registration adds entries
 * one at a time; a type's full field list is put together from its base's on first request and
 * then kept.
 */
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Transform.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  // Built on first use, so static registrations in other source files may run in any order.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  if (byName_.count(type->name())) {
    // Two types under one name would make every scene ambiguous: stop at start-up.
    std::fprintf(stderr, "component type \"%s\" registered twice\n", type->name().c_str());
    std::abort();
  }
  ComponentType* raw = type.get();
  byName_[raw->name()] = raw;
  // A C++ type registered under a second name keeps its first entry here, while both names are
  // found by name.
  byType_.emplace(raw->type(), raw);
  types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& t : types_) out.push_back(t->name());
  std::sort(out.begin(), out.end());
  return out;
}

// Bases are looked up here, not at registration, so a derived type may register first. The result
// is cached, so the first call must come after the base is registered. With base fields speed,
// target and own fields target, boost, the list is speed, own target, boost.
const std::vector<FieldInfo>& ComponentType::fields() const {
  if (!all_) {
    std::vector<FieldInfo> all;
    if (base_) {
      if (const ComponentType* base = ComponentRegistry::Instance().Find(*base_)) all = base->fields();
    }
    for (auto& f : own_) {
      // A field redeclared by a derived type replaces the base's.
      auto same = std::find_if(all.begin(), all.end(), [&](auto& x) { return x.name == f.name; });
      if (same != all.end())
        *same = f;
      else
        all.push_back(f);
    }
    all_ = std::move(all);
  }
  return *all_;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (auto& f : fields())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace engine
