#include "game/boot/Code4927.h"

#include "game/boot/Code4927Tokens.h"

namespace game {

namespace {
using namespace code4927;

bool HasMarkers(const std::string& s) {
  return s.find(kStartMarker) != std::string::npos && s.find(kEndMarker) != std::string::npos;
}

void ReplaceAll(std::string& s, std::string_view token, std::string_view with) {
  std::string out;
  out.reserve(s.size());
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(token, from)) != std::string::npos; from = at + token.size()) {
    out.append(s, from, at - from);
    out.append(with);
  }
  out.append(s, from, std::string::npos);
  s = std::move(out);
}
}  // namespace

std::string Code4927::scode(std::string str) {
  if (HasMarkers(str))
    for (std::size_t i = 0; i < kDigitTokens.size(); ++i)
      ReplaceAll(str, kDigitTokens[i], std::to_string(kDigitValues[i]));
  if (HasMarkers(str))
    for (std::size_t i = 0; i < kLetterTokens.size(); ++i)
      ReplaceAll(str, kLetterTokens[i], std::string(1, kLetterValues[i]));
  return str;
}

std::string Code4927::Encode(const std::string& plain) {
  if (plain.find(kStartMarker) != std::string::npos || plain.find(kEndMarker) != std::string::npos) return "";
  std::string out;
  out.reserve(plain.size() * 3);
  for (char c : plain) {
    std::string_view token;
    for (std::size_t i = 0; i < kDigitValues.size() && token.empty(); ++i)
      if (c == '0' + kDigitValues[i]) token = kDigitTokens[i];
    for (std::size_t i = 0; i < kLetterValues.size() && token.empty(); ++i)
      if (c == kLetterValues[i]) token = kLetterTokens[i];
    if (token.empty())
      out.push_back(c);
    else
      out.append(token);
  }
  return out;
}

}  // namespace game
