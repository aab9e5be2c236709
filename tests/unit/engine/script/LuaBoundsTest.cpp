// Scripts cannot hang the game: a call past its instruction or time bound is stopped for good
// (no pcall in the script holds it), the work of the string patterns, of table.move and of the
// library functions that handle megabytes in one call counts,
// finalizers cannot be set, an interrupt stops everything; and the patterns still match as
// Lua's own do.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/script/LuaVM.h"

using namespace engine;

namespace {

// A clock that moves on by `step` each time the watchdog reads it.
struct SteppingClock {
  std::chrono::milliseconds step;
  std::shared_ptr<std::chrono::steady_clock::time_point> now =
      std::make_shared<std::chrono::steady_clock::time_point>();
  std::function<std::chrono::steady_clock::time_point()> Fn() const {
    return [now = now, step = step] { return *now += step; };
  }
};

class LuaBoundsTest : public ::testing::Test {
 protected:
  LuaVMOptions Options(std::uint64_t instructions, std::chrono::milliseconds time = {}) {
    LuaVMOptions o;
    o.bindings = &none;
    o.memoryLimit = 16u << 20;
    o.instructionLimit = instructions;
    o.timeLimit = time;
    o.clock = SteppingClock{std::chrono::milliseconds(100)}.Fn();
    return o;
  }
  // The VM still answers, within its bounds.
  static void StillWorks(const LuaVM& vm) {
    LuaResults r = vm.DoString("local s = 0 for i = 1, 1000 do s = s + i end return s", "after");
    ASSERT_TRUE(r) << r.error;
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(*r.values[0].AsInteger(), 500500);
  }
  LuaBindings none;
  LogCapture log;
};

struct Hostile {
  const char* what;
  const char* code;
};

const Hostile kHostile[] = {
    {"a pcall around an endless loop", "while true do pcall(function() while true do end end) end"},
    {"an xpcall whose handler loops too",
     "while true do xpcall(function() while true do end end, function(m) while true do end end) end"},
    {"a coroutine resumed under pcall",
     "local co = coroutine.wrap(function() while true do end end)\n"
     "while true do pcall(co) end"},
    {"a chunk loaded and run under pcall", "while true do pcall(load('while true do end')) end"},
    {"a closing method that loops",
     "do local c <close> = setmetatable({}, {__close = function() while true do end end})\n"
     "while true do end end"},
    {"a backtracking string.find", "return string.find(string.rep('a', 20000), '.-.-.-.-.-b')"},
    {"a backtracking gsub under pcall",
     "while true do pcall(string.gsub, string.rep('a', 20000), 'a-a-a-a-b', '') end"},
    {"a plain find with many near misses",
     "local s = string.rep('a', 200000) return s:find(s:sub(1, 100000) .. 'b', 1, true)"},
    {"table.move over a huge range", "return table.move({}, 1, math.maxinteger - 1, 2)"},
    // Few instructions, each a library call over megabytes.
    {"string.upper again and again on a 4 MB string",
     "local s = string.rep('a', 4 << 20) for i = 1, 3000 do s = s:upper() end"},
    {"string.rep of an empty string", "return string.rep('', math.maxinteger)"},
    {"table.concat of a long list again and again",
     "local t = {} for i = 1, 50000 do t[i] = 'abcdefgh' end for i = 1, 3000 do local s = table.concat(t) end"},
    {"table.sort of a long list again and again",
     "local t = {} for i = 1, 100000 do t[i] = i end for i = 1, 3000 do table.sort(t) end"},
};

TEST_F(LuaBoundsTest, EachHostileScriptIsStoppedByItsInstructionBoundAndTheVMGoesOn) {
  LuaVM vm(Options(2'000'000));
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    log.Clear();
    LuaResults r = vm.DoString(h.code, "hostile");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.stopped) << r.error;
    EXPECT_NE(r.error.find("script ran longer than its limit of 2000000 instructions and was stopped"),
              std::string::npos)
        << r.error;
    StillWorks(vm);
  }
}

