#pragma once
// A quick-game host storage held in memory, for tests and desktop runs without a host.
#include <map>
#include <string>

#include "game/platform/QuickGameStorage.h"

namespace game {

class FakeQuickGameStorage : public QuickGameStorage {
 public:
  int GetInt(const std::string& key, int defaultValue) override {
    auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
  }
  void SetInt(const std::string& key, int value) override { ints[key] = value; }
  std::string GetString(const std::string& key, const std::string& defaultValue) override {
    auto it = strings.find(key);
    return it == strings.end() ? defaultValue : it->second;
  }
  void SetString(const std::string& key, const std::string& value) override { strings[key] = value; }

  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
};

}  // namespace game
