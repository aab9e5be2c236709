#pragma once
// The script loader on "Main": downloads the host's scripts together, checks each in the
// list's order against the publisher's signature and keeps those that pass, by name, for the
// behaviours that bind to them. A script that is not verified never reaches a VM.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/boot/RemoteText.h"

namespace game {

class FrameLuaManager : public engine::Component {
 public:
  static FrameLuaManager* Instance();

  // Load order; each name is the script's key. Left empty on the object (and not given to
  // the build), the host's own list is taken when the download starts.
  std::vector<std::string> LoadLuaNames;
  std::map<std::string, std::string> Scripts;
  std::string HttpPath;   // the host's script folder, ending in "/"; empty for hosts without one
  std::string LocalPath;  // not used
  // The publisher's Ed25519 public key (base64) that every script's signature must verify.
  std::string ScriptPublicKey;

  // The script folder of a host below `serverPath`; empty for unknown hosts. "QQ", which has
  // no folder of its own, takes WeChat's, as it takes WeChat's advert-id folder and store, so
  // its menu and end screen lead on; it still gets none of WeChat's host services.
  static std::string ScriptFolder(const std::string& platformType, const std::string& serverPath);
  // The scripts a host's build downloads: only those its folder holds (none for unknown hosts).
  static std::vector<std::string> HostScriptNames(const std::string& platformType);
  void SwitchPlatForm();
  // Tries every name in order, then runs `actionFinish` (at once for an empty list).
  void Load(std::function<void()> actionFinish);
  // Starts the GETs Load will make (each script and its signature), for it to take in turn.
  void Prefetch(RemoteTextPrefetch& downloads);
  // The verified script stored under `Name`; null when there is none.
  const std::string* GetLua(const std::string& Name) const;

  void Awake() override;

 private:
  // Chooses the folder, and the host's own list when none was given.
  void PrepareLoad();
  engine::Routine LoadLogic(std::function<void()> actionFinish);
};

}  // namespace game
