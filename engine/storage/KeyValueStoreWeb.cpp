// The key-value store of the web build: the page's localStorage, which the browser keeps for
// the page's origin across reloads. Each key of the game is an item under the same key; its
// value is the game's text after a two-letter mark of its kind, "s:" for a string and "i:" for
// an integer, so that a key read as the other kind gives the caller's default as on the
// desktop. Every write is one setItem, which the browser applies whole.
//
// Faults throw StorageError naming localStorage, the key and what was wrong:
//  - Unavailable: the browser refuses the storage (turned off, a sandboxed frame, private
//    modes that give none) or a write (its quota is full);
//  - Damaged: an item under one of the game's keys that this store did not write (no mark
//    of a kind, or an integer that is not one); it is left as it is.
#include <emscripten.h>

#include <charconv>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"

// clang-format off
// 0: the item is there and copied out (a fresh string the caller frees); 1: no such item;
// 2: the browser refused, with its reason copied out the same way.
EM_JS(int, arena_storage_get, (const char* key, char** out), {
  let text;
  let status = 0;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
    if (text === null) return 1;
  } catch (e) {
    text = String((e && e.message) || e);
    status = 2;
  }
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  HEAP32[out >> 2] = buffer;
  return status;
});

// Sets the item (0), removes it (1), or removes every item this store wrote, those with a
// mark of a kind (2), leaving the page's other items. Gives a fresh string with the browser's
// reason when it refused, else 0.
EM_JS(char*, arena_storage_change, (const char* key, const char* value, int change), {
  try {
    const storage = window.localStorage;
    if (change === 0) storage.setItem(UTF8ToString(key), UTF8ToString(value));
    else if (change === 1) storage.removeItem(UTF8ToString(key));
    else {
      const ours = [];
      for (let i = 0; i < storage.length; ++i) {
        const item = storage.getItem(storage.key(i));
        if (item !== null && (item.startsWith("s:") || item.startsWith("i:"))) ours.push(storage.key(i));
      }
      for (const k of ours) storage.removeItem(k);
    }
    return 0;
  } catch (e) {
    const text = String((e && e.message) || e);
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  }
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kWhere = "localStorage";

std::string TakeText(char* text) {
  std::string out(text);
  std::free(text);
  return out;
}

// The item under `key` with its mark: nothing when there is none.
std::optional<std::string> ReadItem(const std::string& key) {
  char* text = nullptr;
  const int status = arena_storage_get(key.c_str(), &text);
  if (status == 1) return std::nullopt;
  std::string value = TakeText(text);
  if (status == 2)
    throw StorageError(StorageError::Fault::Unavailable, Str(kWhere, ": cannot read \"", key, "\": ", value));
  if (!value.starts_with("s:") && !value.starts_with("i:"))
    throw StorageError(
        StorageError::Fault::Damaged,
        Str(kWhere, ": the item \"", key, "\" was not written by the game (no s: or i: before its value)"));
  return value;
}

enum Change { kSet = 0, kRemove = 1, kRemoveOurs = 2 };

void Change(const std::string& key, const std::string& value, int change) {
  if (char* refused = arena_storage_change(key.c_str(), value.c_str(), change))
    throw StorageError(StorageError::Fault::Unavailable,
                       change == kRemoveOurs ? Str(kWhere, ": cannot clear: ", TakeText(refused))
                                             : Str(kWhere, ": cannot write \"", key, "\": ", TakeText(refused)));
}

}  // namespace

struct KeyValueStore::Impl {};

KeyValueStore::KeyValueStore(Application&) : file_(kWhere), impl_(std::make_unique<Impl>()) {}
KeyValueStore::KeyValueStore(const std::filesystem::path&) : file_(kWhere), impl_(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::readOnly() const { return false; }
void KeyValueStore::SetBusyTimeout(std::chrono::milliseconds) {}

std::filesystem::path KeyValueStore::SetAside(const std::filesystem::path& file) {
  throw StorageError(Str(file.string(), ": the page keeps no store files to move aside"));
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  const std::optional<std::string> item = ReadItem(key);
  if (!item || !item->starts_with("i:")) return defaultValue;
  int value = 0;
  const char* first = item->data() + 2;
  const char* last = item->data() + item->size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last)
    throw StorageError(StorageError::Fault::Damaged, Str(kWhere, ": the item \"", key, "\" holds no integer: ", *item));
  return value;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Change(key, "i:" + std::to_string(value), kSet); }

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const std::optional<std::string> item = ReadItem(key);
  if (!item || !item->starts_with("s:")) return defaultValue;
  return item->substr(2);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) { Change(key, "s:" + value, kSet); }

bool KeyValueStore::HasKey(const std::string& key) const { return ReadItem(key).has_value(); }
void KeyValueStore::DeleteKey(const std::string& key) { Change(key, "", kRemove); }
void KeyValueStore::DeleteAll() { Change("", "", kRemoveOurs); }

}  // namespace engine
