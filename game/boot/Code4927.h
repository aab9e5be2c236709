#pragma once
// The content decoder: restores the token-substituted text of advert-id documents and
// scripts. A text without both markers passes through unchanged, so plain files work too.
#include <string>

namespace game {

class Code4927 {
 public:
  static std::string scode(std::string str);
  // The inverse substitution, for the operators' encoder and tests: every digit and every
  // letter of the table becomes its token. Empty when `plain` already holds a marker (its
  // encoded form would not decode back to it).
  static std::string Encode(const std::string& plain);
};

}  // namespace game
