#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenAlBackend() override {
    for (auto& [id, source] : voices_) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "OpenAL"; }

  VoiceId Start(const VoiceRequest& request) override {
    if (!request.clip) return 0;
    ReclaimFinished();
    ALuint buffer = BufferFor(request.clip);
    if (!buffer) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning(Str("No free sound voice for ", request.clip->path(), " on ", request.sourceName));
      return 0;
    }
    // The game's sounds are flat: heard the same wherever they come from.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, request.volume);
    alSourcei(source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    VoiceId id = nextId_++;
    voices_[id] = source;
    return id;
  }

  void Stop(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (ALuint s = SourceOf(voice)) alSourcef(s, AL_GAIN, volume);
  }

  void SetLoop(VoiceId voice, bool loop) override {
    if (ALuint s = SourceOf(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void SetPaused(VoiceId voice, bool paused) override {
    ALuint s = SourceOf(voice);
    if (!s) return;
    ALint state = StateOf(s);
    if (paused && state == AL_PLAYING) alSourcePause(s);
    if (!paused && state == AL_PAUSED) alSourcePlay(s);
  }

  bool IsPlaying(VoiceId voice) const override {
    ALuint s = SourceOf(voice);
    return s && StateOf(s) == AL_PLAYING;
  }

 private:
  static ALint StateOf(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  ALuint SourceOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second;
  }

  void ReclaimFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (StateOf(it->second) == AL_STOPPED) {
        alDeleteSources(1, &it->second);
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
    if (clip->samples().empty()) {
      Log::Warning(Str("Sound ", clip->path(), " has no samples"));
      return 0;
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->frequency());
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
      Log::Warning(Str("Sound ", clip->path(), " could not be handed to the mixer (OpenAL error ", err, ")"));
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    // The clip is kept alive with its buffer, so the key stays valid.
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, ALuint>> buffers_;
  std::map<VoiceId, ALuint> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device gave no mixing context";
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(Str("Sound on ", name ? name : "the default device"));
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