TEST_F(LuaBoundsTest, TheWatchdogStopsWorkInLuaAndInsideCFunctions) {
  // No instruction bound: only the clock, which moves 100 ms at each reading.
  LuaVM vm(Options(0, std::chrono::milliseconds(1000)));
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    LuaResults r = vm.DoString(h.code, "hostile");
    EXPECT_TRUE(r.stopped) << r.error;
    EXPECT_NE(r.error.find("script ran longer than its time limit of 1 s and was stopped"), std::string::npos)
        << r.error;
    StillWorks(vm);
  }
}

TEST_F(LuaBoundsTest, AHookCalledEveryFrameGetsItsOwnSmallerBudget) {
  LuaVM vm(Options(200'000'000));
  LuaTable env = vm.NewEnvironment();
  ASSERT_TRUE(vm.DoString("function update() local s = 0 for i = 1, 300000 do s = s + i end return s end", "u", env));
  LuaFunction update = *env.Get<LuaFunction>("update");
  EXPECT_TRUE(update.CallResults()) << "within the VM's limit";
  LuaResults r = update.CallResultsWithin(100'000);
  EXPECT_TRUE(r.stopped);
  EXPECT_NE(r.error.find("limit of 100000 instructions"), std::string::npos) << r.error;
  EXPECT_TRUE(update.CallResultsWithin(10'000'000));
}

TEST_F(LuaBoundsTest, AStoppedCallStopsTheScriptWhoseGlobalsItReads) {
  LuaVM vm(Options(2'000'000));
  LuaTable panel = vm.NewEnvironment();
  ASSERT_TRUE(vm.DoString(
      "clicks = 0 function onClick() clicks = clicks + 1 while true do end end function count() return clicks end",
      "panel", panel));
  LuaTable other = vm.NewEnvironment();
  ASSERT_TRUE(vm.DoString("function fine() return 1 end", "other", other));
  LuaFunction count = *panel.Get<LuaFunction>("count");

  EXPECT_TRUE(panel.Get<LuaFunction>("onClick")->CallResults().stopped);
  EXPECT_TRUE(vm.IsStopped(panel));
  LuaResults r = count.CallResults();
  EXPECT_TRUE(r.stopped);
  EXPECT_NE(r.error.find("is not called: its script was stopped earlier"), std::string::npos) << r.error;
  EXPECT_TRUE(vm.DoString("clicks = 0", "panel again", panel).stopped);
  // Another script of the same VM, and the globals, go on.
  EXPECT_FALSE(vm.IsStopped(other));
  EXPECT_EQ(other.Get<LuaFunction>("fine")->Call<int>(), 1);
  EXPECT_FALSE(vm.DoString("while true do end", "in the globals").ok);
  EXPECT_FALSE(vm.IsStopped(vm.Globals()));
  StillWorks(vm);
}

TEST_F(LuaBoundsTest, ScriptsCannotSetFinalizers) {
  LuaVM vm(Options(2'000'000));
  LuaResults r = vm.DoString("setmetatable({}, {__gc = function() while true do end end})", "gc");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.stopped);
  EXPECT_NE(r.error.find("scripts may not set \"__gc\" finalizers"), std::string::npos) << r.error;
  // Metatables without one are set as before, and a protected one stays protected.
  r = vm.DoString(R"(
    local t = setmetatable({}, {__index = function(_, k) return k .. '!' end})
    local p = setmetatable({}, {__metatable = 'locked'})
    local ok = pcall(setmetatable, p, {})
    collectgarbage()
    return t.hi, getmetatable(p), ok)",
                  "meta");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.values[0].AsString(), "hi!");
  EXPECT_EQ(*r.values[1].AsString(), "locked");
  EXPECT_FALSE(*r.values[2].AsBoolean());
}

TEST_F(LuaBoundsTest, AnInterruptStopsEveryCallUntilItIsLifted) {
  LuaVM vm(Options(0));
  LuaVM::InterruptAll();
  EXPECT_TRUE(LuaVM::interrupted());
  LuaResults r = vm.DoString("while true do pcall(function() while true do end end) end", "spin");
  EXPECT_TRUE(r.stopped);
  EXPECT_NE(r.error.find("the game is quitting"), std::string::npos) << r.error;
  LuaVM::ResumeAfterInterrupt();
  StillWorks(vm);
}

