#pragma once
// The fight's tuning, read from the settings document's "Combat_Setting" member: bot
// behaviour, knock-back forces, movement, the follow camera, breakable items and vehicles.
// JSON keys are the field names, in the order declared here; members a document leaves out
// keep the values below.
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace game {

// Bot behaviour. Pairs are [min, max]; the per-level arrays are indexed by bot level, whose
// count is the length of the LevelRandCount rows (one row per division).
struct Combat_SettingDataAI {
  std::vector<float> AttackDistance;
  std::vector<float> BehaviorStayTime;
  std::vector<float> BehaviorNormalTime;
  std::vector<float> LevelPercent;
  std::vector<float> LevelSkillPercent;
  std::vector<float> LevelAttackPercent;
  std::vector<std::vector<int>> LevelRandCount;
  float FindPointMaxY = 0;
  float AttackNpcOrItemPer = 0;

  bool operator==(const Combat_SettingDataAI&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("AttackDistance", s.AttackDistance);
    v("BehaviorStayTime", s.BehaviorStayTime);
    v("BehaviorNormalTime", s.BehaviorNormalTime);
    v("LevelPercent", s.LevelPercent);
    v("LevelSkillPercent", s.LevelSkillPercent);
    v("LevelAttackPercent", s.LevelAttackPercent);
    v("LevelRandCount", s.LevelRandCount);
    v("FindPointMaxY", s.FindPointMaxY);
    v("AttackNpcOrItemPer", s.AttackNpcOrItemPer);
  }
};

// Knock-back forces, added as one-step physics forces.
struct Combat_SettingDataForce {
  int ForceAttackHurt = 0;  // a light hit; a small bomb
  int ForceAttackHit = 0;   // a heavy hit; a big bomb
  int ForceDead = 0;        // the fall

  bool operator==(const Combat_SettingDataForce&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("ForceAttackHurt", s.ForceAttackHurt);
    v("ForceAttackHit", s.ForceAttackHit);
    v("ForceDead", s.ForceDead);
  }
};

struct Combat_SettingDataMove {
  float JumpForce = 1000;
  float MoveSpeed = 8;  // world units per second

  bool operator==(const Combat_SettingDataMove&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("JumpForce", s.JumpForce);
    v("MoveSpeed", s.MoveSpeed);
  }
};

struct Combat_SettingDataCamera {
  float Seting_RotateXSpeed = 200;  // yaw turn rate factor
  float Seting_RotateYSpeed = 200;  // carried, not read
  float Seting_RotateY = 10;        // fixed pitch, degrees
  float Setting_RotateYMinLimit = -50;
  float Setting_RotateYMaxLimit = 50;
  float Setting_Distance = 10;
  engine::Vector3 Setting_TargetPosOffSet;

  bool operator==(const Combat_SettingDataCamera&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("Seting_RotateXSpeed", s.Seting_RotateXSpeed);
    v("Seting_RotateYSpeed", s.Seting_RotateYSpeed);
    v("Seting_RotateY", s.Seting_RotateY);
    v("Setting_RotateYMinLimit", s.Setting_RotateYMinLimit);
    v("Setting_RotateYMaxLimit", s.Setting_RotateYMaxLimit);
    v("Setting_Distance", s.Setting_Distance);
    v("Setting_TargetPosOffSet", s.Setting_TargetPosOffSet);
  }
};

// Breakable items and obstacles. The two dictionaries are keyed by enumeration member names
// and read as ascending cumulative bounds.
struct Combat_SettingItem {
  float CountPercent = 0;
  std::map<std::string, float> CountItemTypePercent;
  std::map<std::string, float> CountItemBrokeEffectTypePercent;
  float SpawnPointNearMax = 0;
  std::vector<float> ItemHPPercent;
  float BoomBigHurtPercent = 0;
  float BoomLittleHurtPercent = 0;
  float AddHPPercent = 0;
  float CreateObsCountPer = 0;
  float BuildCountPer = 0;
  float BaseItemAttackValue = 0;
  float ObsHurtPercent = 0;

  bool operator==(const Combat_SettingItem&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("CountPercent", s.CountPercent);
    v("CountItemTypePercent", s.CountItemTypePercent);
    v("CountItemBrokeEffectTypePercent", s.CountItemBrokeEffectTypePercent);
    v("SpawnPointNearMax", s.SpawnPointNearMax);
    v("ItemHPPercent", s.ItemHPPercent);
    v("BoomBigHurtPercent", s.BoomBigHurtPercent);
    v("BoomLittleHurtPercent", s.BoomLittleHurtPercent);
    v("AddHPPercent", s.AddHPPercent);
    v("CreateObsCountPer", s.CreateObsCountPer);
    v("BuildCountPer", s.BuildCountPer);
    v("BaseItemAttackValue", s.BaseItemAttackValue);
    v("ObsHurtPercent", s.ObsHurtPercent);
  }
};

// Tanks and helicopters; every member is a [min, max] pair.
struct Combat_SettingNPC {
  std::vector<int> AttackValue;
  std::vector<int> HPValue;
  std::vector<float> AttackTimer;
  std::vector<float> ShotTimer;
  std::vector<float> AttackDistance;

  bool operator==(const Combat_SettingNPC&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("AttackValue", s.AttackValue);
    v("HPValue", s.HPValue);
    v("AttackTimer", s.AttackTimer);
    v("ShotTimer", s.ShotTimer);
    v("AttackDistance", s.AttackDistance);
  }
};

// The combat settings table.
struct Combat_settingData {
  Combat_SettingDataAI AISetting;
  Combat_SettingDataForce ForceSetting;
  Combat_SettingDataMove MoveSetting;
  Combat_SettingDataCamera CameraSetting;
  Combat_SettingItem ItemSetting;
  Combat_SettingNPC NPCSetting;

  bool operator==(const Combat_settingData&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("AISetting", s.AISetting);
    v("ForceSetting", s.ForceSetting);
    v("MoveSetting", s.MoveSetting);
    v("CameraSetting", s.CameraSetting);
    v("ItemSetting", s.ItemSetting);
    v("NPCSetting", s.NPCSetting);
  }
};

// The settings document as the fight reads it: only "Combat_Setting"; other members are ignored.
struct Combat_SettingData {
  Combat_settingData Combat_Setting;

  bool operator==(const Combat_SettingData&) const = default;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("Combat_Setting", s.Combat_Setting);
  }

  // Development aid: logs the reference table section by section and as a whole document at
  // error level, reads the document back as a check, and returns its text.
  static std::string EditorJsonFormat();
  // The reference table that EditorJsonFormat writes.
  static Combat_settingData EditorReference();
};

}  // namespace game
