// The sound device end to end: OpenAL Soft's "wave" driver writes what it mixes to a WAV file,
// so a played clip can be heard in the output. The mixer runs on the wall clock, which is why
// this check lives among the benchmarks and not the tests: each iteration opens the device,
// plays a 0.2 s tone and waits (at most 10 s) for the mixer to write it out. The run fails
// when no device opens or the written output is silent; the time is how long the tone took
// to reach the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "tests/support/Wav.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;

// A mono 16-bit 440 Hz tone as a WAV file.
std::string ToneWav(double seconds, double amplitude) {
  return testing_support::MakeWav({1, kRate, 16, 1, static_cast<int>(seconds * kRate), amplitude});
}

void BM_PlayedToneReachesTheWaveWriter(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const fs::path dir = fs::temp_directory_path() / ("arena-bench-audio-" + std::to_string(getpid()));
  fs::create_directories(dir / "Sound");
  const fs::path out = dir / "out.wav";
  std::ofstream(dir / "Sound/Tone.wav", std::ios::binary) << ToneWav(0.2, 0.8);
  std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\nfrequency=" << kRate
                                     << "\nchannels=mono\nsample-type=int16\n[wave]\nfile=" << out.string() << "\n";
  setenv("ALSOFT_CONF", (dir / "alsoft.conf").string().c_str(), 1);

  int peak = 0;
  float written = 0.0f;
  for (auto _ : state) {
    std::error_code ec;
    fs::remove(out, ec);
    {
      engine::ApplicationConfig cfg;
      cfg.headless = false;
      cfg.assetsDir = dir.string();
      cfg.dataDir = dir.string();
      engine::Application app(cfg);
      if (app.GetOrAddService<engine::AudioService>().nullBackend()) {
        state.SkipWithError("no OpenAL device opens with the wave driver");
        break;
      }
      auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
      source->SetClip(app.assets().Require<engine::AudioClip>("Sound/Tone"));
      source->Play();
      // Mono 16-bit at 22050 Hz: the clip plus some margin is about 20 kB of output.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while ((!fs::exists(out, ec) || fs::file_size(out, ec) < 44 + 20000) &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }  // closing the device completes the file's header
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      auto clip = engine::AudioClip::Decode(bytes, out.string());
      peak = 0;
      for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
      written = clip->length();
    } catch (const std::exception& e) {
      state.SkipWithError(("the wave driver wrote no readable file: " + std::string(e.what())).c_str());
      break;
    }
    if (written <= 0.2f || peak <= 8000) {
      state.SkipWithError(("the output is silent or short: " + std::to_string(written) + " s, peak " +
                           std::to_string(peak) + " where the tone peaks near 26000")
                              .c_str());
      break;
    }
  }
  unsetenv("ALSOFT_CONF");
  std::error_code ec;
  fs::remove_all(dir, ec);
  state.counters["peak"] = peak;
  state.counters["written_s"] = written;
}
BENCHMARK(BM_PlayedToneReachesTheWaveWriter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
