#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/log/Log.h"
#include "engine/net/HttpClientRequests.h"

namespace engine {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
  });
}

}  // namespace

struct HttpClient::Transfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  bool keepBodyOnError = false;
  std::size_t maxBody = 0;
  std::string body;
  // The last status line seen: redirects bring several.
  std::string statusLine;
  bool tooLarge = false;
  // How the transfer ended.
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string startError;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t.body.size() + n > t.maxBody) {
      t.tooLarge = true;
      return CURL_WRITEFUNC_ERROR;
    }
    t.body.append(data, n);
    return n;
  }
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      t.statusLine = line;
    }
    return n;
  }
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;

  // Applies the request's options; the text of the first refusal, empty when all were taken.
  static std::string Configure(Transfer& t, const HttpLimits& limits) {
    CURL* e = t.easy;
    CURLcode c = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
      if (c == CURLE_OK) c = curl_easy_setopt(e, option, value);
    };
    set(CURLOPT_URL, t.request->url().c_str());
    set(CURLOPT_HTTPGET, 1L);
    // Downloads come from our configuration server or the bundled folder; nothing else, and
    // a redirect never leads to a local file.
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, "arena");
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    return c == CURLE_OK ? std::string() : curl_easy_strerror(c);
  }

  void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

HttpClient::HttpClient(Application&) : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->multi = curl_multi_init();
  if (!impl_->multi) throw std::runtime_error("libcurl could not make its transfer set");
  // Like a browser: a few connections per server, reused, the rest of a burst queued behind
  // them, so a hundred GETs at once do not flood a small server's accept queue.
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

HttpClient::~HttpClient() {
  for (auto& t : impl_->transfers) {
    impl_->Release(*t);
    t->startError = "cancelled: the HTTP client shut down";
    Finish(*t, false);
  }
  curl_multi_cleanup(impl_->multi);
}

void HttpClient::Start(std::shared_ptr<HttpRequest> request, const HttpLimits& limits, bool keepBodyOnError) {
  CheckHttpLimits(limits, request->url());
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->keepBodyOnError = keepBodyOnError;
  t->maxBody = limits.maxBodyBytes;
  // A GET that cannot start fails like any other, in the next poll.
  t->easy = curl_easy_init();
  if (!t->easy) {
    t->startError = "libcurl could not make a transfer";
  } else {
    t->startError = Impl::Configure(*t, limits);
    if (t->startError.empty()) {
      CURLMcode m = curl_multi_add_handle(impl_->multi, t->easy);
      if (m != CURLM_OK) t->startError = curl_multi_strerror(m);
    }
    if (!t->startError.empty()) {
      curl_easy_cleanup(t->easy);
      t->easy = nullptr;
    }
  }
  impl_->transfers.push_back(std::move(t));
}

std::size_t HttpClient::activeCount() const { return impl_->transfers.size(); }

void HttpClient::ReadInput() {
  if (impl_->transfers.empty()) return;
  int running = 0;
  CURLMcode m = curl_multi_perform(impl_->multi, &running);
  if (m != CURLM_OK) Log::Error(Str("HTTP client: ", curl_multi_strerror(m)));
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    auto* t = static_cast<Transfer*>(priv);
    t->code = msg->data.result;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
    impl_->Release(*t);
  }
  // Finished transfers leave the list before any callback runs, so that callbacks may start
  // new GETs.
  std::vector<std::unique_ptr<Transfer>> finished;
  auto& all = impl_->transfers;
  auto keep = std::stable_partition(all.begin(), all.end(), [](auto& t) { return t->easy != nullptr; });
  std::move(keep, all.end(), std::back_inserter(finished));
  all.erase(keep, all.end());
  for (auto& t : finished) Finish(*t, true);
}

void HttpClient::Finish(Transfer& t, bool runCallbacks) {
  HttpRequest& r = *t.request;
  const long status = t.status;
  const std::string& url = r.url();
  WebRequestResult result = WebRequestResult::Success;
  std::string error;
  if (!t.startError.empty()) {
    result = WebRequestResult::ConnectionError;
    error = url + ": " + t.startError;
  } else if (t.tooLarge || t.code == CURLE_FILESIZE_EXCEEDED) {
    result = WebRequestResult::ConnectionError;
    error = Str(url, ": the body is larger than the limit of ", t.maxBody, " bytes");
  } else if (t.code != CURLE_OK) {
    result = WebRequestResult::ConnectionError;
    error = url + ": " + (t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(t.code));
  } else if (status >= 400) {
    result = WebRequestResult::ProtocolError;
    error = url + ": " + (t.statusLine.empty() ? Str("HTTP ", status) : t.statusLine);
  }
  std::string body = result == WebRequestResult::Success || t.keepBodyOnError ? std::move(t.body) : std::string();
  r.Finish(result, status, std::move(body), std::move(error), runCallbacks);
}

void HttpClient::WaitForNetwork(std::chrono::milliseconds atMost) {
  auto& all = impl_->transfers;
  // A GET that never started is ready for the next poll already.
  if (all.empty() || std::any_of(all.begin(), all.end(), [](auto& t) { return t->easy == nullptr; })) return;
  curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(atMost.count()), nullptr);
}

}  // namespace engine
