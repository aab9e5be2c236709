#pragma once
// Private to the renderer: draws the interface widgets over the 3D view, in the order the
// event system says they are drawn, batched by texture.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/GlResources.h"

namespace engine {

class Application;
class Camera;
class Graphic;
class Image;
class Text;
struct Rect;
enum class TextAnchor;

class InterfaceDrawer {
 public:
  InterfaceDrawer(gl::ResourceCache& cache, std::string defaultFont, int fontFace);
  ~InterfaceDrawer();

  void Begin(int screenWidth, int screenHeight);
  // The trees of the world canvases that `camera` sees, each at its object's screen point,
  // far to near; returns how many were seen.
  int DrawWorldCanvases(Application& app, const Camera& camera);
  // Every widget of the screen canvases the event system reports as drawn, bottom first.
  void DrawCanvases(Application& app);
  // One line of small text over a dark strip in the first corner that covers none of
  // `widgets` (ClearCorner); nothing when the text is empty or every corner is taken.
  void DrawHelpLine(const std::string& text, std::span<const Rect> widgets);
  // Sends what is left; returns the number of draw calls of the frame's interface.
  int End();

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  struct FontEntry {
    std::unique_ptr<FontAtlas> atlas;
    GLuint texture = 0;
  };

  // What a shape is drawn with: a picture's texture, or a font's atlas (its glyphs, or its
  // solid corner for plain colour).
  struct Paint {
    GLuint texture = 0;
    FontEntry* font = nullptr;
  };
  void Use(const Paint& paint);
  // Plain colour: the default font's solid corner when that font is there, else a white pixel.
  Paint SolidPaint(Vector2& uv);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) { vertices_.insert(vertices_.end(), {a, b, c}); }
  // Corners bottom-left, top-left, top-right, bottom-right with their texture coordinates.
  void Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color color);
  void Flush();
  void DrawGraphic(const Graphic& graphic);
  void DrawImage(const Image& image, Color color);
  void DrawText(const Text& text, Color color);
  // A text is drawn in passes, each moved by whole pixels in a colour of its own (an outline
  // under the text, then the text).
  struct TextPass {
    Vector2 offset;
    Color color;
  };
  void DrawString(FontEntry& font, const std::u32string& text, const Rect& area, TextAnchor anchor, int pixelSize,
                  std::span<const TextPass> passes);
  FontEntry* FontFor(const std::string& file);
  GLuint TextureOf(FontEntry& font);

  gl::ResourceCache& cache_;
  std::string defaultFont_;
  int fontFace_;
  std::map<std::string, FontEntry> fonts_;
  std::vector<std::string> failedFonts_;
  GLuint program_ = 0;
  GLint uScreen_ = -1, uTexture_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  GLuint batchTexture_ = 0;
  FontEntry* batchFont_ = nullptr;
  int batches_ = 0;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
