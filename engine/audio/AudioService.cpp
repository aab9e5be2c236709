#include "engine/audio/AudioService.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace engine {

AudioService::AudioService(Application& app) {
  if (!app.config().headless) {
    std::string error;
    backend_ = OpenOpenAlBackend(error);
    if (!backend_) Log::Warning(Str("Sound is off: ", error));
  }
  if (!backend_) {
    auto recorder = std::make_unique<NullAudioBackend>(app.time());
    nullBackend_ = recorder.get();
    backend_ = std::move(recorder);
  }
}

AudioService::~AudioService() = default;

}  // namespace engine
