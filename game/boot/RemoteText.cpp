#include "game/boot/RemoteText.h"

#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"

namespace game {

RemoteText::RemoteText(const std::string& platformType, const std::string& url) {
  auto& http = engine::Application::Current().GetOrAddService<engine::HttpClient>();
  if (platformType == "Wechat")
    download_ = http.Download(url);
  else
    web_ = http.Get(url);
}

engine::WaitForRequest RemoteText::Wait() const {
  if (download_) return engine::WaitForRequest(download_);
  return engine::WaitForRequest(web_);
}

bool RemoteText::ok() const {
  return download_ ? download_->error().empty() : web_->result() == engine::WebRequestResult::Success;
}
const std::string& RemoteText::text() const { return download_ ? download_->text() : web_->text(); }
const std::string& RemoteText::error() const { return download_ ? download_->error() : web_->error(); }

}  // namespace game
