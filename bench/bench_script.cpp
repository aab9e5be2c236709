// Native code calling a script function that calls back into a bound native operation, the
// path of every forwarded advert call and script timer tick. Target: at most 2 us a round trip.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
