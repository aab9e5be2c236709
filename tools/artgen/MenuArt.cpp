/*
 * Paints the menu's pictures from simple shapes and saves each one as a PNG. WriteMenuArt gives
 * every group of pictures its folder under the assets; a group starts a fresh Canvas per picture,
 * paints it from back to front and hands it to SaveOrSay. No group reads what another has drawn,
 * so their order is free. Figure helpers such as Crown, Shield and Coin take a centre and a size,
 * which lets one figure serve in several pictures. Coordinates are pixels with y growing
 * downwards, and the file names are the ones the scene builder refers to, so a rename has to
 * happen on both sides.
 */
#include "MenuArt.h"

#include <cmath>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace artgen {

namespace {

// The interface's colours, shared with the match screens: night blue panels with a light
// blue rim, warm buttons, gold for coins and stars.
constexpr Rgba kNavy{24, 34, 60, 240};
// Upper colour of the panel's gradient, which runs down to kNavy; both keep alpha 240, so a trace
// of the background shows through.
constexpr Rgba kNavyTop{38, 56, 96, 240};
constexpr Rgba kRim{96, 140, 214, 255};
constexpr Rgba kGold{250, 200, 40, 255};
constexpr Rgba kGoldDark{176, 118, 12, 255};
constexpr Rgba kInk{18, 24, 40, 255};
constexpr Rgba kRed{222, 74, 60, 255};
constexpr Rgba kGreen{60, 179, 113, 255};
constexpr Rgba kBlue{70, 120, 220, 255};

constexpr float kPi = 3.14159265f;
// Turns an angle in degrees into a point on a circle. Angle 0 points right and, with y growing
// downwards, angles run clockwise, so -90 is straight up: Polar(48, 48, 42, -90) gives (48, 6).
Point Polar(float cx, float cy, float r, float deg) {
  return {cx + r * std::cos(deg * kPi / 180), cy + r * std::sin(deg * kPi / 180)};
}

// Frames drawn to be sliced: corners and rims kept, middles stretched.
void Frames(const fs::path& dir) {
  {
    // The inner shape is inset by 3 and its radius is 28 - 3 = 25, which keeps the rim equally
    // wide around the corners. The scene slices this picture at 32, so the whole corner of 28
    // stays out of the stretched part; a larger radius needs a larger border there.
    Canvas cv(96, 96);
    cv.RoundRectAt(0, 0, 96, 96, 28, kRim);
    cv.RoundRectGradient(3, 3, 90, 90, 25, kNavyTop, kNavy);
    cv.RoundRectAt(8, 5, 80, 2, 1, {255, 255, 255, 46});
    SaveOrSay(cv, dir / "panel.png");
  }
  {
    // Same scheme as the panel at a smaller size: inset 2, radius 16 - 2 = 14. The scene cuts it
    // at 20, outside the corner.
    Canvas cv(64, 64);
    cv.RoundRectAt(0, 0, 64, 64, 16, {70, 98, 150, 255});
    cv.RoundRectGradient(2, 2, 60, 60, 14, {50, 70, 112, 235}, {40, 56, 92, 235});
    SaveOrSay(cv, dir / "card.png");
  }
  {
    // White so that the scene tints it; the lower lip gives it depth.
    Canvas cv(96, 96);
    // Three stacked layers make the lip. The base ends at y = 96, the middle grey at 90 and the
    // face at 84, so two darker steps of 6 pixels stay visible below the face. All are neutral
    // greys, so a tint colours them alike and keeps their contrast.
    cv.RoundRectAt(0, 0, 96, 96, 26, {128, 128, 128, 255});
    cv.RoundRectAt(2, 2, 92, 88, 24, {170, 170, 170, 255});
    cv.RoundRectGradient(2, 2, 92, 82, 24, {255, 255, 255, 255}, {214, 214, 214, 255});
    cv.RoundRectAt(14, 8, 68, 6, 3, {255, 255, 255, 90});
    SaveOrSay(cv, dir / "button.png");
  }
  {
    Canvas cv(64, 64);
    // Radius 32 is half of 64, which makes the picture a full circle. Sliced at 31 it leaves 2
    // pixels in the middle to stretch, and the ends stay round at any width.
    cv.RoundRectAt(0, 0, 64, 64, 32, {255, 255, 255, 60});
    cv.RoundRectAt(2, 2, 60, 60, 30, {8, 12, 26, 190});
    SaveOrSay(cv, dir / "pill.png");
  }
  {
    Canvas cv(64, 64);
    // Almost white, because the leaderboard row gets its real colour from the tint set in the
    // scene.
    cv.RoundRectGradient(0, 0, 64, 64, 14, {255, 255, 255, 255}, {226, 226, 226, 255});
    SaveOrSay(cv, dir / "row.png");
  }
  {
    // The player's own row: a gold rim over a warm glow.
    Canvas cv(64, 64);
    // The glow starts 3 pixels in while the frame drawn over it is 4 thick, so they overlap by one
    // pixel and no gap shows between them. Size and radius equal those of row.png, which lets both
    // be sliced with the same numbers and line up.
    cv.RoundRectAt(3, 3, 58, 58, 12, {255, 190, 60, 60});
    cv.RoundRectFrame(0, 0, 64, 64, 14, 4, {255, 214, 70, 255});
    SaveOrSay(cv, dir / "rowSelf.png");
  }
  {
    // The end radius of 12 is half the height, giving round ends; the 24 columns between them are
    // what stretches when the bar is made longer.
    Canvas cv(48, 24);
    cv.RoundRectAt(0, 0, 48, 24, 12, {255, 255, 255, 70});
    cv.RoundRectAt(2, 2, 44, 20, 10, {8, 12, 26, 220});
    SaveOrSay(cv, dir / "barBG.png");
  }
}

// Two strokes share the elbow point, so the tick has no break. With centre (48, 62) and s = 40 the
// strokes are 8 wide and run from (30, 62.8) over (43.2, 74.8) to (66, 50).
void Check(Canvas& cv, float cx, float cy, float s, Rgba c) {
  cv.Line({cx - 0.45f * s, cy + 0.02f * s}, {cx - 0.12f * s, cy + 0.32f * s}, 0.2f * s, c);
  cv.Line({cx - 0.12f * s, cy + 0.32f * s}, {cx + 0.45f * s, cy - 0.3f * s}, 0.2f * s, c);
}

// Unlike the sizes, width is in pixels and doesn't scale with s. That lets a caller draw the same
// chevron twice with different widths, as the arrows do for their shadow.
void Chevron(Canvas& cv, float cx, float cy, float s, bool left, float width, Rgba c) {
  // Mirrors the x offsets: with d = 1 the tip lies left of cx, with d = -1 right of it.
  float d = left ? 1 : -1;
  cv.Line({cx + d * 0.22f * s, cy - 0.42f * s}, {cx - d * 0.22f * s, cy}, width, c);
  cv.Line({cx - d * 0.22f * s, cy}, {cx + d * 0.22f * s, cy + 0.42f * s}, width, c);
}

// The sword is laid out along its own axis and then turned by deg. At -45 the blade points up and
// to the right, at -135 up and to the left. It isn't centred by length: the tip reaches 0.52 s
// ahead of the centre and the pommel ends 0.43 s behind it.
void Sword(Canvas& cv, float cx, float cy, float s, float deg, Rgba blade) {
  // Maps a point given along and across the blade to the canvas: rotate by deg, then move to the
  // centre. All parts go through it, so they turn together.
  auto at = [&](float along, float across) {
    float a = deg * kPi / 180;
    return Point{cx + along * std::cos(a) - across * std::sin(a), cy + along * std::sin(a) + across * std::cos(a)};
  };
  cv.Polygon({at(-0.1f * s, -0.07f * s), at(0.42f * s, -0.07f * s), at(0.52f * s, 0), at(0.42f * s, 0.07f * s),
              at(-0.1f * s, 0.07f * s)},
             blade);
  // Drawn after the blade, so the guard covers the blade's square root at -0.1 s.
  cv.Line(at(-0.12f * s, -0.18f * s), at(-0.12f * s, 0.18f * s), 0.08f * s, kGold);
  cv.Line(at(-0.14f * s, 0), at(-0.34f * s, 0), 0.09f * s, {120, 80, 40, 255});
  cv.Circle(at(-0.37f * s, 0).x, at(-0.37f * s, 0).y, 0.06f * s, kGold);
}

// The outline runs from the lower left over three peaks to the lower right. The band, the balls
// and the red stone come afterwards because they lie on top of it.
void Crown(Canvas& cv, float cx, float cy, float s, Rgba c) {
  cv.Polygon({{cx - 0.42f * s, cy + 0.25f * s},
              {cx - 0.46f * s, cy - 0.25f * s},
              {cx - 0.2f * s, cy - 0.02f * s},
              {cx, cy - 0.36f * s},
              {cx + 0.2f * s, cy - 0.02f * s},
              {cx + 0.46f * s, cy - 0.25f * s},
              {cx + 0.42f * s, cy + 0.25f * s}},
             c);
  cv.RoundRectAt(cx - 0.42f * s, cy + 0.2f * s, 0.84f * s, 0.12f * s, 0.04f * s, c.Shade(0.25f));
  // One ball per peak, its centre 0.02 s above the peak: -0.38 for the middle one at -0.36, -0.27
  // for the outer ones at -0.25. Comparing x with 0 is exact here, since the list holds a literal
  // 0.0f.
  for (float x : {-0.46f, 0.0f, 0.46f}) cv.Circle(cx + x * s, cy + (x == 0 ? -0.38f : -0.27f) * s, 0.07f * s, c);
  cv.Circle(cx, cy + 0.06f * s, 0.07f * s, kRed);
}

void Clock(Canvas& cv, float cx, float cy, float s, Rgba c) {
  cv.Circle(cx, cy, 0.46f * s, c);
  cv.Circle(cx, cy, 0.38f * s, {250, 250, 245, 255});
  // Twelve dots, 30 degrees apart. i % 3 is zero for 0, 3, 6 and 9, so the quarter hours get the
  // larger dots.
  for (int i = 0; i < 12; ++i) {
    Point p = Polar(cx, cy, 0.31f * s, i * 30.0f);
    cv.Circle(p.x, p.y, (i % 3 ? 0.02f : 0.035f) * s, kInk);
  }
  cv.Line({cx, cy}, {cx, cy - 0.26f * s}, 0.06f * s, kInk);
  cv.Line({cx, cy}, {cx + 0.18f * s, cy + 0.06f * s}, 0.06f * s, kInk);
  cv.Circle(cx, cy, 0.05f * s, kRed);
}

// Two nested outlines of six points. The caller's colour stays visible as a rim and the inner face
// takes a shade of it, so one colour is enough to make a whole shield.
void Shield(Canvas& cv, float cx, float cy, float s, Rgba c) {
  cv.Polygon({{cx - 0.4f * s, cy - 0.4f * s},
              {cx, cy - 0.48f * s},
              {cx + 0.4f * s, cy - 0.4f * s},
              {cx + 0.36f * s, cy + 0.1f * s},
              {cx, cy + 0.48f * s},
              {cx - 0.36f * s, cy + 0.1f * s}},
             c);
  cv.Polygon({{cx - 0.28f * s, cy - 0.31f * s},
              {cx, cy - 0.37f * s},
              {cx + 0.28f * s, cy - 0.31f * s},
              {cx + 0.25f * s, cy + 0.06f * s},
              {cx, cy + 0.34f * s},
              {cx - 0.25f * s, cy + 0.06f * s}},
             c.Shade(-0.3f));
}

// Two circles form the lobes and a triangle the point. The triangle's top corners at 0.43 s fall
// close to the circles' outer edge at 0.2 + 0.24 = 0.44 s, so the sides run on without a step;
// change these numbers together.
void Heart(Canvas& cv, float cx, float cy, float s, Rgba c) {
  cv.Circle(cx - 0.2f * s, cy - 0.1f * s, 0.24f * s, c);
  cv.Circle(cx + 0.2f * s, cy - 0.1f * s, 0.24f * s, c);
  cv.Polygon({{cx - 0.43f * s, cy - 0.02f * s}, {cx + 0.43f * s, cy - 0.02f * s}, {cx, cy + 0.42f * s}}, c);
  cv.Circle(cx - 0.24f * s, cy - 0.16f * s, 0.07f * s, {255, 255, 255, 120});
}

// Everything scales with the radius r. The gold face is smaller and raised by 0.06 r, which leaves
// a dark edge of 0.02 r at the top and 0.14 r at the bottom; for r = 44 that is about 1 and 6
// pixels, enough to look thick.
void Coin(Canvas& cv, Font& font, float cx, float cy, float r) {
  cv.Circle(cx, cy, r, kGoldDark);
  cv.Circle(cx, cy - r * 0.06f, r * 0.92f, kGold);
  cv.Ring(cx, cy - r * 0.06f, r * 0.74f, r * 0.64f, {255, 232, 120, 255});
  font.DrawAt(cv, "¥", r * 1.05f, {170, 100, 0, 255}, cx, cy - r * 0.06f);
}

void Icons(Font& font, const fs::path& dir) {
  const float s = 96;
  // Each block keeps its own Canvas and only passes the finished one here, so nothing of one icon
  // can leak into the next.
  auto save = [&](Canvas& cv, const char* name) { SaveOrSay(cv, dir / name); };
  {
    Canvas cv(96, 96);  // check-in: a calendar page with a tick
    cv.RoundRectAt(10, 16, 76, 70, 12, {240, 240, 236, 255});
    cv.RoundRectAt(10, 16, 76, 24, 12, kRed);
    // A square strip over the lower part of the red header. It fills the header's rounded bottom
    // corners, so that red meets the white page in a straight line.
    cv.RoundRectAt(10, 30, 76, 10, 0, kRed);
    cv.RoundRectAt(26, 8, 8, 18, 4, {90, 90, 100, 255});
    cv.RoundRectAt(62, 8, 8, 18, 4, {90, 90, 100, 255});
    Check(cv, 48, 62, 40, kGreen);
    save(cv, "icoCheckIn.png");
  }
  {
    Canvas cv(96, 96);  // gift: a box with a ribbon and a bow
    cv.RoundRectAt(12, 42, 72, 44, 6, {230, 70, 80, 255});
    cv.RoundRectAt(8, 30, 80, 16, 6, {250, 96, 104, 255});
    // Runs from y = 30 to 86, across both lid and box, so it has to be drawn after them.
    cv.RoundRectAt(42, 30, 12, 56, 0, kGold);
    cv.Polygon({{48, 30}, {26, 14}, {22, 28}}, kGold);
    cv.Polygon({{48, 30}, {70, 14}, {74, 28}}, kGold);
    cv.Circle(48, 29, 6, kGoldDark);
    save(cv, "icoGift.png");
  }
  {
    Canvas cv(96, 96);  // role: a helmeted head
    cv.Circle(48, 50, 30, {120, 170, 250, 255});
    cv.Polygon({{18, 50}, {48, 12}, {78, 50}}, {90, 140, 230, 255});
    cv.RoundRectAt(26, 48, 44, 12, 4, kInk);
    cv.Circle(38, 54, 4, {120, 220, 255, 255});
    cv.Circle(58, 54, 4, {120, 220, 255, 255});
    cv.Line({48, 12}, {48, 2}, 6, kRed);
    save(cv, "icoRole.png");
  }
  {
    Canvas cv(96, 96);  // upgrade: a green arrow rising over bars
    cv.RoundRectAt(14, 58, 16, 28, 4, {60, 150, 100, 255});
    cv.RoundRectAt(40, 46, 16, 40, 4, {60, 150, 100, 255});
    cv.RoundRectAt(66, 34, 16, 52, 4, {60, 150, 100, 255});
    // Painted after the bars and therefore in front of them. The seven points start at the tip and
    // go round clockwise.
    cv.Polygon({{48, 6}, {82, 40}, {62, 40}, {62, 58}, {34, 58}, {34, 40}, {14, 40}}, {110, 230, 130, 255});
    save(cv, "icoUpgrade.png");
  }
  {
    Canvas cv(96, 96);
    Chevron(cv, 44, 48, s * 0.8f, true, 12, kWhite);
    cv.Line({36, 48}, {74, 48}, 12, kWhite);
    save(cv, "icoBack.png");
  }
  {
    Canvas cv(96, 96);
    cv.Line({26, 26}, {70, 70}, 12, kWhite);
    cv.Line({70, 26}, {26, 70}, 12, kWhite);
    save(cv, "icoClose.png");
  }
  for (bool left : {true, false}) {
    Canvas cv(96, 128);
    // The shadow goes first: 26 wide against 18 for the white stroke, so it sticks out 4 pixels on
    // either side, and 4 pixels lower.
    Chevron(cv, 48, 64, 110, left, 26, {0, 0, 0, 110});
    Chevron(cv, 48, 60, 110, left, 18, kWhite);
    save(cv, left ? "arrowLeft.png" : "arrowRight.png");
  }
  {
    Canvas cv(96, 96);  // lock
    // The shackle is a whole ring; the body drawn next starts at y = 40 and hides its lower half.
    cv.Ring(48, 38, 22, 13, {200, 206, 214, 255});
    cv.RoundRectAt(18, 40, 60, 46, 10, kGold);
    cv.RoundRectAt(18, 40, 60, 8, 4, {255, 232, 120, 255});
    cv.Circle(48, 60, 7, kGoldDark);
    cv.RoundRectAt(45, 60, 6, 14, 3, kGoldDark);
    save(cv, "lock.png");
  }
  {
    Canvas cv(96, 96);  // video: a play mark in a screen
    cv.RoundRectAt(8, 18, 80, 60, 14, kWhite);
    cv.Polygon({{38, 32}, {64, 48}, {38, 64}}, kRed);
    save(cv, "video.png");
  }
  {
    Canvas cv(160, 160);  // the question mark before a spin
    cv.Circle(80, 80, 74, {255, 255, 255, 60});
    cv.Circle(80, 80, 66, {110, 80, 200, 255});
    font.DrawAt(cv, "?", 110, kWhite, 80, 80);
    save(cv, "question.png");
  }
  {
    Canvas cv(96, 96);  // trophy
    cv.Polygon({{24, 14}, {72, 14}, {66, 48}, {48, 60}, {30, 48}}, kGold);
    // The handles are full rings in the cup's own gold, so the parts that fall on the cup merge
    // with it and just the outer halves show.
    cv.Ring(22, 30, 14, 8, kGold);
    cv.Ring(74, 30, 14, 8, kGold);
    cv.RoundRectAt(42, 58, 12, 14, 2, kGoldDark);
    cv.RoundRectAt(28, 72, 40, 12, 4, kGoldDark);
    cv.Star(48, 32, 11, 5, {255, 240, 170, 255});
    save(cv, "trophy.png");
  }
  {
    Canvas cv(96, 96);
    Sword(cv, 48, 48, 96, -45, {220, 226, 236, 255});
    save(cv, "sword.png");
  }
  {
    Canvas cv(96, 96);
    Shield(cv, 48, 48, 90, {90, 140, 230, 255});
    save(cv, "shield.png");
  }
  {
    Canvas cv(96, 96);
    Heart(cv, 48, 50, 90, kRed);
    save(cv, "heart.png");
  }
  {
    Canvas cv(96, 96);
    Check(cv, 48, 48, 70, kWhite);
    save(cv, "check.png");
  }
  {
    Canvas cv(32, 32);  // the red dot of a reward waiting
    // The red disc is 3 pixels smaller in radius, which leaves a white edge that sets the dot off
    // from a coloured button.
    cv.Circle(16, 16, 15, kWhite);
    cv.Circle(16, 16, 12, kRed);
    save(cv, "dot.png");
  }
  {
    Canvas cv(96, 96);
    Coin(cv, font, 48, 48, 44);
    save(cv, "coinBig.png");
  }
  {
    Canvas cv(160, 120);  // a pile of coins, the prize of coin rewards
    // Listed from the bottom row to the top, since later coins cover earlier ones. With radius 30
    // the pile spans x 14 to 146 and y 4 to 116, just inside the canvas.
    for (auto [x, y] :
         std::vector<std::pair<float, float>>{{44, 80}, {116, 80}, {80, 86}, {62, 56}, {100, 56}, {80, 34}})
      Coin(cv, font, x, y, 30);
    save(cv, "coinPile.png");
  }
}

// One emblem per kind of mode; the team kinds carry a second, smaller figure.
void ModeEmblems(Font& font, const fs::path& dir) {
  // The type number goes into the file name, mode0.png to mode6.png, so renumbering a kind changes
  // which picture it gets.
  for (int type = 0; type <= 6; ++type) {
    Canvas cv(128, 128);
    const bool team = type >= 3 && type <= 5;
    // Types 0 and 5 share the crown and 1 and 4 the clock; the team badge below tells them apart.
    // Type 3 crosses two swords, and type 6 falls through to the star.
    switch (type) {
      case 0:
      case 5:
        Crown(cv, 64, 66, 104, kGold);
        break;
      case 1:
      case 4:
        Clock(cv, 64, 64, 108, {90, 170, 250, 255});
        break;
      case 2:
        Sword(cv, 64, 64, 118, -45, {230, 236, 246, 255});
        break;
      case 3:
        Sword(cv, 64, 64, 118, -45, {230, 236, 246, 255});
        Sword(cv, 64, 64, 118, -135, {230, 236, 246, 255});
        break;
      default:
        cv.Star(64, 66, 54, 24, kGold);
        break;
    }
    if (team) {
      cv.Circle(100, 100, 22, kBlue);
      font.DrawAt(cv, "团", 26, kWhite, 100, 100);
    }
    SaveOrSay(cv, dir / ("mode" + std::to_string(type) + ".png"));
  }
}

// Eight sectors of 45 degrees, the first starting at the top because of the -90. Four colours
// repeat by i % 4, so neighbours differ, also where sector 7 meets sector 0, and opposite sectors
// match.
void Wheel(Font& font, const fs::path& dir) {
  const int n = 8;
  const Rgba slices[] = {{250, 190, 60, 255}, {230, 80, 90, 255}, {90, 160, 240, 255}, {120, 200, 110, 255}};
  Canvas cv(440, 440);
  const float c = 220;
  // The shadow sits 6 pixels lower and ends at 220 + 6 + 214 = 440, exactly the canvas height; a
  // bigger wheel or offset would be cut off.
  cv.Circle(c, c + 6, 214, {0, 0, 0, 90});
  cv.Circle(c, c, 214, kGoldDark);
  cv.Circle(c, c, 204, kGold);
  cv.Circle(c, c, 190, {60, 40, 20, 255});
  for (int i = 0; i < n; ++i) cv.Sector(c, c, 186, i * 45.0f - 90, (i + 1) * 45.0f - 90, slices[i % 4]);
  for (int i = 0; i < n; ++i) {
    cv.Line({c, c}, Polar(c, c, 186, i * 45.0f - 90), 4, {255, 245, 220, 255});
    // Adding half a sector, -90 + 22.5 = -67.5, puts each bulb at the middle of its sector. At
    // radius 197 and size 6 it covers 191 to 203, inside the gold band between 190 and 204.
    Point bulb = Polar(c, c, 197, i * 45.0f - 67.5f);
    cv.Circle(bulb.x, bulb.y, 6, {255, 250, 220, 255});
  }
  cv.Circle(c, c, 64, {255, 250, 235, 110});
  (void)font;
  SaveOrSay(cv, dir / "wheel.png");
  // A picture of its own, so the scene can place it apart from the wheel.
  Canvas pointer(60, 80);
  pointer.Polygon({{4, 4}, {56, 4}, {30, 76}}, kRed);
  pointer.Polygon({{14, 10}, {46, 10}, {30, 56}}, {255, 120, 110, 255});
  SaveOrSay(pointer, dir / "wheelPointer.png");
}

// The check-in's pictures: a card per reward kind, and a ribbon per day.
void DayCheck(Font& font, const fs::path& dir) {
  {
    Canvas cv(180, 220);
    cv.RoundRectGradient(0, 0, 180, 220, 22, {255, 214, 90, 255}, {236, 150, 30, 255});
    cv.RoundRectAt(8, 8, 164, 204, 16, {255, 236, 170, 80});
    for (auto [x, y] :
         std::vector<std::pair<float, float>>{{60, 100}, {120, 100}, {90, 108}, {74, 78}, {106, 78}, {90, 56}})
      Coin(cv, font, x, y, 28);
    // A dark strip for the amount, centred at y = 176, which is 66 below the card's middle. The
    // scene puts its coin label at -66 for this reason; move both together.
    cv.RoundRectAt(20, 150, 140, 52, 14, {120, 60, 0, 120});
    SaveOrSay(cv, dir / "imgDayCheckCoin.png");
  }
  {
    Canvas cv(180, 220);
    cv.RoundRectGradient(0, 0, 180, 220, 22, {170, 120, 250, 255}, {100, 70, 200, 255});
    cv.RoundRectAt(8, 8, 164, 204, 16, {230, 210, 255, 60});
    for (int i = 0; i < 8; ++i) {
      Point p = Polar(90, 96, 70, i * 45.0f);
      cv.Line({90, 96}, p, 10, {255, 255, 255, 40});
    }
    cv.RoundRectAt(20, 164, 140, 40, 14, {255, 255, 255, 60});
    font.DrawAt(cv, "新角色", 28, kWhite, 90, 184);
    SaveOrSay(cv, dir / "imgDayCheckRole.png");
  }
  // Seven ribbons, txtDay1 to txtDay7; the last one is red instead of orange.
  for (int i = 0; i < 7; ++i) {
    Canvas cv(240, 72);
    const Rgba band = i == 6 ? Rgba{230, 80, 90, 255} : Rgba{240, 150, 40, 255};
    // The notched tails reach in to x = 30 and the band starts at 20, so the band has to be drawn
    // after them to hide the joints.
    cv.Polygon({{0, 14}, {30, 14}, {30, 66}, {0, 66}, {12, 40}}, band.Shade(0.3f));
    cv.Polygon({{240, 14}, {210, 14}, {210, 66}, {240, 66}, {228, 40}}, band.Shade(0.3f));
    cv.RoundRectAt(20, 4, 200, 58, 8, band);
    cv.RoundRectAt(20, 4, 200, 8, 4, band.Shade(-0.3f));
    font.DrawAt(cv, "第" + std::to_string(i + 1) + "天", 38, kWhite, 120, 34);
    SaveOrSay(cv, dir / ("txtDay" + std::to_string(i + 1) + ".png"));
  }
}

// Division badges: a shield of the division's metal with its name, wings on the top one.
void Divisions(Font& font, const fs::path& dir) {
  // Names and metals are matched by index, and index i ends up in imgDiv(i + 1).png. Keep both
  // lists at five entries and in the same order.
  const char* names[] = {"青铜", "白银", "黄金", "星耀", "王者"};
  const Rgba metal[] = {
      {196, 124, 70, 255}, {178, 188, 204, 255}, {236, 186, 40, 255}, {110, 130, 240, 255}, {206, 70, 210, 255}};
  for (int i = 0; i < 5; ++i) {
    Canvas cv(128, 128);
    // The fourth and fifth badges get wings, drawn before the shields so that these cover the
    // feathers' inner ends.
    if (i >= 3) {
      for (int side : {-1, 1}) {
        for (int f = 0; f < 3; ++f) {
          float x = 64 + side * (40 + f * 8);
          cv.Polygon({{64.0f + side * 30, 40.0f + f * 14}, {x + side * 16, 30.0f + f * 16}, {x, 58.0f + f * 14}},
                     metal[i].Shade(-0.25f));
        }
      }
    }
    Shield(cv, 64, 64, 112, metal[i].Shade(0.3f));
    // Smaller than the first shield and 2 pixels higher, which leaves a rim that is heavier at the
    // bottom.
    Shield(cv, 64, 62, 100, metal[i]);
    if (i == 4) Crown(cv, 64, 10, 34, kGold);
    font.DrawAt(cv, names[i], 34, kWhite, 64, 60);
    SaveOrSay(cv, dir / ("imgDiv" + std::to_string(i + 1) + ".png"));
  }
}

// The leaderboard's head rings: gold, silver and bronze for the first three, plain after.
void RankHeads(const fs::path& dir) {
  // Ring colours and names go together by index. The last pair, saved as imgRankNHeadBG.png, has
  // no stars and serves for places without a ring of their own.
  const Rgba rings[] = {{250, 200, 40, 255}, {200, 210, 222, 255}, {206, 130, 70, 255}, {90, 110, 150, 255}};
  const char* names[] = {"1", "2", "3", "N"};
  for (int i = 0; i < 4; ++i) {
    Canvas cv(96, 96);
    cv.Circle(48, 48, 47, rings[i].Shade(0.35f));
    cv.Circle(48, 48, 44, rings[i]);
    cv.Circle(48, 48, 36, {20, 28, 48, 255});
    if (i < 3)
      for (int k = 0; k < 3; ++k) {
        // Three stars at -110, -90 and -70 degrees, so the middle one stands exactly at the top of
        // the ring.
        Point p = Polar(48, 48, 42, -90 - 20.0f + k * 20);
        cv.Star(p.x, p.y, 6, 3, {255, 250, 230, 255});
      }
    SaveOrSay(cv, dir / ("imgRank" + std::string(names[i]) + "HeadBG.png"));
  }
}

// Star and coin marks shared by every screen.
void Marks(Font& font, const fs::path& common) {
  {
    Canvas cv(48, 48);
    cv.Star(24, 26, 23, 10, kGoldDark);
    cv.Star(24, 25, 20, 8.5f, kGold);
    cv.Star(22, 22, 8, 3.5f, {255, 244, 180, 255});
    SaveOrSay(cv, common / "star.png");
  }
  {
    Canvas cv(48, 48);
    Coin(cv, font, 24, 24, 22);
    SaveOrSay(cv, common / "coin.png");
  }
}

// The stage the menu's role stands on: a floor of tiles fading out and a lit round top.
void Stage(const fs::path& dir) {
  {
    Canvas cv(256, 256);
    cv.Fill({40, 60, 100, 255});
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Two lit pixels at the start of each 32-pixel tile. 256 is eight whole tiles, so the grid
        // keeps its spacing where the picture repeats.
        const bool line = x % 32 < 2 || y % 32 < 2;
        if (line) cv.Blend(x, y, {90, 130, 200, 255}, 0.55f);
      }
    SaveOrSay(cv, dir / "stageFloor.png");
  }
  {
    Canvas cv(256, 256);
    cv.Fill({52, 76, 128, 255});
    cv.Ring(128, 128, 126, 112, {120, 200, 255, 255});
    cv.Ring(128, 128, 96, 90, {100, 160, 240, 200});
    for (int i = 0; i < 12; ++i) {
      // Twelve spokes from radius 60 to 88, stopping just short of the inner ring, whose band is
      // 90 to 96.
      Point a = Polar(128, 128, 60, i * 30.0f), b = Polar(128, 128, 88, i * 30.0f);
      cv.Line(a, b, 3, {100, 160, 240, 160});
    }
    SaveOrSay(cv, dir / "stageTop.png");
  }
}

}  // namespace

// The folders under IOFrameUI have to match the sprite paths in the scene, which name a picture by
// its path below the assets without the extension: Menu/panel.png is used as
// "IOFrameUI/Menu/panel".
void WriteMenuArt(Font& font, const fs::path& assets) {
  const fs::path ui = assets / "IOFrameUI";
  Frames(ui / "Menu");
  Icons(font, ui / "Menu");
  ModeEmblems(font, ui / "Menu");
  Wheel(font, ui / "Menu");
  Stage(ui / "Menu");
  DayCheck(font, ui / "DayCheck");
  Divisions(font, ui / "Div");
  RankHeads(ui / "Mode");
  Marks(font, ui / "Common");
}

}  // namespace artgen
