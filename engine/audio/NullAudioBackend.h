#pragma once
// The headless backend: plays nothing, records the sounds started lately, and lets a sound that
// does not loop play for its clip's length of game time.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class TimeState;

struct AudioPlay {
  std::string clipName;
  std::string clipPath;
  std::string sourceName;
  double time = 0.0;  // game time it started at
  float volume = 1.0f;
  bool loop = false;
};

class NullAudioBackend : public AudioBackend {
 public:
  explicit NullAudioBackend(const TimeState& time) : time_(time) {}

  const char* name() const override { return "null"; }
  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetPaused(VoiceId voice, bool paused) override;
  bool IsPlaying(VoiceId voice) const override;

  // The record keeps the latest sounds only, so a long headless session stays the same size.
  static constexpr std::size_t kKeptPlays = 1024;
  // The sounds started so far, in order: the last kKeptPlays of them.
  const std::deque<AudioPlay>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  // The volume a voice plays at now; 0 for one that is not playing.
  float VolumeOf(VoiceId voice) const;

 private:
  struct Voice {
    double start = 0.0;  // game time of the start of the first pass, moved on by pauses
    double pausedAt = 0.0;
    double length = 0.0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
  };
  const Voice* Find(VoiceId voice) const;
  double Now() const;

  const TimeState& time_;
  std::map<VoiceId, Voice> voices_;
  std::deque<AudioPlay> plays_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
