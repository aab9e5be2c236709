#pragma once
// The windowed backend on OpenAL Soft. Private to the audio module: nothing of OpenAL shows.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Opens the default sound device; null with `error` set when there is none.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error);

}  // namespace engine
