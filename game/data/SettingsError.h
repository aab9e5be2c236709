#pragma once
// The settings document is missing, is not JSON, or lacks a member that a reader needs. The
// message names the document and the member.
#include <stdexcept>
#include <string>

namespace game {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
