#pragma once
// The local storage facade on "Main". Where values go depends on the host: the quick-game
// host's storage on "OPPO" and "VIVO", the engine's key-value store on "Wechat", "QQ" and
// "233". On any other host writes are dropped and reads come from the engine store.
// -99 marks an integer never written; a missing string reads as empty.
//
// Storage that fails reports nothing to the caller. A write the store refuses (a read-only
// file, a full disk, a lock another program holds, a store that cannot be opened) is logged
// and its value held here: reads of that key give it, and the held values are written again
// a second later (with the next write or on a later frame), and when the game quits. In
// between, writes are held without asking the store, so a store that keeps refusing costs the
// frame one short wait a second at most. A read that fails is logged and gives the
// never-written value; TryGetString tells it from a key never written. A damaged store the
// engine moved aside is told to the player once, through StorageNotice.
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
  // The integer under `key` (kNeverWritten when never written), or nothing when storage could
  // not be read: for a choice the player made that must not be taken for one never made.
  std::optional<int> TryGetData(const std::string& key);
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key);
  // The string under `key` (empty when never written), or nothing when storage could not be
  // read: for a record that must not be taken for a new one while the real one is out of reach.
  std::optional<std::string> TryGetString(const std::string& key);

  // The quick-game host's storage, given by the OPPO/VIVO host adapter.
  void SetQuickGameStorage(std::shared_ptr<QuickGameStorage> storage) { quickGameStorage_ = std::move(storage); }

  // How long after a refused write the store is asked again.
  static constexpr double kRetrySeconds = 1.0;

  // Values the store has not taken yet.
  std::size_t heldCount() const { return held_.size(); }
  // Writes the held values; true when none is left. Runs by itself with a write or on a frame
  // once kRetrySeconds have passed since the store last refused, when the game quits and when
  // "Main" goes.
  bool WriteHeld();

  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  using Value = std::variant<int, std::string>;
  enum class Route { HostStorage, EngineStore, ReadOnlyEngineStore };
  Route CurrentRoute() const;
  void Write(const std::string& key, Value value);
  // One value to where the host's table says; throws what the storage throws.
  void WriteThrough(const std::string& key, const Value& value);
  // The value under `key`: a held one, else the storage's (`neverWritten` for a key never
  // written or holding the other kind); nothing when storage could not be read.
  template <class T>
  std::optional<T> Read(const std::string& key, const std::function<T(QuickGameStorage&)>& fromHost,
                        const std::function<T(engine::KeyValueStore&)>& fromEngine, T neverWritten);
  // Seconds on the game's clock that does not stop when the game is paused.
  static double Now();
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
  // The store is not asked for writes before this time (Now) after it refused one.
  double retryAt_ = 0.0;
};

}  // namespace game
