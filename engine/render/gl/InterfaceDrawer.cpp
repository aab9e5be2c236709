#include "engine/render/gl/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Utf8.h"
#include "engine/render/WorldCanvasPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClearCorner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv) * v_color; }
)";

// How a widget that cannot be operated now looks.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr int kRadialSteps = 48;

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

}  // namespace

InterfaceDrawer::InterfaceDrawer(gl::ResourceCache& cache, std::string defaultFont, int fontFace)
    : cache_(cache), defaultFont_(std::move(defaultFont)), fontFace_(fontFace) {
  program_ = gl::BuildProgram("interface", kVertex, kFragment);
  uScreen_ = glGetUniformLocation(program_, "u_screen");
  uTexture_ = glGetUniformLocation(program_, "u_texture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

InterfaceDrawer::~InterfaceDrawer() {
  for (auto& [file, f] : fonts_)
    if (f.texture) glDeleteTextures(1, &f.texture);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void InterfaceDrawer::Begin(int screenWidth, int screenHeight) {
  width_ = std::max(1, screenWidth);
  height_ = std::max(1, screenHeight);
  batches_ = 0;
  vertices_.clear();
  batchTexture_ = 0;
  batchFont_ = nullptr;
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(uTexture_, 0);
}

int InterfaceDrawer::End() {
  Flush();
  glBindVertexArray(0);
  return batches_;
}

void InterfaceDrawer::Flush() {
  if (vertices_.empty()) return;
  // A font's atlas may have grown while its texts were queued: send the new glyphs first.
  if (batchFont_) batchTexture_ = TextureOf(*batchFont_);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++batches_;
  vertices_.clear();
}

void InterfaceDrawer::Use(const Paint& paint) {
  if (paint.font ? batchFont_ == paint.font : (!batchFont_ && batchTexture_ == paint.texture)) return;
  Flush();
  batchFont_ = paint.font;
  batchTexture_ = paint.font ? paint.font->texture : paint.texture;
}

InterfaceDrawer::Paint InterfaceDrawer::SolidPaint(Vector2& uv) {
  if (FontEntry* font = FontFor("")) {
    const float centre = static_cast<float>(FontAtlas::kSolidBlock) * 0.5f / static_cast<float>(FontAtlas::kAtlasSize);
    uv = {centre, centre};
    return {0, font};
  }
  uv = {0.5f, 0.5f};
  return {cache_.WhiteTexture(), nullptr};
}

void InterfaceDrawer::Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color c) {
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a};
  Triangle(v[0], v[1], v[2]);
  Triangle(v[0], v[2], v[3]);
}

int InterfaceDrawer::DrawWorldCanvases(Application& app, const Camera& camera) {
  EventSystem& events = app.GetOrAddService<EventSystem>();
  const std::vector<Canvas*> canvases = events.WorldCanvases();
  if (canvases.empty()) return 0;
  const Vector2 screen{static_cast<float>(width_), static_cast<float>(height_)};
  const auto placed = WorldCanvasPlacement::Place(camera, canvases, screen);
  for (const WorldCanvasPlacement::Placed& p : placed) {
    p.canvas->PlaceOnScreen(p.spot.screenPoint);
    for (const EventSystem::DrawnGraphic& d : events.CollectDrawList(*p.canvas)) DrawGraphic(*d.graphic);
  }
  return static_cast<int>(placed.size());
}

void InterfaceDrawer::DrawCanvases(Application& app) {
  EventSystem& events = app.GetOrAddService<EventSystem>();
  // Positions set by this frame's updates are drawn where they are now.
  events.RefreshLayout();
  for (Graphic* g : events.CollectDrawnGraphics()) DrawGraphic(*g);
}

void InterfaceDrawer::DrawGraphic(const Graphic& g) {
  Color color = g.color;
  color.a = g.EffectiveAlpha();
  if (auto* s = g.GetComponent<Selectable>(); s && s->targetGraphic() == &g && !s->IsInteractable())
    color = color * kDisabledTint;
  if (color.a <= 0.0f) return;
  if (auto* image = dynamic_cast<const Image*>(&g))
    DrawImage(*image, color);
  else if (auto* text = dynamic_cast<const Text*>(&g))
    DrawText(*text, color);
}

void InterfaceDrawer::DrawImage(const Image& image, Color color) {
  const auto corners = image.rectTransform()->GetWorldCorners();
  // Bottom-left, top-left, top-right, bottom-right.
  const Vector2 c0 = Flat(corners[0]), c1 = Flat(corners[1]), c3 = Flat(corners[3]);
  const Sprite* sprite = image.sprite.get();
  Vector2 solidUv;
  Use(sprite ? Paint{cache_.TextureFor(sprite, sprite->width(), sprite->height(), sprite->pixels().data()), nullptr}
             : SolidPaint(solidUv));
  // A point of the rectangle from its own 0..1 coordinates (u right, v up), and the texture
  // coordinate there (pictures are stored top row first).
  auto at = [&](float u, float v) { return c0 + (c3 - c0) * u + (c1 - c0) * v; };
  auto uvAt = [&](float u, float v) { return sprite ? Vector2(u, 1.0f - v) : solidUv; };
  auto part = [&](float u0, float v0, float u1, float v1) {
    const Vector2 p[4] = {at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)};
    const Vector2 uv[4] = {uvAt(u0, v0), uvAt(u0, v1), uvAt(u1, v1), uvAt(u1, v0)};
    Quad(p, uv, color);
  };

  if (image.type == Image::Type::Sliced && sprite && image.sliceBorder > 0.0f) {
    // Nine parts: the corners keep their size, the edges stretch one way, the middle both.
    const float width = Vector2::Distance(c0, c3), height = Vector2::Distance(c0, c1);
    const Rect own = image.rectTransform()->rect();
    const float unitsToPixels = own.width > 0 ? width / own.width : 1.0f;
    float band = image.sliceBorder * image.sliceScale * unitsToPixels;
    band = std::min({band, width * 0.5f, height * 0.5f});
    if (band <= 0.0f) return;
    const float su = std::min(0.5f, image.sliceBorder / static_cast<float>(sprite->width()));
    const float sv = std::min(0.5f, image.sliceBorder / static_cast<float>(sprite->height()));
    const float xs[4] = {0, band / width, 1 - band / width, 1}, us[4] = {0, su, 1 - su, 1};
    const float ys[4] = {0, band / height, 1 - band / height, 1}, vs[4] = {0, sv, 1 - sv, 1};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        const Vector2 p[4] = {at(xs[col], ys[row]), at(xs[col], ys[row + 1]), at(xs[col + 1], ys[row + 1]),
                              at(xs[col + 1], ys[row])};
        const Vector2 uv[4] = {{us[col], 1 - vs[row]},
                               {us[col], 1 - vs[row + 1]},
                               {us[col + 1], 1 - vs[row + 1]},
                               {us[col + 1], 1 - vs[row]}};
        Quad(p, uv, color);
      }
    return;
  }

  const float fill = image.fillAmount();
  if (image.type != Image::Type::Filled || fill >= 1.0f) {
    part(0, 0, 1, 1);
    return;
  }
  if (fill <= 0.0f) return;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      if (image.fillOrigin == Image::Right)
        part(1.0f - fill, 0, 1, 1);
      else
        part(0, 0, fill, 1);
      return;
    case Image::FillMethod::Vertical:
      if (image.fillOrigin == Image::Top)
        part(0, 1.0f - fill, 1, 1);
      else
        part(0, 0, 1, fill);
      return;
    case Image::FillMethod::Radial360: {
      // A sweep from the origin's side around the centre: 0 bottom, 1 right, 2 top, 3 left.
      static constexpr float kStartDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = kStartDeg[std::clamp(image.fillOrigin, 0, 3)];
      const float sweep = 360.0f * fill * (image.fillClockwise ? -1.0f : 1.0f);
      // Rays from the centre meet the square's edge, which the rectangle then stretches.
      auto edge = [&](float deg) {
        float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vector2(0.5f + dx / m * 0.5f, 0.5f + dy / m * 0.5f);
      };
      auto vertex = [&](Vector2 local) {
        Vector2 p = at(local.x, local.y), uv = uvAt(local.x, local.y);
        return Vertex{p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a};
      };
      const Vertex centre = vertex({0.5f, 0.5f});
      const int steps = std::max(1, static_cast<int>(std::ceil(kRadialSteps * fill)));
      Vector2 prev = edge(start);
      for (int i = 1; i <= steps; ++i) {
        Vector2 next = edge(start + sweep * static_cast<float>(i) / steps);
        // Corners of the square lie between steps: pass through them so edges stay straight.
        Vector2 mid = edge(start + sweep * (static_cast<float>(i) - 0.5f) / steps);
        Triangle(centre, vertex(prev), vertex(mid));
        Triangle(centre, vertex(mid), vertex(next));
        prev = next;
      }
      return;
    }
  }
}

