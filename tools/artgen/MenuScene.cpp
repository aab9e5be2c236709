#include "MenuScene.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace artgen {

namespace {

using Json = nlohmann::ordered_json;

struct V2 {
  float x, y;
};
Json J(V2 v) { return Json::array({v.x, v.y}); }

// One object of a scene or template, with the path other objects name it by.
struct Node {
  std::string name, path;
  bool active = true;
  Json comps = Json::array();
  Json pose = Json::object();  // position, rotation, scale of 3D objects
  std::string templ;           // an instance of this template, when set
  std::vector<std::unique_ptr<Node>> kids;

  Node& Add(const std::string& n) {
    kids.push_back(std::make_unique<Node>());
    Node& k = *kids.back();
    k.name = n;
    k.path = path.empty() ? n : path + "/" + n;
    return k;
  }
  Node& C(Json c) {
    comps.push_back(std::move(c));
    return *this;
  }
  Node& Off() {
    active = false;
    return *this;
  }
  Json ToJson() const {
    Json j = Json::object();
    if (!templ.empty()) j["template"] = templ;
    j["name"] = name;
    if (!active) j["active"] = false;
    for (auto it = pose.begin(); it != pose.end(); ++it) j[it.key()] = it.value();
    if (!comps.empty()) j["components"] = comps;
    if (!kids.empty()) {
      Json list = Json::array();
      for (const auto& k : kids) list.push_back(k->ToJson());
      j["children"] = list;
    }
    return j;
  }
};

// ---- interface pieces ---------------------------------------------------------------------

constexpr V2 kCentre{0.5f, 0.5f};
constexpr V2 kTopLeft{0, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kRight{1, 0.5f};

const char* kPanel = "IOFrameUI/Menu/panel";
const char* kCard = "IOFrameUI/Menu/card";
const char* kButton = "IOFrameUI/Menu/button";
const char* kPill = "IOFrameUI/Menu/pill";
const char* kStar = "IOFrameUI/Common/star";
const char* kCoin = "IOFrameUI/Common/coin";
const char* kWhitePx = "IOFrameUI/Common/white";
const char* kCircle = "IOFrameUI/Common/circle";

// Colours of the menu, in step with the match screens.
const char* kOrange = "#F59A2EFF";
const char* kGreen = "#3CB371FF";
const char* kBlue = "#4A86E0FF";
const char* kRed = "#E0524AFF";
const char* kPurple = "#8A62D6FF";
const char* kSteel = "#6C7A96FF";
const char* kGoldText = "#FFD94AFF";
const char* kSoftText = "#C9D6F2FF";

Node& W(Node& parent, const std::string& name, V2 pos, V2 size, V2 anchor = kCentre, V2 pivot = kCentre) {
  Node& n = parent.Add(name);
  n.C({{"type", "RectTransform"},
       {"anchorMin", J(anchor)},
       {"anchorMax", J(anchor)},
       {"pivot", J(pivot)},
       {"anchoredPosition", J(pos)},
       {"sizeDelta", J(size)}});
  return n;
}

Node& Stretch(Node& parent, const std::string& name) {
  Node& n = parent.Add(name);
  n.C({{"type", "RectTransform"}, {"anchorMin", J({0, 0})}, {"anchorMax", J({1, 1})}, {"sizeDelta", J({0, 0})}});
  return n;
}

Json Img(const std::string& sprite, const std::string& color = "#FFFFFFFF", bool raycast = false) {
  return {{"type", "Image"}, {"sprite", sprite}, {"color", color}, {"raycastTarget", raycast}};
}

Json Slice(const std::string& sprite, float border, float scale, const std::string& color = "#FFFFFFFF",
           bool raycast = false) {
  Json j = Img(sprite, color, raycast);
  j["imageType"] = "Sliced";
  j["sliceBorder"] = border;
  j["sliceScale"] = scale;
  return j;
}

Json Txt(const std::string& text, int size, const std::string& color = "#FFFFFFFF",
         const std::string& align = "MiddleCenter") {
  return {{"type", "Text"}, {"text", text},       {"fontSize", size},
          {"color", color}, {"alignment", align}, {"raycastTarget", false}};
}

Node& Label(Node& parent, const std::string& name, V2 pos, V2 size, const std::string& text, int fontSize,
            const std::string& color = "#FFFFFFFF", const std::string& align = "MiddleCenter", V2 anchor = kCentre) {
  return W(parent, name, pos, size, anchor).C(Txt(text, fontSize, color, align));
}

Node& Picture(Node& parent, const std::string& name, V2 pos, V2 size, const std::string& sprite,
              const std::string& color = "#FFFFFFFF", V2 anchor = kCentre) {
  return W(parent, name, pos, size, anchor).C(Img(sprite, color));
}

// A pressable frame tinted `tint`, popping a little when pressed.
Node& Button(Node& parent, const std::string& name, V2 pos, V2 size, const std::string& tint, V2 anchor = kCentre) {
  return W(parent, name, pos, size, anchor)
      .C(Slice(kButton, 32, 0.75f, tint, true))
      .C({{"type", "Button"}})
      .C({{"type", "ButtonClickScale"}, {"scaleOff", 0.08}});
}

// The desktop's Esc presses the button as the panel's way back.
Node& BackKey(Node& button) {
  for (Json& c : button.comps)
    if (c["type"] == "Button") c["key"] = "Back";
  return button;
}

// A button with one centred line of writing.
Node& TextButton(Node& parent, const std::string& name, V2 pos, V2 size, const std::string& tint,
                 const std::string& text, int fontSize, V2 anchor = kCentre) {
  Node& b = Button(parent, name, pos, size, tint, anchor);
  Label(b, "txt", {0, 3}, {size.x - 16, size.y - 10}, text, fontSize);
  return b;
}

Node& Frame(Node& parent, const std::string& name, V2 pos, V2 size, V2 anchor = kCentre) {
  return W(parent, name, pos, size, anchor).C(Slice(kPanel, 32, 0.75f, "#FFFFFFFF", true));
}

// A row of star pictures "0" .. "n-1" under a holder, filled from the left; returns their
// paths. With `slots`, dim stars behind show how many there can be.
std::vector<std::string> Stars(Node& parent, const std::string& name, V2 pos, float size, int n = 5,
                               bool slots = false) {
  if (slots) {
    Node& back = W(parent, name + "Slots", pos, {size * n, size});
    for (int i = 0; i < n; ++i)
      Picture(back, std::to_string(i), {(i - (n - 1) / 2.0f) * size, 0}, {size * 0.9f, size * 0.9f}, kStar,
              "#10182CB0");
  }
  Node& row = W(parent, name, pos, {size * n, size});
  std::vector<std::string> paths;
  for (int i = 0; i < n; ++i) {
    Node& s = Picture(row, std::to_string(i), {(i - (n - 1) / 2.0f) * size, 0}, {size * 0.9f, size * 0.9f}, kStar);
    paths.push_back(s.path);
  }
  return paths;
}

// The coin counter of a panel's top right; returns the path of its number.
std::string CoinBar(Node& panel) {
  Node& bar = W(panel, "coinBar", {-150, -52}, {230, 64}, kTopRight).C(Slice(kPill, 31, 1, "#FFFFFFFF"));
  Picture(bar, "imgCoin", {-82, 0}, {52, 52}, kCoin);
  return Label(bar, "txtCoin", {22, 2}, {150, 56}, "0", 32, kGoldText).path;
}

// The back button and the panel's title at the top left.
std::string BackAndTitle(Node& panel, const std::string& title) {
  Node& back = BackKey(Button(panel, "btnBack", {70, -52}, {100, 72}, kSteel, kTopLeft));
  Picture(back, "ico", {0, 3}, {52, 52}, "IOFrameUI/Menu/icoBack");
  Label(panel, "txtTitle", {262, -52}, {240, 64}, title, 40, "#FFFFFFFF", "MiddleLeft", kTopLeft);
  return back.path;
}

// A panel of the menu: it fills the screen and drops in from the top.
Node& SlidingPanel(Node& canvas, const std::string& name, bool shown) {
  Node& p = Stretch(canvas, name);
  if (!shown) p.Off();
  return p;
}
Json Slide() { return {{"type", "UIIOOCAnim"}, {"miny", 0}, {"maxy", 750}, {"MoveSpeed", 14}}; }

// A panel shown over another: the screen behind dims and takes no touches.
Node& Modal(Node& canvas, const std::string& name) {
  Node& p = SlidingPanel(canvas, name, false);
  W(p, "imgBGShadow", {0, 0}, {1334, 750}).C(Img(kWhitePx, "#060A14B4", true));
  return p;
}

// The close mark at a card's top right corner.
Node& CloseButton(Node& card, V2 cardSize) {
  Node& b = BackKey(Button(card, "btnClose", {cardSize.x / 2 - 18, cardSize.y / 2 - 18}, {72, 72}, kRed));
  Picture(b, "ico", {0, 3}, {44, 44}, "IOFrameUI/Menu/icoClose");
  return b;
}

// The name, stars, properties and skills of a role, as both role screens show them.
struct RoleBoardPaths {
  std::string name, lock;
  std::vector<std::string> stars;
  std::string attack, defense, life, skill1BG, skill2BG, skill1, skill2, need1, need2;
};
RoleBoardPaths RoleBoard(Node& card, bool withLock) {
  RoleBoardPaths p;
  p.name = Label(card, "txtRoleName", {0, 180}, {360, 56}, "苍狼", 40).path;
  if (withLock) p.lock = Picture(card, "imgLock", {-150, 180}, {48, 48}, "IOFrameUI/Menu/lock").path;
  p.stars = Stars(card, "imgRoleStar", {0, 128}, 40, 5, true);
  struct Row {
    const char *name, *icon, *label;
    float y;
  };
  const Row rows[] = {
      {"Attack", "sword", "攻击", 66}, {"Defense", "shield", "防御", 20}, {"Life", "heart", "生命", -26}};
  for (const Row& r : rows) {
    Node& line = W(card, std::string("row") + r.name, {0, r.y}, {360, 44}).C(Slice(kCard, 20, 0.5f, "#FFFFFFFF"));
    Picture(line, "ico", {-150, 0}, {36, 36}, std::string("IOFrameUI/Menu/") + r.icon);
    Label(line, "txtName", {-82, 0}, {90, 40}, r.label, 26, kSoftText);
    const std::string value =
        Label(line, std::string("txtProperty") + r.name, {64, 0}, {200, 40}, "=  0", 28, "#FFFFFFFF", "MiddleLeft")
            .path;
    (r.name[0] == 'A' ? p.attack : r.name[0] == 'D' ? p.defense : p.life) = value;
  }
  Label(card, "txtSkills", {-150, -84}, {100, 40}, "技能", 26, kSoftText);
  for (int i = 1; i <= 2; ++i) {
    Node& bg = W(card, "imgSkill" + std::to_string(i) + "BG", {-60.0f + (i - 1) * 100, -84}, {76, 76})
                   .C(Slice(kCard, 20, 0.6f, "#FFFFFFFF"));
    Node& icon = Picture(bg, "imgSkill" + std::to_string(i), {0, 0}, {64, 64}, "IOFrameUI/Skill/" + std::to_string(i));
    Node& need = Label(bg, "txtSkillNeedLevel" + std::to_string(i), {0, -24}, {76, 28}, "1星", 22, kGoldText);
    (i == 1 ? p.skill1BG : p.skill2BG) = bg.path;
    (i == 1 ? p.skill1 : p.skill2) = icon.path;
    (i == 1 ? p.need1 : p.need2) = need.path;
  }
  return p;
}

void AddBoardFields(Json& c, const RoleBoardPaths& p, const std::string& coin, const std::string& back,
                    const std::string& price) {
  c["txtRoleName"] = p.name;
  c["imgRoleStar"] = p.stars;
  c["txtCoin"] = coin;
  c["btnBack"] = back;
  c["txtPropertyAttack"] = p.attack;
  c["txtPropertyDefense"] = p.defense;
  c["txtPropertyLife"] = p.life;
  c["imgSkill1BG"] = p.skill1BG;
  c["imgSkill2BG"] = p.skill2BG;
  c["imgSkill1"] = p.skill1;
  c["imgSkill2"] = p.skill2;
  c["txtSkillNeedLevel1"] = p.need1;
  c["txtSkillNeedLevel2"] = p.need2;
  c["txtCoinBuy"] = price;
}

// ---- the panels ---------------------------------------------------------------------------
//
// Layout rules (canvas 1334 × 750, matched by height, origin at the centre): the WeChat banner
// takes the bottom middle of the screen, so below y = -215 only what lies beyond x = ±470 may
// stand; the role's model stands at x = -140, y from -180 to 130, and every panel leaves it
// in view; on a 4:3 tablet the canvas is 1000 wide, which the role screens' arrows and card
// still share without covering each other.

void StartPanel(Node& canvas) {
  Node& p = SlidingPanel(canvas, "IOStartPanel", true);
  Json c = {{"type", "UIIOStartPanel"}};

  Node& div = Button(p, "btnDiv", {170, -62}, {300, 100}, "#33466EFF", kTopLeft);
  Node& badge = Picture(div, "imgDiv", {-96, 2}, {96, 96}, "IOFrameUI/Div/imgDiv1");
  Label(div, "txtTitle", {48, 20}, {180, 32}, "我的段位", 24, kSoftText);
  c["imgDivStar"] = Stars(div, "imgDivStar", {48, -18}, 30, 5, true);
  c["txtDivKingStar"] = Label(div, "txtDivKingStar", {112, -18}, {70, 32}, "X1", 26, kGoldText).Off().path;
  c["btnDiv"] = div.path;
  c["imgDiv"] = badge.path;
  c["txtCoin"] = CoinBar(p);

  Node& plate = W(p, "rolePlate", {-140, 238}, {320, 96}).C(Slice(kPill, 31, 1, "#FFFFFFFF"));
  c["txtRoleName"] = Label(plate, "txtRoleName", {0, 16}, {300, 48}, "苍狼", 36).path;
  c["imgRoleStar"] = Stars(plate, "imgRoleStar", {0, -24}, 32, 5, true);

  struct Side {
    const char *field, *icon, *label, *tint;
    float y;
  };
  // The column ends above the corner the quick-game hosts' privacy and vibration buttons take.
  const Side sides[] = {{"btnRole", "icoRole", "角色", kBlue, 186},
                        {"btnUpgrade", "icoUpgrade", "升级", kGreen, 62},
                        {"btnDayCheck", "icoCheckIn", "签到", kOrange, -62},
                        {"btnGift", "icoGift", "转盘", kRed, -186}};
  for (const Side& s : sides) {
    Node& b = Button(p, s.field, {88, s.y}, {108, 108}, s.tint, kLeft);
    Picture(b, "ico", {0, 12}, {68, 68}, std::string("IOFrameUI/Menu/") + s.icon);
    Label(b, "txt", {0, -34}, {108, 34}, s.label, 24);
    if (std::string(s.field) == "btnDayCheck") Picture(b, "imgDot", {44, 44}, {28, 28}, "IOFrameUI/Menu/dot");
    c[s.field] = b.path;
  }

  Label(p, "txtChoose", {-227, 262}, {400, 40}, "选择模式", 28, kSoftText, "MiddleCenter", kRight);
  const char* tints[] = {kOrange, kBlue, kRed};
  for (int m = 0; m < 3; ++m) {
    const std::string field = "btnMode" + std::to_string(m + 1);
    Node& b = Button(p, field, {-227, 160.0f - 150 * m}, {400, 132}, tints[m], kRight);
    Picture(b, "imgIcon", {-136, 4}, {104, 104}, "IOFrameUI/Menu/mode" + std::to_string(m));
    Label(b, "txtName", {62, 30}, {270, 48}, "", 38, "#FFFFFFFF", "MiddleLeft");
    // Two lines: when the round ends, and how the places are decided.
    Label(b, "txtDesc", {62, -24}, {270, 56}, "", 20, "#FFFFFFE0", "MiddleLeft");
    c[field] = b.path;
  }
  p.C(c).C(Slide());
}

void ModePanel(Node& canvas) {
  Node& p = SlidingPanel(canvas, "IOModePanel", false);
  Json c = {{"type", "UIIOModePanel"}};
  c["btnBack"] = BackAndTitle(p, "对战");
  c["txtCoin"] = CoinBar(p);

  Node& record = Frame(p, "record", {177, 22}, {300, 450}, kLeft);
  Label(record, "txtTitle", {0, 190}, {260, 40}, "我的战绩", 28, kSoftText);
  c["imgDiv"] = Picture(record, "imgDiv", {0, 116}, {108, 108}, "IOFrameUI/Div/imgDiv1").path;
  c["imgDivStar"] = Stars(record, "imgDivStar", {0, 48}, 32, 5, true);
  c["txtDivKingStar"] = Label(record, "txtDivKingStar", {66, 48}, {70, 32}, "X1", 26, kGoldText).Off().path;
  c["txtRecordMode"] = Label(record, "txtRecordMode", {0, 2}, {270, 40}, "模式   吃鸡", 28).path;
  c["txtRecordCount"] = Label(record, "txtRecordCount", {0, -38}, {270, 40}, "场次   0", 28).path;
  c["txtRecordWinPercent"] = Label(record, "txtRecordWinPercent", {0, -78}, {270, 40}, "胜率   0%", 28).path;
  // A direct child of the panel: the script logic finds it at "IOModePanel/btnFindMatch".
  Node& find = TextButton(p, "btnFindMatch", {177, -128}, {260, 88}, kOrange, "开始匹配", 36, kLeft);
  c["btnFindMatch"] = find.path;

  Node& board = Frame(p, "board", {-307, 22}, {560, 450}, kRight);
  Picture(board, "imgTrophy", {-90, 190}, {44, 44}, "IOFrameUI/Menu/trophy");
  Label(board, "txtTitle", {10, 190}, {160, 44}, "排行榜", 30);
  Node& list = W(board, "conRank", {0, -12}, {524, 6 * 62}).C(Img(kWhitePx, "#00000000", true));
  list.C({{"type", "UIIOScrollList"}, {"rowPitch", 62}});
  c["conRank"] = list.path;
  Label(board, "txtHint", {0, -206}, {300, 28}, "上下拖动查看全部", 20, "#8FA3C8FF");
  p.C(c).C(Slide());
}

void RolePanel(Node& canvas) {
  Node& p = SlidingPanel(canvas, "IORolePanel", false);
  Json c = {{"type", "UIIORolePanel"}};
  const std::string back = BackAndTitle(p, "角色");
  const std::string coin = CoinBar(p);
  Node& left = Button(p, "btnLeftArrow", {-300, 0}, {96, 128}, "#00000000");
  Picture(left, "ico", {0, 0}, {72, 96}, "IOFrameUI/Menu/arrowLeft");
  Node& right = Button(p, "btnRightArrow", {20, 0}, {96, 128}, "#00000000");
  Picture(right, "ico", {0, 0}, {72, 96}, "IOFrameUI/Menu/arrowRight");
  c["btnLeftArrow"] = left.path;
  c["btnRightArrow"] = right.path;

  Node& card = Frame(p, "card", {-220, 22}, {400, 450}, kRight);
  RoleBoardPaths board = RoleBoard(card, true);
  c["imgLock"] = board.lock;

  Node& buy = Button(card, "btnCoinBuy", {0, -170}, {300, 80}, kOrange);
  Label(buy, "txt", {-82, 3}, {100, 60}, "解锁", 32);
  Picture(buy, "imgCoin", {-8, 3}, {44, 44}, kCoin);
  const std::string price = Label(buy, "txtCoinBuy", {80, 3}, {130, 60}, "X0", 30, "#FFFFFFFF", "MiddleLeft").path;
  Node& other = Button(card, "btnOtherBuy", {0, -170}, {300, 80}, kPurple);
  Node& byDay = Picture(other, "imgByDayCheckBuy", {-100, 3}, {50, 50}, "IOFrameUI/Menu/icoCheckIn");
  Label(byDay, "txt", {130, 0}, {200, 50}, "签到可得", 30);
  Node& byGift = Picture(other, "imgByGiftBuy", {-100, 3}, {50, 50}, "IOFrameUI/Menu/icoGift");
  Label(byGift, "txt", {130, 0}, {200, 50}, "转盘可得", 30);
  Node& choose = TextButton(card, "btnChoose", {0, -170}, {300, 80}, kGreen, "出战", 34);
  Node& chosen = Button(card, "btnChoosed", {0, -170}, {300, 80}, "#4E6E8EFF");
  Picture(chosen, "ico", {-70, 3}, {40, 40}, "IOFrameUI/Menu/check");
  Label(chosen, "txt", {20, 3}, {160, 60}, "出战中", 32, "#DDE8F5FF");
  c["btnCoinBuy"] = buy.path;
  c["btnOtherBuy"] = other.path;
  c["btnChoose"] = choose.path;
  c["btnChoosed"] = chosen.path;
  c["imgByGiftBuy"] = byGift.path;
  c["imgByDayCheckBuy"] = byDay.path;
  AddBoardFields(c, board, coin, back, price);
  p.C(c).C(Slide());
}

void UpgradePanel(Node& canvas) {
  Node& p = SlidingPanel(canvas, "IOUpgradePanel", false);
  Json c = {{"type", "UIIOUpgradePanel"}};
  const std::string back = BackAndTitle(p, "升级");
  const std::string coin = CoinBar(p);
  Node& card = Frame(p, "card", {-220, 22}, {400, 450}, kRight);
  // The upgrade screen shows only the current role, which the player owns: no lock.
  RoleBoardPaths board = RoleBoard(card, false);
  Node& up = Button(card, "btnUpgrade", {0, -170}, {300, 80}, kGreen);
  Label(up, "txt", {-82, 3}, {100, 60}, "升级", 32);
  Picture(up, "imgCoin", {-8, 3}, {44, 44}, kCoin);
  const std::string price = Label(up, "txtCoinBuy", {80, 3}, {130, 60}, "X0", 30, "#FFFFFFFF", "MiddleLeft").path;
  Node& max = TextButton(card, "btnMaxLevel", {0, -170}, {300, 80}, "#C8962CFF", "已满级", 34);
  c["btnUpgrade"] = up.path;
  c["btnMaxLevel"] = max.path;
  AddBoardFields(c, board, coin, back, price);
  p.C(c).C(Slide());
}

void DivPanel(Node& canvas) {
  Node& p = Modal(canvas, "IODivPanel");
  Json c = {{"type", "UIIODivPanel"}};
  const V2 size{720, 440};
  Node& card = Frame(p, "card", {0, 20}, size);
  c["btnClose"] = CloseButton(card, size).path;
  Label(card, "txtTitle", {0, 180}, {300, 48}, "段位", 36, kSoftText);
  // Each neighbour comes with its caption and the arrow towards it.
  Node& last = Picture(card, "imgDivLast", {-230, 70}, {120, 120}, "IOFrameUI/Div/imgDiv1", "#FFFFFFC8");
  Label(last, "txt", {0, -78}, {160, 32}, "上一段位", 22, kSoftText);
  Picture(last, "arrow", {105, 0}, {36, 48}, "IOFrameUI/Menu/arrowLeft", "#FFFFFF80");
  Node& next = Picture(card, "imgDivNext", {230, 70}, {120, 120}, "IOFrameUI/Div/imgDiv2", "#FFFFFFC8");
  Label(next, "txt", {0, -78}, {160, 32}, "下一段位", 22, kSoftText);
  Picture(next, "arrow", {-105, 0}, {36, 48}, "IOFrameUI/Menu/arrowRight", "#FFFFFF80");
  c["imgDivLast"] = last.path;
  c["imgDivNext"] = next.path;
  c["imgDivCur"] = Picture(card, "imgDivCur", {0, 80}, {170, 170}, "IOFrameUI/Div/imgDiv1").path;
  c["txtDivName"] = Label(card, "txtDivName", {0, -30}, {300, 52}, "青铜", 40, kGoldText).path;
  c["imgDivStar"] = Stars(card, "imgDivStar", {0, -80}, 40, 5, true);
  c["txtDivKingStar"] = Label(card, "txtDivKingStar", {80, -80}, {80, 40}, "X1", 30, kGoldText).Off().path;
  Label(card, "txtProgress", {-160, -140}, {120, 32}, "晋级进度", 22, kSoftText);
  Node& bar = W(card, "barBG", {60, -140}, {340, 28}).C(Slice("IOFrameUI/Menu/barBG", 12, 1, "#FFFFFFFF"));
  Json fill = Img(kWhitePx, "#FFC83CFF");
  fill["imageType"] = "Filled";
  fill["fillMethod"] = "Horizontal";
  fill["fillOrigin"] = 0;
  c["imgDivProgress"] = W(bar, "imgDivProgress", {0, 0}, {328, 16}).C(fill).path;
  p.C(c).C(Slide());
}

// One check-in slot: the reward card, the role on it or the coins, and the day's caption.
struct SlotPaths {
  std::string day, roleBG, role, coin;
};
SlotPaths DaySlot(Node& card, const std::string& key, const char* caption, V2 pos, float scale,
                  const std::string& tint) {
  SlotPaths s;
  Node& day =
      Picture(card, "imgDay" + key, pos, {180 * scale, 220 * scale}, "IOFrameUI/DayCheck/imgDayCheckCoin", tint);
  Label(day, "txtCaption", {0, 134 * scale}, {160, 36}, caption, static_cast<int>(26 * scale), kSoftText);
  Node& bg = Picture(day, "img" + key + "RoleBG", {0, 16 * scale}, {120 * scale, 120 * scale}, kCircle, "#FFFFFF40");
  s.role = Picture(bg, "img" + key + "Role", {0, 0}, {108 * scale, 108 * scale}, "IOFrameUI/RoleHead/7").path;
  s.coin =
      Label(day, "txt" + key + "Coin", {0, -66 * scale}, {160 * scale, 50 * scale}, "X0", static_cast<int>(36 * scale))
          .path;
  s.day = day.path;
  s.roleBG = bg.path;
  return s;
}

void DayCheckPanel(Node& canvas) {
  Node& p = Modal(canvas, "IODayCheckPanel");
  Json c = {{"type", "UIIODayCheckPanel"}};
  const V2 size{880, 450};
  Node& card = Frame(p, "card", {0, 22}, size);
  c["btnClose"] = CloseButton(card, size).path;
  c["imgDayTitle"] = Picture(card, "imgDayTitle", {0, 196}, {240, 72}, "IOFrameUI/DayCheck/txtDay1").path;
  const SlotPaths last = DaySlot(card, "Last", "昨日", {-270, 0}, 0.8f, "#FFFFFFB0");
  const SlotPaths cur = DaySlot(card, "Cur", "今日", {0, 10}, 1.0f, "#FFFFFFFF");
  const SlotPaths next = DaySlot(card, "Next", "明日", {270, 0}, 0.8f, "#FFFFFFB0");
  c["imgDayCur"] = cur.day;
  c["imgCurRoleBG"] = cur.roleBG;
  c["imgCurRole"] = cur.role;
  c["txtCurCoin"] = cur.coin;
  c["imgDayNext"] = next.day;
  c["imgNextRoleBG"] = next.roleBG;
  c["imgNextRole"] = next.role;
  c["txtNextCoin"] = next.coin;
  c["imgDayLast"] = last.day;
  c["imgLastRoleBG"] = last.roleBG;
  c["imgLastRole"] = last.role;
  c["txtLastCoin"] = last.coin;
  c["btnCheck"] = TextButton(card, "btnCheck", {0, -172}, {260, 80}, kOrange, "领取", 36).path;
  Node& checked = Button(card, "btnChecked", {0, -172}, {260, 80}, "#4E6E8EFF");
  Picture(checked, "ico", {-56, 3}, {40, 40}, "IOFrameUI/Menu/check");
  Label(checked, "txt", {20, 3}, {140, 60}, "已领取", 32, "#DDE8F5FF");
  c["btnChecked"] = checked.path;
  p.C(c).C(Slide());
}

void GiftPanel(Node& canvas) {
  Node& p = Modal(canvas, "IOGiftPanel");
  Json c = {{"type", "UIIOGiftPanel"}};
  const V2 size{640, 470};
  Node& card = Frame(p, "card", {0, 22}, size);
  c["btnClose"] = CloseButton(card, size).path;
  Label(card, "txtTitle", {0, 202}, {300, 48}, "幸运转盘", 36, kGoldText);
  Node& wheel = Picture(card, "imgBGShow", {0, 22}, {286, 286}, "IOFrameUI/Menu/wheel");
  Picture(card, "imgPointer", {0, 160}, {32, 44}, "IOFrameUI/Menu/wheelPointer");
  c["imgBGShow"] = wheel.path;
  // Each slice shows its prize between the hub and the rim, turning with the wheel; the code
  // fills them from the settings.
  Json slices = Json::array();
  for (int k = 0; k < 8; ++k) {
    const float a = (45.0f * k + 22.5f) * 3.14159265f / 180, r = 90;
    Node& slice = W(wheel, "slice" + std::to_string(k), {r * std::sin(a), r * std::cos(a)}, {64, 64});
    Picture(slice, "imgCoin", {0, 11}, {30, 30}, kCoin);
    Picture(slice, "imgRole", {0, 0}, {52, 52}, "IOFrameUI/RoleHead/8").Off();
    // Square, so that its writing keeps one line however far the wheel has turned (writing
    // stays upright in the box the turned square spans).
    Label(slice, "txtValue", {0, -15}, {64, 64}, "300", 20)
        .C({{"type", "Outline"}, {"effectColor", "#3A2410C0"}, {"effectDistance", J({1, -1})}});
    slices.push_back(slice.path);
  }
  c["slices"] = slices;
  c["imgQuestion"] = Picture(card, "imgQuestion", {0, 22}, {124, 124}, "IOFrameUI/Menu/question").path;
  // The coin prize's amount stands on a dark pill that comes and goes with the coins.
  Node& coins = Picture(card, "imgCoin", {0, 40}, {160, 120}, "IOFrameUI/Menu/coinPile").Off();
  W(coins, "pill", {0, -80}, {200, 60}).C(Slice(kPill, 31, 1, "#FFFFFFFF"));
  c["imgCoin"] = coins.path;
  c["txtCoin"] = Label(card, "txtCoin", {0, -40}, {220, 56}, "X0", 44, kGoldText).Off().path;
  Node& roleBG = Picture(card, "imgRoleBG", {0, 22}, {150, 150}, kCircle, "#FFE27AFF").Off();
  c["imgRoleBG"] = roleBG.path;
  c["imgRole"] = Picture(roleBG, "imgRole", {0, 0}, {136, 136}, "IOFrameUI/RoleHead/8").path;
  Node& ad = Button(card, "btnADGift", {0, -172}, {320, 80}, kOrange);
  Picture(ad, "ico", {-110, 3}, {52, 52}, "IOFrameUI/Menu/video");
  Label(ad, "txt", {26, 3}, {220, 60}, "看视频抽奖", 32);
  c["btnADGift"] = ad.path;
  p.C(c).C(Slide());
}

void NoCoinPanel(Node& canvas) {
  Node& p = Modal(canvas, "IONoCoinPanel");
  Json c = {{"type", "UIIONoCoinPanel"}};
  const V2 size{560, 380};
  Node& card = Frame(p, "card", {0, 30}, size);
  c["btnClose"] = CloseButton(card, size).path;
  Label(card, "txtTitle", {0, 150}, {300, 48}, "金币不足", 36, kGoldText);
  Picture(card, "imgCoins", {0, 62}, {160, 120}, "IOFrameUI/Menu/coinPile");
  c["txtCoin"] = Label(card, "txtCoin", {0, -22}, {240, 56}, "X500", 44, kGoldText).path;
  Label(card, "txtHint", {0, -68}, {440, 34}, "看一段视频，免费领取金币", 24, kSoftText);
  Node& ad = Button(card, "btnADGetCoin", {0, -132}, {320, 80}, kGreen);
  Picture(ad, "ico", {-110, 3}, {52, 52}, "IOFrameUI/Menu/video");
  Label(ad, "txt", {26, 3}, {220, 60}, "免费领取", 32);
  c["btnADGetCoin"] = ad.path;
  p.C(c).C(Slide());
}

// The trap panels the script logic opens over the menu.
void TrapPanels(Node& canvas) {
  const char* titles[] = {"福利来啦", "限时礼包", "幸运宝箱"};
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Trap" + std::to_string(i + 1);
    Node& t = Stretch(canvas, name).Off();
    t.C(Img(kWhitePx, "#000000A0", true)).C({{"type", "UITrapPanel"}, {"LuaName", "UITrapPanel"}, {"EnvName", name}});
    Node& bg = Frame(t, "imgBG", {0, 20}, {640, 400});
    Label(bg, "txtTitle", {0, 120}, {560, 80}, titles[i], 40, kGoldText);
    BackKey(TextButton(t, "btnClose", {0, -110}, {220, 76}, kRed, "关闭", 32));
  }
}

// ---- 3D -----------------------------------------------------------------------------------

Json V3(float x, float y, float z) { return Json::array({x, y, z}); }

Node& Object3D(Node& parent, const std::string& name, Json position, Json rotation = V3(0, 0, 0),
               Json scale = V3(1, 1, 1)) {
  Node& n = parent.Add(name);
  n.pose["position"] = std::move(position);
  n.pose["rotation"] = std::move(rotation);
  n.pose["scale"] = std::move(scale);
  return n;
}

Json Mesh(const std::string& mesh, const std::string& color, const std::string& texture = "", bool lit = true,
          bool transparent = false) {
  Json m = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}, {"lit", lit}};
  if (!texture.empty()) m["texture"] = texture;
  if (transparent) m["transparent"] = true;
  return m;
}

