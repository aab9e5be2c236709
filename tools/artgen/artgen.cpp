// arena-artgen: writes the game's placeholder pictures (PNG), sounds (WAV) and the bot name
// list into an assets folder. Pictures are flat shapes with a short Chinese label drawn with
// the system's CJK font, so every screen is readable before the real art arrives.
//
//   arena-artgen ASSETS_DIR [FONT_FILE]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Rgba{0, 0, 0, 0}) {}
  int w() const { return w_; }
  int h() const { return h_; }

  void Blend(int x, int y, Rgba c, float cover) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || cover <= 0) return;
    Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
    float a = (c.a / 255.0f) * std::fmin(cover, 1.0f);
    float da = d.a / 255.0f;
    float oa = a + da * (1 - a);
    auto mix = [&](std::uint8_t s, std::uint8_t t) {
      return static_cast<std::uint8_t>(oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0);
    };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(oa * 255)};
  }
  // A rounded rectangle filling the picture less `inset`, antialiased at its edge.
  void RoundRect(float inset, float radius, Rgba c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        float cx = std::fmax(inset + radius, std::fmin(px, w_ - inset - radius));
        float cy = std::fmax(inset + radius, std::fmin(py, h_ - inset - radius));
        float d = std::hypot(px - cx, py - cy) - radius;
        Blend(x, y, c, 0.5f - d);
      }
  }
  void Fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }
  void Circle(float cx, float cy, float r, Rgba c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) Blend(x, y, c, r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f);
  }
  // Draws another picture over this one with its top-left corner at (x, y).
  void Paste(const Canvas& other, int x, int y) {
    for (int yy = 0; yy < other.h_; ++yy)
      for (int xx = 0; xx < other.w_; ++xx) {
        Rgba c = other.px_[static_cast<size_t>(yy * other.w_ + xx)];
        Blend(x + xx, y + yy, {c.r, c.g, c.b, 255}, c.a / 255.0f);
      }
  }
  bool Save(const fs::path& file) const {
    fs::create_directories(file.parent_path());
    return stbi_write_png(file.string().c_str(), w_, h_, 4, px_.data(), w_ * 4) != 0;
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

std::vector<std::uint32_t> Utf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

class Font {
 public:
  explicit Font(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), {});
    ok_ = !data_.empty() &&
          stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(data_.data()),
                         stbtt_GetFontOffsetForIndex(reinterpret_cast<const unsigned char*>(data_.data()), 0));
  }
  bool ok() const { return ok_; }

  // Draws `text` centred in the canvas at `px` pixels high.
  void DrawCentered(Canvas& cv, const std::string& text, float px, Rgba colour) {
    float scale = stbtt_ScaleForPixelHeight(&info_, px);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    auto cps = Utf8(text);
    float width = 0;
    for (auto cp : cps) {
      int adv, lsb;
      stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &adv, &lsb);
      width += adv * scale;
    }
    float x = (cv.w() - width) / 2;
    float baseline = (cv.h() + (ascent + descent) * scale) / 2;
    for (auto cp : cps) {
      int adv, lsb, x0, y0, x1, y1;
      stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &adv, &lsb);
      stbtt_GetCodepointBitmapBox(&info_, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        std::vector<unsigned char> bmp(static_cast<size_t>(gw * gh));
        stbtt_MakeCodepointBitmap(&info_, bmp.data(), gw, gh, gw, scale, scale, static_cast<int>(cp));
        for (int yy = 0; yy < gh; ++yy)
          for (int xx = 0; xx < gw; ++xx)
            cv.Blend(static_cast<int>(x) + x0 + xx, static_cast<int>(baseline) + y0 + yy, colour,
                     bmp[static_cast<size_t>(yy * gw + xx)] / 255.0f);
      }
      x += adv * scale;
    }
  }

 private:
  std::vector<char> data_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

constexpr Rgba kWhite{255, 255, 255, 255};

// A flat badge with a label.
void Badge(Font& font, const fs::path& file, int w, int h, Rgba fill, const std::string& label, float textPx,
           Rgba text = kWhite, bool round = false) {
  Canvas cv(w, h);
  if (round)
    cv.Circle(w / 2.0f, h / 2.0f, std::fmin(w, h) / 2.0f - 2, fill);
  else
    cv.RoundRect(2, std::fmin(w, h) * 0.18f, fill);
  if (!label.empty()) font.DrawCentered(cv, label, textPx, text);
  if (!cv.Save(file)) std::cerr << "cannot write " << file << "\n";
}

