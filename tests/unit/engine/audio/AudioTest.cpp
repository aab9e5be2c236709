// Sound: decoding clips, the recording null backend and AudioSource. The OpenAL device itself,
// which mixes on the wall clock, is checked by bench/bench_audio_device.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "tests/support/TestApp.h"
#include "tests/support/Wav.h"

using namespace engine;
using testing_support::MakeWav;
using testing_support::WavSpec;

namespace {

int Peak(const AudioClip& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(AudioClip, WavFilesOfEveryCommonSampleFormatDecode) {
  struct Case {
    const char* what;
    WavSpec wav;
  };
  const Case cases[] = {
      {"8-bit", {1, 8000, 8, 1, 800, 0.5}},           {"16-bit", {1, 22050, 16, 1, 2205, 0.5}},
      {"24-bit stereo", {2, 44100, 24, 1, 441, 0.5}}, {"32-bit", {1, 8000, 32, 1, 80, 0.5}},
      {"float", {2, 8000, 32, 3, 80, 0.5}},           {"extensible", {1, 16000, 16, 0xFFFE, 160, 0.5}},
  };
  for (const Case& c : cases) {
    testing_support::TestApp app(std::map<std::string, std::string>{{"Sound/Tone.wav", MakeWav(c.wav)}});
    auto clip = app->assets().Require<AudioClip>("Sound/Tone");
    EXPECT_EQ(clip->name(), "Tone");
    EXPECT_EQ(clip->channels(), c.wav.channels) << c.what;
    EXPECT_EQ(clip->frequency(), c.wav.rate) << c.what;
    EXPECT_EQ(clip->sampleFrames(), static_cast<size_t>(c.wav.frames)) << c.what;
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.wav.frames) / c.wav.rate) << c.what;
    EXPECT_NEAR(Peak(*clip), 16384, 300) << c.what << ": half of full scale";
  }
}

TEST(AudioClip, BrokenFilesNameTheFileAndTheFault) {
  std::string noData = MakeWav({});
  noData.replace(noData.find("data"), 4, "junk");
  std::string longData = MakeWav({});
  longData.resize(longData.size() - 10);
  WavSpec quad;
  quad.channels = 4;
  WavSpec adpcm;
  adpcm.format = 2;
  struct Case {
    const char* file;
    std::string bytes;
    const char* fragment;
  };
  const Case cases[] = {
      {"Sound/Text.wav", "just some text", "neither a WAV nor an Ogg Vorbis file"},
      {"Sound/NoData.wav", noData, "no data chunk"},
      {"Sound/Short.wav", longData, "the data chunk claims"},
      {"Sound/Quad.wav", MakeWav(quad), "4 channels"},
      {"Sound/Adpcm.wav", MakeWav(adpcm), "format 2"},
      {"Sound/Broken.ogg", std::string("OggS") + std::string(200, '\x07'), "not a readable Ogg Vorbis stream"},
  };
  for (const Case& c : cases) {
    testing_support::TestApp app(std::map<std::string, std::string>{{c.file, c.bytes}});
    std::string path = std::filesystem::path(c.file).replace_extension().string();
    try {
      app->assets().Require<AudioClip>(path);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const AssetError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(std::filesystem::path(c.file).filename().string()), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
  }
}

TEST(AudioClip, OggVorbisFromTheSystemEncoderDecodes) {
  if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
  testing_support::TestApp app(
      std::map<std::string, std::string>{{"Sound/Src.wav", MakeWav({1, 22050, 16, 1, 11025, 0.5})}});
  auto dir = app.dir().path() / "Sound";
  std::string cmd = "oggenc -Q -o '" + (dir / "Music.ogg").string() + "' '" + (dir / "Src.wav").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  auto clip = app->assets().Require<AudioClip>("Sound/Music");
  EXPECT_EQ(clip->file().substr(clip->file().size() - 4), ".ogg");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  EXPECT_NEAR(Peak(*clip), 16384, 2500) << "lossy, but the tone is there";
}

// Headless runs with 0.05 s frames and three short clips.
class NullAudioTest : public ::testing::Test {
 protected:
  testing_support::TestApp app{{{"Sound/IOClick.wav", MakeWav({1, 8000, 16, 1, 2000, 0.5})},      // 0.25 s
                                {"Sound/BGM.wav", MakeWav({2, 8000, 16, 1, 8000, 0.5})},          // 1 s
                                {"Sound/Combat_Hit1.wav", MakeWav({1, 8000, 16, 1, 800, 0.5})}},  // 0.1 s
                               1,
                               0.05};
  std::shared_ptr<AudioClip> Clip(const std::string& path) { return app->assets().Require<AudioClip>(path); }
  NullAudioBackend& Recorder() {
    NullAudioBackend* r = app->GetOrAddService<AudioService>().nullBackend();
    EXPECT_NE(r, nullptr) << "headless runs record";
    return *r;
  }
  AudioSource* Source(const std::string& name) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    return s;
  }
};