// Where the role stands: left of the screen's middle, on a lit round stage.
constexpr float kRoleX = -0.95f;

// The menu's stage, a template the end screen stands its role on too.
Json StageTemplate() {
  Node stage;
  stage.name = "Stage";
  stage.pose["position"] = V3(0, 0, 0);
  Object3D(stage, "Floor", V3(0, -0.02f, 4), V3(0, 0, 0), V3(4, 1, 4))
      .C(Mesh("plane", "#8C9CC0FF", "IOFrameUI/Menu/stageFloor"));
  Object3D(stage, "Pedestal", V3(kRoleX, -0.1f, 0), V3(0, 0, 0), V3(2.6f, 0.1f, 2.6f)).C(Mesh("cylinder", "#44618FFF"));
  Object3D(stage, "PedestalTop", V3(kRoleX, 0.005f, 0), V3(0, 0, 0), V3(2.4f, 0.01f, 2.4f))
      .C(Mesh("cylinder", "#FFFFFFFF", "IOFrameUI/Menu/stageTop", false));
  Object3D(stage, "Glow", V3(kRoleX, 0.03f, 0), V3(0, 0, 0), V3(2.9f, 0.01f, 2.9f))
      .C(Mesh("cylinder", "#78C8FF40", "", false, true));
  // Pillars far behind give the stage an arena around it.
  for (int i = 0; i < 6; ++i) {
    const float x = -9.0f + 3.6f * i;
    Object3D(stage, "Pillar" + std::to_string(i), V3(x, 1.6f, 11), V3(0, 0, 0), V3(0.8f, 1.6f, 0.8f))
        .C(Mesh("cylinder", "#2E426AFF"));
    Object3D(stage, "PillarCap" + std::to_string(i), V3(x, 3.3f, 11), V3(0, 0, 0), V3(1.1f, 0.2f, 1.1f))
        .C(Mesh("box", "#4A6494FF"));
  }
  return stage.ToJson();
}

