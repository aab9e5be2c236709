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

LuaBindings MakeBindings() {
  LuaBindings b;
  b.Class<Tally>("Tally")
      .Static("Plus", [](long long a, long long b) { return a + b; })
      .Method("Add", &Tally::Add)
      .Field("total", &Tally::total);
  return b;
}

// The script's function takes a number, calls a bound static and returns its result.
void BM_NativeToLuaToNativeStatic(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  LuaBindings bindings = MakeBindings();
  LuaVMOptions o;
  o.bindings = &bindings;
  LuaVM vm(o);
  LuaTable env = vm.NewEnvironment();
  vm.DoString("function relay(x) return Tally.Plus(x, 1) end", "bench", env);
  LuaFunction relay = *env.Get<LuaFunction>("relay");
  long long i = 0;
  for (auto _ : state) {
    std::optional<long long> r = relay.Call<long long>(i);
    benchmark::DoNotOptimize(r);
    ++i;
  }
  if (relay.Call<long long>(41) != 42) state.SkipWithError("wrong result");
}
BENCHMARK(BM_NativeToLuaToNativeStatic);

// The same through an engine object held by the script: a method call on `self`.
void BM_NativeToLuaToNativeMethod(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  ApplicationConfig cfg;
  cfg.seed = 1;
  Application app(cfg);
  auto* tally = GameObject::Create("Tally")->AddComponent<Tally>();
  LuaBindings bindings = MakeBindings();
  LuaVMOptions o;
  o.bindings = &bindings;
  LuaVM vm(o);
  LuaTable env = vm.NewEnvironment();
  env.Set("self", tally);
  vm.DoString("function update(x) return self:Add(x) end", "bench", env);
  LuaFunction update = *env.Get<LuaFunction>("update");
  for (auto _ : state) {
    std::optional<long long> r = update.Call<long long>(1);
    benchmark::DoNotOptimize(r);
  }
  state.counters["total"] = static_cast<double>(tally->total);
}
BENCHMARK(BM_NativeToLuaToNativeMethod);

// A hook called with no arguments and no results, as "update" is every frame.
void BM_CallEmptyHook(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  LuaBindings bindings;
  LuaVMOptions o;
  o.bindings = &bindings;
  LuaVM vm(o);
  LuaTable env = vm.NewEnvironment();
  vm.DoString("function update() end", "bench", env);
  LuaFunction update = *env.Get<LuaFunction>("update");
  for (auto _ : state) benchmark::DoNotOptimize(update.Call());
}
BENCHMARK(BM_CallEmptyHook);

}  // namespace

BENCHMARK_MAIN();
