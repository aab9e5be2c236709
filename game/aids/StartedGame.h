#pragma once
// What the start leaves behind for the menus and the rounds, made at once without the boot's
// downloads: the "Main" object (the build settings, the storage facade, the scene table), the
// configuration holder with a settings document in hand, and the sound service at its volumes.
// For the tools, benchmarks and tests that play the game headless from a document they hold.
#include <string>

namespace game {

class COSDataManager;
class FrameInit;
class Sound;

struct StartedGame {
  FrameInit* frame = nullptr;
  COSDataManager* cos = nullptr;
  Sound* sound = nullptr;
};

// In the current application; every object survives scene loads, as the boot's do. The
// document is named as the reference document is ("Trap_Setting/Trap_Setting.json").
StartedGame MakeStartedGame(const std::string& settingsDocument, float musicVolume, float effectVolume,
                            float effectRepeatTime);

}  // namespace game
