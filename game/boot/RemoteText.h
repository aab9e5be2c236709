#pragma once
// One GET of a configuration file the way the host asks for it: a simple download on
// "Wechat", a web request elsewhere. Shared by the configuration and script downloads.
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace game {

class RemoteText {
 public:
  // Starts the GET on the application's HTTP client.
  RemoteText(const std::string& platformType, const std::string& url);
  // For `co_await`.
  engine::WaitForRequest Wait() const;
  bool ok() const;
  const std::string& text() const;
  // Empty on success; otherwise what went wrong, beginning with the URL.
  const std::string& error() const;
  // The web-request hosts log their failures; the simple download of WeChat does not.
  bool reportsFailures() const { return !download_; }

 private:
  std::shared_ptr<engine::DownloadRequest> download_;
  std::shared_ptr<engine::WebRequest> web_;
};

}  // namespace game