// A short tone with a soft start and end; each sound gets its own pitch and length.
void Tone(const fs::path& file, float hz, float seconds, float sweep = 0.0f) {
  const int rate = 22050;
  int n = static_cast<int>(rate * seconds);
  std::vector<std::int16_t> samples(static_cast<size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / rate;
    float env = std::fmin(1.0f, std::fmin(t / 0.01f, (seconds - t) / 0.05f));
    phase += 2 * M_PI * (hz + sweep * t) / rate;
    samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::sin(phase) * env * 9000);
  }
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t bytes = static_cast<std::uint32_t>(n * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Made-up player names for the bots and the leaderboard: nicknames of the kind people pick.
const char* const kNames[] = {
    "追风少年", "夜雨听风",   "孤独的狼", "快乐小熊", "星河漫步", "青衫客",   "小白龙",   "梦里花落",
    "南城旧梦", "北海有鱼",   "月下独酌", "清风徐来", "不吃香菜", "橘子汽水", "山河故人", "一叶知秋",
    "大漠孤烟", "江湖浪子",   "无敌小萌", "雷霆一击", "冷面杀手", "笑看风云", "天空之城", "海风吹吹",
    "糖果超甜", "剑指苍穹",   "醉卧沙场", "逍遥散人", "墨染青衣", "浮生若梦", "白衣少侠", "铁血战士",
    "火焰骑士", "寒冰射手",   "暗夜精灵", "闪电侠客", "疾风之刃", "钢铁之心", "黄金右脚", "银色子弹",
    "紫霞仙子", "至尊宝",     "小李飞刀", "霸王别姬", "东方不败", "西门吹雪", "南宫问天", "北冥有鱼",
    "草莓大福", "奶茶三分甜", "咸鱼翻身", "熬夜冠军", "摸鱼达人", "干饭王",   "加油鸭",   "努力的猪",
    "人间清醒", "佛系玩家",   "随缘打野", "一拳超人", "花开半夏", "时光旅人", "旧城以西", "风吹麦浪",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: arena-artgen ASSETS_DIR [FONT_FILE]\n";
    return 2;
  }
  fs::path root = argv[1];
  std::string fontFile = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  Font font(fontFile);
  if (!font.ok()) {
    std::cerr << "arena-artgen: cannot read the font " << fontFile << "\n";
    return 1;
  }
  fs::path ui = root / "IOFrameUI";

  const char* divNames[] = {"青铜", "白银", "黄金", "星耀", "王者"};
  const Rgba divColours[] = {
      {176, 112, 64, 255}, {168, 176, 188, 255}, {222, 178, 40, 255}, {96, 120, 230, 255}, {200, 60, 200, 255}};
  for (int i = 0; i < 5; ++i)
    Badge(font, ui / "Div" / ("imgDiv" + std::to_string(i + 1) + ".png"), 128, 128, divColours[i], divNames[i], 40);

  for (int i = 0; i < 7; ++i)
    Badge(font, ui / "DayCheck" / ("txtDay" + std::to_string(i + 1) + ".png"), 160, 56, {240, 150, 40, 255},
          "第" + std::to_string(i + 1) + "天", 36);
  Badge(font, ui / "DayCheck" / "imgDayCheckCoin.png", 96, 96, {250, 200, 40, 255}, "金币", 30, {120, 70, 0, 255},
        true);
  Badge(font, ui / "DayCheck" / "imgDayCheckRole.png", 96, 96, {90, 160, 240, 255}, "角色", 30, kWhite, true);

  const Rgba rankColours[] = {{250, 200, 40, 255}, {190, 200, 210, 255}, {200, 130, 70, 255}, {90, 100, 120, 255}};
  const char* rankNames[] = {"1", "2", "3", "N"};
  for (int i = 0; i < 4; ++i)
    Badge(font, ui / "Mode" / ("imgRank" + std::string(rankNames[i]) + "HeadBG.png"), 96, 96, rankColours[i], "", 0,
          kWhite, true);

  // One head and one skill icon per role and skill of the reference settings, with room to spare.
  const char* roleNames[] = {"苍狼", "暗影之手", "未来骑士", "闪电", "疾风剑客", "末日使者", "金属大师", "奉先"};
  for (int i = 0; i < 8; ++i) {
    Rgba c{static_cast<std::uint8_t>(60 + 23 * i), static_cast<std::uint8_t>(200 - 17 * i),
           static_cast<std::uint8_t>(120 + 15 * i), 255};
    // Heads carry the first two characters of the role's name (three bytes each in UTF-8).
    Badge(font, ui / "RoleHead" / (std::to_string(i + 1) + ".png"), 128, 128, c, std::string(roleNames[i]).substr(0, 6),
          40, kWhite, true);
    Badge(font, ui / "Skill" / (std::to_string(i + 1) + ".png"), 96, 96,
          {static_cast<std::uint8_t>(230 - 20 * i), 80, static_cast<std::uint8_t>(60 + 24 * i), 255},
          "技" + std::to_string(i + 1), 32);
  }

  const char* killCues[] = {"双杀", "三杀", "四杀", "五杀"};
  for (int i = 0; i < 4; ++i)
    Badge(font, ui / "Game" / ("txtKillC" + std::to_string(i + 1) + ".png"), 192, 72,
          {220, static_cast<std::uint8_t>(40 + 30 * i), 40, 230}, killCues[i], 48);

  // Plain shapes the interface tints: a white square, a circle and a star mark.
  {
    // Stretched over bars and panels: opaque to the very edge.
    Canvas white(16, 16);
    white.Fill(kWhite);
    white.Save(ui / "Common" / "white.png");
  }
  Badge(font, ui / "Common" / "circle.png", 128, 128, kWhite, "", 0, kWhite, true);
  Badge(font, ui / "Common" / "star.png", 48, 48, {255, 210, 40, 255}, "★", 40, {255, 255, 255, 255}, true);
  Badge(font, ui / "Common" / "coin.png", 48, 48, {250, 200, 40, 255}, "¥", 32, {120, 70, 0, 255}, true);

  // The quick-game notices: the age badge of the loading overlay and the two menu buttons
  // (drawn in full colour, since the vibration switch greys its picture when off).
  fs::path ov = root / "OVPrefabs" / "Art";
  {
    Canvas badge(120, 150);
    badge.RoundRect(2, 16, {46, 160, 90, 255});
    Canvas top(120, 100);
    font.DrawCentered(top, "8+", 64, kWhite);
    Canvas bottom(120, 44);
    font.DrawCentered(bottom, "适龄提示", 24, kWhite);
    badge.Paste(top, 0, 8);
    badge.Paste(bottom, 0, 100);
    if (!badge.Save(ov / "imgYeadQue.png")) std::cerr << "cannot write imgYeadQue.png\n";
  }
  Badge(font, ov / "btnPrivate.png", 150, 40, {70, 120, 220, 255}, "隐私政策", 24);
  Badge(font, ov / "btnVib.png", 150, 40, {240, 140, 40, 255}, "震动", 24);

  // Sounds: the background track and every named effect, each its own pitch.
  fs::path snd = root / "Sound";
  Tone(snd / "BGM.wav", 220, 4.0f, 20);
  const char* effects[] = {"IOClick",         "IOPanelMove",     "IOADGetCoin",      "IODayGiftGet", "IOGiftStart",
                           "IOMatch",         "IORoleUpBuy",     "IORoundOver",      "IOTimeCount",  "IOTimeCountOver",
                           "IOKillC1",        "IOKillC2",        "IOKillC3",         "IOKillC4",     "IOWin",
                           "IOLose",          "Combat_ItemBoom", "Combat_ItemBroke", "Combat_AddHP", "Combat_Jump",
                           "Combat_RoleDead", "Matching"};
  int k = 0;
  for (const char* e : effects)
    Tone(snd / (std::string(e) + ".wav"), 330.0f + 37.0f * static_cast<float>(k++), 0.18f, 200);
  for (int i = 0; i < 4; ++i) {
    Tone(snd / ("Combat_RoleSound" + std::to_string(i) + ".wav"), 180.0f + 40 * i, 0.25f, -150);
    Tone(snd / ("Combat_Hit" + std::to_string(i) + ".wav"), 120.0f + 30 * i, 0.12f, -300);
    Tone(snd / ("Combat_Attack" + std::to_string(i) + ".wav"), 500.0f + 60 * i, 0.1f, 600);
  }
  // A skill's shout is one of six (1 to 6).
  for (int i = 4; i <= 6; ++i)
    Tone(snd / ("Combat_RoleSound" + std::to_string(i) + ".wav"), 180.0f + 40 * i, 0.25f, -150);

  fs::create_directories(root / "Text");
  std::ofstream names(root / "Text" / "FName.txt", std::ios::binary);
  for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) names << (i ? "\n" : "") << kNames[i];
  std::cout << "arena-artgen: wrote pictures, sounds and " << sizeof(kNames) / sizeof(kNames[0]) << " names under "
            << root << "\n";
  return 0;
}
