#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"

// Debian's libstb ships the decoder compiled; the header is only its declarations here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw AssetError(Str(file, ": ", what)); }

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void CheckChannels(int channels, const std::string& file) {
  if (channels != 1 && channels != 2) Fail(file, Str(channels, " channels: only mono and stereo sounds are played"));
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& bytes, const std::string& file) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    Fail(file, "not a RIFF WAVE file");
  bool haveFormat = false;
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0, blockAlign = 0;
  const unsigned char* samples = nullptr;
  size_t sampleBytes = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const unsigned char* chunk = data + at;
    const size_t length = U32(chunk + 4);
    const unsigned char* body = chunk + 8;
    const size_t available = size - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > available) Fail(file, "the format chunk is cut short");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (format == 0xFFFE) {  // extensible: the real format opens the sub-format GUID
        if (length < 40) Fail(file, "the extensible format chunk is cut short");
        format = U16(body + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (length > available) Fail(file, Str("the data chunk claims ", length, " bytes but ", available, " follow"));
      samples = body;
      sampleBytes = length;
    }
    at += 8 + length + (length & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) Fail(file, "no format chunk");
  if (!samples) Fail(file, "no data chunk");
  CheckChannels(channels, file);
  if (rate == 0) Fail(file, "sample rate 0");
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floats = format == 3 && bits == 32;
  if (!pcm && !floats)
    Fail(file,
         Str("format ", format, " with ", bits, " bits: only PCM (8, 16, 24, 32 bits) and 32-bit float are read"));
  const size_t width = static_cast<size_t>(bits / 8);
  if (blockAlign != width * static_cast<size_t>(channels))
    Fail(file, Str("block size ", blockAlign, " does not fit ", channels, " channels of ", bits, " bits"));
  const size_t count = sampleBytes / blockAlign * static_cast<size_t>(channels);
  std::vector<std::int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = samples + i * width;
    if (floats) {
      float f;
      std::memcpy(&f, s, 4);
      out[i] = static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    } else if (bits == 8) {
      out[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
    } else {
      // The top two bytes of a little-endian sample are its 16-bit value.
      out[i] = static_cast<std::int16_t>(U16(s + width - 2));
    }
  }
  return std::make_shared<AudioClip>(channels, static_cast<int>(rate), std::move(out));
}

std::shared_ptr<AudioClip> DecodeOgg(const std::string& bytes, const std::string& file) {
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &channels, &rate, &decoded);
  if (frames < 0 || !decoded) {
    std::free(decoded);
    Fail(file, "not a readable Ogg Vorbis stream");
  }
  std::vector<std::int16_t> out(decoded,
                                decoded + static_cast<size_t>(frames) * static_cast<size_t>(std::max(channels, 0)));
  std::free(decoded);
  CheckChannels(channels, file);
  if (rate <= 0) Fail(file, Str("sample rate ", rate));
  return std::make_shared<AudioClip>(channels, rate, std::move(out));
}

}  // namespace

AudioClip::AudioClip(int channels, int frequency, std::vector<std::int16_t> samples)
    : channels_(channels), frequency_(frequency), samples_(std::move(samples)) {}

std::string AudioClip::name() const {
  auto slash = path().find_last_of('/');
  return slash == std::string::npos ? path() : path().substr(slash + 1);
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, const std::string& file) {
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return DecodeOgg(bytes, file);
  if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) return DecodeWav(bytes, file);
  Fail(file, "neither a WAV nor an Ogg Vorbis file");
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(AssetStore&, const std::string& file) {
  return Decode(AssetStore::ReadFile(file), file);
}

}  // namespace engine
