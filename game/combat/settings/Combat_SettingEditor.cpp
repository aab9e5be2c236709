// The reference combat settings and the development aid that writes them as a document.
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/combat/settings/Combat_SettingData.h"

namespace game {

Combat_settingData Combat_SettingData::EditorReference() {
  Combat_settingData s;
  Combat_SettingDataAI& ai = s.AISetting;
  ai.AttackDistance = {3, 10};
  ai.BehaviorStayTime = {1, 3};
  ai.BehaviorNormalTime = {6, 12};
  ai.LevelPercent = {0.5f, 0.7f, 1};
  ai.LevelSkillPercent = {0.025f, 0.04f, 0.07f};
  ai.LevelAttackPercent = {0.03f, 0.1f, 0.3f};
  ai.LevelRandCount = {{6, 3, 0}, {4, 2, 1}, {2, 2, 2}, {2, 3, 4}, {1, 2, 5}};
  ai.FindPointMaxY = 4;
  ai.AttackNpcOrItemPer = 0.7f;

  s.ForceSetting = {300, 450, 600};
  s.MoveSetting = {1000, 8};

  // Yaw speed keeps the fresh section's value.
  Combat_SettingDataCamera& cam = s.CameraSetting;
  cam.Seting_RotateXSpeed = 160;
  cam.Seting_RotateY = 30;
  cam.Setting_RotateYMinLimit = -5;
  cam.Setting_RotateYMaxLimit = 10;
  cam.Setting_Distance = 6.5f;
  cam.Setting_TargetPosOffSet = {0, 2, 0};

  Combat_SettingItem& item = s.ItemSetting;
  item.CountPercent = 0.4f;
  // The obstacle kinds are cumulative bounds of one draw: the two obstacle templates share
  // the obstacle points half and half. The other kinds are carried, not read.
  item.CountItemTypePercent = {
      {"Broke_Effect", 0.2f}, {"Broke_Static", 0.2f}, {"None", 0.4f}, {"Obs_ForceUp", 0.5f}, {"Obs_HitUp", 1}};
  // Cumulative too: a fifth of the buildings heal, a fifth blow up big, a fifth small, the
  // rest (a draw above the last bound) simply break.
  item.CountItemBrokeEffectTypePercent = {{"AddHP", 0.2f}, {"BigBoom", 0.4f}, {"LittleBoom", 0.6f}, {"None", 1}};
  item.SpawnPointNearMax = 5;
  item.ItemHPPercent = {1, 3};
  item.BoomBigHurtPercent = 1;
  item.BoomLittleHurtPercent = 0.5f;
  item.AddHPPercent = 0.5f;
  item.CreateObsCountPer = 0.3f;
  item.BuildCountPer = 0.7f;
  item.BaseItemAttackValue = 500;
  item.ObsHurtPercent = 1.5f;

  Combat_SettingNPC& npc = s.NPCSetting;
  npc.AttackValue = {150, 300};
  npc.HPValue = {200, 600};
  npc.AttackTimer = {2, 4};
  npc.ShotTimer = {2, 4};
  npc.AttackDistance = {10, 20};
  return s;
}

std::string Combat_SettingData::EditorJsonFormat() {
  const Combat_settingData s = EditorReference();
  const std::string end = "---------------------------";
  auto section = [&](const char* name, const engine::Json& json) {
    engine::Log::Error(std::string("-----------Editor Combat ") + name + " JsonFormat");
    engine::Log::Error(json.dump());
    engine::Log::Error(end);
  };
  section("AISetting", engine::ToJson(s.AISetting));
  section("ItemSetting", engine::ToJson(s.ItemSetting));
  section("NPCSetting", engine::ToJson(s.NPCSetting));
  Combat_SettingData doc;
  doc.Combat_Setting = s;
  const std::string text = engine::ToJson(doc).dump();
  engine::Log::Error("-----------Editor Combat Setting JsonFormat");
  engine::Log::Error(text);
  // The round trip shows the text reads back as a document.
  engine::FromJson<Combat_SettingData>(engine::Json::parse(text));
  engine::Log::Error(end);
  return text;
}

}  // namespace game