void RoleDisplay(Node& root) {
  Node& holder = Object3D(root, "IORoleChoose", V3(kRoleX, 0, 0), V3(0, 200, 0));
  holder.C({{"type", "IORoleChoose"}});
  Object3D(holder, "Role", V3(0, 0, 0));
  Node& fx = Object3D(holder, "Effect_Level_up", V3(0, 0.1f, 0));
  Object3D(fx, "Ring", V3(0, 0, 0), V3(0, 0, 0), V3(1.6f, 0.04f, 1.6f))
      .C(Mesh("cylinder", "#FFD84AB0", "", false, true));
  Object3D(fx, "RingOuter", V3(0, 0.5f, 0), V3(0, 0, 0), V3(2.1f, 0.03f, 2.1f))
      .C(Mesh("cylinder", "#FFF0A080", "", false, true));
  for (int i = 0; i < 6; ++i) {
    const float a = i * 60 * 3.14159265f / 180;
    Object3D(fx, "Spark" + std::to_string(i), V3(0.9f * std::cos(a), 0.3f + 0.25f * (i % 3), 0.9f * std::sin(a)),
             V3(0, 0, 0), V3(0.16f, 0.16f, 0.16f))
        .C(Mesh("sphere", "#FFF6C8E0", "", false, true));
  }
}

