#pragma once
// The sound service on the persistent object "Sound": one looping background track and a
// ring of effect players, every clip loaded by name from "Sound/". A second play of the same
// effect within EFXTime seconds is dropped, so that bursts of hits do not stack.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class Sound : public engine::Component {
 public:
  static Sound* Instance();

  std::string ResourceDir = "Sound";
  engine::ObjectRef<engine::AudioSource> m_bgSound;
  std::vector<engine::ObjectRef<engine::AudioSource>> m_effectSound;
  int effectCount = 5;
  int currentEffectIndex = 0;
  std::vector<std::string> EFXTimerName;
  std::vector<float> EFXTimer;
  float EFXTime = 0.2f;
  bool isOpen = true;

  // Sets the players up with the configured volumes and the repeat interval.
  void Init(float bgvalue, float efvalue, float EFXTime);
  void PlayBg(const std::string& audioName);
  void PlayEffect(const std::string& audioName);
  // True when the effect may play now (and arms its repeat timer).
  bool CheckEFX(const std::string& audioName);

  void Update() override;
};

// The script logic's way to play an effect.
class IOToolSound {
 public:
  static void PlayEffect(const std::string& name);
};

// A music player set up in a scene; offered to the script logic and interface controls.
class AudMgr : public engine::Component {
 public:
  engine::ObjectRef<engine::AudioSource> music;
  std::vector<engine::AssetRef<engine::AudioClip>> audioClips;
  engine::AssetRef<engine::AudioClip> bgm;

  void playMusic();
  void stopMusic();
  void pauseMusic();
  void setMusicVolume(float volume);
};

// Plays its effect each time its object becomes active.
class Combat_EnableSound : public engine::Component {
 public:
  std::string SoundName;
  void OnEnable() override;
};

}  // namespace game
