// Native code calling a script function that calls back into a bound native operation, the
// path of every forwarded advert call and script timer tick. Target: at most 2 us a round trip.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/script/LuaVM.h"

namespace {

using namespace engine;

struct Tally : Component {
  long long total = 0;
  long long Add(long long v) { return total += v; }
};

// A VM with Tally bound and one script run in an environment, whose function `name` is timed.
struct Rig {
  explicit Rig(const char* script, const char* name, Object* self = nullptr) {
    Log::SetConsoleEnabled(false);
    bindings.Class<Tally>("Tally")
        .Static("Plus", [](long long a, long long b) { return a + b; })
        .Method("Add", &Tally::Add)
        .Field("total", &Tally::total);
    LuaVMOptions o;
    o.bindings = &bindings;
    vm = std::make_unique<LuaVM>(o);
    env = vm->NewEnvironment();
    env.Set("self", self);
    vm->DoString(script, "bench", env);
    fn = env.Get<LuaFunction>(name).value_or(LuaFunction());
  }
  LuaBindings bindings;
  std::unique_ptr<LuaVM> vm;
  LuaTable env;
  LuaFunction fn;
};

// The script's function takes a number, calls a bound static and returns its result.
void BM_NativeToLuaToNativeStatic(benchmark::State& state) {
  Rig rig("function relay(x) return Tally.Plus(x, 1) end", "relay");
  long long i = 0;
  for (auto _ : state) {
    std::optional<long long> r = rig.fn.Call<long long>(i);
    benchmark::DoNotOptimize(r);
    ++i;
  }
  if (rig.fn.Call<long long>(41) != 42) state.SkipWithError("wrong result");
}
BENCHMARK(BM_NativeToLuaToNativeStatic);

// The same through an engine object held by the script: a method call on `self`.
void BM_NativeToLuaToNativeMethod(benchmark::State& state) {
  ApplicationConfig cfg;
  cfg.seed = 1;
  Application app(cfg);
  auto* tally = GameObject::Create("Tally")->AddComponent<Tally>();
  Rig rig("function update(x) return self:Add(x) end", "update", tally);
  for (auto _ : state) {
    std::optional<long long> r = rig.fn.Call<long long>(1);
    benchmark::DoNotOptimize(r);
  }
  if (tally->total != static_cast<long long>(state.iterations())) state.SkipWithError("calls went missing");
}
BENCHMARK(BM_NativeToLuaToNativeMethod);

// A hook called with no arguments and no results, as "update" is every frame.
void BM_CallEmptyHook(benchmark::State& state) {
  Rig rig("function update() end", "update");
  for (auto _ : state) benchmark::DoNotOptimize(rig.fn.Call());
}
BENCHMARK(BM_CallEmptyHook);

// The bounded string patterns on a 2 KB text of "key=value" pairs, as a script reads a settings
// section: one gmatch over the pairs and one gsub. Target: at most 200 us.
void BM_PatternsOnATwoKilobyteText(benchmark::State& state) {
  Rig rig(R"(
    function read(s)
      local n = 0
      for k, v in s:gmatch('(%w+)=(%w+)') do n = n + 1 end
      local squeezed = s:gsub('%s+', ' ')
      return n + #squeezed
    end)",
          "read");
  std::string text;
  for (int i = 0; text.size() < 2048; ++i) text += "key" + std::to_string(i) + "=value" + std::to_string(i) + "  ";
  for (auto _ : state) benchmark::DoNotOptimize(rig.fn.Call<long long>(text));
  if (!rig.fn.Call<long long>(text)) state.SkipWithError("the script failed");
}
BENCHMARK(BM_PatternsOnATwoKilobyteText)->Unit(benchmark::kMicrosecond);

// 100,000 turns of a tight loop: the count hook with its instruction bound and the watchdog's
// clock, which it reads every 16,000 instructions. Target: at most 1 ms.
void BM_TightLoopUnderTheBounds(benchmark::State& state) {
  Rig rig("function spin() local s = 0 for i = 1, 100000 do s = s + i end return s end", "spin");
  for (auto _ : state) benchmark::DoNotOptimize(rig.fn.Call<long long>());
  if (rig.fn.Call<long long>() != 5000050000LL) state.SkipWithError("wrong result");
}
BENCHMARK(BM_TightLoopUnderTheBounds)->Unit(benchmark::kMicrosecond);

}  // namespace

// A script's "update" that runs s:upper() 3,000 times on a 4 MB text: few instructions, each a
// library call over megabytes. Called as the game calls every update, within its instruction
// budget and the VM's time limit, it must be stopped there, in a few milliseconds, rather than
// hold the frame for seconds.
void BM_UpdateOfLibraryWorkOnMegabytesIsStopped(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  LuaVM vm;
  LuaTable env = vm.NewEnvironment();
  vm.DoString("s = string.rep('a', 4 << 20) function update() for i = 1, 3000 do s = s:upper() end end", "bench", env);
  LuaFunction update = env.Get<LuaFunction>("update").value_or(LuaFunction());
  bool stopped = true;
  for (auto _ : state) stopped = update.CallResultsWithin(1'000'000).stopped && stopped;
  if (!stopped) state.SkipWithError("the update was not stopped");
}
BENCHMARK(BM_UpdateOfLibraryWorkOnMegabytesIsStopped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
