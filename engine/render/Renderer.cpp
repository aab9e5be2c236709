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
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/InterfaceDrawer.h"

namespace engine {

namespace {

// Instanced: one draw per mesh and texture, each instance bringing its own matrices, colour
// and lighting switch. Lit per vertex: the built-in meshes are smooth enough for it, and
// the software rasteriser of servers and tests shades a pixel far more cheaply that way.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_model;
layout(location = 7) in mat3 i_normal;
layout(location = 10) in vec4 i_color;
layout(location = 11) in float i_lit;
uniform mat4 u_viewProj;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = u_viewProj * (i_model * vec4(a_position, 1.0));
  vec4 c = i_color;
  if (i_lit > 0.5) {
    float diffuse = max(dot(normalize(i_normal * a_normal), -u_lightDirection), 0.0);
    c.rgb *= u_ambient + u_lightColor * diffuse;
  }
  v_color = c;
  v_uv = a_uv;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform bool u_textured;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
  fragColor = u_textured ? v_color * texture(u_texture, v_uv) : v_color;
}
)";

// A dark disc on the ground whose edge fades out; the instance colour's alpha is its strength.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 i_model;
layout(location = 10) in vec4 i_color;
uniform mat4 u_viewProj;
out vec2 v_local;
out float v_strength;
void main() {
  gl_Position = u_viewProj * (i_model * vec4(a_position, 1.0));
  v_local = a_position.xz;
  v_strength = i_color.a;
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 v_local;
in float v_strength;
out vec4 fragColor;
void main() {
  float r = length(v_local) / 5.0;  // the plane mesh reaches 5 from its centre
  fragColor = vec4(0.0, 0.0, 0.0, v_strength * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// What each drawn instance brings, in the attribute layout of the shaders above.
struct Instance {
  float model[16];
  float normal[9];
  float color[4];
  float lit;
};

// The ground a blob shadow lies on, and how high above it an object still casts one.
constexpr float kGroundHeight = 0.0f;
constexpr float kShadowFadeHeight = 6.0f;
constexpr float kShadowStrength = 0.45f;

Instance MakeInstance(const Matrix4x4& model, Color color, bool lit) {
  Instance in{};
  std::copy(model.m.begin(), model.m.end(), in.model);
  // Normals go through the inverse transpose of the upper 3×3 (column-major).
  const Matrix4x4 inv = model.inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = inv.at(c, r);
  in.color[0] = color.r;
  in.color[1] = color.g;
  in.color[2] = color.b;
  in.color[3] = color.a;
  in.lit = lit ? 1.0f : 0.0f;
  return in;
}

}  // namespace

struct Renderer::Impl {
  gl::ResourceCache cache;
  GLuint meshProgram = 0;
  GLint uViewProj = -1, uTexture = -1, uTextured = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1;
  GLuint shadowProgram = 0;
  GLint uShadowViewProj = -1;
  GLuint instanceBuffer = 0;
  // Mesh vertex arrays that already read their instances from instanceBuffer.
  std::vector<GLuint> instancedVaos;
  std::unique_ptr<InterfaceDrawer> ui;
  int drawCalls = 0;

  // A renderer and its distance in front of the camera.
  struct Queued {
    const MeshRenderer* renderer;
    float depth;
  };
  std::vector<Queued> opaque, blended;
  std::vector<Instance> instances;

  ~Impl() {
    ui.reset();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteProgram(meshProgram);
    glDeleteProgram(shadowProgram);
  }

  void BindInstanced(const gl::GpuMesh& g) {
    glBindVertexArray(g.vao);
    if (std::find(instancedVaos.begin(), instancedVaos.end(), g.vao) != instancedVaos.end()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    auto attrib = [](GLuint location, int size, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(offset));
      glVertexAttribDivisor(location, 1);
    };
    for (GLuint col = 0; col < 4; ++col) attrib(3 + col, 4, offsetof(Instance, model) + col * 4 * sizeof(float));
    for (GLuint col = 0; col < 3; ++col) attrib(7 + col, 3, offsetof(Instance, normal) + col * 3 * sizeof(float));
    attrib(10, 4, offsetof(Instance, color));
    attrib(11, 1, offsetof(Instance, lit));
    instancedVaos.push_back(g.vao);
  }

  void DrawInstances(const Mesh& mesh, const Sprite* texture) {
    if (instances.empty()) return;
    glUniform1i(uTextured, texture ? 1 : 0);
    if (texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D,
                    cache.TextureFor(texture, texture->width(), texture->height(), texture->pixels().data()));
    }
    DrawInstancedMesh(mesh);
  }

  void DrawInstancedMesh(const Mesh& mesh) {
    const gl::GpuMesh& g = cache.MeshFor(mesh);
    BindInstanced(g);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++drawCalls;
    instances.clear();
  }

  static Instance InstanceOf(const MeshRenderer& r) {
    return MakeInstance(r.transform()->localToWorldMatrix(), r.color, r.lit);
  }
};

Renderer::Renderer(Application& app, std::shared_ptr<Window> window, RendererOptions options)
    : app_(app), window_(std::move(window)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  if (const char* font = std::getenv("ARENA_FONT"); font && *font) options_.fontFile = font;
  Impl& m = *impl_;
  m.meshProgram = gl::BuildProgram("mesh", kMeshVertex, kMeshFragment);
  m.uViewProj = glGetUniformLocation(m.meshProgram, "u_viewProj");
  m.uTexture = glGetUniformLocation(m.meshProgram, "u_texture");
  m.uTextured = glGetUniformLocation(m.meshProgram, "u_textured");
  m.uLightDirection = glGetUniformLocation(m.meshProgram, "u_lightDirection");
  m.uLightColor = glGetUniformLocation(m.meshProgram, "u_lightColor");
  m.uAmbient = glGetUniformLocation(m.meshProgram, "u_ambient");
  m.shadowProgram = gl::BuildProgram("blob shadow", kShadowVertex, kShadowFragment);
  m.uShadowViewProj = glGetUniformLocation(m.shadowProgram, "u_viewProj");
  glGenBuffers(1, &m.instanceBuffer);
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
  m.drawCalls = 0;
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
    glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, viewProj.m.data());
    glUniform1i(m.uTexture, 0);
    glUniform3f(m.uLightDirection, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(m.uLightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(m.uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);

    m.opaque.clear();
    m.blended.clear();
    std::vector<const MeshRenderer*> shadowed;
    for (const MeshRenderer* r : RenderRegistry::Current().renderers()) {
      if (!r->mesh()) continue;
      if (r->blobShadow) shadowed.push_back(r);
      const float depth = view.MultiplyPoint3x4(r->transform()->position()).z;
      (r->transparent ? m.blended : m.opaque).push_back({r, depth});
    }
    // One draw per mesh and texture; near to far inside each, so the depth test spares
    // the pixels of what is hidden behind.
    std::sort(m.opaque.begin(), m.opaque.end(), [](const Impl::Queued& a, const Impl::Queued& b) {
      if (a.renderer->mesh() != b.renderer->mesh()) return a.renderer->mesh() < b.renderer->mesh();
      if (a.renderer->texture.get() != b.renderer->texture.get())
        return a.renderer->texture.get() < b.renderer->texture.get();
      return a.depth < b.depth;
    });
    for (size_t i = 0; i < m.opaque.size(); ++i) {
      const MeshRenderer& r = *m.opaque[i].renderer;
      m.instances.push_back(Impl::InstanceOf(r));
      const bool last = i + 1 == m.opaque.size() || m.opaque[i + 1].renderer->mesh() != r.mesh() ||
                        m.opaque[i + 1].renderer->texture.get() != r.texture.get();
      if (last) m.DrawInstances(*r.mesh(), r.texture.get());
      ++stats_.meshDraws;
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!shadowed.empty()) {
      for (const MeshRenderer* r : shadowed) {
        Vector3 p = r->transform()->position();
        Vector3 s = r->transform()->lossyScale();
        float height = p.y - kGroundHeight;
        if (height < -0.5f || height > kShadowFadeHeight) continue;
        float fade = 1.0f - std::clamp(height, 0.0f, kShadowFadeHeight) / kShadowFadeHeight;
        // The plane mesh is 10 across: scaled to about the object's footprint.
        float size = std::max(std::fabs(s.x), std::fabs(s.z)) * 0.13f;
        Matrix4x4 model = Matrix4x4::TRS({p.x, kGroundHeight, p.z}, Quaternion::identity(), {size, 1.0f, size});
        m.instances.push_back(MakeInstance(model, Color(0, 0, 0, kShadowStrength * fade), false));
      }
      // Lifted a little off the ground so the floor does not hide it.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      glUseProgram(m.shadowProgram);
      glUniformMatrix4fv(m.uShadowViewProj, 1, GL_FALSE, viewProj.m.data());
      m.DrawInstancedMesh(*FindPrimitiveMesh("plane"));
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!m.blended.empty()) {
      // Far to near, each on its own, so nearer glass blends over farther.
      std::sort(m.blended.begin(), m.blended.end(),
                [](const Impl::Queued& a, const Impl::Queued& b) { return a.depth > b.depth; });
      glUseProgram(m.meshProgram);
      for (const auto& b : m.blended) {
        m.instances.push_back(Impl::InstanceOf(*b.renderer));
        m.DrawInstances(*b.renderer->mesh(), b.renderer->texture.get());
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
  stats_.meshDrawCalls = m.drawCalls;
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
