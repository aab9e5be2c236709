// The VM wrapper: environments, chunks, fields, calls, errors and the sandbox.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/script/LuaVM.h"

using namespace engine;

namespace {

// A VM with no bound classes, so these tests see only the standard libraries.
class LuaVMTest : public ::testing::Test {
 protected:
  LuaVMOptions Options() {
    LuaVMOptions o;
    o.bindings = &none;
    return o;
  }
  LuaBindings none;
  LuaVM vm{Options()};
  LogCapture log;
};

TEST_F(LuaVMTest, EnvironmentReadsFallBackToGlobalsAndWritesStayInIt) {
  ASSERT_TRUE(vm.DoString("shared = 'from globals'; function greet(n) return 'hi ' .. n end", "globals"));
  LuaTable a = vm.NewEnvironment();
  LuaTable b = vm.NewEnvironment();
  ASSERT_TRUE(a.Set("self", std::string("panel A")));

  LuaResults r = vm.DoString("seen = shared; own = greet(self); shared = 'shadowed'; return own", "a", a);
  ASSERT_TRUE(r);
  ASSERT_EQ(r.values.size(), 1u);
  EXPECT_EQ(*r.values[0].AsString(), "hi panel A");

  EXPECT_EQ(a.Get<std::string>("seen"), "from globals");
  EXPECT_EQ(a.Get<std::string>("shared"), "shadowed");
  // The write went to the environment: the globals and a second environment are untouched.
  EXPECT_EQ(vm.Globals().Get<std::string>("shared"), "from globals");
  EXPECT_EQ(vm.Globals().TypeOf("own"), LuaType::Nil);
  EXPECT_EQ(b.Get<std::string>("shared"), "from globals");
  EXPECT_EQ(b.TypeOf("own"), LuaType::Nil);
  // Reads through the handle fall back the same way.
  EXPECT_TRUE(a.Get<LuaFunction>("greet").has_value());
}

TEST_F(LuaVMTest, TablesAndMetatablesBuiltByHand) {
  // The shape the script-bound behaviours use: a table, a metatable whose __index is the
  // globals, the metatable handle disposed once set.
  LuaTable env = vm.NewTable();
  {
    LuaTable meta = vm.NewTable();
    ASSERT_TRUE(meta.Set("__index", vm.Globals()));
    ASSERT_TRUE(vm.SetMetaTable(env, meta));
    meta.Dispose();
    EXPECT_FALSE(meta.valid());
  }
  vm.Tick();
  ASSERT_TRUE(vm.DoString("x = math.max(3, 7)", "meta", env));
  EXPECT_EQ(env.Get<int>("x"), 7);

  ASSERT_TRUE(vm.SetMetaTable(env, LuaTable()));
  EXPECT_FALSE(vm.DoString("x = math.max(1, 2)", "nometa", env)) << "without the metatable math is not visible";

  LuaTable list = vm.NewTable();
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(list.Set(i, i * 10));
  ASSERT_TRUE(list.Set("name", "list"));
  EXPECT_EQ(list.Length(), 3);
  EXPECT_EQ(list.Get<int>(2), 20);
  EXPECT_EQ(list.Pairs().size(), 4u);
  EXPECT_EQ(list.Get<int>(9), std::nullopt);
}

TEST_F(LuaVMTest, FunctionsTakeAndGiveTypedValues) {
  LuaTable env = vm.NewEnvironment();
  ASSERT_TRUE(vm.DoString(R"(
    function add(a, b) return a + b end
    function describe(flag, n, x, s) return tostring(flag) .. ' ' .. math.type(n) .. ' ' .. x .. ' ' .. s end
    function pair() return 'left', 2 end
    function istable(t) return type(t) == 'table' and t.k == 'v' end
  )",
                          "fns", env));
  LuaFunction add = *env.Get<LuaFunction>("add");
  EXPECT_EQ(add.Call<int>(2, 3), 5);
  EXPECT_DOUBLE_EQ(*add.Call<double>(0.5, 0.25), 0.75);
  EXPECT_EQ(env.Get<LuaFunction>("describe")->Call<std::string>(true, 4, 1.5, "s"), "true integer 1.5 s");

  LuaResults pair = env.Get<LuaFunction>("pair")->CallResults();
  ASSERT_TRUE(pair);
  ASSERT_EQ(pair.values.size(), 2u);
  EXPECT_EQ(*pair.values[0].AsString(), "left");
  EXPECT_EQ(*pair.values[1].AsInteger(), 2);