InterfaceDrawer::FontEntry* InterfaceDrawer::FontFor(const std::string& file) {
  const std::string& path = file.empty() ? defaultFont_ : file;
  if (auto it = fonts_.find(path); it != fonts_.end()) return &it->second;
  if (std::find(failedFonts_.begin(), failedFonts_.end(), path) != failedFonts_.end()) return nullptr;
  try {
    FontEntry e;
    e.atlas = std::make_unique<FontAtlas>(path, path == defaultFont_ ? fontFace_ : 0);
    return &fonts_.emplace(path, std::move(e)).first->second;
  } catch (const std::exception& ex) {
    // Said once; the texts of that font are left out rather than stopping the game.
    Log::Error(ex.what());
    failedFonts_.push_back(path);
    return nullptr;
  }
}

GLuint InterfaceDrawer::TextureOf(FontEntry& font) {
  const RgbaImage& img = font.atlas->atlas();
  const FontAtlas::Rows rows = font.atlas->TakeChangedRows();
  if (!font.texture) {
    font.texture =
        gl::ResourceCache::UploadTexture(img.width, img.height, img.pixels.data(), gl::ResourceCache::Filter::Nearest);
  } else if (!rows.empty()) {
    // Only the rows of the new glyphs: the whole atlas is four megabytes.
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, img.width, rows.last - rows.first, GL_RGBA, GL_UNSIGNED_BYTE,
                    img.pixels.data() + static_cast<std::size_t>(rows.first) * img.width * 4);
  }
  return font.texture;
}

