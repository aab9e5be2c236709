/*
 * Refuses a null request at construction, because IsReady later dereferences the stored pointer
 * without checking.
 */
#include "engine/net/HttpRequest.h"

#include <stdexcept>

namespace engine {

WaitForRequest::WaitForRequest(std::shared_ptr<const HttpRequest> request) : request_(std::move(request)) {
  if (!request_) throw std::invalid_argument("WaitForRequest needs a request to wait for");
}

}  // namespace engine
