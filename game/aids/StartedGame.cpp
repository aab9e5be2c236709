#include "game/aids/StartedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/FrameInit.h"
#include "game/boot/GameSceneManager.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"

namespace game {

StartedGame MakeStartedGame(const std::string& settingsDocument, float musicVolume, float effectVolume,
                            float effectRepeatTime) {
  StartedGame started;
  engine::GameObject* main = engine::GameObject::Create("Main");
  started.frame = main->AddComponent<FrameInit>();
  main->AddComponent<PlayerPrefsManager>();
  main->AddComponent<GameSceneManager>();
  engine::Object::DontDestroyOnLoad(main);
  engine::GameObject* cosObject = engine::GameObject::Create("COSDataManager");
  started.cos = cosObject->AddComponent<COSDataManager>();
  started.cos->GameType = "Trap_Setting";
  started.cos->SetTrapSettingJsonStr(settingsDocument);
  engine::Object::DontDestroyOnLoad(cosObject);
  engine::GameObject* soundObject = engine::GameObject::Create("Sound");
  started.sound = soundObject->AddComponent<Sound>();
  started.sound->Init(musicVolume, effectVolume, effectRepeatTime);
  engine::Object::DontDestroyOnLoad(soundObject);
  return started;
}

}  // namespace game
