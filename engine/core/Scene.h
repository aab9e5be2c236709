#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// A loaded scene: a name and the objects whose root belongs to it.
class Scene {
 public:
  Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Root objects in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  World& world_;
  std::string name_;
};

}  // namespace engine
