#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/InterfaceDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normalMatrix;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform bool u_lit;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 fragColor;
void main() {
  vec4 base = u_color * texture(u_texture, v_uv);
  if (u_lit) {
    float diffuse = max(dot(normalize(v_normal), -u_lightDirection), 0.0);
    base.rgb *= u_ambient + u_lightColor * diffuse;
  }
  fragColor = base;
}
)";

// A dark disc on the ground whose edge fades out.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
out vec2 v_local;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
  v_local = a_position.xz;
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 v_local;
uniform float u_strength;
out vec4 fragColor;
void main() {
  float r = length(v_local) / 5.0;  // the plane mesh reaches 5 from its centre
  fragColor = vec4(0.0, 0.0, 0.0, u_strength * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// The ground a blob shadow lies on, and how high above it an object still casts one.
constexpr float kGroundHeight = 0.0f;
constexpr float kShadowFadeHeight = 6.0f;
constexpr float kShadowStrength = 0.45f;

std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
  Matrix4x4 inv = model.inverse();
  // Inverse transpose of the upper 3×3, column-major.
  std::array<float, 9> n{};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) n[c * 3 + r] = inv.at(c, r);
  return n;
}

}  // namespace

struct Renderer::Impl {
  gl::ResourceCache cache;
  GLuint meshProgram = 0;
  GLint uMvp = -1, uNormalMatrix = -1, uColor = -1, uTexture = -1, uLit = -1, uLightDirection = -1, uLightColor = -1,
        uAmbient = -1;
  GLuint shadowProgram = 0;
  GLint uShadowMvp = -1, uShadowStrength = -1;
  std::unique_ptr<InterfaceDrawer> ui;

  struct Blended {
    const MeshRenderer* renderer;
    float depth;
  };
  std::vector<Blended> blended;

  ~Impl() {
    ui.reset();
    glDeleteProgram(meshProgram);
    glDeleteProgram(shadowProgram);
  }

  void DrawMesh(const MeshRenderer& r, const Matrix4x4& viewProj) {
    const Matrix4x4 model = r.transform()->localToWorldMatrix();
    const Matrix4x4 mvp = viewProj * model;
    const auto normal = NormalMatrix(model);
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.m.data());
    glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, normal.data());
    glUniform4f(uColor, r.color.r, r.color.g, r.color.b, r.color.a);
    glUniform1i(uLit, r.lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    const Sprite* tex = r.texture.get();
    glBindTexture(GL_TEXTURE_2D, tex ? cache.TextureFor(tex, tex->width(), tex->height(), tex->pixels().data()) : cache.WhiteTexture());
    const gl::GpuMesh& g = cache.MeshFor(*r.mesh());
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr);
  }
};

Renderer::Renderer(Application& app, std::shared_ptr<Window> window, RendererOptions options)
    : app_(app), window_(std::move(window)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  if (const char* font = std::getenv("ARENA_FONT"); font && *font) options_.fontFile = font;
  Impl& m = *impl_;
  m.meshProgram = gl::BuildProgram("mesh", kMeshVertex, kMeshFragment);
  m.uMvp = glGetUniformLocation(m.meshProgram, "u_mvp");
  m.uNormalMatrix = glGetUniformLocation(m.meshProgram, "u_normalMatrix");
  m.uColor = glGetUniformLocation(m.meshProgram, "u_color");
  m.uTexture = glGetUniformLocation(m.meshProgram, "u_texture");
  m.uLit = glGetUniformLocation(m.meshProgram, "u_lit");
  m.uLightDirection = glGetUniformLocation(m.meshProgram, "u_lightDirection");
  m.uLightColor = glGetUniformLocation(m.meshProgram, "u_lightColor");
  m.uAmbient = glGetUniformLocation(m.meshProgram, "u_ambient");
  m.shadowProgram = gl::BuildProgram("blob shadow", kShadowVertex, kShadowFragment);
  m.uShadowMvp = glGetUniformLocation(m.shadowProgram, "u_mvp");
  m.uShadowStrength = glGetUniformLocation(m.shadowProgram, "u_strength");
  m.ui = std::make_unique<InterfaceDrawer>(m.cache, options_.fontFile, options_.fontFace);
  Log::Info(Str("Renderer ready: ", window_->glDescription(), ", font ", options_.fontFile));
}

