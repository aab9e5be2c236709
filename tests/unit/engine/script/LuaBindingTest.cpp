// Native classes reached from scripts: statics, methods, fields, callbacks, destroyed objects.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/script/LuaVM.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

std::vector<std::string> g_journal;
int g_created = 0;

// Keeps script callbacks the way an interface button keeps its click listeners.
struct Clicker : Component {
  std::string label = "start";
  int clicks = 0;
  std::vector<LuaFunction> listeners;
  std::vector<std::function<void(int)>> valueListeners;

  void AddListener(LuaFunction f) { listeners.push_back(std::move(f)); }
  void OnValue(std::function<void(int)> f) { valueListeners.push_back(std::move(f)); }
  int Click() {
    ++clicks;
    for (auto& f : listeners) f.Call(this);
    return clicks;
  }
  int Twice(int x) const { return 2 * x; }
};

struct FancyClicker : Clicker {
  std::string theme = "dark";
};

// A class with statics only, bound process-wide.
struct BuildInfo {
  static std::string Version() { return "1.2.0"; }
};
ARENA_LUA_CLASS(BuildInfo, "BuildInfoForTests") { cls.Static("Version", &BuildInfo::Version); }

// Components whose serialised fields scripts reach without binding them a second time.
struct Gauge : Component {
  int level = 2;
  std::vector<float> marks{0.5f, 1.0f};
  ObjectRef<Clicker> needle;
};
struct RedGauge : Gauge {
  std::string tint = "red";
  std::string Describe() const { return tint + " " + std::to_string(level); }
};
ARENA_COMPONENT(Gauge) {
  type.Field("level", &Gauge::level);
  type.Field("marks", &Gauge::marks);
  type.Field("needle", &Gauge::needle);
}
ARENA_COMPONENT(RedGauge) {
  type.Base<Gauge>();
  type.Field("tint", &RedGauge::tint);
}

Clicker* FindClicker(const std::string& name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->GetComponent<Clicker>() : nullptr;
}

class LuaBindingTest : public ::testing::Test {
 protected:
  LuaBindingTest() {
    g_journal.clear();
    g_created = 0;
    bindings.Class<Clicker>("Clicker")
        .Static("Find", &FindClicker)
        .Static("Add", [](int a, int b) { return a + b; })
        .Static("Fail", []() -> int { throw std::runtime_error("no coins left"); })
        .StaticProperty(
            "created", [] { return g_created; }, [](int v) { g_created = v; })
        .Method("AddListener", &Clicker::AddListener)
        .Method("OnValue", &Clicker::OnValue)
        .Method("Click", &Clicker::Click)
        .Method("Twice", &Clicker::Twice)
        .Field("label", &Clicker::label)
        .Field("clicks", &Clicker::clicks)
        .Property("name", [](const Clicker& c) { return c.gameObject()->name(); });
    bindings.Class<FancyClicker>("Game.FancyClicker").Base<Clicker>().Field("theme", &FancyClicker::theme);
    bindings.Class<BuildInfo>("Journal")
        .Static("Note", [](const std::string& s) { g_journal.push_back(s); })
        .Static("Check", [](Clicker* c) { g_journal.push_back(c ? "object " + c->label : "null"); });

    GameObject* go = GameObject::Create("Start");
    button = go->AddComponent<Clicker>();
    LuaVMOptions o;
    o.bindings = &bindings;
    vm = std::make_unique<LuaVM>(o);
    env = vm->NewEnvironment();
    env.Set("self", button);
  }

  LuaResults Run(const std::string& code) { return vm->DoString(code, "panel", env); }

  testing_support::TestApp app;
  LuaBindings bindings;
  Clicker* button = nullptr;
  std::unique_ptr<LuaVM> vm;
  LuaTable env;
  LogCapture log;
};

TEST_F(LuaBindingTest, StaticAndInstanceOperationsAndFields) {
  LuaResults r = Run(R"(
    local c = Clicker.Find("Start")
    c.label = "go"
    c.clicks = c.clicks + 4
    Clicker.created = 7
    return Clicker.Add(2, 3), c:Twice(21), c.label, c.name, Clicker.created, c == self, Clicker.Find("Nobody")
  )");
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.values.size(), 7u);
  EXPECT_EQ(*r.values[0].AsInteger(), 5);
  EXPECT_EQ(*r.values[1].AsInteger(), 42);
  EXPECT_EQ(*r.values[2].AsString(), "go");
  EXPECT_EQ(*r.values[3].AsString(), "Start");
  EXPECT_EQ(*r.values[4].AsInteger(), 7);
  EXPECT_EQ(*r.values[5].AsBoolean(), true) << "two handles on one object are equal";
  EXPECT_TRUE(r.values[6].isNil()) << "a missing object reads as nil";
  EXPECT_EQ(button->label, "go");
  EXPECT_EQ(button->clicks, 4);
  EXPECT_EQ(g_created, 7);
  EXPECT_EQ(env.Get<Clicker*>("self"), button);
  EXPECT_EQ(vm->DoString("return BuildInfoForTests", "x").values[0].type(), LuaType::Nil)
      << "a VM given its own table does not see the process-wide one";
}

