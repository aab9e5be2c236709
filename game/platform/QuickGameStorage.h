#pragma once
// The key-value storage of the OPPO and VIVO quick-game hosts, as their host kit offers it:
// synchronous reads and writes of integers and strings by key.
#include <string>

namespace game {

class QuickGameStorage {
 public:
  virtual ~QuickGameStorage() = default;
  // `defaultValue` when the key is missing or its value is not an integer.
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
};

}  // namespace game
