#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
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

// Built twice, with and without TEXTURED: the software rasteriser samples a texture for every
// pixel even behind a uniform switch, which for plain-coloured meshes is most of its work.
const char* kMeshFragment = R"(
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = v_color * texture(u_texture, v_uv);
#else
  fragColor = v_color;
#endif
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

// The six planes of what the camera sees, from its view-projection matrix; a sphere wholly
// outside one of them cannot show.
class ViewVolume {
 public:
  explicit ViewVolume(const Matrix4x4& viewProj) {
    for (int i = 0; i < 6; ++i) {
      const int row = i / 2;
      const float sign = i % 2 ? -1.0f : 1.0f;
      Vector3 n{viewProj.at(3, 0) + sign * viewProj.at(row, 0), viewProj.at(3, 1) + sign * viewProj.at(row, 1),
                viewProj.at(3, 2) + sign * viewProj.at(row, 2)};
      float d = viewProj.at(3, 3) + sign * viewProj.at(row, 3);
      const float length = n.magnitude();
      planes_[i] = {n / length, d / length};
    }
  }
  bool MayShow(Vector3 centre, float radius) const {
    for (const Plane& p : planes_)
      if (Vector3::Dot(p.normal, centre) + p.offset < -radius) return false;
    return true;
  }

 private:
  struct Plane {
    Vector3 normal;
    float offset;
  };
  std::array<Plane, 6> planes_;
};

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

// The lit or unlit mesh shaders, with or without a texture.
struct MeshProgram {
  GLuint program = 0;
  GLint uViewProj = -1, uTexture = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1;

  explicit MeshProgram(bool textured) {
    const std::string fragment =
        std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + kMeshFragment;
    program = gl::BuildProgram(textured ? "textured mesh" : "mesh", kMeshVertex, fragment.c_str());
    uViewProj = glGetUniformLocation(program, "u_viewProj");
    uTexture = glGetUniformLocation(program, "u_texture");
    uLightDirection = glGetUniformLocation(program, "u_lightDirection");
    uLightColor = glGetUniformLocation(program, "u_lightColor");
    uAmbient = glGetUniformLocation(program, "u_ambient");
  }
  ~MeshProgram() { glDeleteProgram(program); }
  MeshProgram(const MeshProgram&) = delete;
  MeshProgram& operator=(const MeshProgram&) = delete;

  void SetFrame(const Matrix4x4& viewProj, const Light::Setting& light) const {
    glUseProgram(program);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, viewProj.m.data());
    if (uTexture >= 0) glUniform1i(uTexture, 0);
    glUniform3f(uLightDirection, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(uLightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
  }
};

}  // namespace

struct Renderer::Impl {
  gl::ResourceCache cache;
  MeshProgram plainProgram{false}, texturedProgram{true};
  const MeshProgram* currentProgram = nullptr;
  GLuint shadowProgram = 0;
  GLint uShadowViewProj = -1;
  GLuint instanceBuffer = 0;
  // Mesh vertex arrays that already read their instances from instanceBuffer.
  std::vector<GLuint> instancedVaos;
  std::unique_ptr<InterfaceDrawer> ui;
  int drawCalls = 0;

  // A renderer in view: the cut of its mesh drawn at its size, its distance in front of
  // the camera and where it is.
  struct Queued {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    float depth;
    Matrix4x4 model;
  };
  std::vector<Queued> opaque, blended;
  std::vector<Instance> instances;

  ~Impl() {
    ui.reset();
    glDeleteBuffers(1, &instanceBuffer);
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
    UseProgram(texture ? texturedProgram : plainProgram);
    if (texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D,
                    cache.TextureFor(texture, texture->width(), texture->height(), texture->pixels().data()));
    }
    DrawInstancedMesh(mesh);
  }

  void UseProgram(const MeshProgram& p) {
    if (currentProgram == &p) return;
    glUseProgram(p.program);
    currentProgram = &p;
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

  static Instance InstanceOf(const Queued& q) { return MakeInstance(q.model, q.renderer->color, q.renderer->lit); }
};

Renderer::Renderer(Application& app, std::shared_ptr<Window> window, RendererOptions options)
    : app_(app), window_(std::move(window)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  if (const char* font = std::getenv("ARENA_FONT"); font && *font) options_.fontFile = font;
  Impl& m = *impl_;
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
  // Everything at once: clearing the depth of a packed depth-stencil buffer alone keeps its
  // stencil bits, which the software rasteriser does pixel by pixel instead of as one fill.
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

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
    m.texturedProgram.SetFrame(viewProj, light);
    m.plainProgram.SetFrame(viewProj, light);
    m.currentProgram = &m.plainProgram;

    m.opaque.clear();
    m.blended.clear();
    std::vector<const MeshRenderer*> shadowed;
    const ViewVolume volume(viewProj);
    // Pixels per world unit at one unit in front of the camera.
    const float focalPixels = 0.5f * static_cast<float>(height) / std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    for (const MeshRenderer* r : RenderRegistry::Current().renderers()) {
      if (!r->mesh()) continue;
      if (r->blobShadow) shadowed.push_back(r);
      const Transform* t = r->transform();
      const Matrix4x4 model = t->localToWorldMatrix();
      const Vector3 s = t->lossyScale();
      const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
      const Mesh& mesh = *r->mesh();
      const Vector3 centre = model.MultiplyPoint3x4((mesh.boundsMin + mesh.boundsMax) * 0.5f);
      if (!volume.MayShow(centre, (mesh.boundsMax - mesh.boundsMin).magnitude() * 0.5f * scale)) {
        ++stats_.meshesCulled;
        continue;
      }
      const float depth = view.MultiplyPoint3x4(t->position()).z;
      const float radiusPixels = depth > cam->nearClipPlane ? 0.5f * scale * focalPixels / depth : 1e9f;
      (r->transparent ? m.blended : m.opaque).push_back({r, &DetailFor(mesh, radiusPixels), depth, model});
    }
    // One draw per mesh and texture; near to far inside each, so the depth test spares
    // the pixels of what is hidden behind.
    std::sort(m.opaque.begin(), m.opaque.end(), [](const Impl::Queued& a, const Impl::Queued& b) {
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.renderer->texture.get() != b.renderer->texture.get())
        return a.renderer->texture.get() < b.renderer->texture.get();
      return a.depth < b.depth;
    });
    for (size_t i = 0; i < m.opaque.size(); ++i) {
      const Impl::Queued& q = m.opaque[i];
      m.instances.push_back(Impl::InstanceOf(q));
      const bool last = i + 1 == m.opaque.size() || m.opaque[i + 1].mesh != q.mesh ||
                        m.opaque[i + 1].renderer->texture.get() != q.renderer->texture.get();
      if (last) m.DrawInstances(*q.mesh, q.renderer->texture.get());
      ++stats_.meshDraws;
    }
    // Hands the opaque part to the driver now: a software rasteriser starts drawing it on
    // its own threads while this one prepares the shadows, glass and interface.
    glFlush();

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
      m.currentProgram = nullptr;
      glUniformMatrix4fv(m.uShadowViewProj, 1, GL_FALSE, viewProj.m.data());
      m.DrawInstancedMesh(*FindPrimitiveMesh("plane"));
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!m.blended.empty()) {
      // Far to near, each on its own, so nearer glass blends over farther.
      std::sort(m.blended.begin(), m.blended.end(),
                [](const Impl::Queued& a, const Impl::Queued& b) { return a.depth > b.depth; });
      for (const auto& b : m.blended) {
        m.instances.push_back(Impl::InstanceOf(b));
        m.DrawInstances(*b.mesh, b.renderer->texture.get());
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
