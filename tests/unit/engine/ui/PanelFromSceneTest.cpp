/*
 * Loads whole UI documents through the asset store and checks the live result: widgets answer
 * scripted touches, hold the values a renderer needs and keep their layout on another screen size.
 * The fixture registers a picture, a scene and a card template, then loads the scene; the tests
 * find widgets by path, send input and step the app before reading what the input did. A probe
 * component records the handler calls that the JSON binds by name. A separate parameterised suite
 * loads scenes with one faulty widget and matches the error text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectDump.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualInput.h"
#include "tests/support/TestApp.h"
#include "tests/support/UiTestKit.h"

using namespace engine;

namespace {

// A panel script as the menus have them: handlers the file binds by name.
struct PanelProbe : Component {
  int startClicks = 0;
  std::vector<int> vibChanges;
  std::vector<std::string> roleArgs;
  // The lambdas capture this, so a copied probe has to register handlers of its own; one still
  // bound to the original would count a tap on the copy in the wrong place.
  void Awake() override {
    RegisterHandler("onBtnStartClick", [this](const EventArgs&) { ++startClicks; });
    RegisterHandler("onTogVibChanged", [this](const EventArgs& e) { vibChanges.push_back(e.intParameter); });
    RegisterHandler("onBtnRoleClick", [this](const EventArgs& e) { roleArgs.push_back(e.stringParameter); });
  }
};
ARENA_COMPONENT(PanelProbe) {}

// A 2 x 1 PNG: one opaque red pixel, one half-transparent blue one.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                              0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
                              0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                              0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
                              0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Sizes are in units of the 1280 x 720 reference matched on height, so a screen 720 pixels high
// gives one pixel a unit. The toggle's graphic and the stick's handle are full paths to children
// that come later in the text, so they can be resolved only once those children exist. A
// fillOrigin of 1 makes the bar fill from its right edge.
const char* kStartScene = R"({ "objects": [
  { "name": "Canvas", "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } ],
    "children": [
      { "name": "IOStartPanel", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "CanvasGroup", "alpha": 0.8 },
          { "type": "PanelProbe" } ],
        "children": [
          { "name": "imgCoin", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [20, -20], "sizeDelta": [64, 64] },
              { "type": "Image", "sprite": "UI/Coin", "color": "#FFD700FF", "raycastTarget": false } ] },
          { "name": "txtCoin", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [100, -20], "sizeDelta": [200, 64] },
              { "type": "Text", "text": "120", "fontSize": 28, "alignment": "MiddleLeft", "font": "Fonts/Main" } ] },
          { "name": "imgHPBar", "components": [
              { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 20] },
              { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1,
                "fillAmount": 0.25, "raycastTarget": false } ] },
          { "name": "btnStart", "components": [
              { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [240, 80] },
              { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "Canvas/IOStartPanel", "method": "onBtnStartClick" } ] } ],
            "children": [
              { "name": "Text", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "Text", "text": "开始", "alignment": "MiddleCenter" } ] } ] },
          { "name": "togVib", "components": [
              { "type": "RectTransform", "anchoredPosition": [300, -100], "sizeDelta": [60, 60] },
              { "type": "Image" },
              { "type": "Toggle", "isOn": false, "graphic": "Canvas/IOStartPanel/togVib/Checkmark",
                "onValueChanged": [ { "target": "Canvas/IOStartPanel", "method": "onTogVibChanged" } ] } ],
            "children": [
              { "name": "Checkmark", "components": [
                  { "type": "RectTransform", "sizeDelta": [40, 40] }, { "type": "Image" } ] } ] },
          { "name": "Joy", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [160, 160],
                "sizeDelta": [200, 200] },
              { "type": "Image" },
              { "type": "FixedJoystick", "deadZone": 0.1, "handle": "Canvas/IOStartPanel/Joy/Handle" } ],
            "children": [
              { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] },
                                                  { "type": "Image" } ] } ] }
        ] }
    ] }
] })";

// A role card whose button reports to its own card, whichever copy it is.
const char* kRoleCard = R"({ "name": "RoleCard", "components": [
    { "type": "RectTransform", "sizeDelta": [120, 160] }, { "type": "Image" }, { "type": "PanelProbe" },
    { "type": "Button", "onClick": [ { "target": ".", "method": "onBtnRoleClick", "argument": "card" } ] } ] })";

class PanelFromSceneTest : public ::testing::Test {
 protected:
  // The picture goes in before the load, because the scene's sprite is resolved while it loads.
  // Assets are registered with folder and extension but asked for without the extension, and the
  // scene by its bare name.
  PanelFromSceneTest() {
    // The length is passed explicitly because the picture holds zero bytes; a string built from
    // the pointer alone would end at the first one.
    app.AddAsset("UI/Coin.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    app.AddAsset("Scenes/Start.json", kStartScene);
    app.AddAsset("Prefabs/RoleCard.json", kRoleCard);
    app->scenes().LoadSceneNow("Start");
    panel = GameObject::Find("Canvas/IOStartPanel");
  }
  template <typename T>
  T* Widget(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Declared before input, whose initialiser uses it: members are built in this order and
  // destroyed in reverse.
  testing_support::TestApp app;
  ScriptedInputSource input{app.app()};
  GameObject* panel = nullptr;
};

TEST_F(PanelFromSceneTest, ButtonsToggleAndStickWork) {
  ASSERT_NE(panel, nullptr);
  auto* probe = panel->GetComponent<PanelProbe>();
  ASSERT_TRUE(input.Click("Canvas/IOStartPanel/btnStart"));
  app->Step();
  EXPECT_EQ(probe->startClicks, 1);

  auto* tog = Widget<Toggle>("Canvas/IOStartPanel/togVib");
  ASSERT_NE(tog, nullptr);
  EXPECT_FALSE(tog->graphic->enabled()) << "off in the file: no tick";
  ASSERT_TRUE(input.Click("Canvas/IOStartPanel/togVib"));
  app->Step();
  EXPECT_TRUE(tog->isOn());
  EXPECT_TRUE(tog->graphic->enabled());
  // A single entry: the file's own isOn value was not reported as a change, and the tap was
  // reported once, with 1 standing for on.
  EXPECT_EQ(probe->vibChanges, std::vector<int>{1});

  ASSERT_TRUE(input.PressStick("Canvas/IOStartPanel/Joy", {0, 0.05f}));
  app->Step();
  EXPECT_EQ(Widget<Joystick>("Canvas/IOStartPanel/Joy")->Vertical(), 0.0f) << "inside the dead zone";
  // The same press is dragged further. The axis gives 0.5 itself, so the dead zone cuts off small
  // pushes without rescaling larger ones; rescaling would give (0.5 - 0.1) / 0.9, about 0.44.
  input.DragStick("Canvas/IOStartPanel/Joy", {0, 0.5f});
  app->Step();
  EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), 0.5f, 1e-4f);
}

TEST_F(PanelFromSceneTest, WhatTheRendererReads) {
  auto* coin = Widget<Image>("Canvas/IOStartPanel/imgCoin");
  ASSERT_NE(coin, nullptr);
  ASSERT_TRUE(coin->sprite);
  EXPECT_EQ(coin->sprite->width(), 2);
  EXPECT_EQ(coin->sprite->height(), 1);
  // Four bytes a pixel in the order red, green, blue, alpha. Blue stays at 255 beside an alpha of
  // 128, so colours are not premultiplied.
  EXPECT_EQ(coin->sprite->pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  // Anchor and pivot are both the top-left corner, so the pivot lands at (20, 720 - 20) = (20,
  // 700). With y growing upwards, the bottom edge is 700 - 64 = 636.
  EXPECT_EQ(coin->GetScreenRect(), Rect(20, 636, 64, 64)) << "top-left corner of a 1280 x 720 screen";
  // The image's own alpha is FF, that is 1; the 0.8 comes down from the CanvasGroup on the parent
  // panel.
  EXPECT_FLOAT_EQ(coin->EffectiveAlpha(), 0.8f);

  auto* text = Widget<Text>("Canvas/IOStartPanel/txtCoin");
  EXPECT_EQ(text->text, "120");
  EXPECT_EQ(text->fontSize, 28);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft);
  EXPECT_EQ(text->font, "Fonts/Main");

  auto* bar = Widget<Image>("Canvas/IOStartPanel/imgHPBar");
  EXPECT_EQ(bar->type, Image::Type::Filled);
  EXPECT_EQ(bar->fillMethod, Image::FillMethod::Horizontal);
  // The whole bar is 400 wide around x = 640, so it spans 440 to 840. A quarter is 100 pixels and
  // starts at 840 - 100 = 740; filled from the left it would start at 440.
  EXPECT_EQ(bar->GetFilledScreenRect(), Rect(740, 550, 100, 20)) << "a quarter, filled from the right";
  bar->SetFillAmount(1.5f);
  EXPECT_EQ(bar->fillAmount(), 1.0f);

  Json dump = DumpObject(bar->gameObject());
  EXPECT_NE(dump.dump().find("\"Filled\""), std::string::npos) << dump.dump();
}

TEST_F(PanelFromSceneTest, ScaledScreenKeepsTheLayout) {
  // A taller phone screen, matched on height: scale 1.5, corners stay in their corners.
  EventSystem::Current().SetScreenSize(2400, 1080);
  // The coin sits 20 x 1.5 = 30 from the left, with its bottom at 1080 - 30 - 96 = 954. The
  // stick's centre is at 160 x 1.5 = 240, and half of its 300 pixels back from there is 90.
  EXPECT_EQ(Widget<Image>("Canvas/IOStartPanel/imgCoin")->GetScreenRect(), Rect(30, 954, 96, 96));
  EXPECT_EQ(Widget<Image>("Canvas/IOStartPanel/Joy")->GetScreenRect(), Rect(90, 90, 300, 300));
  ASSERT_TRUE(input.Click("Canvas/IOStartPanel/btnStart"));
  app->Step();
  EXPECT_EQ(panel->GetComponent<PanelProbe>()->startClicks, 1);
}

TEST_F(PanelFromSceneTest, TemplateCopiesReportToTheirOwnCard) {
  auto tpl = app->assets().Require<Template>("Prefabs/RoleCard");
  GameObject* a = Object::Instantiate(*tpl, panel->transform());
  // A copy of a live card, as the role list makes them: its handler follows into the copy.
  GameObject* b = Object::Instantiate(a, panel->transform());
  // Both cards start in the middle of the panel. The move puts b's centre at (840, 460), outside
  // a, which spans 580 to 700 by 280 to 440, so the tap cannot land on a.
  b->GetComponent<RectTransform>()->SetAnchoredPosition({200, 100});
  input.ClickAt(b->GetComponent<RectTransform>()->GetScreenRect().center());
  app->Step();
  // The binding's target is a dot, the button's own object. A copy that kept pointing at its
  // source would put the argument in a's list.
  EXPECT_TRUE(a->GetComponent<PanelProbe>()->roleArgs.empty());
  EXPECT_EQ(b->GetComponent<PanelProbe>()->roleArgs, std::vector<std::string>{"card"});
}

struct BadFileCase {
  const char* name;
  const char* component;
  const char* fragment;
};
// GoogleTest prints a parameter through this operator; without it a failing case would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const BadFileCase& c) { return os << c.name; }

class BadWidgetFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadWidgetFile, NamesTheFileTheFieldAndTheProblem) {
  testing_support::TestApp app;
  app.AddAsset("UI/Broken.png", "not a picture");
  app.AddAsset("Scenes/Bad.json", std::string(R"({ "objects": [ { "name": "Canvas", "components": [
      { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [ { "name": "w", "components": [
      { "type": "RectTransform" }, )") +
                                      GetParam().component + "] } ] } ] }");
  try {
    app->scenes().LoadSceneNow("Bad");
    // FAIL leaves the test by returning, so a scene that loads does not reach the catch block. An
    // exception of another type is not caught here and makes GoogleTest fail the test.
    FAIL() << "loaded";
  } catch (const AssetError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("Bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().fragment), std::string::npos) << msg;
  }
}

// "Middle" is the beginning of valid names such as MiddleLeft, so a prefix must not be accepted.
// In the picture case the fault is in the PNG, yet the message must still name the scene that uses
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWidgetFile,
    ::testing::Values(
        BadFileCase{"UnknownFillMethod", R"({ "type": "Image", "fillMethod": "Diagonal" })",
                    "unknown value \"Diagonal\" (expected one of Horizontal, Vertical, Radial360)"},
        BadFileCase{"UnknownAlignment", R"({ "type": "Text", "alignment": "Middle" })", "alignment"},
        BadFileCase{"HandlerWithoutMethod", R"({ "type": "Button", "onClick": [ { "target": "Canvas" } ] })",
                    "needs a \"method\""},
        BadFileCase{"HandlerOnMissingObject",
                    R"({ "type": "Button", "onClick": [ { "target": "Canvas/Nope", "method": "m" } ] })",
                    "no object at path \"Canvas/Nope\""},
        BadFileCase{"BrokenPicture", R"({ "type": "Image", "sprite": "UI/Broken" })", "not a readable PNG"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
