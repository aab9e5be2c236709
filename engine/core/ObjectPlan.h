#pragma once
// An object of a scene or template file, read for the object builder: what the JSON says that
// does not depend on the world it is built into. Component types and fields are found in the
// registry, the object keys are decoded and checked, and everything keeps the file's order, so
// that the builder makes its calls in that order without matching a key name or looking a type
// up. Component field values are read from the JSON when the object is built (they can name
// assets and objects of the file), and templates named inside are looked up then too.
//
// A template's plan is made at its first instance and kept with the Template (Template::plan):
// it points into the template's JSON, which never changes, and into the registry, which lives
// as long as the program.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Template;

class ObjectPlan {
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
    std::string tag;
    Vector3 vector;  // a position or a scale
    Quaternion rotation;
  };
  struct Node {
    std::string name = "GameObject";
    bool named = false;                         // an instance keeps its template's name unless named
    const std::string* templatePath = nullptr;  // set on an instance of a template
    std::string path;                           // where the object is in the file, for messages
    std::vector<KeyStep> keys;
    std::vector<Node> children;  // built at the kChildren step
    bool hasComponents = false;  // applied after the keys and the children
    std::vector<ComponentStep> components;
  };
  // What stops a plan: the object (by its path in the file) and what is wrong with it.
  struct Error {
    std::string path;
    std::string what;
  };

  // Reads `object` and everything below it; `path` is where it is in the file. Throws Error.
  ObjectPlan(const Json& object, std::string path);
  const Node& root() const { return root_; }

  // The template's plan, made at its first use and kept with it. Throws Error for a template
  // that cannot be built, on every use.
  static const ObjectPlan& Of(const Template& tpl);

  // An object's "name" when it has a string one, else `otherwise`: how paths name objects.
  static std::string_view NameIn(const Json& j, std::string_view otherwise);

 private:
  Node root_;
};

}  // namespace engine