// ---- templates ----------------------------------------------------------------------------

Json RankRow() {
  Node row;
  row.name = "imgRankPlayer";
  row.C({{"type", "RectTransform"}, {"sizeDelta", J({524, 58})}}).C(Slice("IOFrameUI/Menu/row", 18, 0.7f, "#3A5080E6"));
  W(row, "imgSelf", {0, 0}, {524, 58}).C(Slice("IOFrameUI/Menu/rowSelf", 18, 0.7f)).Off();
  Label(row, "txtRank", {36, 0}, {56, 50}, "1", 28, "#FFFFFFFF", "MiddleCenter", {0, 0.5f});
  Node& headBG = Picture(row, "imgHeadBG", {104, 0}, {52, 52}, "IOFrameUI/Mode/imgRankNHeadBG", "#FFFFFFFF", {0, 0.5f});
  Picture(headBG, "imgHead", {0, 0}, {42, 42}, "IOFrameUI/RoleHead/1");
  Node& name = W(row, "txtName", {146, 0}, {220, 50}, {0, 0.5f}, {0, 0.5f});
  name.C(Txt("", 26, "#FFFFFFFF", "MiddleLeft"));
  Picture(row, "imgDiv", {-116, 0}, {50, 50}, "IOFrameUI/Div/imgDiv1", "#FFFFFFFF", {1, 0.5f});
  Picture(row, "imgStar", {-72, 0}, {24, 24}, kStar, "#FFFFFFFF", {1, 0.5f});
  Label(row, "txtDivStar", {-34, 0}, {56, 50}, "X1", 24, kGoldText, "MiddleLeft", {1, 0.5f});
  return row.ToJson();
}

