// The page's HTTP client (fetch) under node, against a server on the loopback that
// misbehaves on purpose: the bounds of the desktop client hold for it too, every request in
// flight at once, each ending in its poll as the frame would poll it.
//
//   node fetch_limits_test.js http://127.0.0.1:PORT/
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"

namespace {

using engine::WebRequestResult;
using namespace std::chrono_literals;

struct Case {
  const char* path;
  bool download;  // the simple download, else the web request
  WebRequestResult result;
  long status;
  const char* body;   // what the request holds afterwards
  const char* error;  // a part of its error text; "" when it succeeded
  std::shared_ptr<engine::HttpRequest> request;
};

std::vector<Case> cases = {
    {"ok", false, WebRequestResult::Success, 200, "hello", ""},
    {"ok", true, WebRequestResult::Success, 200, "hello", ""},
    // An error status keeps its body on the web request, and none on the download.
    {"missing", false, WebRequestResult::ProtocolError, 404, "no such page", "HTTP 404"},
    {"missing", true, WebRequestResult::ProtocolError, 404, "", "HTTP 404"},
    {"big", false, WebRequestResult::ConnectionError, 0, "", "larger than the limit of 1000 bytes"},
    {"silent", false, WebRequestResult::ConnectionError, 0, "", "no answer within 300 ms"},
    {"dribble", false, WebRequestResult::ConnectionError, 0, "", "not finished within 900 ms"},
    {"redirect", false, WebRequestResult::Success, 200, "hello", ""},
};

std::unique_ptr<engine::Application> app;

// What is wrong with the request's outcome; empty when it is the one expected.
std::string Fault(const Case& c) {
  std::string body, error;
  if (c.download) {
    // The simple download tells only whether it failed, by its error text.
    const auto& d = static_cast<const engine::DownloadRequest&>(*c.request);
    body = d.text();
    error = d.error();
  } else {
    const auto& w = static_cast<const engine::WebRequest&>(*c.request);
    body = w.text();
    error = w.error();
    if (w.result() != c.result) return "another result; error \"" + error + "\"";
    if (w.responseCode() != c.status) return "status " + std::to_string(w.responseCode());
  }
  if (body != c.body) return "body \"" + body + "\"";
  const bool errorRight = *c.error ? error.find(c.error) != std::string::npos : error.empty();
  if (!errorRight) return "error \"" + error + "\"";
  return "";
}

void Poll() {
  auto& http = app->GetOrAddService<engine::HttpClient>();
  http.ReadInput();
  if (http.activeCount() > 0) return;
  emscripten_cancel_main_loop();
  int failed = 0;
  for (const Case& c : cases) {
    const std::string fault = Fault(c);
    std::printf("%s %s (%s)%s%s\n", fault.empty() ? "ok  " : "FAIL", c.path, c.download ? "download" : "web request",
                fault.empty() ? "" : ": ", fault.c_str());
    if (!fault.empty()) ++failed;
  }
  std::printf("fetch limits: %d passed, %d failed\n", static_cast<int>(cases.size()) - failed, failed);
  app.reset();
  emscripten_force_exit(failed == 0 ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: fetch_limits_test.js BASE_URL\n");
    return 2;
  }
  const std::string base = argv[1];
  app = std::make_unique<engine::Application>();
  auto& http = app->GetOrAddService<engine::HttpClient>();
  engine::HttpLimits limits;
  limits.connectTimeout = 300ms;
  limits.totalTimeout = 900ms;
  limits.maxBodyBytes = 1000;
  for (Case& c : cases) {
    const std::string url = base + c.path;
    if (c.download)
      c.request = http.Download(url, limits);
    else
      c.request = http.Get(url, limits);
  }
  emscripten_set_main_loop(&Poll, 0, 0);
  return 0;
}
