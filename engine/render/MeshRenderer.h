#pragma once
// Draws one of the built-in meshes with a simple material: a colour, optionally a texture,
// lit by the scene's sun or unlit, opaque or blended (effects, glass).
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Sprite.h"

namespace engine {

struct Mesh;

class MeshRenderer : public Component {
 public:
  Color color = Color::white();
  // A picture by resource path, multiplied with the colour; none draws the colour alone.
  AssetRef<Sprite> texture;
  // Added to the mesh's texture coordinates; the picture repeats beyond its edges, so a
  // growing offset scrolls it (flowing water, moving stripes).
  Vector2 textureOffset;
  bool lit = true;
  // Blended by the colour's (and texture's) alpha, drawn after everything opaque, far to near.
  bool transparent = false;
  // A soft dark disc on the ground below the object.
  bool blobShadow = false;

  // "box", "sphere", "cylinder", "capsule", "plane" or "cone" ("" for none); throws std::invalid_argument
  // naming the known meshes for any other name.
  void SetMesh(const std::string& name);
  const std::string& meshName() const { return meshName_; }
  // Null until a mesh is set.
  const Mesh* mesh() const { return mesh_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  std::string meshName_;
  const Mesh* mesh_ = nullptr;
  // Its place in the registry's list while enabled.
  size_t registrySlot_ = 0;
};

}  // namespace engine
