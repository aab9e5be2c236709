#include "game/platform/Sound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/script/LuaBindings.h"
#include "game/boot/FrameInit.h"

namespace game {

ARENA_COMPONENT(Sound) {
  type.Field("ResourceDir", &Sound::ResourceDir);
  type.Field("effectCount", &Sound::effectCount);
  type.Field("EFXTime", &Sound::EFXTime);
  type.Field("isOpen", &Sound::isOpen);
}

ARENA_COMPONENT(AudMgr) {
  type.Field("music", &AudMgr::music);
  type.Field("audioClips", &AudMgr::audioClips);
  type.Field("bgm", &AudMgr::bgm);
}

ARENA_LUA_CLASS(IOToolSound, "IOToolSound") { cls.Static("PlayEffect", &IOToolSound::PlayEffect); }
// A script finds the music player by its object's name: AudMgr.Find("AudMgr"):playMusic().
ARENA_LUA_CLASS(AudMgr, "AudMgr") {
  cls.Static("Find",
             [](std::string objectName) {
               engine::GameObject* go = engine::GameObject::Find(objectName);
               return go ? go->GetComponent<AudMgr>() : nullptr;
             })
      .Method("playMusic", &AudMgr::playMusic)
      .Method("stopMusic", &AudMgr::stopMusic)
      .Method("pauseMusic", &AudMgr::pauseMusic)
      .Method("setMusicVolume", &AudMgr::setMusicVolume);
}
ARENA_COMPONENT(Combat_EnableSound) { type.Field("SoundName", &Combat_EnableSound::SoundName); }

namespace {

engine::SceneSingleton<Sound>& SoundLookup() {
  static engine::SceneSingleton<Sound> lookup("Sound");
  return lookup;
}

// The start-up chain starts the music once the settings document has arrived.
[[maybe_unused]] const bool kBootStep = (
    FrameInit::HostSteps().startSound =
        [](float music, float effects, float interval) {
          if (Sound* sound = Sound::Instance()) {
            sound->Init(music, effects, interval);
            sound->PlayBg("BGM");
          }
        },
    true);

// Sound is heard only in builds for one of the five hosts.
bool HostPlaysSound() {
  FrameInit* boot = FrameInit::Instance();
  if (!boot) return false;
  const std::string& p = boot->PlatformType;
  return p == "Wechat" || p == "OPPO" || p == "VIVO" || p == "QQ" || p == "233";
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name) {
  // A bare name: "Sound/" + name must stay inside the sound folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return nullptr;
  return engine::Resources::Load<engine::AudioClip>("Sound/" + name);
}

}  // namespace

Sound* Sound::Instance() { return SoundLookup().Get(); }

void Sound::Init(float bgvalue, float efvalue, float efxTime) {
  Object::DontDestroyOnLoad(gameObject());
  if (!isOpen) return;
  auto* bg = gameObject()->AddComponent<engine::AudioSource>();
  bg->playOnAwake = false;
  bg->SetLoop(true);
  bg->SetVolume(bgvalue);
  m_bgSound = bg;
  m_effectSound.clear();
  for (int i = 0; i < effectCount; ++i) {
    auto* fx = gameObject()->AddComponent<engine::AudioSource>();
    fx->playOnAwake = false;
    fx->SetVolume(efvalue);
    m_effectSound.emplace_back(fx);
  }
  EFXTime = efxTime;
}

void Sound::PlayBg(const std::string& audioName) {
  if (!HostPlaysSound() || !isOpen || !m_bgSound) return;
  const auto& current = m_bgSound->clip();
  if (!current) {
    if (audioName.empty()) return;
  } else if (current->name() == audioName) {
    return;  // the track asked for is already on
  }
  auto clip = LoadClip(audioName);
  if (!clip) return;
  m_bgSound->SetClip(clip);
  m_bgSound->Play();
}

bool Sound::CheckEFX(const std::string& audioName) {
  size_t i = 0;
  while (i < EFXTimerName.size() && EFXTimerName[i] != audioName) ++i;
  if (i == EFXTimerName.size()) {
    EFXTimerName.push_back(audioName);
    EFXTimer.push_back(0.0f);
  }
  if (EFXTimer[i] > 0) return false;
  EFXTimer[i] = EFXTime;
  return true;
}

void Sound::PlayEffect(const std::string& audioName) {
  if (!isOpen || !CheckEFX(audioName) || !HostPlaysSound()) return;
  if (m_effectSound.empty()) return;  // not set up yet
  engine::AudioSource* player = m_effectSound[static_cast<size_t>(currentEffectIndex)].get();
  if (player) {
    player->Stop();
    auto clip = LoadClip(audioName);
    player->SetClip(clip);
    if (clip) player->Play();
  }
  currentEffectIndex = (currentEffectIndex + 1) % static_cast<int>(m_effectSound.size());
}

void Sound::Update() {
  if (!isOpen) return;
  float dt = engine::Time::deltaTime();
  for (float& t : EFXTimer)
    if (t > 0) t -= dt;
}

void IOToolSound::PlayEffect(const std::string& name) {
  if (Sound* s = Sound::Instance()) s->PlayEffect(name);
}

void AudMgr::playMusic() {
  if (music) music->Play();
}
void AudMgr::stopMusic() {
  if (music) music->Stop();
}
void AudMgr::pauseMusic() {
  if (music) music->Pause();
}
void AudMgr::setMusicVolume(float volume) {
  if (music) music->SetVolume(volume);
}

void Combat_EnableSound::OnEnable() {
  if (Sound* s = Sound::Instance()) s->PlayEffect(SoundName);
}

}  // namespace game