  LuaTable t = vm.NewTable();
  t.Set("k", "v");
  EXPECT_EQ(env.Get<LuaFunction>("istable")->Call<bool>(t), true);
  // A copied handle is the same function; the copy survives the original.
  LuaFunction copy = add;
  EXPECT_TRUE(copy == add);
  add.Dispose();
  EXPECT_EQ(copy.Call<int>(1, 1), 2);
}

// Each bad script is logged once with its chunk name and line, and the VM goes on working.
struct ErrorCase {
  const char* what;
  const char* code;
  const char* fragment;
};

TEST_F(LuaVMTest, ErrorsAreLoggedWithChunkAndLine) {
  const ErrorCase cases[] = {
      {"syntax error", "local a = 1\nlocal b = = 2", "startpanel:2:"},
      {"runtime error", "local t = nil\n\nreturn t.x", "startpanel:3: attempt to index a nil value"},
      {"calling nil", "\nmissing()", "startpanel:2: attempt to call a nil value (global 'missing')"},
      {"error()", "error('boom')", "startpanel:1: boom"},
      {"error with a table", "error({})", "error object is a table value"},
  };
  for (const ErrorCase& c : cases) {
    log.Clear();
    LuaResults r = vm.DoString(c.code, "startpanel");
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.what << ": " << r.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << c.what;
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << c.what;
  }
  EXPECT_TRUE(vm.DoString("return 1", "after"));
}

TEST_F(LuaVMTest, FailedCallsAndWrongTypesGiveEmptyResults) {
  LuaTable env = vm.NewEnvironment();
  ASSERT_TRUE(vm.DoString("function fails()\n  local x = {} + 1\nend\nfunction word() return 'yes' end\nnumber = 3",
                          "endpanel", env));

  EXPECT_FALSE(env.Get<LuaFunction>("fails")->Call());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "endpanel:2: attempt to perform arithmetic"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "stack traceback")) << "the log carries the traceback";

  log.Clear();
  EXPECT_EQ(env.Get<LuaFunction>("word")->Call<bool>(), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "endpanel:4")) << "names the function whose result was wrong";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boolean expected, got string"));

  log.Clear();
  EXPECT_EQ(env.Get<LuaFunction>("number"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "field 'number': function expected, got number"));
  EXPECT_EQ(env.Get<int>("word"), std::nullopt);
  EXPECT_EQ(env.Get<std::string>("number"), std::nullopt) << "numbers are not read as text";
  EXPECT_EQ(env.Get<int>("fails"), std::nullopt);

  log.Clear();
  EXPECT_EQ(env.Get<LuaFunction>("ondestroy"), std::nullopt);
  EXPECT_TRUE(log.Entries().empty()) << "a missing hook is no error";
  EXPECT_FALSE(LuaFunction().Call());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing Lua function"));
}

TEST_F(LuaVMTest, ErrorsInMetamethodsOfFieldAccessAreLogged) {
  LuaTable t = *vm.DoString(
                      "return setmetatable({}, {__index = function() error('no reading') end,"
                      " __newindex = function() error('no writing') end})",
                      "guarded")
                    .values[0]
                    .AsTable();
  EXPECT_EQ(t.Get<int>("x"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "guarded:1: no reading"));
  EXPECT_FALSE(t.Set("x", 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "guarded:1: no writing"));
}

TEST_F(LuaVMTest, UnsafeLibrariesAreAbsent) {
  for (const char* name : {"io", "os", "debug", "package", "require", "dofile", "loadfile"}) {
    EXPECT_EQ(vm.Globals().TypeOf(name), LuaType::Nil) << name;
    LuaResults r = vm.DoString(std::string("return ") + name, "probe");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r.values.empty() || r.values[0].isNil()) << name;
  }
  for (const char* name : {"string", "table", "math", "utf8", "coroutine", "print", "load", "pcall"})
    EXPECT_NE(vm.Globals().TypeOf(name), LuaType::Nil) << name;
  EXPECT_EQ(vm.DoString("return string.dump").values[0].type(), LuaType::Nil);
}

