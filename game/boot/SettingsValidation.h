#pragma once
// Whether a settings document is fit for the game, decided once, when it arrives and before
// the menu, so that a document the readers cannot use stops the start with one clear error
// instead of failing later inside a scene. arena-config check runs the same validation.
//
// Each area that reads a member of the document registers a check of that member when its
// code starts (a static registration in its own .cpp), so areas above this one add theirs
// without this one knowing them:
//
//   [[maybe_unused]] const bool kChecked =
//       SettingsValidation::Game().Register("Combat_Setting", [](const engine::Json& document) { ... });
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace game {

class SettingsValidation {
 public:
  // Gets the whole parsed document, in which its member is present, and returns "" when the
  // member is fit for its readers, or the first fault found, naming the member and the entry
  // ("GameSetting.RoleSetting[3].SkillTypeIndexes[0] names skill 99, ...").
  using Check = std::function<std::string(const engine::Json& document)>;

  // The largest document the game downloads.
  static const std::size_t kMaxBytes;

  // The game's validation, which the areas' checks join while the program starts; it is not
  // changed after, so it needs no reset between tests.
  static SettingsValidation& Game();

  // Adds the check of `member`; a document without that member is refused. Returns true, for
  // a static registration.
  bool Register(const std::string& member, Check check);
  // Adds the check of a member whose readers do without it: a document that lacks it passes.
  bool RegisterOptional(const std::string& member, Check check);

  // "" when the document is fit; otherwise the one fault, beginning "Settings document NAME".
  // The members are checked in the order of their names, each member's checks in the order
  // they were registered, and the first fault is the answer. When `parsed` is given it gets
  // the document whenever it was read as JSON, fit or not, so the caller need not parse it again.
  std::string Validate(const std::string& text, const std::string& documentName,
                       std::optional<engine::Json>* parsed = nullptr) const;

 private:
  struct Member {
    bool required = false;
    std::vector<Check> checks;
  };
  std::map<std::string, Member> checks_;
};

}  // namespace game