Renderer::~Renderer() = default;

void Renderer::RequestScreenshot(std::string file, long long frame) {
  screenshotFile_ = std::move(file);
  screenshotFrame_ = frame;
}

void Renderer::Render() {
  DrawFrame();
  if (screenshotFrame_ >= 0 && app_.time().frameCount() >= screenshotFrame_) {
    try {
      ReadBack().WritePng(screenshotFile_);
      Log::Info(Str("Screenshot of frame ", app_.time().frameCount(), " written to ", screenshotFile_));
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
    screenshotFrame_ = -1;
    app_.Quit();
  }
  window_->SwapBuffers();
}

RgbaImage Renderer::DrawAndCapture() {
  DrawFrame();
  return ReadBack();
}

void Renderer::DrawFrame() {
  Impl& m = *impl_;
  stats_ = {};
  const int width = window_->framebufferWidth(), height = window_->framebufferHeight();
  glViewport(0, 0, width, height);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : Color::black();
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (cam) {
    const Matrix4x4 view = cam->worldToCameraMatrix();
    const Matrix4x4 viewProj = cam->projectionMatrix() * view;
    const Light::Setting light = Light::Current();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind clockwise seen from outside (left-handed space).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(m.meshProgram);
    glUniform1i(m.uTexture, 0);
    glUniform3f(m.uLightDirection, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(m.uLightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(m.uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);

    m.blended.clear();
    std::vector<const MeshRenderer*> shadowed;
    for (const MeshRenderer* r : RenderRegistry::Current().renderers()) {
      if (!r->mesh()) continue;
      if (r->blobShadow) shadowed.push_back(r);
      if (r->transparent) {
        m.blended.push_back({r, view.MultiplyPoint3x4(r->transform()->position()).z});
        continue;
      }
      m.DrawMesh(*r, viewProj);
      ++stats_.meshDraws;
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!shadowed.empty()) {
      // Lifted a little off the ground so the floor does not hide it.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      glUseProgram(m.shadowProgram);
      const gl::GpuMesh& disc = m.cache.MeshFor(*FindPrimitiveMesh("plane"));
      glBindVertexArray(disc.vao);
      for (const MeshRenderer* r : shadowed) {
        Vector3 p = r->transform()->position();
        Vector3 s = r->transform()->lossyScale();
        float height = p.y - kGroundHeight;
        if (height < -0.5f || height > kShadowFadeHeight) continue;
        float fade = 1.0f - std::clamp(height, 0.0f, kShadowFadeHeight) / kShadowFadeHeight;
        // The plane mesh is 10 across: scaled to about the object's footprint.
        float size = std::max(std::fabs(s.x), std::fabs(s.z)) * 0.13f;
        Matrix4x4 model = Matrix4x4::TRS({p.x, kGroundHeight, p.z}, Quaternion::identity(), {size, 1.0f, size});
        Matrix4x4 mvp = viewProj * model;
        glUniformMatrix4fv(m.uShadowMvp, 1, GL_FALSE, mvp.m.data());
        glUniform1f(m.uShadowStrength, kShadowStrength * fade);
        glDrawElements(GL_TRIANGLES, disc.indexCount, GL_UNSIGNED_SHORT, nullptr);
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!m.blended.empty()) {
      std::sort(m.blended.begin(), m.blended.end(), [](const Impl::Blended& a, const Impl::Blended& b) { return a.depth > b.depth; });
      glUseProgram(m.meshProgram);
      for (const auto& b : m.blended) {
        m.DrawMesh(*b.renderer, viewProj);
        ++stats_.meshDraws;
      }
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m.ui->Begin(width, height);
  m.ui->DrawCanvases(app_);
  if (options_.showKeyHelp) m.ui->DrawHelpLine(InputService::KeyHelpLine());
  stats_.interfaceBatches = m.ui->End();
}

RgbaImage Renderer::ReadBack() const {
  RgbaImage img;
  img.width = window_->framebufferWidth();
  img.height = window_->framebufferHeight();
  img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // GL counts rows from the bottom; pictures from the top.
  const size_t row = static_cast<size_t>(img.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < img.height / 2; ++y) {
    std::uint8_t* a = &img.pixels[y * row];
    std::uint8_t* b = &img.pixels[(img.height - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

}  // namespace engine
