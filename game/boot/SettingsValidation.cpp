#include "game/boot/SettingsValidation.h"

#include <exception>
#include <utility>

#include "engine/log/Log.h"
#include "engine/net/HttpRequest.h"

namespace game {

const std::size_t SettingsValidation::kMaxBytes = engine::HttpLimits{}.maxBodyBytes;

SettingsValidation& SettingsValidation::Game() {
  static SettingsValidation game;
  return game;
}

bool SettingsValidation::Register(const std::string& member, Check check) {
  checks_[member].required = true;
  return RegisterOptional(member, std::move(check));
}

bool SettingsValidation::RegisterOptional(const std::string& member, Check check) {
  checks_[member].checks.push_back(std::move(check));
  return true;
}

std::string SettingsValidation::Validate(const std::string& text, const std::string& documentName,
                                         std::optional<engine::Json>* parsed) const {
  const std::string doc = "Settings document " + documentName;
  if (text.empty()) return doc + " is empty";
  if (text.size() > kMaxBytes)
    return engine::Str(doc, " holds ", text.size(), " bytes, more than the game's limit of ", kMaxBytes);
  // Read straight into the caller's holder, when there is one.
  std::optional<engine::Json> own;
  std::optional<engine::Json>& holder = parsed ? *parsed : own;
  try {
    holder = engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    return doc + " is not JSON: " + e.what();
  }
  const engine::Json& json = *holder;
  if (!json.is_object()) return doc + " is not a JSON object but " + engine::JsonKindName(json);
  for (const auto& [member, entry] : checks_) {
    if (!json.contains(member)) {
      if (entry.required) return doc + " has no member \"" + member + "\"";
      continue;
    }
    for (const Check& check : entry.checks) {
      // A check that throws has still found a fault; its message names what it met.
      std::string fault;
      try {
        fault = check(json);
      } catch (const std::exception& e) {
        fault = member + ": " + e.what();
      }
      if (!fault.empty()) return doc + ": " + fault;
    }
  }
  return "";
}

}  // namespace game