Json MessagePanel() {
  Node m;
  m.name = "IOMessagePanel";
  m.C({{"type", "RectTransform"}, {"anchoredPosition", J({0, 40})}, {"sizeDelta", J({520, 220})}});
  m.pose["scale"] = V3(0.05f, 0.05f, 0.05f);
  m.C(Slice(kPanel, 32, 0.75f));
  // A role's level-up shows over the menu's role (x = -140, its head near y = 130).
  Json c = {{"type", "UIIOMessagePanel"},
            {"minvalue", 0.05},
            {"maxvalue", 1},
            {"speed", 5},
            {"roleUpgradeOffset", J({-140, 206})}};
  c["txtMess"] = Label(m, "txtMess", {0, 64}, {480, 56}, "", 40, kGoldText).path;
  c["imgCoin"] = Picture(m, "imgCoin", {-90, -28}, {60, 60}, kCoin).path;
  c["txtMessValue"] = Label(m, "txtMessValue", {0, -28}, {300, 60}, "", 44).path;
  // The stars ride on the badge and the name, so that they and their dim slots go with them.
  Node& badge = Picture(m, "imgDiv", {-130, -30}, {100, 100}, "IOFrameUI/Div/imgDiv1");
  c["imgDiv"] = badge.path;
  c["imgDivStar"] = Stars(badge, "imgDivStar", {170, 0}, 34, 5, true);
  c["txtDivKingStar"] = Label(badge, "txtDivKingStar", {234, 0}, {70, 40}, "X1", 28, kGoldText).path;
  Node& role = Label(m, "txtRoleName", {0, -6}, {400, 50}, "", 36);
  c["txtRoleName"] = role.path;
  c["imgRoleStar"] = Stars(role, "imgRoleStar", {0, -52}, 34, 5, true);
  m.C(c);
  return m.ToJson();
}

