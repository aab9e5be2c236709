#pragma once
// The sound output of an Application: OpenAL in windowed runs, the recording null backend in
// headless ones (and when no sound device opens, which is a warning, not a failure).
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineService.h"

namespace engine {

class Application;
class NullAudioBackend;

class AudioService : public EngineService {
 public:
  explicit AudioService(Application& app);
  ~AudioService() override;

  AudioBackend& backend() { return *backend_; }
  // The recorder, when sound goes to it; null on a real device.
  NullAudioBackend* nullBackend() { return nullBackend_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  NullAudioBackend* nullBackend_ = nullptr;
};

}  // namespace engine
