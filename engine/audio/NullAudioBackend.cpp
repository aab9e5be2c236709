#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

double NullAudioBackend::Now() const { return time_.time(); }

VoiceId NullAudioBackend::Start(const VoiceRequest& request) {
  if (!request.clip) return 0;
  // Finished voices go here rather than on a frame hook: headless runs keep few at a time.
  for (auto it = voices_.begin(); it != voices_.end();)
    it = IsPlaying(it->first) || it->second.paused ? std::next(it) : voices_.erase(it);
  if (plays_.size() == kKeptPlays) plays_.pop_front();
  plays_.push_back(
      {request.clip->name(), request.clip->path(), request.sourceName, Now(), request.volume, request.loop});
  Voice v;
  v.start = Now();
  v.length = request.clip->length();
  v.volume = request.volume;
  v.loop = request.loop;
  VoiceId id = nextId_++;
  voices_[id] = v;
  return id;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  // A loop told to stop looping plays out the pass it is in.
  if (v.loop && !loop && v.length > 0.0) {
    const double now = v.paused ? v.pausedAt : Now();
    v.start = now - std::fmod(now - v.start, v.length);
  }
  v.loop = loop;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  if (paused == v.paused || (paused && !IsPlaying(voice))) return;
  if (paused)
    v.pausedAt = Now();
  else
    v.start += Now() - v.pausedAt;
  v.paused = paused;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || v->paused) return false;
  return v->loop || Now() < v->start + v->length - 1e-9;
}

float NullAudioBackend::VolumeOf(VoiceId voice) const { return IsPlaying(voice) ? Find(voice)->volume : 0.0f; }

}  // namespace engine
