#include "game/data/IODataSetting.h"

#include <regex>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace game {

const char* TypeGameModeName(TypeGameMode type) {
  switch (type) {
    case TypeGameMode::SingleChiken:
      return "SingleChiken";
    case TypeGameMode::SingleTimer:
      return "SingleTimer";
    case TypeGameMode::SingleKillCount:
      return "SingleKillCount";
    case TypeGameMode::TeamKillCount:
      return "TeamKillCount";
    case TypeGameMode::TeamTimer:
      return "TeamTimer";
    case TypeGameMode::TeamChiken:
      return "TeamChiken";
    case TypeGameMode::Special:
      return "Special";
  }
  return "?";
}

IODataSetting::IODataSettingRole IODataSetting::EditorCreateSettingRole(const std::string& name,
                                                                        const IODataRolePropertyPercent& pero,
                                                                        TypeRoleGet gettype,
                                                                        const std::vector<int>& skillTypeIndexes) {
  IODataSettingRole role;
  role.Name = name;
  role.PropertyPercent = pero;
  role.GetType = gettype;
  role.SkillTypeIndexes = skillTypeIndexes;
  return role;
}

IODataSetting IODataSetting::EditorReference() {
  using P = IODataRolePropertyPercent;
  IODataSetting root;
  IODatasetting& s = root.GameSetting;
  s.RoleSetting = {
      EditorCreateSettingRole("苍狼", P(1.0f, 1.0f, 1.0f), TypeRoleGet::Coin, {1}),
      EditorCreateSettingRole("暗影之手", P(0.9f, 1.1f, 1.0f), TypeRoleGet::Coin, {0}),
      EditorCreateSettingRole("未来骑士", P(1.1f, 0.9f, 1.0f), TypeRoleGet::Coin, {3}),
      EditorCreateSettingRole("闪电", P(1.1f, 1.0f, 1.1f), TypeRoleGet::Coin, {7}),
      EditorCreateSettingRole("疾风剑客", P(1.2f, 0.8f, 1.0f), TypeRoleGet::Coin, {2}),
      EditorCreateSettingRole("末日使者", P(1.0f, 1.2f, 1.2f), TypeRoleGet::Coin, {5}),
      EditorCreateSettingRole("金属大师", P(1.1f, 1.1f, 1.1f), TypeRoleGet::DayCheck, {6}),
      EditorCreateSettingRole("奉先", P(1.2f, 1.2f, 1.2f), TypeRoleGet::Gift, {4}),
  };
  for (float percent : {1.0f, 1.5f, 3.0f, 1.0f, 1.0f, 3.0f, 1.0f, 1.0f}) s.SkillSetting.emplace_back(10.0f, percent, 0);
  s.DayCheckSetting = {
      {TypeDayCheck::Coin, 300},  {TypeDayCheck::Coin, 500},  {TypeDayCheck::Role, 6},    {TypeDayCheck::Coin, 1000},
      {TypeDayCheck::Coin, 2000}, {TypeDayCheck::Coin, 2000}, {TypeDayCheck::Coin, 2000},
  };
  s.GiftSetting = {
      {TypeGift::Coin, 300, 0.6f},
      {TypeGift::Coin, 800, 0.2f},
      {TypeGift::Coin, 1500, 0.15f},
      {TypeGift::Role, 7, 0.05f},
  };
  s.ModeSetting = {
      {TypeGameMode::SingleChiken, 0, 6, 1},
      {TypeGameMode::SingleTimer, 120, 6, 1},
      {TypeGameMode::TeamKillCount, 8, 6, 1},
  };
  s.NoCoinADCoinSetting = 500;
  s.ReliveTimeSetting = 5;
  s.RankWinSetting = 4;
  s.RoleMaxLevelSetting = 5;
  s.BasicRankOneCoin = 500;
  s.MulRankOneCoin = 0.1f;
  s.BasicUnlockCoin = 1000;
  s.MulUnlockCoin = 1.5f;
  s.BasicUpGradeCoin = 300;
  s.MulUpGradeCoin = 1.5f;
  s.MulRoleLevelProperty = 0.05f;
  s.BasicRoleProperty = IODataRoleProperty(10000, 500, 500);
  s.HPBarSetting = IODataSetting3DHPBar(0.01f, engine::Vector3(0, 3.5f, 0));
  return root;
}

namespace {

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// True when the backslash at `pos` starts an escape (it is not itself escaped).
bool StartsEscape(const std::string& text, size_t pos) {
  size_t run = 0;
  while (pos > run && text[pos - run - 1] == '\\') ++run;
  return run % 2 == 0;
}

}  // namespace

std::string UnescapeNonAscii(const std::string& json) {
  // One escaped backslash, u or U, four hexadecimal digits, case-insensitive.
  static const std::regex escape(R"(\\[uU]([0-9a-f]{4}))", std::regex::icase);
  std::string out;
  size_t copied = 0;
  unsigned pendingHigh = 0;  // a high surrogate waiting for its low half
  size_t pendingAt = 0;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), escape); it != std::sregex_iterator(); ++it) {
    size_t at = static_cast<size_t>(it->position());
    if (!StartsEscape(json, at)) continue;
    unsigned code = static_cast<unsigned>(std::stoul((*it)[1].str(), nullptr, 16));
    // Escapes of ASCII (quotes, control characters) stay, or the JSON would break.
    if (code < 0x80) continue;
    if (pendingHigh && at == pendingAt + 6 && code >= 0xDC00 && code <= 0xDFFF) {
      out.append(json, copied, pendingAt - copied);
      AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00));
      copied = at + 6;
      pendingHigh = 0;
      continue;
    }
    pendingHigh = 0;
    if (code >= 0xD800 && code <= 0xDBFF) {
      pendingHigh = code;
      pendingAt = at;
      continue;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) continue;  // a lone low half stays escaped
    out.append(json, copied, at - copied);
    AppendUtf8(out, code);
    copied = at + 6;
  }
  out.append(json, copied, std::string::npos);
  return out;
}

std::string IODataSetting::EditorJsonFormat() {
  std::string escaped = engine::ToJson(EditorReference()).dump(-1, ' ', /*ensure_ascii=*/true);
  std::string json = UnescapeNonAscii(escaped);
  engine::Log::Error("-----------Editor IOSetting JsonFormat");
  engine::Log::Error(json);
  engine::Log::Error("---------------------------");
  return json;
}

}  // namespace game
