#pragma once
// WAV files made in memory for the sound checks: any channel count, rate, sample width and
// format the loader reads.
#include <cmath>
#include <cstdint>
#include <string>

namespace testing_support {

namespace wav_detail {
inline void Put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string& s, std::uint32_t v) {
  wav_detail::Put16(s, v & 0xFFFF);
  wav_detail::Put16(s, v >> 16);
}

}  // namespace wav_detail

struct WavSpec {
  int channels = 1;
  int rate = 8000;
  int bits = 16;
  int format = 1;  // 1 PCM, 3 float, 0xFFFE extensible PCM
  int frames = 800;
  double amplitude = 0.5;
};

// A 440 Hz tone (silence at amplitude 0) as a WAV file, with a LIST chunk before the data
// that readers must step over.
inline std::string MakeWav(const WavSpec& w) {
  const int width = w.bits / 8;
  std::string data;
  for (int f = 0; f < w.frames; ++f) {
    double v = w.amplitude * std::sin(2.0 * 3.14159265358979 * 440.0 * f / w.rate);
    for (int c = 0; c < w.channels; ++c) {
      if (w.format == 3) {
        float x = static_cast<float>(v);
        data.append(reinterpret_cast<const char*>(&x), 4);
      } else if (w.bits == 8) {
        data.push_back(static_cast<char>(static_cast<int>(std::lround(v * 127.0)) + 128));
      } else {
        long long x = std::llround(v * static_cast<double>((1LL << (w.bits - 1)) - 1));
        for (int b = 0; b < width; ++b) data.push_back(static_cast<char>((x >> (8 * b)) & 0xFF));
      }
    }
  }
  std::string fmt;
  wav_detail::Put16(fmt, static_cast<unsigned>(w.format));
  wav_detail::Put16(fmt, static_cast<unsigned>(w.channels));
  wav_detail::Put32(fmt, static_cast<std::uint32_t>(w.rate));
  wav_detail::Put32(fmt, static_cast<std::uint32_t>(w.rate * w.channels * width));
  wav_detail::Put16(fmt, static_cast<unsigned>(w.channels * width));
  wav_detail::Put16(fmt, static_cast<unsigned>(w.bits));
  if (w.format == 0xFFFE) {
    wav_detail::Put16(fmt, 22);
    wav_detail::Put16(fmt, static_cast<unsigned>(w.bits));
    wav_detail::Put32(fmt, 0);
    wav_detail::Put16(fmt, 1);  // PCM sub-format, then the rest of its GUID
    fmt.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string out = "RIFF";
  wav_detail::Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + 6 + 8 + data.size()));
  out += "WAVE";
  out += "fmt ";
  wav_detail::Put32(out, static_cast<std::uint32_t>(fmt.size()));
  out += fmt;
  out += "LIST";
  wav_detail::Put32(out, 6);
  out.append("INFOab", 6);
  out += "data";
  wav_detail::Put32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  return out;
}

}  // namespace testing_support
