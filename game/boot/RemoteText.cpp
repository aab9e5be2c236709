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

bool RemoteText::done() const { return download_ ? download_->isDone() : web_->isDone(); }

bool AllDone(const std::vector<RemoteText>& texts) {
  for (const RemoteText& text : texts)
    if (!text.done()) return false;
  return true;
}

engine::WaitUntil WaitForAll(std::vector<RemoteText> texts) {
  return engine::WaitUntil([texts = std::move(texts)] { return AllDone(texts); });
}

bool RemoteText::ok() const {
  return download_ ? download_->error().empty() : web_->result() == engine::WebRequestResult::Success;
}
const std::string& RemoteText::text() const { return download_ ? download_->text() : web_->text(); }
const std::string& RemoteText::error() const { return download_ ? download_->error() : web_->error(); }

void RemoteTextPrefetch::Start(const std::string& platformType, const std::string& url) {
  started_.emplace(std::make_pair(platformType, url), RemoteText(platformType, url));
}

RemoteText RemoteTextPrefetch::Take(const std::string& platformType, const std::string& url) {
  // A multimap keeps equal keys in the order they went in.
  auto it = started_.find(std::make_pair(platformType, url));
  if (it == started_.end()) return RemoteText(platformType, url);
  RemoteText text = std::move(it->second);
  started_.erase(it);
  return text;
}

}  // namespace game
