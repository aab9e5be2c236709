#pragma once
// A sound, decoded to 16-bit samples when it is loaded. Loaded by resource path from a WAV file
// (PCM of 8, 16, 24 or 32 bits, or 32-bit float) or an Ogg Vorbis file, mono or stereo:
//   Resources::Load<AudioClip>("Sound/IOClick")  ->  Sound/IOClick.wav or Sound/IOClick.ogg
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AssetStore;

class AudioClip : public Asset {
 public:
  AudioClip(int channels, int frequency, std::vector<std::int16_t> samples);

  // The last part of the resource path: "IOClick" for "Sound/IOClick".
  std::string name() const;
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  std::size_t sampleFrames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds.
  float length() const { return static_cast<float>(sampleFrames()) / static_cast<float>(frequency_); }
  // Interleaved by channel.
  const std::vector<std::int16_t>& samples() const { return samples_; }

  // Decodes WAV or Ogg Vorbis bytes, told apart by their headers; throws AssetError naming
  // `file` and what is wrong.
  static std::shared_ptr<AudioClip> Decode(const std::string& bytes, const std::string& file);

  static std::vector<std::string> Extensions() { return {".wav", ".ogg"}; }
  static std::shared_ptr<AudioClip> LoadAsset(AssetStore& store, const std::string& file);

 private:
  int channels_;
  int frequency_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