TEST_F(LuaVMTest, BinaryChunksAreRefused) {
  // The signature alone makes Lua treat a chunk as precompiled; text mode refuses it before
  // reading further.
  const std::string binary = std::string("\x1bLua\x54") + std::string(40, '\0');
  LuaResults direct = vm.DoString(binary, "blob");
  EXPECT_FALSE(direct);
  EXPECT_NE(direct.error.find("binary chunk"), std::string::npos) << direct.error;

  LuaTable env = vm.NewEnvironment();
  env.Set("blob", binary);
  for (const char* mode : {"nil", "'b'", "'bt'"}) {
    LuaResults r =
        vm.DoString(std::string("local f, err = load(blob, 'blob', ") + mode + ") return f == nil, err", "loader", env);
    ASSERT_TRUE(r) << mode;
    EXPECT_EQ(*r.values[0].AsBoolean(), true) << mode;
    EXPECT_NE(r.values[1].AsString()->find("binary chunk"), std::string::npos) << mode;
  }
  // Text chunks still load, in a given environment too.
  LuaResults text = vm.DoString("local e = {v = 5} return load('return v', 'inner', 't', e)()", "loader");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text.values[0].AsInteger(), 5);
  LuaResults plain = vm.DoString("return load('return 1 + 1')()", "loader");
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_EQ(*plain.values[0].AsInteger(), 2);
}

TEST_F(LuaVMTest, PrintAndWarningsGoToTheLog) {
  ASSERT_TRUE(vm.DoString("print('coins', 30, nil) warn('low ', 'memory')", "talk"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "coins\t30\tnil"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "low memory"));
}

TEST(LuaVMLimitsTest, RunawayScriptsFailAndTheVMGoesOn) {
  LuaBindings none;
  LuaVMOptions o;
  o.bindings = &none;
  o.memoryLimit = 8u << 20;
  o.instructionLimit = 1'000'000;
  LuaVM vm(o);
  LogCapture log;

  EXPECT_FALSE(vm.DoString("while true do end", "spin"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "spin:1: script ran longer than its limit"));

  EXPECT_FALSE(vm.DoString("local t = {} for i = 1, 1e9 do t[i] = {i, i} end", "hog"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not enough memory"));
  vm.Tick();
  EXPECT_TRUE(vm.DoString("return #string.rep('x', 1000)", "after"));

  // Each call from native code gets its own budget.
  LuaTable env = vm.NewEnvironment();
  ASSERT_TRUE(vm.DoString("function work() local s = 0 for i = 1, 50000 do s = s + i end return s end", "w", env));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(env.Get<LuaFunction>("work")->Call<long long>(), 1250025000LL);
}

TEST(LuaVMLifetimeTest, HandlesOutlivingTheirVMAreHarmless) {
  LuaBindings none;
  LuaVMOptions o;
  o.bindings = &none;
  LuaFunction f;
  LuaTable t;
  {
    LuaVM vm(o);
    t = vm.NewEnvironment();
    ASSERT_TRUE(vm.DoString("function f() return 1 end", "gone", t));
    f = *t.Get<LuaFunction>("f");
  }
  LogCapture log;
  EXPECT_FALSE(f.valid());
  EXPECT_FALSE(f.Call());
  EXPECT_EQ(t.Get<int>("x"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "closed Lua VM"));
  LuaFunction copy = f;
  EXPECT_FALSE(copy.valid());
}

TEST(LuaVMLifetimeTest, DisposingFromInsideAScriptWaitsForTheCallToEnd) {
  struct Host {};
  LuaBindings bindings;
  LuaVM* running = nullptr;
  bindings.Class<Host>("Host").Static("Close", [&running] { running->Dispose(); });
  LuaVMOptions o;
  o.bindings = &bindings;
  LuaVM vm(o);
  running = &vm;
  LuaResults r = vm.DoString("Host.Close() local t = {} for i = 1, 100 do t[i] = i end return #t", "closer");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.values[0].AsInteger(), 100);
  EXPECT_FALSE(vm.isOpen());
  LogCapture log;
  EXPECT_FALSE(vm.DoString("return 1", "late"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the Lua VM is closed"));
}

TEST_F(LuaVMTest, CoroutinesRunInsideTheSandbox) {
  LuaResults r = vm.DoString(R"(
    local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
    return co(1), co(10)
  )",
                             "co");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.values[0].AsInteger(), 2);
  EXPECT_EQ(*r.values[1].AsInteger(), 20);
}

}  // namespace
