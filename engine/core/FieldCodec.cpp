/*
 * Reads a colour from a number array or hex string, with alpha 1 when absent; other input throws
 * FieldError.
 */
#include "engine/core/FieldCodec.h"

#include <cstdlib>

namespace engine {

void FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext&) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    v = {detail::ReadNumber(j[0]), detail::ReadNumber(j[1]), detail::ReadNumber(j[2]),
         j.size() == 4 ? detail::ReadNumber(j[3]) : 1.0f};
    return;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Digits are checked here because strtol just stops at a bad one.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (hex) {
      // Takes two digits from position at: in "#FF8000", byte(3) reads "80", so 128 / 255, about
      // 0.502.
      auto byte = [&](size_t at) {
        return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
      };
      v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return;
    }
  }
  detail::Expected("a colour [r, g, b(, a)] or \"#RRGGBB\"", j);
}

}  // namespace engine
