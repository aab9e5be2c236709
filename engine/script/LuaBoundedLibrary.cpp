// The library functions whose work can grow faster than their input, in versions that charge
// it to the running call: Lua's pattern matching backtracks (string.find(s, ".-.-.-.-x") on a
// long subject runs for hours inside C, where the count hook never runs), and table.move loops
// over any range it is given. Each does what the Lua 5.4 reference manual says of it, and counts
// its steps as instructions, so the call's instruction bound and its watchdog reach inside.
//
// Everything here is plain C over the Lua API: the stop is a Lua error raised in the middle of
// the work, and nothing on these frames has a destructor to skip.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

#include "engine/script/LuaCore.h"

namespace engine::detail {

namespace {

constexpr int kMaxCaptures = 32;
// Recursion depth of one match, as in the standard library.
constexpr int kMaxMatchDepth = 200;
constexpr char kEsc = '%';
// A find pattern with none of these goes to MemFind instead of Match. A lone ')' is not listed, so
// string.find(s, ")") is a plain search, while string.match raises an error for the same pattern.
constexpr const char* kSpecials = "^$*+?.([%-";
// Work is charged in lumps of about this many steps.
constexpr std::int64_t kChargeEvery = 1024;

// Markers kept in a capture's len, where a finished capture has zero or more. This one means that
// its ')' has not been reached yet.
constexpr std::ptrdiff_t kCapUnfinished = -1;
// An empty "()" capture: only its start counts, and scripts receive it as a 1-based number.
constexpr std::ptrdiff_t kCapPosition = -2;

// The cctype functions need a value in the unsigned char range, and sets compare bytes as 0 to
// 255, while a plain char may be negative.
unsigned char Uchar(char c) { return static_cast<unsigned char>(c); }

// Shared by all the recursive calls of a match. Subject and pattern may hold zero bytes, so their
// ends are found by pointer. Captures below level are in use, and a branch that fails must put
// level and len back before it returns null, because the next alternative runs on the same state.
// The pointers borrow Lua strings, which have to stay reachable from the stack or an upvalue
// meanwhile.
struct MatchState {
  const char* srcInit;
  const char* srcEnd;
  const char* pEnd;
  lua_State* L;
  int matchdepth;
  unsigned char level;
  std::int64_t work;  // steps not charged yet
  struct {
    const char* init;
    std::ptrdiff_t len;
  } capture[kMaxCaptures];
};

void Charge(MatchState* ms, std::int64_t steps) {
  ms->work += steps;
  if (ms->work >= kChargeEvery) {
    const std::int64_t work = ms->work;
    // Cleared before ChargeWork, which may leave by a Lua error: an iterator of gmatch keeps its
    // state between calls and would otherwise charge the same lump again. With 1000 steps waiting,
    // 30 more pass on 1030 and leave 0.
    ms->work = 0;
    ChargeWork(ms->L, work);
  }
}

const char* Match(MatchState* ms, const char* s, const char* p);

// Turns the digit of a back reference into an index, '1' to 0 and '9' to 8. '0' becomes -1 and is
// refused, as is a capture that is not open yet or not closed yet, since it has no length to
// compare.
int CheckCapture(MatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
    return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
  return l;
}

// Searches from the newest capture down, so in "((a)b)" the first ')' closes capture 1 and the
// second closes capture 0. Position captures carry another marker and are passed over.
int CaptureToClose(MatchState* ms) {
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == kCapUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the place just after one single-character item, where a suffix may stand: for both "%a+"
// and "[a-z]+" that is the '+'. Reading *p at pEnd is allowed because Lua keeps a '\0' after its
// strings.
const char* ClassEnd(MatchState* ms, const char* p) {
  switch (*p++) {
    case kEsc: {
      if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    }
    case '[': {
      if (*p == '^') p++;
      // One character is taken before the first test for ']', so a ']' right after '[' or '[^' is
      // a member: "[]]" is the set holding just ']'.
      do {  // look for a ']'
        if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
        if (*(p++) == kEsc && p < ms->pEnd) p++;  // skip escapes such as '%]'
      } while (*p != ']');
      return p + 1;
    }
    default:
      return p;
  }
}

int MatchClass(int c, int cl) {
  int res;
  switch (std::tolower(cl)) {
    case 'a':
      res = std::isalpha(c);
      break;
    case 'c':
      res = std::iscntrl(c);
      break;
    case 'd':
      res = std::isdigit(c);
      break;
    case 'g':
      res = std::isgraph(c);
      break;
    case 'l':
      res = std::islower(c);
      break;
    case 'p':
      res = std::ispunct(c);
      break;
    case 's':
      res = std::isspace(c);
      break;
    case 'u':
      res = std::isupper(c);
      break;
    case 'w':
      res = std::isalnum(c);
      break;
    case 'x':
      res = std::isxdigit(c);
      break;
    case 'z':  // the zero byte: out of the manual since 5.2, still matched by Lua's own
      res = c == 0;
      break;
    default:
      // Not a class letter, so the character stands for itself, as in "%.". This returns before
      // the negation below, which is for classes only.
      return cl == c;
  }
  // An upper-case letter is the complement: for "%D" and '7', isdigit is true and the result
  // becomes 0.
  if (std::isupper(cl)) res = !res;
  return res;
}

// `p` is at the '[' of a set and `ec` at its ']'.
int MatchBracketClass(int c, const char* p, const char* ec) {
  // The answer when c is a member; running off the end gives the opposite. With "[^0-9]", sig is
  // 0, so '5' hits the range and returns 0, while 'x' reaches the end and returns 1.
  int sig = 1;
  if (*(p + 1) == '^') {
    sig = 0;
    p++;
  }
  while (++p < ec) {
    if (*p == kEsc) {
      p++;
      if (MatchClass(c, Uchar(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      // Now p is at the upper bound and p - 2 at the lower. The test p + 2 < ec keeps a '-' just
      // before the ']' literal, so "[a-]" holds 'a' and '-'.
      p += 2;
      if (Uchar(*(p - 2)) <= c && c <= Uchar(*p)) return sig;
    } else if (Uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

int SingleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
  // The end of the subject matches no item, not even '.', which is what stops the counting loop of
  // MaxExpand.
  if (s >= ms->srcEnd) return 0;
  const int c = Uchar(*s);
  switch (*p) {
    case '.':
      return 1;
    case kEsc:
      return MatchClass(c, Uchar(*(p + 1)));
    case '[':
      return MatchBracketClass(c, p, ep - 1);
    default:
      return Uchar(*p) == c;
  }
}

// Here p is at the two delimiters after "%b". With "%b()" on "(a(b)c)d", cont goes 1, 2, 1, 0 and
// the result points at 'd'.
const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
  if (p >= ms->pEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
  if (s >= ms->srcEnd || *s != *p) return nullptr;
  const char b = *p, e = *(p + 1);
  int cont = 1;
  const char* start = s;
  while (++s < ms->srcEnd) {
    // The closing character is tested first, so with equal delimiters, as in "%b||", the second
    // one closes the first.
    if (*s == e) {
      if (--cont == 0) {
        Charge(ms, s - start);
        return s + 1;
      }
    } else if (*s == b) {
      cont++;
    }
  }
  // A failed scan is charged too: in a text of unclosed '(' each start runs to the end of the
  // subject.
  Charge(ms, s - start);
  return nullptr;
}

const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  std::ptrdiff_t i = 0;
  while (SingleMatch(ms, s + i, p, ep)) i++;
  // The counting loop above never enters Match, so its steps are charged here in one sum. For
  // "a*ab" on "aaab", i starts at 3, where the rest "ab" fails against "b", and succeeds at 2.
  Charge(ms, i);
  // Try the longest run first, one repetition fewer each time.
  while (i >= 0) {
    if (const char* res = Match(ms, s + i, ep + 1)) return res;
    i--;
  }
  return nullptr;
}

// Tries the rest of the pattern first and takes one more character only when that fails, so "<.->"
// on "<a><b>" ends at the first '>'. Each turn is charged by the Match it calls.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    if (const char* res = Match(ms, s, ep + 1)) return res;
    if (SingleMatch(ms, s, p, ep))
      s++;
    else
      return nullptr;
  }
}

const char* StartCapture(MatchState* ms, const char* s, const char* p, std::ptrdiff_t what) {
  const int level = ms->level;
  if (level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  // Raised before the rest is matched, because that happens inside this call and its ')' or back
  // references must find the capture.
  ms->level = static_cast<unsigned char>(level + 1);
  const char* res = Match(ms, s, p);
  // The rest failed, so the slot is given back for the caller's next alternative.
  if (!res) ms->level--;
  return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
  const int l = CaptureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = Match(ms, s, p);
  // Opened again, so that another length of the items inside can reach the ')' at a different
  // place.
  if (!res) ms->capture[l].len = kCapUnfinished;
  return res;
}

const char* MatchCapture(MatchState* ms, const char* s, int l) {
  l = CheckCapture(ms, l);
  const auto len = static_cast<std::size_t>(ms->capture[l].len);
  Charge(ms, static_cast<std::int64_t>(len / 64));
  if (static_cast<std::size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// Matches from p at exactly s and returns the end of the match, or null; moving the start is the
// caller's work. Items with one way forward continue at init in the same frame. Captures and
// repetitions recurse for the rest of the pattern, so the s they give back is already the end of
// the whole match and the switch is left.
const char* Match(MatchState* ms, const char* s, const char* p) {
  // Given back just before the return. Starting from 200, the 201st nested call finds 0 and raises
  // the error, which bounds the use of the C stack.
  if (ms->matchdepth-- == 0) luaL_error(ms->L, "pattern too complex");
init:  // tail calls of the matcher loop here
  Charge(ms, 1);
  if (p != ms->pEnd) {
    switch (*p) {
      case '(': {
        if (*(p + 1) == ')')
          s = StartCapture(ms, s, p + 2, kCapPosition);
        else
          s = StartCapture(ms, s, p + 1, kCapUnfinished);
        break;
      }
      case ')': {
        s = EndCapture(ms, s, p + 1);
        break;
      }
      case '$': {
        if (p + 1 != ms->pEnd) goto dflt;  // not the end of the pattern: a plain '$'
        s = (s == ms->srcEnd) ? s : nullptr;
        break;
      }
      case kEsc: {
        switch (*(p + 1)) {
          case 'b': {
            s = MatchBalance(ms, s, p + 2);
            if (s) {
              p += 4;
              goto init;
            }
            break;
          }
          case 'f': {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            // Outside the subject the frontier sees '\0', so "%f[%w]" can match at the very start
            // and "%f[%W]" at the very end.
            const char previous = (s == ms->srcInit) ? '\0' : *(s - 1);
            const char current = (s < ms->srcEnd) ? *s : '\0';
            if (!MatchBracketClass(Uchar(previous), p, ep - 1) && MatchBracketClass(Uchar(current), p, ep - 1)) {
              // A frontier takes no characters: only the pattern moves on, and s stays.
              p = ep;
              goto init;
            }
            s = nullptr;
            break;
          }
          case '0':
          case '1':
          case '2':
          case '3':
          case '4':
          case '5':
          case '6':
          case '7':
          case '8':
          case '9': {
            s = MatchCapture(ms, s, Uchar(*(p + 1)));
            if (s) {
              p += 2;
              goto init;
            }
            break;
          }
          default:
            goto dflt;
        }
        break;
      }
      default:
      dflt : {
        const char* ep = ClassEnd(ms, p);  // at the optional suffix
        if (!SingleMatch(ms, s, p, ep)) {
          // If the item ends the pattern, *ep is the closing '\0' and counts as no suffix. Without
          // a match, '+' and no suffix fail, while these three go on past the suffix.
          if (*ep == '*' || *ep == '?' || *ep == '-') {  // may match empty
            p = ep + 1;
            goto init;
          }
          s = nullptr;
        } else {
          switch (*ep) {
            case '?': {
              // Takes the character first and goes without it only if the rest then fails. That
              // retry needs s unchanged, hence the recursive call instead of a jump.
              if (const char* res = Match(ms, s + 1, ep + 1)) {
                s = res;
              } else {
                p = ep + 1;
                goto init;
              }
              break;
            }
            case '+':
              s++;  // one match is done already
              s = MaxExpand(ms, s, p, ep);
              break;
            case '*':
              s = MaxExpand(ms, s, p, ep);
              break;
            case '-':
              s = MinExpand(ms, s, p, ep);
              break;
            default:
              s++;
              p = ep;
              goto init;
          }
        }
        break;
      }
    }
  }
  ms->matchdepth++;
  return s;
}

// The first occurrence of s2 in s1, charged by the bytes it compares.
const char* MemFind(MatchState* ms, const char* s1, std::size_t l1, const char* s2, std::size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  l2--;  // memchr checks the first byte
  // The number of starts at which s2 still fits: 3 bytes in 10 leave 8.
  l1 = l1 - l2;
  const char* init;
  while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
    // memchr and memcmp go over many bytes quickly, so 64 of them count as one step. The extra 1
    // makes each hit on the first byte cost something even in short searches.
    Charge(ms, static_cast<std::int64_t>((init - s1) / 64 + l2 / 64 + 1));
    init++;
    if (std::memcmp(init, s2 + 1, l2) == 0) return init - 1;
    // init is already one past the hit, so this removes the starts that are ruled out, the hit
    // included.
    l1 -= static_cast<std::size_t>(init - s1);
    s1 = init;
  }
  return nullptr;
}

// Turns a script's position into a 1-based start: with len 5, -2 gives 4, and both 0 and -9 give
// 1. A position beyond the end is returned as it is, so callers must compare it with the length.
std::size_t PosRelat(lua_Integer pos, std::size_t len) {
  if (pos > 0) return static_cast<std::size_t>(pos);
  if (pos == 0) return 1;
  if (pos < -static_cast<lua_Integer>(len)) return 1;
  // The negative pos wraps as an unsigned value and the sum wraps back, so 5 - 2 + 1 is 4.
  return len + static_cast<std::size_t>(pos) + 1;
}

bool NoSpecials(const char* p, std::size_t l) {
  std::size_t upto = 0;
  do {
    // strpbrk stops at a '\0', so a pattern with zero bytes is searched piece by piece.
    if (std::strpbrk(p + upto, kSpecials)) return false;
    upto += std::strlen(p + upto) + 1;  // there may be more after a '\0'
  } while (upto <= l);
  return true;
}

// Leaves level unset, so RePrepState has to run before every Match.
void PrepState(MatchState* ms, lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp) {
  ms->L = L;
  ms->matchdepth = kMaxMatchDepth;
  ms->srcInit = s;
  ms->srcEnd = s + ls;
  ms->pEnd = p + lp;
  ms->work = 0;
}

// For each new start position. Slots at or above level are not read, and matchdepth is back at its
// full value after any Match that returned.
void RePrepState(MatchState* ms) { ms->level = 0; }

// Returns the length with the text in cap, or kCapPosition after pushing the position itself, so
// the caller must then push no text. Index 0 stands for the whole match, s to e, when the pattern
// has no captures.
std::ptrdiff_t GetOneCapture(MatchState* ms, int i, const char* s, const char* e, const char** cap) {
  if (i >= ms->level) {
    if (i != 0) luaL_error(ms->L, "invalid capture index %%%d", i + 1);
    *cap = s;
    return e - s;
  }
  const std::ptrdiff_t capl = ms->capture[i].len;
  *cap = ms->capture[i].init;
  if (capl == kCapUnfinished)
    luaL_error(ms->L, "unfinished capture");
  else if (capl == kCapPosition)
    lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
  return capl;
}

void PushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
  const char* cap;
  const std::ptrdiff_t l = GetOneCapture(ms, i, s, e, &cap);
  if (l != kCapPosition) lua_pushlstring(ms->L, cap, static_cast<std::size_t>(l));
}

int PushCaptures(MatchState* ms, const char* s, const char* e) {
  // Without captures the whole match is the one value. find passes a null s to get nothing in that
  // case, since it has already pushed the bounds.
  const int nlevels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, nlevels, "too many captures");
  for (int i = 0; i < nlevels; i++) PushOneCapture(ms, i, s, e);
  return nlevels;
}

int FindAux(lua_State* L, bool find) {
  std::size_t ls, lp;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const std::size_t init = PosRelat(luaL_optinteger(L, 3, 1), ls) - 1;
  // A start equal to ls is allowed, because an empty match fits after the last character:
  // string.find("abc", "", 4) gives 4 and 3.
  if (init > ls) {
    lua_pushnil(L);
    return 1;
  }
  MatchState ms;
  PrepState(&ms, L, s, ls, p, lp);
  if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
    if (const char* s2 = MemFind(&ms, s + init, ls - init, p, lp)) {
      lua_pushinteger(L, (s2 - s) + 1);
      lua_pushinteger(L, static_cast<lua_Integer>((s2 - s) + static_cast<std::ptrdiff_t>(lp)));
      return 2;
    }
  } else {
    const char* s1 = s + init;
    const bool anchor = (*p == '^');
    if (anchor) {
      p++;
      lp--;
    }
    PrepState(&ms, L, s, ls, p, lp);
    // Every start up to and including srcEnd is tried, as a pattern may match empty there. An
    // anchored pattern gets only the first.
    do {
      RePrepState(&ms);
      if (const char* res = Match(&ms, s1, p)) {
        if (find) {
          lua_pushinteger(L, (s1 - s) + 1);
          lua_pushinteger(L, res - s);
          return PushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return PushCaptures(&ms, s1, res);
      }
    } while (s1++ < ms.srcEnd && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

int StrFind(lua_State* L) { return FindAux(L, true); }
int StrMatch(lua_State* L) { return FindAux(L, false); }

// Held in a userdata between calls of the iterator. src and p point into the two strings that the
// closure holds as its other upvalues.
struct GMatchState {
  const char* src;
  const char* p;
  // End of the last match reported, or null before the first one.
  const char* lastmatch;
  MatchState ms;
};

int GMatchAux(lua_State* L) {
  auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
  // The iterator may be called from another coroutine than the one that made it, and errors and
  // results belong to the caller's state.
  gm->ms.L = L;
  for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
    RePrepState(&gm->ms);
    const char* e = Match(&gm->ms, src, gm->p);
    // Since src starts at lastmatch, a match ending there again is empty and is skipped. "%a*" on
    // "ab cd" therefore gives "ab" and "cd" with no empty string after either.
    if (e && e != gm->lastmatch) {
      gm->src = gm->lastmatch = e;
      return PushCaptures(&gm->ms, src, e);
    }
  }
  return 0;
}

int GMatch(lua_State* L) {
  std::size_t ls, lp;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  std::size_t init = PosRelat(luaL_optinteger(L, 3, 1), ls) - 1;
  // Cutting the stack to two also makes the userdata the third value, which GMatchAux reads as
  // upvalue 3.
  lua_settop(L, 2);  // the strings stay alive as upvalues of the iterator
  auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
  // One past the end makes the iterator's first loop test fail, so it yields nothing.
  if (init > ls) init = ls + 1;
  PrepState(&gm->ms, L, s, ls, p, lp);
  gm->src = s + init;
  // A leading '^' is not taken off as in FindAux, so Match compares it as an ordinary character.
  gm->p = p;
  gm->lastmatch = nullptr;
  lua_pushcclosure(L, GMatchAux, 3);
  return 1;
}

// Adds the replacement string with its escapes filled in: "%0" is the whole match, "%1" to "%9" a
// capture, "%%" a percent sign. Without captures "%1" is the whole match as well.
void AddS(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  std::size_t l;
  lua_State* L = ms->L;
  const char* news = lua_tolstring(L, 3, &l);
  const char* p;
  while ((p = static_cast<const char*>(std::memchr(news, kEsc, l))) != nullptr) {
    luaL_addlstring(b, news, static_cast<std::size_t>(p - news));
    p++;
    if (*p == kEsc) {
      luaL_addchar(b, *p);
    } else if (*p == '0') {
      luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
    } else if (std::isdigit(Uchar(*p))) {
      const char* cap;
      const std::ptrdiff_t resl = GetOneCapture(ms, *p - '1', s, e, &cap);
      // GetOneCapture has left the number on top of the stack, where luaL_addvalue takes it.
      if (resl == kCapPosition)
        luaL_addvalue(b);
      else
        luaL_addlstring(b, cap, static_cast<std::size_t>(resl));
    } else {
      // A '%' at the very end of the replacement also lands here, as the next character is the
      // closing '\0'.
      luaL_error(L, "invalid use of '%c' in replacement string", kEsc);
    }
    l -= static_cast<std::size_t>(p + 1 - news);
    news = p + 1;
  }
  luaL_addlstring(b, news, l);
}

// Adds the replacement for one match and returns 1, or adds the matched text itself and returns 0.
// tr is the type of argument 3.
int AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr) {
  lua_State* L = ms->L;
  switch (tr) {
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      const int n = PushCaptures(ms, s, e);
      // A plain lua_call has no continuation, so the replacement function cannot yield.
      lua_call(L, n, 1);
      break;
    }
    case LUA_TTABLE: {
      // The key is the first capture, or the whole match if there is none.
      PushOneCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
    }
    default: {
      AddS(ms, b, s, e);
      return 1;
    }
  }
  if (!lua_toboolean(L, -1)) {  // nil or false keeps the text as it was
    // Popped before the buffer is touched: a luaL_Buffer may keep a value of its own on the stack
    // and expects it on top.
    lua_pop(L, 1);
    luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
    return 0;
  }
  if (!lua_isstring(L, -1)) return luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  luaL_addvalue(b);
  return 1;
}

int StrGsub(lua_State* L) {
  std::size_t srcl, lp;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checklstring(L, 2, &lp);
  const char* lastmatch = nullptr;
  const int tr = lua_type(L, 3);
  // The default is the most matches there can be, one before each character and one at the end: an
  // empty pattern on "abc" is replaced 4 times.
  const lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
  const bool anchor = (*p == '^');
  lua_Integer n = 0;
  int changed = 0;
  MatchState ms;
  luaL_Buffer b;
  luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                   "string/function/table");
  luaL_buffinit(L, &b);
  if (anchor) {
    p++;
    lp--;
  }
  PrepState(&ms, L, src, srcl, p, lp);
  while (n < maxS) {
    RePrepState(&ms);
    const char* e = Match(&ms, src, p);
    // As in GMatchAux, an empty match where the last one ended does not count; one character is
    // copied instead, which also moves the loop on. Replacing "x*" by "-" in "abc" gives
    // "-a-b-c-".
    if (e && e != lastmatch) {
      n++;
      // With '|' AddValue runs for every match; a short-circuit test on changed could skip it.
      changed = AddValue(&ms, &b, src, e, tr) | changed;
      src = lastmatch = e;
    } else if (src < ms.srcEnd) {
      luaL_addchar(&b, *src++);
    } else {
      break;
    }
    if (anchor) break;
  }
  // No text was replaced, so the original string is returned and the buffer is dropped.
  if (!changed) {
    lua_pushvalue(L, 1);
  } else {
    luaL_addlstring(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
  }
  lua_pushinteger(L, n);
  return 2;
}

constexpr int kTabRead = 1;
constexpr int kTabWrite = 2;

// n is the depth of the metatable once the key is pushed. Each value found stays on the stack, so
// CheckTab raises n before each call and pops n values at the end.
bool CheckField(lua_State* L, const char* key, int n) {
  lua_pushstring(L, key);
  return lua_rawget(L, -n) != LUA_TNIL;
}

// A table, or something whose metatable makes it readable (or writable) like one.
void CheckTab(lua_State* L, int arg, int what) {
  if (lua_type(L, arg) == LUA_TTABLE) return;
  int n = 1;
  if (lua_getmetatable(L, arg) && (!(what & kTabRead) || CheckField(L, "__index", ++n)) &&
      (!(what & kTabWrite) || CheckField(L, "__newindex", ++n)))
    lua_pop(L, n);
  else
    luaL_checktype(L, arg, LUA_TTABLE);
}

int TableMove(lua_State* L) {
  const lua_Integer f = luaL_checkinteger(L, 2);
  const lua_Integer e = luaL_checkinteger(L, 3);
  const lua_Integer t = luaL_checkinteger(L, 4);
  const int tt = !lua_isnoneornil(L, 5) ? 5 : 1;
  CheckTab(L, 1, kTabRead);
  CheckTab(L, tt, kTabWrite);
  if (e >= f) {
    // Keeps e - f + 1 within lua_Integer. It can overflow only when f is zero or negative, and
    // then e has to stay below the maximum plus f.
    luaL_argcheck(L, f > 0 || e < LUA_MAXINTEGER + f, 3, "too many elements to move");
    const lua_Integer n = e - f + 1;
    // The last index written, t + n - 1, must not pass the largest integer.
    luaL_argcheck(L, t <= LUA_MAXINTEGER - n + 1, 4, "destination wrap around");
    std::int64_t work = 0;
    auto step = [&] {
      if (++work == kChargeEvery) {
        work = 0;
        ChargeWork(L, kChargeEvery);
      }
    };
    // Going up is right unless the target starts inside the source range of the same table.
    // table.move(a, 1, 3, 2) would overwrite a[2] before reading it, so it goes down: a[4], a[3],
    // a[2].
    if (t > e || t <= f || (tt != 1 && !lua_compare(L, 1, tt, LUA_OPEQ))) {
      for (lua_Integer i = 0; i < n; i++) {
        // lua_geti and lua_seti honour metamethods, which the table-like values that CheckTab lets
        // through rely on.
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
        step();
      }
    } else {
      for (lua_Integer i = n - 1; i >= 0; i--) {
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
        step();
      }
    }
  }
  lua_pushvalue(L, tt);
  return 1;
}

// setmetatable as the base library has it (upvalue 1), refusing a metatable with "__gc".
int SetMetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    // A raw read, so the metatable's own "__index" is not asked. Lua marks an object for
    // finalization only if the field is present when the metatable is set, which is why the test
    // belongs here.
    const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
    lua_pop(L, 1);
    if (finalizer) return luaL_error(L, "setmetatable: scripts may not set \"__gc\" finalizers");
  }
  // The base function goes under the arguments and does its own checks of them.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// The message handler given to xpcall runs where the error was raised. The stop is raised from
// the count hook, where hooks are off, so a script's handler run there could loop for good: the
// stop passes it by unchanged, and every other error reaches it as before.
int GuardedHandler(lua_State* L) {
  if (LuaCore::Of(L).stopping) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Takes the place of XPcall's last line when the protected function yielded and was resumed. The
// call has consumed the function and its arguments, so the stack holds just the results.
int XPcallContinued(lua_State* L, int, lua_KContext) { return lua_gettop(L); }

// xpcall(f, msgh, ...) as the base library has it (upvalue 1), with the handler guarded.
int XPcall(lua_State* L) {
  // Checked before wrapping, since GuardedHandler is a function whatever it wraps and the base
  // xpcall could no longer notice a wrong handler.
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, GuardedHandler, 1);
  lua_replace(L, 2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  // With a continuation, so that a coroutine may still yield inside the protected function.
  lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, XPcallContinued);
  return lua_gettop(L);
}

// The library functions whose work grows with the size of what they handle run at the full
// speed of C, but charged for it: before the call by what their arguments ask for, so that a
// call past the bound never starts, and after it by what they return.
std::int64_t Bytes(std::size_t n) { return static_cast<std::int64_t>(n / kBytesPerInstruction); }
std::int64_t StringBytes(lua_State* L, int arg) {
  return lua_type(L, arg) == LUA_TSTRING ? static_cast<std::int64_t>(lua_rawlen(L, arg)) : 0;
}
std::int64_t IntegerArg(lua_State* L, int arg, std::int64_t fallback) {
  int isInteger = 0;
  const lua_Integer v = lua_tointegerx(L, arg, &isInteger);
  return isInteger ? v : fallback;
}
std::int64_t TableLength(lua_State* L, int arg) {
  return lua_type(L, arg) == LUA_TTABLE ? static_cast<std::int64_t>(lua_rawlen(L, arg)) : 0;
}
// More than any call may run: a product past it is charged as this.
constexpr std::int64_t kMostWork = std::int64_t{1} << 52;
std::int64_t Times(std::int64_t a, std::int64_t b) {
  if (a <= 0 || b <= 0) return 0;
  return a > kMostWork / b ? kMostWork : a * b;
}

std::int64_t WholeString(lua_State* L) { return Bytes(static_cast<std::size_t>(StringBytes(L, 1))); }
std::int64_t EachArgument(lua_State* L) { return lua_gettop(L); }
// string.rep(s, n, sep) copies n times, and still loops n times when both are empty.
std::int64_t Repeated(lua_State* L) {
  const std::int64_t n = IntegerArg(L, 2, 0);
  return Times(n, 1 + (StringBytes(L, 1) + StringBytes(L, 3)) / kBytesPerInstruction);
}
// table.concat(t, sep, i, j) visits the elements i to j (up to the first one missing).
std::int64_t Concatenated(lua_State* L) {
  const std::int64_t length = TableLength(L, 1);
  const std::int64_t first = std::max<std::int64_t>(0, IntegerArg(L, 3, 1));
  const std::int64_t last = std::min(IntegerArg(L, 4, length), length + 1);
  return last >= first ? last - first + 1 : 0;
}
// table.insert(t, pos, v) and table.remove(t, pos) move the elements after pos.
std::int64_t Inserted(lua_State* L) {
  if (lua_gettop(L) < 3) return 0;
  const std::int64_t length = TableLength(L, 1);
  return std::clamp<std::int64_t>(length - IntegerArg(L, 2, length + 1) + 1, 0, length);
}
std::int64_t Removed(lua_State* L) {
  if (lua_gettop(L) < 2) return 0;
  const std::int64_t length = TableLength(L, 1);
  return std::clamp<std::int64_t>(length - IntegerArg(L, 2, length), 0, length);
}
std::int64_t Sorted(lua_State* L) {
  std::int64_t n = TableLength(L, 1), log = 1;
  for (std::int64_t k = n; k > 1; k >>= 1) ++log;
  return Times(n, log);
}
// utf8.offset(s, n, i) walks n characters.
std::int64_t Offset(lua_State* L) {
  const std::int64_t n = IntegerArg(L, 2, 0);
  return Bytes(static_cast<std::size_t>(std::min(n < 0 ? -n : n, StringBytes(L, 1))));
}
// A full collection (or a step) goes over what the VM holds.
std::int64_t Collected(lua_State* L) {
  const char* option = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : "collect";
  if (std::strcmp(option, "collect") != 0 && std::strcmp(option, "step") != 0) return 0;
  return Bytes(LuaCore::Of(L).memoryInUse);
}

struct ChargedFunction {
  const char* table;  // null: the globals
  const char* name;
  std::int64_t (*work)(lua_State*);  // null: charged only by what it returns
};

constexpr ChargedFunction kCharged[] = {
    {LUA_STRLIBNAME, "byte", nullptr},        {LUA_STRLIBNAME, "char", EachArgument},
    {LUA_STRLIBNAME, "format", nullptr},      {LUA_STRLIBNAME, "lower", WholeString},
    {LUA_STRLIBNAME, "upper", WholeString},   {LUA_STRLIBNAME, "rep", Repeated},
    {LUA_STRLIBNAME, "reverse", WholeString}, {LUA_STRLIBNAME, "sub", nullptr},
    {LUA_STRLIBNAME, "pack", EachArgument},   {LUA_STRLIBNAME, "unpack", nullptr},
    {LUA_TABLIBNAME, "concat", Concatenated}, {LUA_TABLIBNAME, "insert", Inserted},
    {LUA_TABLIBNAME, "remove", Removed},      {LUA_TABLIBNAME, "sort", Sorted},
    {LUA_TABLIBNAME, "unpack", nullptr},      {LUA_TABLIBNAME, "pack", EachArgument},
    {LUA_UTF8LIBNAME, "char", EachArgument},  {LUA_UTF8LIBNAME, "codepoint", nullptr},
    {LUA_UTF8LIBNAME, "len", WholeString},    {LUA_UTF8LIBNAME, "offset", Offset},
    {nullptr, "collectgarbage", Collected},
};

// Upvalue 1 is the library's own function (one without upvalues of its own, so it runs in
// this call's frame and its messages name the function as before), upvalue 2 its entry above.
int ChargedCall(lua_State* L) {
  const auto* entry = static_cast<const ChargedFunction*>(lua_touserdata(L, lua_upvalueindex(2)));
  if (entry->work)
    if (const std::int64_t work = entry->work(L); work > 0) ChargeWork(L, work, true);
  const lua_CFunction original = lua_tocfunction(L, lua_upvalueindex(1));
  const int results = original(L);
  std::int64_t work = results;
  for (int i = lua_gettop(L) - results + 1; i <= lua_gettop(L); ++i)
    work += Bytes(static_cast<std::size_t>(StringBytes(L, i)));
  if (work > 0) ChargeWork(L, work);
  return results;
}

void Charge(lua_State* L, const ChargedFunction& entry) {
  if (entry.table)
    lua_getglobal(L, entry.table);
  else
    lua_pushglobaltable(L);
  lua_getfield(L, -1, entry.name);
  if (lua_tocfunction(L, -1)) {
    lua_pushlightuserdata(L, const_cast<ChargedFunction*>(&entry));
    lua_pushcclosure(L, ChargedCall, 2);
    lua_setfield(L, -2, entry.name);
  } else {
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// Makes the present global the wrapper's upvalue 1, so the base library must be open by then, and
// wrapping the same name twice would nest the wrappers.
void Wrap(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_pushglobaltable(L);
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void SetIn(lua_State* L, const char* table, const char* name, lua_CFunction fn) {
  lua_getglobal(L, table);
  lua_pushcfunction(L, fn);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

}  // namespace

void InstallBoundedLibrary(lua_State* L) {
  SetIn(L, LUA_STRLIBNAME, "find", StrFind);
  SetIn(L, LUA_STRLIBNAME, "match", StrMatch);
  SetIn(L, LUA_STRLIBNAME, "gmatch", GMatch);
  SetIn(L, LUA_STRLIBNAME, "gsub", StrGsub);
  SetIn(L, LUA_TABLIBNAME, "move", TableMove);
  Wrap(L, "setmetatable", SetMetatable);
  Wrap(L, "xpcall", XPcall);
  for (const ChargedFunction& entry : kCharged) Charge(L, entry);
}

}  // namespace engine::detail
