#pragma once
// One asynchronous GET and what came of it, in the two shapes the game asks for:
//  - DownloadRequest, the simple download: it failed when error() is not empty;
//  - WebRequest, the web request: result() tells success, an HTTP error status or a
//    network error, with the status code and the body as they came.
// Requests are started by HttpClient and finish only in its poll on the main thread, where
// their callbacks run; a routine waits for one with `co_await WaitForRequest(request)`.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HookGuard.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {

// Bounds of one GET. The times are real network time, not game time, and must be positive.
struct HttpLimits {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  // A longer body fails the request rather than filling memory.
  std::size_t maxBodyBytes = std::size_t{16} << 20;
  int maxRedirects = 5;
};

enum class WebRequestResult {
  InProgress,
  Success,
  // An answer came with a status of 400 or more.
  ProtocolError,
  // No usable answer: refused, timed out, too large, an unreadable file, cancelled.
  ConnectionError,
};

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return result_ != WebRequestResult::InProgress; }

 protected:
  std::string url_;
  WebRequestResult result_ = WebRequestResult::InProgress;
  long status_ = 0;
  std::string body_;
  std::string error_;

 private:
  friend class HttpClient;
  // Called once by the client when the transfer has ended; the callbacks run unless the
  // client is shutting down (their owners may already be gone).
  void Finish(WebRequestResult result, long status, std::string body, std::string error, bool runCallbacks) {
    result_ = result;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    if (runCallbacks) RunCallbacks();
  }
  virtual void RunCallbacks() = 0;
};

// The callbacks of a request flavour, typed by the flavour.
template <typename Self>
class HttpRequestOf : public HttpRequest {
 public:
  using HttpRequest::HttpRequest;
  using Callback = std::function<void(const Self&)>;

  // Runs `callback` when the request finishes, or at once when it already has.
  void OnDone(Callback callback) {
    if (isDone())
      callback(self());
    else
      callbacks_.push_back(std::move(callback));
  }
  // The same, skipped when `owner` has been destroyed by then: a panel closed while its
  // download was on the way is not called back.
  void OnDone(const Object& owner, Callback callback) {
    OnDone([ref = ObjectRef<const Object>(&owner), cb = std::move(callback)](const Self& r) {
      if (ref) cb(r);
    });
  }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
  void RunCallbacks() override {
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) GuardCall("a callback of GET " + url(), [&] { cb(self()); });
  }
  std::vector<Callback> callbacks_;
};

// The simple download.
class DownloadRequest final : public HttpRequestOf<DownloadRequest> {
 public:
  using HttpRequestOf::HttpRequestOf;
  // The body once the download has succeeded; empty before and after a failure.
  const std::string& text() const { return body_; }
  // Empty on success; otherwise what went wrong, beginning with the URL.
  const std::string& error() const { return error_; }
};

// The web request.
class WebRequest final : public HttpRequestOf<WebRequest> {
 public:
  using HttpRequestOf::HttpRequestOf;
  WebRequestResult result() const { return result_; }
  // The status of the last answer (after redirects); 0 when none came, and for file:// URLs.
  long responseCode() const { return status_; }
  // The body as it came, also with an error status.
  const std::string& text() const { return body_; }
  // Empty on success; otherwise the status line or the network error, beginning with the URL.
  const std::string& error() const { return error_; }
};

// Resumes a routine on the first frame on which the request has finished.
class WaitForRequest : public RoutineWait {
 public:
  explicit WaitForRequest(std::shared_ptr<const HttpRequest> request);
  bool IsReady(const Application&) const override { return request_->isDone(); }

 private:
  std::shared_ptr<const HttpRequest> request_;
};

}  // namespace engine
