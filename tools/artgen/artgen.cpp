// arena-artgen: writes the game's interface pictures (PNG), sounds (WAV) and the bot name
// list into an assets folder, and the main menu's scene and templates (MenuScene.cpp) laid
// out over its pictures (MenuArt.cpp). The role heads, skill icons and camera stick of the
// match screen are drawn in hud/; the rest are flat shapes, some with short Chinese labels
// drawn with the system's CJK font.
//
//   arena-artgen ASSETS_DIR [FONT_FILE]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ArtKit.h"
#include "MenuArt.h"
#include "MenuScene.h"
#include "hud/CameraStick.h"
#include "hud/RoleHeads.h"
#include "hud/SkillIcons.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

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

  // One head per role and one icon per skill of the reference settings, and the face of the
  // match screen's camera stick.
  WriteRoleHeads(ui / "RoleHead");
  WriteSkillIcons(ui / "Skill");
  WriteCameraStick(ui / "Game");

  const char* killCues[] = {"双杀", "三杀", "四杀", "五杀"};
  for (int i = 0; i < 4; ++i)
    Badge(font, ui / "Game" / ("txtKillC" + std::to_string(i + 1) + ".png"), 192, 72,
          {220, static_cast<std::uint8_t>(40 + 30 * i), 40, 230}, killCues[i], 48);

  // Plain shapes the interface tints: a white square and a circle; and the coin mark.
  {
    // Stretched over bars and panels: opaque to the very edge.
    Canvas white(16, 16);
    white.Fill(kWhite);
    white.Save(ui / "Common" / "white.png");
  }
  Badge(font, ui / "Common" / "circle.png", 128, 128, kWhite, "", 0, kWhite, true);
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

  // The main menu's pictures, and the badges, stars and check-in pictures it shares.
  WriteMenuArt(font, root);
  WriteMenuScene(root);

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
