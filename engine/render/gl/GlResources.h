#pragma once
// Private to the renderer: GL objects made from the engine's pictures and shader sources.
// Needs a current GL ES 3 context.
#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "engine/render/RgbaImage.h"

namespace engine::gl {

// Compiles and links; throws std::runtime_error with the driver's log when it fails.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// Uploaded once per picture, kept until the context goes.
class ResourceCache {
 public:
  ~ResourceCache();
  // Beyond its edges a picture repeats (mesh textures, which may scroll) or its edge stretches
  // on (interface pictures, whose borders must not bleed into each other).
  enum class Wrap { Clamp, Repeat };
  // Pictures are uploaded once per owner (a texture asset, a sprite) and way of wrapping, and kept.
  // Mesh textures (Repeat) are also filtered anisotropically where the driver can, so that a
  // floor seen at a slant stays sharp into the distance.
  GLuint TextureFor(const void* owner, int width, int height, const std::uint8_t* rgba, Wrap wrap = Wrap::Clamp);
  // One white pixel: what an untextured material samples.
  GLuint WhiteTexture();
  // How a picture is sampled: Nearest for pictures drawn texel for pixel (the font atlas,
  // whose glyphs sit on whole pixels), which the software rasteriser samples far more cheaply.
  enum class Filter { Nearest, Mipmapped };
  static GLuint UploadTexture(int width, int height, const std::uint8_t* rgba, Filter filter, Wrap wrap = Wrap::Clamp);

 private:
  std::unordered_map<const void*, GLuint> textures_;
  std::unordered_map<const void*, GLuint> repeating_;
  GLuint white_ = 0;
  // The anisotropy mesh textures get: 1 without the driver's support; unknown until first asked.
  float anisotropy_ = 0;
  float Anisotropy();
};

}  // namespace engine::gl