void InterfaceDrawer::DrawText(const Text& text, Color color) {
  if (text.text.empty()) return;
  FontEntry* font = FontFor(text.font);
  if (!font) return;
  RectTransform* rt = text.rectTransform();
  const auto corners = rt->GetWorldCorners();
  // Canvas units to pixels: how tall the rectangle is on screen against its own height.
  const float ownHeight = rt->rect().height;
  const float scale = ownHeight > 0 ? Vector2::Distance(Flat(corners[0]), Flat(corners[1])) / ownHeight : 1.0f;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
  const Outline* outline = text.GetComponent<Outline>();
  if (!outline || !outline->isActiveAndEnabled()) {
    const TextPass plain[] = {{{0, 0}, color}};
    DrawString(*font, DecodeUtf8(text.text), rt->GetScreenRect(), text.alignment, pixelSize, plain);
    return;
  }
  // The edge under the text: whole pixels, at least one, so the glyphs stay sharp.
  auto pixels = [&](float units) {
    const float p = std::round(units * scale);
    return p == 0.0f && units != 0.0f ? std::copysign(1.0f, units) : p;
  };
  const float dx = pixels(outline->effectDistance.x), dy = pixels(outline->effectDistance.y);
  Color edge = outline->effectColor;
  edge.a *= color.a;
  const TextPass passes[] = {
      {{dx, dy}, edge}, {{dx, -dy}, edge}, {{-dx, dy}, edge}, {{-dx, -dy}, edge}, {{0, 0}, color}};
  DrawString(*font, DecodeUtf8(text.text), rt->GetScreenRect(), text.alignment, pixelSize, passes);
}

