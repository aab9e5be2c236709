#pragma once
// UTF-8 text to code points, for drawing. Broken bytes become U+FFFD, one per bad byte, so
// a bad string still shows where it went wrong instead of vanishing.
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
