// The HTTP client of the web build: each GET is one fetch of the browser, several in flight at
// once, read back in the frame's poll as on the desktop. The same bounds hold: the connect
// time limit runs until the answer's headers come, the total limit until its body has, and a
// body past its size cap is cut off and fails the request. The browser follows redirects
// itself (to its own limit); a request that allows none refuses them.
#include <emscripten.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpClientRequests.h"

// The page's side: a table of the fetches in flight by number, each with what came of it.
// clang-format off
EM_JS(void, arena_fetch_start, (int id, const char* urlText, int connectMs, int totalMs, double maxBytes,
                                int followRedirects), {
  const fetches = Module.arenaFetches || (Module.arenaFetches = new Map());
  const url = UTF8ToString(urlText);
  const state = { done: false, status: 0, statusText: "", body: null, error: "", controller: new AbortController() };
  fetches.set(id, state);
  let reason = "";
  const stop = (why) => { if (!reason) reason = why; state.controller.abort(); };
  const connectTimer = setTimeout(() => stop('no answer within ' + connectMs + ' ms'), connectMs);
  const totalTimer = setTimeout(() => stop('not finished within ' + totalMs + ' ms'), totalMs);
  const end = (error) => {
    clearTimeout(connectTimer);
    clearTimeout(totalTimer);
    state.error = error;
    state.done = true;
  };
  (async () => {
    const answer = await fetch(url, { signal: state.controller.signal, cache: 'no-store', credentials: 'omit',
                                      redirect: followRedirects ? 'follow' : 'error' });
    clearTimeout(connectTimer);
    state.status = answer.status;
    state.statusText = answer.statusText;
    const reader = answer.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      length += value.length;
      if (length > maxBytes) {
        stop('the body is larger than the limit of ' + maxBytes + ' bytes');
        throw new Error(reason);
      }
      parts.push(value);
    }
    const body = new Uint8Array(length);
    let at = 0;
    for (const p of parts) { body.set(p, at); at += p.length; }
    state.body = body;
    end("");
  })().catch((e) => end(reason || (e && e.message) || String(e)));
});

EM_JS(int, arena_fetch_done, (int id), {
  const state = Module.arenaFetches.get(id);
  return state && state.done ? 1 : 0;
});

// The status, and the lengths of the body and of the error text (with its terminating zero).
EM_JS(int, arena_fetch_status, (int id, int* bodyLength, int* errorLength), {
  const state = Module.arenaFetches.get(id);
  HEAP32[bodyLength >> 2] = state.body ? state.body.length : 0;
  const error = state.error || "";
  HEAP32[errorLength >> 2] = lengthBytesUTF8(error) + 1;
  return state.status;
});

// Copies the body and the error text into the buffers given, and forgets the fetch.
EM_JS(void, arena_fetch_take, (int id, char* body, char* error, int errorSize), {
  const state = Module.arenaFetches.get(id);
  if (state.body) HEAPU8.set(state.body, body);
  stringToUTF8(state.error || "", error, errorSize);
  Module.arenaFetches.delete(id);
});

EM_JS(void, arena_fetch_cancel, (int id), {
  const state = Module.arenaFetches && Module.arenaFetches.get(id);
  if (!state) return;
  state.controller.abort();
  Module.arenaFetches.delete(id);
});
// clang-format on

namespace engine {

namespace {}  // namespace

struct HttpClient::Transfer {
  std::shared_ptr<HttpRequest> request;
  int id = 0;
  bool keepBodyOnError = false;
  std::size_t maxBody = 0;
  // Set when the GET could not even start; it fails in the next poll.
  std::string startError;
  long status = 0;
  std::string body;
  std::string error;
};

struct HttpClient::Impl {
  int nextId = 1;
  std::vector<std::unique_ptr<Transfer>> transfers;
};

HttpClient::HttpClient(Application&) : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  for (auto& t : impl_->transfers) {
    arena_fetch_cancel(t->id);
    t->startError = "cancelled: the HTTP client shut down";
    Finish(*t, false);
  }
}

void HttpClient::Start(std::shared_ptr<HttpRequest> request, const HttpLimits& limits, bool keepBodyOnError) {
  CheckHttpLimits(limits, request->url());
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->keepBodyOnError = keepBodyOnError;
  t->maxBody = limits.maxBodyBytes;
  t->id = impl_->nextId++;
  const std::string& url = t->request->url();
  // The page reaches its configuration server and nothing else: no local files.
  if (!url.starts_with("http://") && !url.starts_with("https://"))
    t->startError = "only http and https addresses are fetched in the page";
  else
    arena_fetch_start(t->id, url.c_str(), static_cast<int>(limits.connectTimeout.count()),
                      static_cast<int>(limits.totalTimeout.count()), static_cast<double>(limits.maxBodyBytes),
                      limits.maxRedirects > 0 ? 1 : 0);
  impl_->transfers.push_back(std::move(t));
}

std::size_t HttpClient::activeCount() const { return impl_->transfers.size(); }

void HttpClient::ReadInput() {
  // Finished transfers leave the list before any callback runs, so that callbacks may start
  // new GETs.
  std::vector<std::unique_ptr<Transfer>> finished;
  auto& all = impl_->transfers;
  for (auto& t : all) {
    if (!t->startError.empty() || !arena_fetch_done(t->id)) continue;
    int bodyLength = 0, errorLength = 0;
    t->status = arena_fetch_status(t->id, &bodyLength, &errorLength);
    t->body.resize(static_cast<std::size_t>(bodyLength));
    std::string error(static_cast<std::size_t>(errorLength), '\0');
    arena_fetch_take(t->id, t->body.data(), error.data(), errorLength);
    error.resize(error.find('\0'));
    t->error = error.empty() ? "" : error;
    t->id = 0;
  }
  auto keep =
      std::stable_partition(all.begin(), all.end(), [](auto& t) { return t->id != 0 && t->startError.empty(); });
  std::move(keep, all.end(), std::back_inserter(finished));
  all.erase(keep, all.end());
  for (auto& t : finished) Finish(*t, true);
}

void HttpClient::Finish(Transfer& t, bool runCallbacks) {
  HttpRequest& r = *t.request;
  const std::string& url = r.url();
  WebRequestResult result = WebRequestResult::Success;
  std::string error;
  if (!t.startError.empty()) {
    result = WebRequestResult::ConnectionError;
    error = url + ": " + t.startError;
  } else if (!t.error.empty()) {
    result = WebRequestResult::ConnectionError;
    error = url + ": " + t.error;
  } else if (t.status >= 400) {
    result = WebRequestResult::ProtocolError;
    error = Str(url, ": HTTP ", t.status);
  }
  std::string body = result == WebRequestResult::Success || t.keepBodyOnError ? std::move(t.body) : std::string();
  r.Finish(result, result == WebRequestResult::ConnectionError ? 0 : t.status, std::move(body), std::move(error),
           runCallbacks);
}

// A page cannot block: the browser runs the fetches between frames.
void HttpClient::WaitForNetwork(std::chrono::milliseconds) {}

}  // namespace engine
