// The validation a settings document passes as it arrives: the document's own form, then the
// checks each area registered for its member, the first fault named.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/boot/SettingsValidation.h"

namespace {

using game::SettingsValidation;

TEST(SettingsValidation, RunsEachMembersChecksInOrderAndNamesTheFirstFault) {
  SettingsValidation v;
  std::vector<std::string> ran;
  v.Register("Zed", [&](const engine::Json& d) {
    ran.push_back("Zed");
    return d["Zed"] == 0 ? "Zed is 0" : "";
  });
  v.Register("Alpha", [&](const engine::Json&) {
    ran.push_back("Alpha 1");
    return std::string();
  });
  v.Register("Alpha", [&](const engine::Json& d) {
    ran.push_back("Alpha 2");
    if (d["Alpha"].is_string()) throw std::runtime_error("Alpha.x: expected a number");
    return std::string();
  });
  struct Case {
    std::string text;
    std::string fault;
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {R"({"Alpha": 1, "Zed": 1})", "", {"Alpha 1", "Alpha 2", "Zed"}},
      {R"({"Alpha": 1, "Zed": 0})", "Settings document D.json: Zed is 0", {"Alpha 1", "Alpha 2", "Zed"}},
      {R"({"Alpha": "a", "Zed": 0})",
       "Settings document D.json: Alpha: Alpha.x: expected a number",
       {"Alpha 1", "Alpha 2"}},
      {R"({"Zed": 1})", "Settings document D.json has no member \"Alpha\"", {}},
      {"", "Settings document D.json is empty", {}},
      {"[1]", "Settings document D.json is not a JSON object but array", {}},
      {"{\"Alpha\": ", "Settings document D.json is not JSON", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ran.clear();
    const std::string fault = v.Validate(c.text, "D.json");
    if (c.fault.empty())
      EXPECT_EQ(fault, "");
    else
      EXPECT_EQ(fault.substr(0, c.fault.size()), c.fault);
    EXPECT_EQ(ran, c.ran);
  }
}

TEST(SettingsValidation, AMemberItsReadersDoWithoutIsCheckedOnlyWhenGiven) {
  SettingsValidation v;
  v.RegisterOptional("Sound", [](const engine::Json& d) { return d["Sound"] == 2 ? "Sound is 2" : ""; });
  EXPECT_EQ(v.Validate("{}", "D.json"), "");
  EXPECT_EQ(v.Validate(R"({"Sound": 2})", "D.json"), "Settings document D.json: Sound is 2");
  // A reader that needs it makes it required for all.
  v.Register("Sound", [](const engine::Json&) { return std::string(); });
  EXPECT_EQ(v.Validate("{}", "D.json"), "Settings document D.json has no member \"Sound\"");
}

TEST(SettingsValidation, RefusesADocumentLargerThanTheDownloadLimit) {
  SettingsValidation v;
  std::string huge = "{\"a\": \"" + std::string(SettingsValidation::kMaxBytes, 'x') + "\"}";
  EXPECT_EQ(v.Validate(huge, "D.json"), "Settings document D.json holds " + std::to_string(huge.size()) +
                                            " bytes, more than the game's limit of 16777216");
  EXPECT_EQ(v.Validate("{}", "D.json"), "");
}

}  // namespace
