#pragma once
// What every backend of the HTTP client shares (private to engine/net).
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

// Throws std::invalid_argument naming the GET and the limit that is not positive.
void CheckHttpLimits(const HttpLimits& limits, const std::string& url);

}  // namespace engine
