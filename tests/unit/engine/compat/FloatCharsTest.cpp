// The float text of the web build's standard library stand-in must be the standard's: the JSON
// writer keeps a float as the double its shortest text reads as, so a different text would
// write a different settings document or record in the page than on the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>

#include "engine/compat/FloatChars.h"

namespace {

std::string StdText(float f) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string CompatText(float f) {
  char buf[64];
  auto r = engine::compat::ToChars(buf, buf + sizeof buf, f);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(static_cast<const char*>(buf), r.ptr);
}

float FromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(FloatChars, ShortestTextIsTheStandardsForFloatsAcrossTheRange) {
  // Powers of two (whose interval below is half the one above), the ends of the range and the
  // values a settings document writes, then a stride through every finite bit pattern.
  const float edges[] = {0.1f,
                         0.9f,
                         1.0f,
                         0.5f,
                         2.0f,
                         1024.0f,
                         1e-5f,
                         1e-4f,
                         123456789.0f,
                         1e10f,
                         3e38f,
                         1.17549435e-38f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         -0.0f,
                         0.0f,
                         -2.5f,
                         8388608.0f,
                         16777216.0f,
                         0.0625f,
                         1e-40f,
                         33554432.0f,
                         7.0e-45f};
  for (float f : edges) EXPECT_EQ(CompatText(f), StdText(f)) << f;
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    EXPECT_EQ(CompatText(p), StdText(p)) << "2^" << e;
  }
  int differing = 0;
  for (std::uint64_t bits = 1; bits < 0x7f800000u && differing < 5; bits += 20011) {
    const float f = FromBits(static_cast<std::uint32_t>(bits));
    if (CompatText(f) != StdText(f)) {
      ++differing;
      ADD_FAILURE() << "bits " << bits << ": " << CompatText(f) << " against " << StdText(f);
    }
  }
}

TEST(FloatChars, EveryNumberOfTheBundledSettingsDocumentIsWrittenTheSame) {
  std::ifstream in(ARENA_SOURCE_DIR "/server/Trap_Setting/Trap_Setting.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  ASSERT_FALSE(doc.empty());
  const std::regex number(R"(-?\d+\.\d+(?:[eE][-+]?\d+)?)");
  int seen = 0;
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), number); it != std::sregex_iterator(); ++it, ++seen) {
    const float f = std::strtof(it->str().c_str(), nullptr);
    EXPECT_EQ(CompatText(f), StdText(f)) << it->str();
  }
  EXPECT_GT(seen, 10);
}

TEST(FloatChars, ReadingTakesWhatFromCharsTakes) {
  using engine::compat::FloatFormat;
  struct Case {
    const char* text;
    std::chars_format format;
  };
  const Case cases[] = {
      {"3", std::chars_format::fixed},           {"-2.5", std::chars_format::fixed},
      {".5", std::chars_format::fixed},          {"5.", std::chars_format::fixed},
      {"1e5", std::chars_format::fixed},         {"1e5", std::chars_format::general},
      {"1.5E-3x", std::chars_format::general},   {"1e", std::chars_format::general},
      {"1e+", std::chars_format::general},       {"+1", std::chars_format::general},
      {" 1", std::chars_format::general},        {"-", std::chars_format::general},
      {".", std::chars_format::fixed},           {"abc", std::chars_format::general},
      {"inf", std::chars_format::general},       {"-Infinity", std::chars_format::fixed},
      {"nan", std::chars_format::general},       {"1e40", std::chars_format::general},
      {"1e-50", std::chars_format::general},     {"1e-40", std::chars_format::general},
      {"0.000", std::chars_format::fixed},       {"12.5e", std::chars_format::scientific},
      {"12.5e2", std::chars_format::scientific},
  };
  for (const Case& c : cases) {
    const char* last = c.text + std::strlen(c.text);
    float expected = 42.0f, got = 42.0f;
    const auto want = std::from_chars(c.text, last, expected, c.format);
    const FloatFormat format = c.format == std::chars_format::fixed        ? FloatFormat::Fixed
                               : c.format == std::chars_format::scientific ? FloatFormat::Scientific
                                                                           : FloatFormat::General;
    const auto r = engine::compat::FromChars(c.text, last, got, format);
    EXPECT_EQ(r.ec, want.ec) << c.text;
    EXPECT_EQ(r.ptr - c.text, want.ptr - c.text) << c.text;
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got)) << c.text;
    else
      EXPECT_EQ(got, expected) << c.text;
  }
}

}  // namespace
