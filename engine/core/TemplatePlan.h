#pragma once
// A template read once for the object builder: what its JSON says that does not depend on the
// world it is built into, worked out at its first instance. Component types and fields come
// from the registry, the object keys are decoded, and everything keeps the file's order, so the
// builder makes the same calls in the same order as its walk over the JSON, without matching a
// key name or looking a type up on each instance.
//
// A plan is kept with its Template (Template::plan): it points into the template's JSON, which
// never changes, and into the registry, which lives as long as the program. Component field
// values are still read from the JSON on each instance, and templates named inside it are still
// looked up in the asset store, as the walk does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Template;

class TemplatePlan {
 public:
  // One entry of a component in file order: "enabled", or a serialised field.
  struct Setting {
    std::string_view key;
    const ComponentField* field = nullptr;  // null for "enabled"
    bool enabled = true;
    const Json* value = nullptr;
  };
  struct ComponentStep {
    const std::string* typeName = nullptr;  // as the file spells it, for messages
    const ComponentType* type = nullptr;
    std::vector<Setting> settings;
  };
  // One of an object's own keys, in file order.
  struct KeyStep {
    enum class Kind : unsigned char { kActive, kLayer, kTag, kPosition, kRotation, kScale, kChildren };
    Kind kind = Kind::kActive;
    bool active = true;
    int layer = 0;
    const std::string* tag = nullptr;
    Vector3 vector;  // a position or a scale
    Quaternion rotation;
  };
  struct Node {
    std::string name = "GameObject";
    bool named = false;                         // an instance keeps its template's name unless named
    const std::string* templatePath = nullptr;  // set on an instance of another template
    std::string path;                           // where the object is in the file, for messages
    std::vector<KeyStep> keys;
    std::vector<Node> children;  // built at the kChildren step
    bool hasComponents = false;  // applied after the keys, as the walk does
    std::vector<ComponentStep> components;
  };

  // The template's plan, made at its first use and kept with it.
  static const TemplatePlan& Of(const Template& tpl);
  // Null when something in the JSON would stop the walk: such a template is built by the walk,
  // which says what is wrong and where, exactly as it always has.
  const Node* root() const { return root_ ? &*root_ : nullptr; }

  // An object's "name" when it has a string one, else `otherwise`: how messages name objects.
  static std::string_view NameIn(const Json& j, std::string_view otherwise);

 private:
  std::optional<Node> root_;
};

}  // namespace engine
