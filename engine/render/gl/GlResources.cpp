#include "engine/render/gl/GlResources.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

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

GLuint ResourceCache::TextureFor(const void* owner, int width, int height, const std::uint8_t* rgba, Wrap wrap) {
  auto& uploaded = wrap == Wrap::Repeat ? repeating_ : textures_;
  auto it = uploaded.find(owner);
  if (it != uploaded.end()) return it->second;
  return uploaded.emplace(owner, UploadTexture(width, height, rgba, Filter::Mipmapped, wrap)).first->second;
}

GLuint ResourceCache::WhiteTexture() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = UploadTexture(1, 1, px, Filter::Nearest);
  }
  return white_;
}

}  // namespace engine::gl