TEST_F(NullAudioTest, EveryPlayIsRecordedInOrder) {
  AudioSource* bg = Source("Sound");
  AudioSource* fx = Source("Effect0");
  bg->SetClip(Clip("Sound/BGM"));
  bg->SetLoop(true);
  bg->SetVolume(0.4f);
  bg->Play();
  app->StepFrames(2);
  fx->SetClip(Clip("Sound/IOClick"));
  fx->Play();
  fx->PlayOneShot(Clip("Sound/Combat_Hit1"), 0.5f);
  app->Step();
  fx->SetMute(true);
  fx->Play();
  const auto& plays = Recorder().plays();
  ASSERT_EQ(plays.size(), 4u);
  struct Expected {
    const char* clip;
    const char* source;
    double time;
    float volume;
    bool loop;
  };
  const Expected expected[] = {{"BGM", "Sound", 0.0, 0.4f, true},
                               {"IOClick", "Effect0", 0.1, 1.0f, false},
                               {"Combat_Hit1", "Effect0", 0.1, 0.5f, false},
                               {"IOClick", "Effect0", 0.15, 0.0f, false}};
  for (size_t i = 0; i < plays.size(); ++i) {
    EXPECT_EQ(plays[i].clipName, expected[i].clip) << i;
    EXPECT_EQ(plays[i].clipPath, std::string("Sound/") + expected[i].clip) << i;
    EXPECT_EQ(plays[i].sourceName, expected[i].source) << i;
    EXPECT_NEAR(plays[i].time, expected[i].time, 1e-6) << i;
    EXPECT_FLOAT_EQ(plays[i].volume, expected[i].volume) << i;
    EXPECT_EQ(plays[i].loop, expected[i].loop) << i;
  }
}

TEST_F(NullAudioTest, ALongSessionKeepsOnlyTheLatestPlays) {
  NullAudioBackend& rec = Recorder();
  const size_t total = NullAudioBackend::kKeptPlays + 10;
  for (size_t i = 0; i < total; ++i) {
    VoiceRequest request;
    request.clip = Clip("Sound/Combat_Hit1");
    request.sourceName = std::to_string(i);
    EXPECT_NE(rec.Start(request), 0u);
    app->Step();
  }
  ASSERT_EQ(rec.plays().size(), NullAudioBackend::kKeptPlays);
  EXPECT_EQ(rec.plays().front().sourceName, "10") << "the oldest went first";
  EXPECT_EQ(rec.plays().back().sourceName, std::to_string(total - 1));
}