TEST_F(LuaBindingTest, MisuseIsALoggedScriptError) {
  struct Case {
    const char* code;
    const char* fragment;
  };
  const Case cases[] = {
      {"Clicker.Add('two', 1)", "panel:1: bad argument #1 to 'Clicker.Add' (number expected, got string)"},
      {"Clicker.Add(1.5, 1)", "bad argument #1 to 'Clicker.Add' (integer expected, got number)"},
      {"self.Twice(4)", "bad argument #1 to 'Clicker:Twice' (object (call methods with ':') expected, got number)"},
      {"\nClicker.Fail()", "panel:2: Clicker.Fail: no coins left"},
      {"self.name = 'x'", "panel:1: Clicker.name is read-only"},
      {"self.colour = 1", "Clicker has no field 'colour'"},
      {"return self.colour", "Clicker has no member 'colour'"},
      {"return Clicker.nothing", "Clicker has no member 'nothing'"},
      {"self.clicks = 'many'", "panel:1: bad value for 'Clicker.clicks' (number expected, got string)"},
      {"Clicker.created = 1.5", "bad value for 'Clicker.created' (integer expected, got number)"},
      {"Journal.Check(Journal)", "bad argument #1 to 'Journal.Check' (object expected, got table)"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(Run(c.code)) << c.code;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << c.code;
  }
  // A script can catch a native failure itself.
  LuaResults caught = Run("local ok, err = pcall(Clicker.Fail) return ok, err");
  ASSERT_TRUE(caught);
  EXPECT_FALSE(*caught.values[0].AsBoolean());
  EXPECT_NE(caught.values[1].AsString()->find("no coins left"), std::string::npos);
  EXPECT_EQ(button->clicks, 0);
}

TEST_F(LuaBindingTest, CallbacksFromScriptsIntoNativeCodeAndBack) {
  ASSERT_TRUE(Run(R"(
    self:AddListener(function(sender)
      count = (count or 0) + 1
      Journal.Note("clicked " .. sender.name .. " " .. sender.clicks)
    end)
    self:OnValue(function(v) Journal.Note("value " .. v) end)
    function press()
      Journal.Note("press")
      local n = self:Click()
      Journal.Note("pressed " .. n)
      return n
    end
  )"));
  // Native code keeps the script's function and calls it later, like a button click.
  button->Click();
  button->valueListeners.at(0)(7);
  // Native -> Lua -> native -> Lua -> native.
  EXPECT_EQ(env.Get<LuaFunction>("press")->Call<int>(), 2);
  EXPECT_EQ(g_journal,
            (std::vector<std::string>{"clicked Start 1", "value 7", "press", "clicked Start 2", "pressed 2"}));
  EXPECT_EQ(env.Get<int>("count"), 2);

  // A native function handed to the script.
  std::vector<std::string> heard;
  env.Set("notify", std::function<void(std::string, int)>(
                        [&](std::string s, int n) { heard.push_back(s + ":" + std::to_string(n)); }));
  ASSERT_TRUE(Run("notify('closed', 3)"));
  EXPECT_EQ(heard, (std::vector<std::string>{"closed:3"}));

  // A failing listener is logged; the other listeners and the caller go on.
  ASSERT_TRUE(
      Run("self:AddListener(function() error('listener broke') end)"
          " self:AddListener(function() Journal.Note('after') end)"));
  g_journal.clear();
  log.Clear();
  EXPECT_EQ(button->Click(), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "panel:1: listener broke"));
  EXPECT_EQ(g_journal, (std::vector<std::string>{"clicked Start 3", "after"}));
  // The same failure deep inside a script's own call to native code leaves that script running.
  g_journal.clear();
  EXPECT_EQ(env.Get<LuaFunction>("press")->Call<int>(), 4);
  EXPECT_EQ(g_journal, (std::vector<std::string>{"press", "clicked Start 4", "after", "pressed 4"}));
}

TEST_F(LuaBindingTest, NativeCallsFromACoroutine) {
  LuaResults r = Run(R"(
    self:AddListener(function(s) Journal.Note('in co ' .. s.clicks) end)
    local co = coroutine.wrap(function()
      local a = self:Click()
      coroutine.yield(a)
      return self:Click() + Clicker.Add(10, 0)
    end)
    return co(), co()
  )");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.values[0].AsInteger(), 1);
  EXPECT_EQ(*r.values[1].AsInteger(), 12);
  EXPECT_EQ(g_journal, (std::vector<std::string>{"in co 1", "in co 2"}));
}

TEST_F(LuaBindingTest, ADestroyedObjectIsHarmless) {
  ASSERT_TRUE(Run("held = Clicker.Find('Start') held:AddListener(function() end)"));
  Object::DestroyImmediate(button->gameObject());

  LuaResults r = Run("return held.label, tostring(held), Clicker.Find('Start') == nil");
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.values[0].isNil()) << "a destroyed object's fields read as nil";
  EXPECT_EQ(*r.values[1].AsString(), "Clicker (destroyed)");
  EXPECT_EQ(*r.values[2].AsBoolean(), true);

  log.Clear();
  EXPECT_FALSE(Run("\nheld:Click()"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "panel:2: bad argument #1 to 'Clicker:Click' (the Clicker was destroyed)"));
  EXPECT_FALSE(Run("held.label = 'x'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot set Clicker.label: the object was destroyed"));

  // Handed back to native code it is null, never a dangling pointer.
  ASSERT_TRUE(Run("Journal.Check(held)"));
  EXPECT_EQ(g_journal, (std::vector<std::string>{"null"}));
  EXPECT_EQ(env.Get<Clicker*>("held"), std::optional<Clicker*>(nullptr));
  EXPECT_TRUE(env.Get<LuaValue>("self")->isNil());
}

