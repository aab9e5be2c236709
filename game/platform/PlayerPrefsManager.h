#pragma once
// The local storage facade on "Main". Where values go depends on the host: the quick-game
// host's storage on "OPPO" and "VIVO", the engine's key-value store on "Wechat", "QQ" and
// "233". On any other host writes are dropped and reads come from the engine store.
// -99 marks an integer never written; a missing string reads as empty.
//
// Storage that fails reports nothing to the caller. A write the store refuses (a read-only
// file, a full disk, a lock another program holds too long, a store that cannot be opened) is
// logged and its value held here: reads of that key give it, and every held value is written
// again with the next write and when the game quits. A read that fails is logged and gives the
// never-written value. A damaged store the engine moved aside is told to the player once,
// through StorageNotice.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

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

  // Values the store has not taken yet.
  std::size_t heldCount() const { return held_.size(); }
  // Writes the held values; true when none is left. Runs by itself with every write, when the
  // game quits and when "Main" goes.
  bool WriteHeld();

  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  using Value = std::variant<int, std::string>;
  enum class Route { HostStorage, EngineStore, ReadOnlyEngineStore };
  Route CurrentRoute() const;
  void Write(const std::string& key, Value value);
  // One value to where the host's table says; throws what the storage throws.
  void WriteThrough(const std::string& key, const Value& value);
  template <class T>
  T Read(const std::string& key, const std::function<T(QuickGameStorage&)>& fromHost,
         const std::function<T(engine::KeyValueStore&)>& fromEngine, T neverWritten);
  // The host storage; null (with one error logged) while no adapter has given one.
  QuickGameStorage* HostStorage();
  // The engine's store, opened on first use; throws StorageError when it cannot be.
  engine::KeyValueStore& EngineStore();
  // Logs a storage fault, once while it stays the same.
  void Report(const std::string& fault);
  // Tells the player, once, of a damaged store the engine moved aside.
  void NoticeSetAside();

  std::shared_ptr<QuickGameStorage> quickGameStorage_;
  bool reportedMissingHostStorage_ = false;
  // Written by the game, refused by the store, in the order of their keys.
  std::map<std::string, Value> held_;
  std::string lastFault_;
};

}  // namespace game
