#pragma once
// Plays clips on its object: one main sound (Play, Stop, Pause) and any number of one-shots.
// It is heard flat, at its volume, wherever the object is.
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioService;

class AudioSource : public Component {
 public:
  // Plays the clip when the source becomes active and enabled.
  bool playOnAwake = true;

  const AssetRef<AudioClip>& clip() const { return clip_; }
  // The next Play uses it; what plays now goes on.
  void SetClip(AssetRef<AudioClip> clip) { clip_ = std::move(clip); }
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // kept to 0..1
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts the clip from the beginning, cutting off what the source played before. Without a
  // clip it warns and plays nothing.
  void Play();
  // Stops the main sound and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // The clip once, over whatever plays, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // The main sound is sounding (one-shots do not count).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Messages name the object as it is called now.
  const std::string& ObjectName() const;
  AudioBackend& Backend();
  float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void PruneOneShots();

  AssetRef<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  AudioService* service_ = nullptr;
  VoiceId voice_ = 0;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
