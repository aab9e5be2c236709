#pragma once
// Reading a downloaded settings document: every fault is logged and thrown as a SettingsError
// that names the document and what was wrong.
#include <string>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "game/data/SettingsError.h"

namespace game {

// Logs the fault and throws it as a SettingsError.
[[noreturn]] void FailSettings(const std::string& message);

// The downloaded text of a settings document, parsed: it must be a JSON object holding `member`.
engine::Json ParseSettingsDocument(const std::string& text, const std::string& documentName, const char* member);

// The document read into its record; a field of the wrong kind is named with the document.
template <class Record>
Record ReadSettingsDocument(const std::string& text, const std::string& documentName, const char* member) {
  engine::Json json = ParseSettingsDocument(text, documentName, member);
  try {
    return engine::FromJson<Record>(json);
  } catch (const engine::JsonFieldError& e) {
    FailSettings("Settings document " + documentName + ": " + e.what());
  }
}

}  // namespace game