TEST_F(LuaBindingTest, DerivedClassesAnswerToTheirBaseMembers) {
  GameObject* go = GameObject::Create("Fancy");
  auto* fancy = go->AddComponent<FancyClicker>();
  // Passed as its base type, it still gets the members of what it is.
  env.Set("fancy", static_cast<Clicker*>(fancy));
  LuaResults r = Run(R"(
    fancy.theme = "light"
    fancy.label = "fancy"
    return fancy:Twice(2), fancy.theme, tostring(fancy), type(Game.FancyClicker)
  )");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.values[0].AsInteger(), 4);
  EXPECT_EQ(*r.values[1].AsString(), "light");
  EXPECT_EQ(*r.values[2].AsString(), "Game.FancyClicker: Fancy");
  EXPECT_EQ(*r.values[3].AsString(), "table");
  EXPECT_EQ(fancy->label, "fancy");
  EXPECT_FALSE(Run("self.theme = 'x'")) << "a plain Clicker has no theme";
  EXPECT_FALSE(Run("return fancy:Twice('x')"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad argument #2 to 'Game.FancyClicker:Twice'"));
}

TEST_F(LuaBindingTest, SerialisedFieldsOfComponentsServeScriptsToo) {
  // Bound with a method only: the fields and the base come from the component table.
  bindings.Class<Gauge>("Gauge");
  bindings.Class<RedGauge>("RedGauge").Method("Describe", &RedGauge::Describe);
  LuaVMOptions o;
  o.bindings = &bindings;
  vm = std::make_unique<LuaVM>(o);
  env = vm->NewEnvironment();
  GameObject* go = GameObject::Create("Dial");
  auto* gauge = go->AddComponent<RedGauge>();
  gauge->needle.Reset(button);
  env.Set("gauge", gauge);
  LuaResults r = Run(R"(
    gauge.level = gauge.level + 5
    gauge.marks = { 0.25, gauge.marks[2] * 3 }
    gauge.tint = "blue"
    return gauge:Describe(), gauge.needle.label, #gauge.marks
  )");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.values[0].AsString(), "blue 7");
  EXPECT_EQ(*r.values[1].AsString(), "start") << "a reference reads as the object it names";
  EXPECT_EQ(*r.values[2].AsInteger(), 2);
  EXPECT_EQ(gauge->marks, (std::vector<float>{0.25f, 3.0f}));

  const struct {
    const char* code;
    const char* fragment;
  } cases[] = {
      {"gauge.level = 'high'", "bad value for 'RedGauge.level' (expected a whole number, got string)"},
      {"gauge.marks = { 1, 'x' }", "bad value for 'RedGauge.marks' ([1]: expected a number, got string)"},
      {"gauge.needle = gauge", "RedGauge.needle is read-only"},
      {"local t = {} t[1] = t gauge.marks = t", "nested too deeply (or in itself)"},
  };
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_FALSE(Run(c.code)) << c.code;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << c.code;
  }
  EXPECT_EQ(gauge->level, 7) << "a refused value leaves the field as it was";
}

TEST(LuaBindingRegistryTest, ClassesBoundProcessWideReachEveryVM) {
  LuaVM a;
  LuaVM b;
  for (LuaVM* vm : {&a, &b}) {
    LuaResults r = vm->DoString("return BuildInfoForTests.Version()", "version");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(*r.values[0].AsString(), "1.2.0");
  }
  // Scripts of one VM never see the globals of another.
  ASSERT_TRUE(a.DoString("secret = 1", "a"));
  EXPECT_EQ(b.Globals().TypeOf("secret"), LuaType::Nil);
}

}  // namespace
