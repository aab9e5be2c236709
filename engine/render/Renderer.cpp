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
#include "engine/render/MeshBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/InterfaceDrawer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// The renderer's own pieces, named (not anonymous) because Renderer::Impl holds them.
namespace renderer_detail {

// Meshes arrive batched, already in the world and lit per vertex (MeshBatch): the shader
// only places them on the screen.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = u_viewProj * vec4(a_position, 1.0);
  v_color = a_color;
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

// A dark disc on the ground whose edge fades out, drawn on the plane mesh (whose texture
// coordinates run from 0 to 1 across it); the colour's alpha is its strength.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  float r = length(v_uv * 2.0 - 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, v_color.a * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// A software rasteriser (Mesa's, which servers and tests run on) only starts drawing what it
// is handed at a flush, on threads of its own, while the thread handing it over sets up the
// triangles that follow. Opaque meshes go over in parts of this many triangles, so that
// little is left to draw when the frame is presented.
constexpr size_t kHandOverTriangles = 4000;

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

// A program drawing batches: the mesh shaders with or without a texture, or the shadows.
struct BatchProgram {
  GLuint program = 0;
  GLint uViewProj = -1, uTexture = -1;

  BatchProgram(const char* name, const char* fragmentSource) {
    program = gl::BuildProgram(name, kMeshVertex, fragmentSource);
    uViewProj = glGetUniformLocation(program, "u_viewProj");
    uTexture = glGetUniformLocation(program, "u_texture");
  }
  ~BatchProgram() { glDeleteProgram(program); }
  BatchProgram(const BatchProgram&) = delete;
  BatchProgram& operator=(const BatchProgram&) = delete;

  void SetFrame(const Matrix4x4& viewProj) const {
    glUseProgram(program);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, viewProj.m.data());
    if (uTexture >= 0) glUniform1i(uTexture, 0);
  }
};

std::string MeshFragment(bool textured) {
  return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + kMeshFragment;
}

}  // namespace renderer_detail
using namespace renderer_detail;

struct Renderer::Impl {
  gl::ResourceCache cache;
  BatchProgram plainProgram{"mesh", MeshFragment(false).c_str()};
  BatchProgram texturedProgram{"textured mesh", MeshFragment(true).c_str()};
  BatchProgram shadowProgram{"blob shadow", kShadowFragment};
  const BatchProgram* currentProgram = nullptr;
  // Where batches go to the GPU: refilled for every draw.
  GLuint batchVao = 0, batchVertices = 0, batchIndices = 0;
  std::unique_ptr<InterfaceDrawer> ui;
  int drawCalls = 0, triangles = 0;

  // A renderer in view: the cut of its mesh drawn at its size, its distance in front of
  // the camera and where it is.
  struct Queued {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    float depth;
    Matrix4x4 model;
  };
  std::vector<Queued> opaque, blended;
  MeshBatch batch;

  Impl() {
    glGenVertexArrays(1, &batchVao);
    glGenBuffers(1, &batchVertices);
    glGenBuffers(1, &batchIndices);
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndices);
    auto attrib = [](GLuint location, int size, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                            reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(BatchVertex, position));
    attrib(1, 2, offsetof(BatchVertex, uv));
    attrib(2, 4, offsetof(BatchVertex, color));
    glBindVertexArray(0);
  }
  ~Impl() {
    ui.reset();
    glDeleteVertexArrays(1, &batchVao);
    glDeleteBuffers(1, &batchVertices);
    glDeleteBuffers(1, &batchIndices);
  }

  void UseProgram(const BatchProgram& p) {
    if (currentProgram == &p) return;
    glUseProgram(p.program);
    currentProgram = &p;
  }

  // Draws what the batch holds with the mesh shaders and `texture` (or none), and empties it.
  void DrawMeshBatch(const Sprite* texture) {
    UseProgram(texture ? texturedProgram : plainProgram);
    if (texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, cache.TextureFor(texture, texture->width(), texture->height(),
                                                    texture->pixels().data(), gl::ResourceCache::Wrap::Repeat));
    }
    DrawBatch();
  }

  void DrawBatch() {
    if (batch.empty()) return;
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(BatchVertex)),
                 batch.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices().size() * sizeof(std::uint32_t)),
                 batch.indices().data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    triangles += static_cast<int>(batch.indices().size() / 3);
    batch.clear();
  }
};

