#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/FrameInit.h"
#include "game/platform/Sound.h"
#include "tests/support/TestApp.h"
#include "tests/support/Wav.h"

namespace {

// A mono 16-bit WAV of `seconds` of silence.
std::string Wav(float seconds) {
  return testing_support::MakeWav({1, 8000, 16, 1, static_cast<int>(8000 * seconds), 0.0});
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest()
      : app_(testing_support::Files{{"Sound/BGM.wav", Wav(2)},
                                    {"Sound/IOClick.wav", Wav(0.1f)},
                                    {"Sound/IOWin.wav", Wav(0.1f)},
                                    {"Sound/IOLose.wav", Wav(0.1f)},
                                    {"Sound/A.wav", Wav(1)},
                                    {"Sound/B.wav", Wav(1)},
                                    {"Sound/C.wav", Wav(1)},
                                    {"Sound/D.wav", Wav(1)},
                                    {"Sound/E.wav", Wav(1)}},
             1, 0.02) {
    boot_ = engine::GameObject::Create("Main")->AddComponent<game::FrameInit>();
    sound_ = engine::GameObject::Create("Sound")->AddComponent<game::Sound>();
  }
  const std::deque<engine::AudioPlay>& plays() {
    return app_->GetOrAddService<engine::AudioService>().nullBackend()->plays();
  }
  std::vector<std::string> ClipsPlayed() {
    std::vector<std::string> out;
    for (const auto& p : plays()) out.push_back(p.clipName);
    return out;
  }

  testing_support::TestApp app_;
  game::FrameInit* boot_ = nullptr;
  game::Sound* sound_ = nullptr;
};

TEST_F(SoundTest, ARepeatOfTheSameEffectWithinTheIntervalIsDropped) {
  sound_->Init(0.5f, 0.8f, 0.2f);
  sound_->PlayEffect("IOClick");
  sound_->PlayEffect("IOClick");
  EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"IOClick"}));
  app_->StepFrames(9);  // 0.18 s
  sound_->PlayEffect("IOClick");
  EXPECT_EQ(plays().size(), 1u);
  app_->StepFrames(2);  // past 0.2 s
  sound_->PlayEffect("IOClick");
  EXPECT_EQ(plays().size(), 2u);
  EXPECT_FLOAT_EQ(plays().back().volume, 0.8f);
}

TEST_F(SoundTest, DifferentEffectsPlayOnConsecutivePlayersAndTheSixthCutsTheOldest) {
  sound_->Init(0.5f, 1.0f, 0.2f);
  sound_->PlayEffect("A");
  sound_->PlayEffect("B");
  EXPECT_EQ(sound_->currentEffectIndex, 2);
  sound_->PlayEffect("C");
  sound_->PlayEffect("D");
  sound_->PlayEffect("E");
  EXPECT_EQ(sound_->currentEffectIndex, 0) << "five players, the index wraps";
  for (auto& p : sound_->m_effectSound) EXPECT_TRUE(p->isPlaying());
  sound_->PlayEffect("IOWin");
  EXPECT_EQ(sound_->m_effectSound[0]->clip()->name(), "IOWin");
  EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"A", "B", "C", "D", "E", "IOWin"}));
}

TEST_F(SoundTest, TheBackgroundTrackIsNotRestartedByAskingForItAgain) {
  sound_->Init(0.5f, 1.0f, 0.2f);
  sound_->PlayBg("");
  EXPECT_TRUE(plays().empty()) << "no track was ever set";
  sound_->PlayBg("BGM");
  sound_->PlayBg("BGM");
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_TRUE(plays()[0].loop);
  EXPECT_FLOAT_EQ(plays()[0].volume, 0.5f);
  sound_->PlayBg("NoSuchTrack");
  EXPECT_EQ(sound_->m_bgSound->clip()->name(), "BGM") << "a missing clip keeps the current track";
}

TEST_F(SoundTest, AMissingEffectStaysSilentButTheRingMovesOn) {
  sound_->Init(0.5f, 1.0f, 0.2f);
  sound_->PlayEffect("NoSuchEffect");
  EXPECT_TRUE(plays().empty());
  EXPECT_EQ(sound_->currentEffectIndex, 1);
}

TEST_F(SoundTest, NothingIsHeardOutsideTheFiveHostsButTheTimersRun) {
  boot_->PlatformType = "Steam";
  sound_->Init(0.5f, 1.0f, 0.2f);
  sound_->PlayBg("BGM");
  sound_->PlayEffect("IOClick");
  EXPECT_TRUE(plays().empty());
  ASSERT_EQ(sound_->EFXTimerName.size(), 1u);
  EXPECT_FLOAT_EQ(sound_->EFXTimer[0], 0.2f);
  app_->Step();
  EXPECT_LT(sound_->EFXTimer[0], 0.2f);
  for (const char* host : {"Wechat", "OPPO", "VIVO", "QQ", "233"}) {
    boot_->PlatformType = host;
    app_->StepFrames(11);
    sound_->PlayEffect("IOClick");
  }
  EXPECT_EQ(plays().size(), 5u);
}

TEST_F(SoundTest, ASwitchedOffServiceSetsNothingUpAndChecksNothing) {
  sound_->isOpen = false;
  sound_->Init(0.5f, 1.0f, 0.2f);
  EXPECT_EQ(sound_->gameObject()->GetComponent<engine::AudioSource>(), nullptr);
  sound_->PlayEffect("IOClick");
  sound_->PlayBg("BGM");
  EXPECT_TRUE(sound_->EFXTimerName.empty());
  EXPECT_TRUE(plays().empty());
}

TEST_F(SoundTest, BeforeInitNothingPlaysButTheRepeatCheckArms) {
  sound_->PlayEffect("IOClick");
  EXPECT_TRUE(plays().empty());
  EXPECT_EQ(sound_->EFXTimerName.size(), 1u);
}

TEST_F(SoundTest, InitKeepsTheSoundObjectAcrossScenes) {
  sound_->Init(0.5f, 1.0f, 0.2f);
  EXPECT_EQ(sound_->gameObject()->scene(), app_->world().dontDestroyOnLoadScene());
  EXPECT_EQ(game::Sound::Instance(), sound_);
  game::IOToolSound::PlayEffect("IOWin");
  EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"IOWin"}));
}

TEST_F(SoundTest, EnableSoundPlaysEachTimeItsObjectShows) {
  sound_->Init(0.5f, 1.0f, 0.0f);
  engine::GameObject* fx = engine::GameObject::Create("Effect_Boom");
  fx->SetActive(false);
  fx->AddComponent<game::Combat_EnableSound>()->SoundName = "IOLose";
  fx->SetActive(true);
  app_->Step();
  fx->SetActive(false);
  fx->SetActive(true);
  EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"IOLose", "IOLose"}));
}

}  // namespace