// A plain figure that stands for a role until its fighter body exists: legs, a body with a
// belt, a head looking forward (+z), arms, and a sword in the right hand.
Json RoleStandIn() {
  Node r;
  r.name = "RoleStandIn";
  r.pose["position"] = V3(0, 0, 0);
  const char* cloth = "#5C78B4FF";
  const char* dark = "#2E3C5CFF";
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    Object3D(r, "Leg" + s, V3(side * 0.17f, 0.42f, 0), V3(0, 0, 0), V3(0.26f, 0.4f, 0.26f)).C(Mesh("capsule", dark));
    Object3D(r, "Foot" + s, V3(side * 0.17f, 0.06f, 0.06f), V3(0, 0, 0), V3(0.26f, 0.12f, 0.38f))
        .C(Mesh("box", "#1E2638FF"));
    Object3D(r, "Arm" + s, V3(side * 0.44f, 1.12f, 0), V3(0, 0, side * 12.0f), V3(0.2f, 0.32f, 0.2f))
        .C(Mesh("capsule", cloth));
    Object3D(r, "Hand" + s, V3(side * 0.52f, 0.8f, 0.02f), V3(0, 0, 0), V3(0.18f, 0.18f, 0.18f))
        .C(Mesh("sphere", "#E8C8A8FF"));
    Object3D(r, "Eye" + s, V3(side * 0.1f, 1.72f, 0.24f), V3(0, 0, 0), V3(0.08f, 0.1f, 0.05f))
        .C(Mesh("sphere", "#1A2036FF", "", false));
  }
  Object3D(r, "Body", V3(0, 1.1f, 0), V3(0, 0, 0), V3(0.6f, 0.36f, 0.42f)).C(Mesh("capsule", cloth));
  Object3D(r, "Belt", V3(0, 0.86f, 0), V3(0, 0, 0), V3(0.62f, 0.08f, 0.44f)).C(Mesh("cylinder", "#C8962CFF"));
  Object3D(r, "Head", V3(0, 1.66f, 0), V3(0, 0, 0), V3(0.5f, 0.5f, 0.5f)).C(Mesh("sphere", "#E8C8A8FF"));
  Object3D(r, "Hair", V3(0, 1.8f, -0.03f), V3(-10, 0, 0), V3(0.54f, 0.3f, 0.54f)).C(Mesh("sphere", "#3A2A22FF"));
  Object3D(r, "Blade", V3(0.56f, 1.2f, 0.12f), V3(0, 0, -8), V3(0.06f, 0.8f, 0.12f)).C(Mesh("box", "#DCE4F0FF"));
  Object3D(r, "Guard", V3(0.54f, 0.84f, 0.1f), V3(0, 0, -8), V3(0.26f, 0.05f, 0.08f)).C(Mesh("box", "#C8962CFF"));
  return r.ToJson();
}

