#pragma once
// Float text without std::to_chars/from_chars of floating-point numbers, for standard
// libraries that lack them (the web build's). Same results as the standard's: the shortest
// text that reads back as the same float (the one nearest the value when several are as
// short), and a reading that takes only what from_chars takes. The web build's <charconv>
// forwards the standard's float overloads here (so this header must not include <charconv>);
// the desktop keeps its own, and its tests hold these to it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine::compat {

struct CharsResult {
  const char* ptr;
  std::errc ec;
};
enum class FloatFormat { General, Fixed, Scientific };

namespace floatchars {

// `digits` (no sign, no zeros at either end) times ten to `exponent` (of the first digit),
// written as to_chars writes it unasked: fixed or scientific, whichever is shorter, fixed on a
// tie. A whole number in fixed form is written exactly (`value`), as long as the short digits.
inline std::string Layout(bool negative, const std::string& digits, int exponent, double value) {
  const int n = static_cast<int>(digits.size());
  std::string sci = digits.substr(0, 1);
  if (n > 1) sci += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  sci += e;
  std::string fixed;
  if (exponent < 0)
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  else if (exponent + 1 >= n) {
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    fixed = whole;
  } else
    fixed =
        digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  return (negative ? "-" : "") + (sci.size() < fixed.size() ? sci : fixed);
}

// The shortest digits of a finite, non-zero float. For each length, the correctly rounded
// decimal of that length is the nearest there is (printf breaks a tie to even, as the
// standard does); only when it does not read back, next to a power of two where the float's
// interval is narrower on one side, may its neighbour on the wide side.
inline std::string Shortest(float value) {
  const bool negative = std::signbit(value);
  const double v = std::fabs(static_cast<double>(value));
  for (int length = 1; length <= 9; ++length) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", length - 1, v);
    std::string mantissa;
    for (const char* p = buf; *p && *p != 'e'; ++p)
      if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    const long long m = std::atoll(mantissa.c_str());
    for (long long candidate : {m, m - 1, m + 1}) {
      if (candidate <= 0) continue;
      char text[48];
      std::snprintf(text, sizeof text, "%lld", candidate);
      std::string digits = text;
      // The exponent of the first digit: one more when m + 1 has carried into a new digit.
      const int first = exponent + static_cast<int>(digits.size()) - length;
      std::snprintf(text, sizeof text, "%se%d", digits.c_str(), first - static_cast<int>(digits.size()) + 1);
      if (std::strtof(text, nullptr) != static_cast<float>(v)) continue;
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
      return Layout(negative, digits, first, v);
    }
  }
  return {};  // unreachable: nine digits always read back
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool SameLetters(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

}  // namespace floatchars

inline CharsResult ToChars(char* first, char* last, float value) {
  std::string text;
  if (std::isnan(value))
    text = std::signbit(value) ? "-nan" : "nan";
  else if (std::isinf(value))
    text = value < 0 ? "-inf" : "inf";
  else if (value == 0)
    text = std::signbit(value) ? "-0" : "0";
  else
    text = floatchars::Shortest(value);
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// As from_chars: an optional minus (no plus, no spaces), digits with at most one point, an
// exponent unless the format is fixed, or inf, infinity and nan in any case.
inline CharsResult FromChars(const char* first, const char* last, float& value,
                             FloatFormat format = FloatFormat::General) {
  using floatchars::IsDigit;
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (floatchars::SameLetters(p, last, "infinity"))
    end = p + 8;
  else if (floatchars::SameLetters(p, last, "inf") || floatchars::SameLetters(p, last, "nan"))
    end = p + 3;
  if (!end) {
    const char* q = p;
    int digits = 0;
    while (q != last && IsDigit(*q)) ++q, ++digits;
    if (q != last && *q == '.') {
      ++q;
      while (q != last && IsDigit(*q)) ++q, ++digits;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    end = q;
    const bool exponentAllowed = format != FloatFormat::Fixed;
    if (exponentAllowed && q != last && (*q == 'e' || *q == 'E')) {
      const char* r = q + 1;
      if (r != last && (*r == '+' || *r == '-')) ++r;
      if (r != last && IsDigit(*r)) {
        while (r != last && IsDigit(*r)) ++r;
        end = r;
      }
    }
    if (format == FloatFormat::Scientific && end == q) return {first, std::errc::invalid_argument};
  }
  const std::string text(first, end);
  errno = 0;
  const float read = std::strtof(text.c_str(), nullptr);
  // Too large, or too small for even a subnormal: as from_chars, the value is left alone.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace engine::compat
