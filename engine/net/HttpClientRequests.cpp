// The two flavours of GET, the same whatever carries them (curl on the desktop, fetch in a
// page): each backend starts the transfer in HttpClient::Start.
#include "engine/net/HttpClientRequests.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {

void CheckHttpLimits(const HttpLimits& limits, const std::string& url) {
  const char* bad = nullptr;
  if (limits.connectTimeout.count() <= 0)
    bad = "connectTimeout";
  else if (limits.totalTimeout.count() <= 0)
    bad = "totalTimeout";
  else if (limits.maxBodyBytes == 0)
    bad = "maxBodyBytes";
  else if (limits.maxRedirects < 0)
    bad = "maxRedirects";
  if (bad) throw std::invalid_argument(Str("GET ", url, ": the limit ", bad, " must be positive"));
}

std::shared_ptr<DownloadRequest> HttpClient::Download(const std::string& url, std::optional<HttpLimits> limits) {
  auto request = std::make_shared<DownloadRequest>(url);
  Start(request, limits ? *limits : defaultLimits_, false);
  return request;
}

std::shared_ptr<WebRequest> HttpClient::Get(const std::string& url, std::optional<HttpLimits> limits) {
  auto request = std::make_shared<WebRequest>(url);
  Start(request, limits ? *limits : defaultLimits_, true);
  return request;
}

}  // namespace engine
