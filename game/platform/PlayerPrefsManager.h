#pragma once
// The local storage facade on "Main". Where values go depends on the host: the quick-game
// host's storage on "OPPO" and "VIVO", the engine's key-value store on "Wechat", "QQ" and
// "233". On any other host writes are dropped and reads come from the engine store.
// -99 marks an integer never written; a missing string reads as empty.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/platform/QuickGameStorage.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class PlayerPrefsManager : public engine::Component {
 public:
  static constexpr int kNeverWritten = -99;

  static PlayerPrefsManager* Instance();

  void SetData(const std::string& key, int value);
  int GetData(const std::string& key);
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key);

  // The quick-game host's storage, given by the OPPO/VIVO host adapter.
  void SetQuickGameStorage(std::shared_ptr<QuickGameStorage> storage) { quickGameStorage_ = std::move(storage); }

 private:
  enum class Route { HostStorage, EngineStore, ReadOnlyEngineStore };
  Route CurrentRoute() const;
  // One write or read, sent where the host's table says.
  void Write(const std::function<void(QuickGameStorage&)>& toHost,
             const std::function<void(engine::KeyValueStore&)>& toEngine);
  template <class T>
  T Read(const std::function<T(QuickGameStorage&)>& fromHost,
         const std::function<T(engine::KeyValueStore&)>& fromEngine, T neverWritten);
  // The host storage; null (with one error logged) while no adapter has given one.
  QuickGameStorage* HostStorage();
  static engine::KeyValueStore& EngineStore();

  std::shared_ptr<QuickGameStorage> quickGameStorage_;
  bool reportedMissingHostStorage_ = false;
};

}  // namespace game
