#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine::gl {

namespace {

// GL_EXT_texture_filter_anisotropic's names.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;

GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("the ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log);
  }
  return p;
}

ResourceCache::~ResourceCache() {
  for (auto& [img, t] : textures_) glDeleteTextures(1, &t);
  for (auto& [img, t] : repeating_) glDeleteTextures(1, &t);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint ResourceCache::UploadTexture(int width, int height, const std::uint8_t* rgba, Filter filter, Wrap wrap) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (filter == Filter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  const bool mipmapped = filter == Filter::Mipmapped;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmapped ? GL_LINEAR : GL_NEAREST);
  const GLint edge = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
  return t;
}

float ResourceCache::Anisotropy() {
  if (anisotropy_ > 0) return anisotropy_;
  anisotropy_ = 1;
  // A software rasteriser filters along the slant on the processor, at three times the cost
  // of the whole frame (Mesa's llvmpipe, measured with bench_render): there plain mipmaps do.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view name = renderer ? renderer : "";
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (name.find(software) != std::string_view::npos) return anisotropy_;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (!extension || std::strcmp(extension, "GL_EXT_texture_filter_anisotropic") != 0) continue;
    GLfloat most = 1;
    glGetFloatv(kMaxTextureMaxAnisotropy, &most);
    // Eight samples along the slant keep the floor sharp to the far wall; more buys little.
    anisotropy_ = std::clamp(most, 1.0f, 8.0f);
  }
  return anisotropy_;
}

GLuint ResourceCache::TextureFor(const void* owner, int width, int height, const std::uint8_t* rgba, Wrap wrap) {
  auto& uploaded = wrap == Wrap::Repeat ? repeating_ : textures_;
  auto it = uploaded.find(owner);
  if (it != uploaded.end()) return it->second;
  const GLuint t = UploadTexture(width, height, rgba, Filter::Mipmapped, wrap);
  if (wrap == Wrap::Repeat && Anisotropy() > 1) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, Anisotropy());
  return uploaded.emplace(owner, t).first->second;
}

GLuint ResourceCache::WhiteTexture() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = UploadTexture(1, 1, px, Filter::Nearest);
  }
  return white_;
}

}  // namespace engine::gl