Renderer::Renderer(Application& app, std::shared_ptr<Window> window, RendererOptions options)
    : app_(app), window_(std::move(window)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  if (const char* font = std::getenv("ARENA_FONT"); font && *font) options_.fontFile = font;
  Impl& m = *impl_;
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
  m.triangles = 0;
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
    const Vector3 eye = cam->transform()->position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind clockwise seen from outside (left-handed space).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    m.texturedProgram.SetFrame(viewProj);
    m.plainProgram.SetFrame(viewProj);
    m.shadowProgram.SetFrame(viewProj);
    m.currentProgram = nullptr;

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
    // One draw per texture; near to far inside each, so the depth test spares the pixels of
    // what is hidden behind.
    std::sort(m.opaque.begin(), m.opaque.end(), [](const Impl::Queued& a, const Impl::Queued& b) {
      if (a.renderer->texture.get() != b.renderer->texture.get())
        return a.renderer->texture.get() < b.renderer->texture.get();
      return a.depth < b.depth;
    });
    // Far to near, so nearer glass blends over farther; one draw per run of one texture,
    // whose triangles the GPU blends in the order given.
    std::sort(m.blended.begin(), m.blended.end(),
              [](const Impl::Queued& a, const Impl::Queued& b) { return a.depth > b.depth; });
    auto drawInRuns = [&](const std::vector<Impl::Queued>& queue) {
      for (size_t i = 0; i < queue.size(); ++i) {
        const Impl::Queued& q = queue[i];
        m.batch.Add(*q.mesh, q.model, eye, q.renderer->color, q.renderer->lit, light, q.renderer->textureOffset);
        ++stats_.meshDraws;
        const Sprite* texture = q.renderer->texture.get();
        if (i + 1 == queue.size() || queue[i + 1].renderer->texture.get() != texture) {
          m.DrawMeshBatch(texture);
        } else if (m.batch.indices().size() >= kHandOverTriangles * 3) {
          m.DrawMeshBatch(texture);
          glFlush();
        }
      }
    };
    drawInRuns(m.opaque);
    // The rest of the opaque part goes to the driver now, so that it is drawn while the
    // shadows, glass and interface are prepared.
    glFlush();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Mesh& disc = *FindPrimitiveMesh("plane");
    for (const MeshRenderer* r : shadowed) {
      Vector3 p = r->transform()->position();
      Vector3 s = r->transform()->lossyScale();
      float height = p.y - kGroundHeight;
      if (height < -0.5f || height > kShadowFadeHeight) continue;
      float fade = 1.0f - std::clamp(height, 0.0f, kShadowFadeHeight) / kShadowFadeHeight;
      // The plane mesh is 10 across: scaled to about the object's footprint.
      float size = std::max(std::fabs(s.x), std::fabs(s.z)) * 0.13f;
      Matrix4x4 model = Matrix4x4::TRS({p.x, kGroundHeight, p.z}, Quaternion::identity(), {size, 1.0f, size});
      m.batch.Add(disc, model, eye, Color(0, 0, 0, kShadowStrength * fade), false, light);
    }
    if (!m.batch.empty()) {
      // Lifted a little off the ground so the floor does not hide it.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      m.UseProgram(m.shadowProgram);
      m.DrawBatch();
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    drawInRuns(m.blended);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m.ui->Begin(width, height);
  // Life bars and names over the scene, under the screen's own interface.
  if (cam) stats_.worldCanvases = m.ui->DrawWorldCanvases(app_, *cam);
  m.ui->DrawCanvases(app_);
  if (options_.showKeyHelp)
    m.ui->DrawHelpLine(app_.GetOrAddService<InputService>().KeyHelpLine(),
                       app_.GetOrAddService<EventSystem>().WidgetRects());
  stats_.interfaceBatches = m.ui->End();
  stats_.meshDrawCalls = m.drawCalls;
  stats_.meshTriangles = m.triangles;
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
