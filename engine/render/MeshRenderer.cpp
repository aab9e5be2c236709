/*
 * Exposes a mesh renderer's settings as named fields, resolves its mesh name to a shared built-in
 * mesh, and lists it for drawing while enabled. Each listed renderer stores its own index, so
 * leaving needs no search.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ARENA_COMPONENT(MeshRenderer) {
  type.Property<std::string>(
      "mesh", [](const MeshRenderer& r) { return r.meshName(); },
      [](MeshRenderer& r, std::string name) {
        try {
          r.SetMesh(name);
        } catch (const std::invalid_argument& e) {
          throw FieldError(e.what());
        }
      });
  type.Field("color", &MeshRenderer::color);
  type.Field("texture", &MeshRenderer::texture);
  type.Field("textureOffset", &MeshRenderer::textureOffset);
  type.Field("lit", &MeshRenderer::lit);
  type.Field("transparent", &MeshRenderer::transparent);
  type.Field("blobShadow", &MeshRenderer::blobShadow);
}

void MeshRenderer::SetMesh(const std::string& name) {
  if (name.empty()) {
    meshName_.clear();
    mesh_ = nullptr;
    return;
  }
  const Mesh* m = FindPrimitiveMesh(name);
  if (!m) throw std::invalid_argument("no built-in mesh \"" + name + "\"; the meshes are " + PrimitiveMeshNames());
  // Reached only after a successful lookup, so an unknown name leaves the previous mesh and name
  // in place.
  meshName_ = name;
  mesh_ = m;
}

void RenderRegistry::Add(MeshRenderer* r) {
  r->registrySlot_ = renderers_.size();
  renderers_.push_back(r);
}

void RenderRegistry::Remove(MeshRenderer* r) {
  const size_t slot = r->registrySlot_;
  // The slot starts at 0 and outlives removal, so comparing the pointer keeps an unlisted renderer
  // from evicting another.
  if (slot >= renderers_.size() || renderers_[slot] != r) return;
  renderers_[slot] = renderers_.back();
  // Of four, removing slot 1 brings slot 3's renderer there, which must learn its new index.
  renderers_[slot]->registrySlot_ = slot;
  renderers_.pop_back();
}

void MeshRenderer::OnEnable() { RenderRegistry::Current().Add(this); }
void MeshRenderer::OnDisable() { RenderRegistry::Current().Remove(this); }

}  // namespace engine
