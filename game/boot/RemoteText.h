#pragma once
// One GET of a configuration file the way the host asks for it: a simple download on
// "Wechat", a web request elsewhere. Shared by the configuration and script downloads.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"

namespace game {

class RemoteText {
 public:
  // Starts the GET on the application's HTTP client.
  RemoteText(const std::string& platformType, const std::string& url);
  // The answer (or the failure) is in.
  bool done() const;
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

// Whether every one of `texts` has its answer, and a wait until they all have: a step that
// uses several files takes them in one frame once the last one is in, not one a frame.
bool AllDone(const std::vector<RemoteText>& texts);
engine::WaitUntil WaitForAll(std::vector<RemoteText> texts);

// GETs started ahead of their turn. The start-up chain uses its files one after another, but a
// round trip each would add up to seconds on a phone's network: so every file the chain will
// ask for is requested at once, and each step takes its own answer, in the chain's order,
// when it gets there.
class RemoteTextPrefetch {
 public:
  void Start(const std::string& platformType, const std::string& url);
  // The GET of `url` started ahead (the oldest, for a file asked for twice), or a new one.
  RemoteText Take(const std::string& platformType, const std::string& url);
  bool empty() const { return started_.empty(); }

 private:
  std::multimap<std::pair<std::string, std::string>, RemoteText> started_;
};

}  // namespace game