void Write(const fs::path& file, const Json& j) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << j.dump(1) << "\n";
  if (!out) std::cerr << "cannot write " << file << "\n";
}

}  // namespace

void WriteMenuScene(const fs::path& assets) {
  Node root;
  Node& camera = Object3D(root, "Main Camera", V3(0, 2.3f, -7.2f), V3(8, 0, 0));
  camera.C({{"type", "Camera"}, {"main", true}, {"fieldOfView", 40}, {"backgroundColor", "#16223CFF"}});
  Object3D(root, "Light", V3(0, 5, -3), V3(45, -30, 0)).C({{"type", "Light"}, {"intensity", 1.05}});
  root.Add("Stage").templ = "Prefab/UI/MenuStage";
  RoleDisplay(root);

  Node& canvas = root.Add("Canvas");
  canvas.C({{"type", "RectTransform"}});
  canvas.C({{"type", "Canvas"}, {"referenceResolution", J({1334, 750})}, {"matchWidthOrHeight", 1}});
  // The start button the downloaded script logic answers; the mode panel taps it, a finger
  // cannot (it has nothing to touch).
  Node& scriptPanel = Stretch(canvas, "StartPanel");
  scriptPanel.C({{"type", "UIStartPanel"}, {"LuaName", "UIStartPanel"}});
  W(scriptPanel, "btnStart", {0, 0}, {1, 1}).C({{"type", "Button"}});
  StartPanel(canvas);
  ModePanel(canvas);
  RolePanel(canvas);
  UpgradePanel(canvas);
  DivPanel(canvas);
  DayCheckPanel(canvas);
  GiftPanel(canvas);
  NoCoinPanel(canvas);
  TrapPanels(canvas);
  Node& message = canvas.Add("IOMessagePanel");
  message.templ = "Prefab/UI/IOMessagePanel";
  message.Off();

  Json scene = Json::object();
  scene["objects"] = Json::array();
  for (const auto& k : root.kids) scene["objects"].push_back(k->ToJson());
  Write(assets / "Scenes" / "FrameStart.json", scene);
  Write(assets / "Prefab" / "UI" / "imgRankPlayer.json", RankRow());
  Write(assets / "Prefab" / "UI" / "IOMessagePanel.json", MessagePanel());
  Write(assets / "Prefab" / "UI" / "MenuStage.json", StageTemplate());
  Write(assets / "Prefab" / "UI" / "RoleStandIn.json", RoleStandIn());
}

}  // namespace artgen
