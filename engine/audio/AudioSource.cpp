#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

ARENA_COMPONENT(AudioSource) {
  type.Property<AssetRef<AudioClip>>(
      "clip", [](const AudioSource& s) { return s.clip(); },
      [](AudioSource& s, AssetRef<AudioClip> c) { s.SetClip(std::move(c)); });
  type.Property<bool>(
      "loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, bool v) { s.SetLoop(v); });
  type.Property<float>(
      "volume", [](const AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); });
  type.Property<bool>(
      "mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool v) { s.SetMute(v); });
  type.Field("playOnAwake", &AudioSource::playOnAwake);
}

const std::string& AudioSource::ObjectName() const { return gameObject() ? gameObject()->name() : name(); }

AudioBackend& AudioSource::Backend() {
  if (!service_) service_ = &Application::Current().GetOrAddService<AudioService>();
  return service_->backend();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  std::string path = clip ? clip->path() : std::string();
  clip_ = AssetRef<AudioClip>(std::move(path), std::move(clip));
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!service_) return;
  if (voice_) Backend().SetVolume(voice_, Gain(1.0f));
  for (auto& s : oneShots_) Backend().SetVolume(s.voice, Gain(s.scale));
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  SetVolume(volume_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (service_ && voice_) Backend().SetLoop(voice_, loop);
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning(Str("AudioSource on ", ObjectName(), ": no clip to play"));
    return;
  }
  AudioBackend& backend = Backend();
  if (voice_) backend.Stop(voice_);
  voice_ = backend.Start({clip_.shared(), Gain(1.0f), loop_, ObjectName()});
}

void AudioSource::Stop() {
  if (!service_) return;
  if (voice_) Backend().Stop(voice_);
  voice_ = 0;
  for (auto& s : oneShots_) Backend().Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (voice_) Backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (voice_) Backend().SetPaused(voice_, false);
}

void AudioSource::PruneOneShots() {
  AudioBackend& backend = Backend();
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return !backend.IsPlaying(s.voice); }),
      oneShots_.end());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning(Str("AudioSource on ", ObjectName(), ": PlayOneShot without a clip"));
    return;
  }
  PruneOneShots();
  if (VoiceId v = Backend().Start({clip, Gain(volumeScale), false, ObjectName()}))
    oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const { return service_ && voice_ && service_->backend().IsPlaying(voice_); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