// What Lua's own library answers for each call (Lua 5.4 reference manual, 6.4 to 6.6).
struct PatternCase {
  const char* call;
  const char* expected;
};

TEST_F(LuaBoundsTest, PatternsAndChargedFunctionsAnswerAsTheStandardLibraryDoes) {
  const PatternCase cases[] = {
      {"string.find('hello world', 'o w')", "5,7"},
      {"string.find('hello', 'l+')", "3,4"},
      {"string.find('hello', '(l)(l)')", "3,4,l,l"},
      {"string.find('hello', '()ll()')", "3,4,3,5"},
      {"string.find('a.b', '.', 1, true)", "2,2"},
      {"string.find('a.b', '%.')", "2,2"},
      {"string.find('abc', 'b', -1)", "nil"},
      {"string.find('abc', '', 10)", "nil"},
      {"string.find('abc', '', 4)", "4,3"},
      {"string.find('abc', '^b')", "nil"},
      {"string.find('a\\0b', '\\0b')", "2,3"},
      {"string.find('a\\0b', '%z')", "2,2"},
      {"string.find('a\\0b', '%Z+')", "1,1"},
      {"string.match('key = value', '(%w+)%s*=%s*(%w+)')", "key,value"},
      {"string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
      {"string.match('THE (quick) fox', '%((%a+)%)')", "quick"},
      {"string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
      {"string.match('THE quick', '%f[%a]%a+', 4)", "quick"},
      {"string.match('hello', '.-(l+)(.*)')", "ll,o"},
      {"string.match('abab', '(ab)%1')", "ab"},
      {"string.match(']', '[]]')", "]"},
      {"string.match('a-z', '[a%-z]+')", "a-z"},
      {"string.match('x9_', '[^%d]+')", "x"},
      {"string.match('2024-01-05', '(%d+)-(%d+)-(%d+)')", "2024,01,05"},
      {"string.match('aaa', 'a?a?a?a')", "aaa"},
      {"string.match('$5', '%$(%d)')", "5"},
      {"string.match('end$', 'd$')", "nil"},
      {"string.match('end$', 'd%$$')", "d$"},
      {"string.gsub('hello world', 'o', '0')", "hell0 w0rld,2"},
      {"string.gsub('abc', '%w', '%0%0')", "aabbcc,3"},
      {"string.gsub('hello world', '(%w+)', '<%1>')", "<hello> <world>,2"},
      {"string.gsub('abc', '', '-')", "-a-b-c-,4"},
      {"string.gsub('hello world', '%w+', {hello = 'HI'})", "HI world,2"},
      {"string.gsub('a b c', '%a', function(c) if c == 'b' then return false end return c:upper() end)", "A b C,3"},
      {"string.gsub('abc', 'b', '%%')", "a%c,1"},
      {"string.gsub('aaa', 'a', 'b', 2)", "bba,2"},
      {"string.gsub('abc', '^a', 'x')", "xbc,1"},
      {"string.gsub('x = 1', '()=()', '%1%2')", "x 34 1,1"},
      {"(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
       "return table.concat(t, ';') end)()",
       "a1;b2"},
      {"(function() local t = {} for c in string.gmatch('abc', '.', 2) do t[#t + 1] = c end "
       "return table.concat(t, ';') end)()",
       "b;c"},
      {"(function() local t = {} for w in ('one two'):gmatch('%a*') do t[#t + 1] = '[' .. w .. ']' end "
       "return table.concat(t) end)()",
       "[one][two]"},
      {"xpcall(error, function(m) return 'handled: ' .. m end, 'boom', 0)", "false,handled: boom"},
      {"xpcall(function(a, b) return a + b end, print, 2, 3)", "true,5"},
      {"coroutine.wrap(function() return xpcall(function() return coroutine.yield(7) end, print) end)()", "7"},
      {"select('#', table.move({1, 2, 3}, 1, 3, 2))", "1"},
      {"table.concat(table.move({1, 2, 3}, 1, 3, 2), ',')", "1,1,2,3"},
      {"table.concat(table.move({1, 2, 3}, 2, 3, 1), ',')", "2,3,3"},
      {"table.concat(table.move({1, 2}, 1, 2, 3, {9, 8}), ',')", "9,8,1,2"},
      {"('abc'):upper(), ('ABC'):lower(), ('abc'):reverse()", "ABC,abc,cba"},
      {"string.rep('ab', 3, ','), string.rep('x', 0), string.rep('', 5)", "ab,ab,ab,,"},
      {"string.byte('abc', 1, -1)", "97,98,99"},
      {"string.sub('hello', 2, -2), string.char(104, 105)", "ell,hi"},
      {"string.format('%d-%s-%5.1f', 7, 'x', 2.25)", "7-x-  2.2"},
      {"string.unpack('<i2', string.pack('<i2', 513))", "513,3"},
      {"table.concat({1, 2, 3}, '-', 2), table.concat({}, ','), table.concat({'a'}, ',', 3, 2)", "2-3,,"},
      {"(function() local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 4) "
       "local r = table.remove(t, 2) return r, table.remove(t), table.concat(t, ',') end)()",
       "1,4,0,2,3"},
      {"(function() local t = {3, 1, 2} table.sort(t) table.sort(t, function(a, b) return a > b end) "
       "return table.concat(t, ',') end)()",
       "3,2,1"},
      {"table.unpack({1, 2, 3}, 2), table.pack(1, nil, 3).n", "2,3"},
      {"utf8.len('h\\u{e9}llo'), utf8.char(72, 233), utf8.codepoint('h\\u{e9}', 1, -1)", "5,H\xC3\xA9,104,233"},
      {"utf8.offset('h\\u{e9}llo', 3), utf8.offset('abc', -1)", "4,3"},
      {"collectgarbage('count') > 0, collectgarbage(), collectgarbage('isrunning')", "true,0,true"},
  };
  LuaVM vm(Options(50'000'000));
  ASSERT_TRUE(vm.DoString(R"(
    function show(...)
      local t = table.pack(...)
      for i = 1, t.n do t[i] = tostring(t[i]) end
      return table.concat(t, ',')
    end)",
                          "show"));
  for (const PatternCase& c : cases) {
    LuaResults r = vm.DoString(std::string("return show(") + c.call + ")", "case");
    ASSERT_TRUE(r) << c.call << ": " << r.error;
    EXPECT_EQ(*r.values[0].AsString(), c.expected) << c.call;
  }
  const PatternCase errors[] = {
      {"string.find('a', '%')", "malformed pattern (ends with '%')"},
      {"string.find('a', '[a')", "malformed pattern (missing ']')"},
      {"string.find('a', '(a')", "unfinished capture"},
      {"string.match('a', 'a)')", "invalid pattern capture"},
      {"string.match('a', '%1')", "invalid capture index %1"},
      {"string.gsub('abc', 'b', '%2')", "invalid capture index %2"},
      {"string.gsub('abc', 'b', '%x')", "invalid use of '%' in replacement string"},
      {"string.gsub('abc', 'b', true)", "string/function/table expected"},
      {"string.find('a', '%f')", "missing '[' after '%f' in pattern"},
      {"string.find('a', '%b')", "missing arguments to '%b'"},
      {"string.find('a', string.rep('(', 40) .. 'a' .. string.rep(')', 40))", "too many captures"},
      {"string.match(string.rep('a', 300), string.rep('a?', 300))", "pattern too complex"},
      {"table.move({}, -1, math.maxinteger, 1)", "too many elements to move"},
      {"string.upper()", "bad argument #1 to 'upper' (string expected, got no value)"},
      {"('x'):rep()", "bad argument #1 to 'rep' (number expected, got no value)"},
      {"table.concat({1, {}, 3})", "in table for 'concat'"},
      {"table.insert({}, 5, 1)", "bad argument #2 to 'insert' (position out of bounds)"},
      {"table.sort({1, 'x'})", "attempt to compare"},
      {"utf8.codepoint('\\xff')", "invalid UTF-8 code"},
  };
  for (const PatternCase& c : errors) {
    LuaResults r = vm.DoString(std::string("return ") + c.call, "case");
    EXPECT_FALSE(r) << c.call;
    EXPECT_FALSE(r.stopped) << c.call;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.call << ": " << r.error;
  }
}

}  // namespace
