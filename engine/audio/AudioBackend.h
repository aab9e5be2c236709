#pragma once
// Where sounds go: the OpenAL mixer in windowed runs, a recorder in headless ones.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// One playing sound; 0 is none.
using VoiceId = std::uint64_t;

struct VoiceRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0..1, mute already applied
  bool loop = false;
  std::string sourceName;  // the object of the AudioSource, for logs and records
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts a sound; 0 when it cannot be played.
  virtual VoiceId Start(const VoiceRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // Sounding now: started, not stopped, not paused, not run to its end.
  virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace engine
