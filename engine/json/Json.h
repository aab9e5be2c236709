#pragma once
// The engine's JSON value. Game code reads and writes documents through this header, so the
// library behind it stays an engine choice. Key order is kept, so documents written back out
// read the way they were written.
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;
using JsonError = nlohmann::ordered_json::exception;

// Short name of a value's kind for error messages: "number", "string", "array", ...
inline const char* JsonKindName(const Json& j) { return j.type_name(); }

}  // namespace engine