TEST_F(NullAudioTest, ASoundPlaysForItsClipsLengthOfGameTime) {
  AudioSource* s = Source("Effect0");
  s->SetClip(Clip("Sound/IOClick"));  // 0.25 s
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  app->StepFrames(4);
  EXPECT_TRUE(s->isPlaying()) << "0.2 s in";
  app->Step();
  EXPECT_FALSE(s->isPlaying()) << "0.25 s in: over";

  s->Play();
  app->StepFrames(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  app->StepFrames(20);  // a second of pause does not use up the clip
  s->UnPause();
  app->StepFrames(2);
  EXPECT_TRUE(s->isPlaying()) << "0.2 s of playing";
  app->Step();
  EXPECT_FALSE(s->isPlaying());

  s->SetLoop(true);
  s->Play();
  app->StepFrames(30);
  EXPECT_TRUE(s->isPlaying()) << "a loop goes on";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(NullAudioTest, VolumeAndMuteReachWhatIsPlaying) {
  AudioSource* s = Source("Music");
  s->SetClip(Clip("Sound/BGM"));
  s->Play();
  s->PlayOneShot(Clip("Sound/IOClick"), 0.5f);
  NullAudioBackend& rec = Recorder();
  s->SetVolume(0.6f);
  EXPECT_FLOAT_EQ(rec.VolumeOf(1), 0.6f);
  EXPECT_FLOAT_EQ(rec.VolumeOf(2), 0.3f) << "a one-shot keeps its scale";
  s->SetMute(true);
  EXPECT_EQ(rec.VolumeOf(1), 0.0f);
  s->SetMute(false);
  s->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(rec.VolumeOf(1), 1.0f) << "kept to 0..1";
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "a source that goes inactive falls silent";
  EXPECT_EQ(rec.VolumeOf(2), 0.0f);
}

TEST_F(NullAudioTest, SourcesInTemplatesPlayOnAwake) {
  app.AddAsset("Prefabs/Boom.json", R"({ "name": "Boom", "children": [
    { "name": "Bang", "components": [ { "type": "AudioSource", "clip": "Sound/Combat_Hit1", "volume": 0.5 } ] },
    { "name": "Quiet", "components": [ { "type": "AudioSource", "clip": "Sound/BGM", "playOnAwake": false, "loop": true } ] } ] })");
  GameObject* boom = Object::Instantiate(*app->assets().Require<Template>("Prefabs/Boom"));
  ASSERT_EQ(Recorder().plays().size(), 1u);
  EXPECT_EQ(Recorder().plays()[0].clipName, "Combat_Hit1");
  EXPECT_EQ(Recorder().plays()[0].sourceName, "Bang");
  EXPECT_FLOAT_EQ(Recorder().plays()[0].volume, 0.5f);
  auto* quiet = boom->transform()->Find("Quiet")->gameObject()->GetComponent<AudioSource>();
  EXPECT_TRUE(quiet->loop());
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(NullAudioTest, AMissingClipWarnsAndPlaysNothing) {
  LogCapture log;
  std::shared_ptr<AudioClip> none = app->assets().Load<AudioClip>("Sound/Combat_Attack4");
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound/Combat_Attack4"));
  AudioSource* s = Source("Effect3");
  s->SetClip(none);
  s->Play();
  s->PlayOneShot(none);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Recorder().plays().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on Effect3: no clip to play"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on Effect3: PlayOneShot without a clip"));
}

// A strike's sound is played from its animation event; the first one also starts the sound
// output, in the middle of the frame's animation phase.
TEST_F(NullAudioTest, TheFirstSoundCanComeFromAnAnimationEvent) {
  struct Later : EngineService {
    int animates = 0;
    void Animate() override { ++animates; }
  };
  auto* go = GameObject::Create("Fighter");
  struct Swing : Component {
    AudioSource* source = nullptr;
    void Awake() override {
      RegisterHandler("OnAniAttackEffectEvent", [this](const EventArgs&) { source->Play(); });
    }
  };
  auto* swing = go->AddComponent<Swing>();
  swing->source = go->AddComponent<AudioSource>();
  swing->source->SetClip(Clip("Sound/Combat_Hit1"));
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(AnimatorController::FromJson(Json::parse(R"({ "states": [ { "name": "attack",
      "clip": { "length": 1, "events": [ { "time": 0.1, "functionName": "OnAniAttackEffectEvent" } ] } } ] })"),
                                                       "swing.json"));
  auto& later = app->AddService<Later>();  // a service after the animation service
  ASSERT_EQ(app->GetService<AudioService>(), nullptr);
  app->StepFrames(2);
  ASSERT_NE(app->GetService<AudioService>(), nullptr);
  EXPECT_EQ(later.animates, 2);
  ASSERT_EQ(Recorder().plays().size(), 1u);
  EXPECT_NEAR(Recorder().plays()[0].time, 0.1, 1e-6);
}

}  // namespace