void InterfaceDrawer::DrawString(FontEntry& font, const std::u32string& text, const Rect& area, TextAnchor anchor,
                                 int pixelSize, std::span<const TextPass> passes) {
  FontAtlas& atlas = *font.atlas;
  // Lines: at line breaks, and where the next character would leave the rectangle (after
  // the last space when there is one, else anywhere, as Chinese text breaks).
  std::vector<std::u32string> lines(1);
  std::vector<float> widths(1, 0.0f);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
      widths.push_back(0.0f);
      continue;
    }
    float adv = atlas.GetGlyph(c, pixelSize).advance;
    if (widths.back() + adv > area.width + 0.5f && !lines.back().empty() && c != U' ') {
      std::u32string& line = lines.back();
      size_t space = line.rfind(U' ');
      std::u32string carry;
      if (space != std::u32string::npos && space + 1 < line.size()) {
        carry = line.substr(space + 1);
        line.erase(space);
      }
      float w = 0;
      for (char32_t k : line) w += atlas.GetGlyph(k, pixelSize).advance;
      widths.back() = w;
      lines.push_back(carry);
      float cw = 0;
      for (char32_t k : carry) cw += atlas.GetGlyph(k, pixelSize).advance;
      widths.push_back(cw);
    }
    lines.back().push_back(c);
    widths.back() += adv;
  }

  const float lineHeight = atlas.LineHeight(pixelSize);
  const float total = lineHeight * static_cast<float>(lines.size());
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  float top = row == 0 ? area.yMax() : row == 1 ? area.center().y + total * 0.5f : area.yMin() + total;
  const float inv = 1.0f / static_cast<float>(FontAtlas::kAtlasSize);

  // Where each glyph goes, worked out once for every pass.
  struct Placed {
    const Glyph* glyph;
    float x0, yTop;
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float baseline = std::round(top - atlas.Ascent(pixelSize) - lineHeight * static_cast<float>(i));
    float pen = column == 0 ? area.xMin() : column == 1 ? area.center().x - widths[i] * 0.5f : area.xMax() - widths[i];
    char32_t prev = 0;
    for (char32_t c : lines[i]) {
      if (prev) pen += atlas.Kerning(prev, c, pixelSize);
      const Glyph& g = atlas.GetGlyph(c, pixelSize);
      if (g.width != 0) placed.push_back({&g, std::round(pen + g.offsetX), std::round(baseline - g.offsetY)});
      pen += g.advance;
      prev = c;
    }
  }

  // Glyphs go into the font's batch; its texture is brought up to date when it is sent.
  if (!placed.empty()) Use({0, &font});
  for (const TextPass& pass : passes) {
    const Color& c = pass.color;
    for (const Placed& p : placed) {
      const Glyph& g = *p.glyph;
      const float x0 = p.x0 + pass.offset.x, yTop = p.yTop + pass.offset.y;
      const float x1 = x0 + static_cast<float>(g.width), yBottom = yTop - static_cast<float>(g.height);
      const float u0 = static_cast<float>(g.atlasX) * inv, v0 = static_cast<float>(g.atlasY) * inv;
      const float u1 = static_cast<float>(g.atlasX + g.width) * inv, v1 = static_cast<float>(g.atlasY + g.height) * inv;
      Vertex bl{x0, yBottom, u0, v1, c.r, c.g, c.b, c.a}, tl{x0, yTop, u0, v0, c.r, c.g, c.b, c.a};
      Vertex tr{x1, yTop, u1, v0, c.r, c.g, c.b, c.a}, br{x1, yBottom, u1, v1, c.r, c.g, c.b, c.a};
      vertices_.insert(vertices_.end(), {bl, tl, tr, bl, tr, br});
    }
  }
}

void InterfaceDrawer::DrawHelpLine(const std::string& text, std::span<const Rect> widgets) {
  if (text.empty()) return;
  FontEntry* font = FontFor("");
  if (!font) return;
  const int pixelSize = std::max(12, static_cast<int>(std::lround(15.0f * static_cast<float>(height_) / 720.0f)));
  const std::u32string line = DecodeUtf8(text);
  float width = 0;
  for (char32_t c : line) width += font->atlas->GetGlyph(c, pixelSize).advance;
  const float pad = static_cast<float>(pixelSize) * 0.4f;
  const float h = font->atlas->LineHeight(pixelSize) + pad * 2;
  const std::optional<Rect> spot =
      ClearCorner({width + pad * 2, h}, {static_cast<float>(width_), static_cast<float>(height_)}, widgets);
  if (!spot) return;
  const Vector2 o = spot->min();
  const Vector2 p[4] = {o, o + Vector2(0, h), o + Vector2(width + pad * 2, h), o + Vector2(width + pad * 2, 0)};
  Vector2 solid;
  Use(SolidPaint(solid));
  const Vector2 uv[4] = {solid, solid, solid, solid};
  Quad(p, uv, Color(0, 0, 0, 0.45f));
  const TextPass plain[] = {{{0, 0}, Color(1, 1, 1, 0.9f)}};
  DrawString(*font, line, Rect(o.x + pad, o.y + pad, width + 1.0f, h - pad * 2), TextAnchor::MiddleLeft, pixelSize,
             plain);
}

}  // namespace engine
