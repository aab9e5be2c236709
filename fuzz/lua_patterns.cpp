// The game's string patterns against Lua's own: find, match, gmatch and gsub give the same
// results, or fail with the same message, on any subject and pattern. The game's may also be
// stopped by its bound (it never is within this target's small inputs).
//
// Input: one byte choosing the call, one byte for the start position, then the subject and the
// pattern, split at the first 0xFF byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <string>

#include "engine/script/LuaVM.h"
#include "fuzz/FuzzQuiet.h"

namespace {

const char* kCalls[] = {
    "return show(string.find(s, p, i))",
    "return show(string.find(s, p, i, true))",
    "return show(string.match(s, p, i))",
    ("local t = {} for a, b in string.gmatch(s, p, i) do t[#t + 1] = tostring(a) .. '/' .. tostring(b) end "
     "return table.concat(t, ';')"),
    "return show(string.gsub(s, p, '[%0]'))",
    "return show(string.gsub(s, p, '<%1>', i))",
    "return show(string.gsub(s, p, function(a, b) return b and (a .. b) or nil end))",
    "return show(string.gsub(s, p, {a = 'A', [''] = 'E'}))",
};

const char* kShow = R"(
  function show(...)
    local t = table.pack(...)
    for k = 1, t.n do t[k] = tostring(t[k]) end
    return table.concat(t, ',')
  end)";

// Lua's own string library in a plain state.
lua_State* g_reference = nullptr;
engine::LuaVM* g_game = nullptr;

// The outcome as text: "ok:<result>" or "error:<message>".
std::string Reference(const std::string& code, const std::string& s, const std::string& p, long long i) {
  lua_State* L = g_reference;
  lua_settop(L, 0);
  lua_pushlstring(L, s.data(), s.size());
  lua_setglobal(L, "s");
  lua_pushlstring(L, p.data(), p.size());
  lua_setglobal(L, "p");
  lua_pushinteger(L, i);
  lua_setglobal(L, "i");
  if (luaL_loadbufferx(L, code.data(), code.size(), "=case", "t") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    std::string e = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_settop(L, 0);
    return "error:" + e;
  }
  size_t n = 0;
  const char* r = lua_tolstring(L, -1, &n);
  std::string out = "ok:" + (r ? std::string(r, n) : std::string("?"));
  lua_settop(L, 0);
  return out;
}

std::string Game(const std::string& code, const std::string& s, const std::string& p, long long i, bool& stopped) {
  engine::LuaTable g = g_game->Globals();
  g.Set("s", s);
  g.Set("p", p);
  g.Set("i", i);
  engine::LuaResults r = g_game->DoString(code, "case");
  stopped = r.stopped;
  if (!r.ok) {
    // The message without the traceback the game's handler adds.
    const auto cut = r.error.find("\nstack traceback:");
    return "error:" + r.error.substr(0, cut);
  }
  const std::string* text = r.values.empty() ? nullptr : r.values[0].AsString();
  return "ok:" + (text ? *text : std::string("?"));
}

// Bytes outside printable ASCII as \xNN, so that two outcomes that differ show where.
std::string Visible(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  g_reference = luaL_newstate();
  luaL_openlibs(g_reference);
  luaL_dostring(g_reference, kShow);
  static engine::LuaBindings none;
  engine::LuaVMOptions o;
  o.bindings = &none;
  o.instructionLimit = 50'000'000;
  o.timeLimit = {};
  static engine::LuaVM vm(o);
  g_game = &vm;
  g_game->DoString(kShow, "show");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_game) LLVMFuzzerInitialize(nullptr, nullptr);
  if (size < 2) return 0;
  const std::string code = kCalls[data[0] % (sizeof kCalls / sizeof kCalls[0])];
  const long long init = static_cast<int8_t>(data[1]);
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto split = rest.find('\xff');
  const std::string s = rest.substr(0, split);
  const std::string p = split == std::string::npos ? std::string() : rest.substr(split + 1);
  // Lua's own matcher cannot be stopped: keep its work small (short subjects, few repeats).
  int repeats = 0;
  for (char c : p) repeats += c == '*' || c == '+' || c == '-' || c == '?';
  if (s.size() > 64 || p.size() > 32 || repeats > 3) return 0;
  bool stopped = false;
  const std::string game = Game(code, s, p, init, stopped);
  if (stopped) return 0;
  const std::string reference = Reference(code, s, p, init);
  if (game != reference) {
    std::fprintf(stderr, "call %s\nLua's own: %s\nthe game's: %s\n", code.c_str(), Visible(reference).c_str(),
                 Visible(game).c_str());
    std::abort();
  }
  return 0;
}
