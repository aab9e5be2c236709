#pragma once
// Private to the renderer: GL objects made from the engine's meshes, pictures and shader
// sources. Needs a current GL ES 3 context.
#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RgbaImage.h"

namespace engine::gl {

// Compiles and links; throws std::runtime_error with the driver's log when it fails.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// Uploaded once per mesh and picture, kept until the context goes.
class ResourceCache {
 public:
  ~ResourceCache();
  const GpuMesh& MeshFor(const Mesh& mesh);
  // Pictures are uploaded once per owner (a texture asset, a sprite) and kept.
  GLuint TextureFor(const void* owner, int width, int height, const std::uint8_t* rgba);
  // One white pixel: what an untextured material samples.
  GLuint WhiteTexture();
  // How a picture is sampled: Nearest for pictures drawn texel for pixel (the font atlas,
  // whose glyphs sit on whole pixels), which the software rasteriser samples far more cheaply.
  enum class Filter { Nearest, Mipmapped };
  static GLuint UploadTexture(int width, int height, const std::uint8_t* rgba, Filter filter);

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const void*, GLuint> textures_;
  GLuint white_ = 0;
};

}  // namespace engine::gl
