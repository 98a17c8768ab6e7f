// The browser build's WebRequest: the page's fetch, polled once a frame like the desktop's curl.
// Each request lives on the page's side under a number (kept in easy_) until it is finished
// here; the timeout runs in real time on the page (an AbortController).
//
// A page may not read another site's answer unless that site allows it. A fetch that fails so is
// tried again without asking to read it: if the site answers, the request is done with status -1
// and "answer not readable from the page" (an answer came, which a connection probe needs to
// know; 0 stays "no answer"); if that fails too, the network is down.

#include <emscripten.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

// clang-format off
EM_JS(int, tilelink_fetch_start, (const char* url, int timeoutMs, int maxBody), {
  var all = Module.tilelinkFetches || (Module.tilelinkFetches = { next: 1, live: {} });
  var id = all.next++;
  var f = { done: false, status: 0, body: null, error: "", abort: new AbortController() };
  all.live[id] = f;
  var address = UTF8ToString(url);
  var timer = setTimeout(function () { f.timedOut = true; f.abort.abort(); }, timeoutMs);
  function end(status, body, error) {
    clearTimeout(timer);
    if (f.done) return;
    f.done = true; f.status = status; f.body = body; f.error = error;
  }
  function failed(e) {
    if (f.timedOut) return end(0, null, "timed out after " + (timeoutMs / 1000) + " s");
    if (f.aborted) return end(0, null, "aborted");
    return end(0, null, String(e && e.message || e));
  }
  fetch(address, { cache: "no-store", credentials: "omit", signal: f.abort.signal }).then(function (r) {
    return r.arrayBuffer().then(function (b) {
      if (b.byteLength > maxBody) return end(r.status, null, "response larger than " + (maxBody >> 20) + " MB");
      end(r.status, new Uint8Array(b), r.ok ? "" : "HTTP " + r.status);
    });
  }, function (e) {
    if (f.timedOut || f.aborted) return failed(e);
    return fetch(address, { mode: "no-cors", cache: "no-store", credentials: "omit", signal: f.abort.signal })
      .then(function () { end(-1, null, "answer not readable from the page"); }, failed);
  }).catch(failed);
  return id;
});

EM_JS(int, tilelink_fetch_done, (int id), {
  var f = Module.tilelinkFetches && Module.tilelinkFetches.live[id];
  return f && f.done ? 1 : 0;
});

// The finished request"s status; its body and error are copied out into malloc"d memory.
EM_JS(int, tilelink_fetch_take, (int id, char** body, int* bodySize, char** error), {
  var f = Module.tilelinkFetches.live[id];
  var size = f.body ? f.body.length : 0;
  var b = _malloc(size + 1);
  if (size) HEAPU8.set(f.body, b);
  HEAP32[bodySize >> 2] = size;
  HEAP32[body >> 2] = b;
  var n = lengthBytesUTF8(f.error) + 1;
  var e = _malloc(n);
  stringToUTF8(f.error, e, n);
  HEAP32[error >> 2] = e;
  return f.status;
});

EM_JS(void, tilelink_fetch_drop, (int id), {
  var all = Module.tilelinkFetches;
  var f = all && all.live[id];
  if (!f) return;
  if (!f.done) { f.aborted = true; f.abort.abort(); }
  delete all.live[id];
});
// clang-format on

namespace eng {
namespace {

bool HasWebScheme(std::string_view url) {
  auto startsWith = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::vector<WebRequest*>& Active() {
  static std::vector<WebRequest*> active;
  return active;
}

int IdOf(void* easy) { return static_cast<int>(reinterpret_cast<intptr_t>(easy)); }

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds) {
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url)));
  if (!HasWebScheme(r->url_)) {
    Log("WebRequest: refused '" + r->url_ + "': only http and https URLs are fetched");
    r->Finish(0, "unsupported URL (only http and https)");
    return r;
  }
  if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0) timeoutSeconds = kDefaultTimeout;
  r->timeout_ = timeoutSeconds;
  const int id = tilelink_fetch_start(r->url_.c_str(), static_cast<int>(std::lround(timeoutSeconds * 1000.0f)),
                                      static_cast<int>(kMaxBody));
  r->easy_ = reinterpret_cast<void*>(static_cast<intptr_t>(id));
  Active().push_back(r.get());
  return r;
}

WebRequest::~WebRequest() {
  if (easy_) Finish(0, "aborted");
}

size_t WebRequest::OnBody(char*, size_t, size_t, void*) { return 0; }

void WebRequest::Finish(long status, std::string error) {
  if (easy_) {
    tilelink_fetch_drop(IdOf(easy_));
    easy_ = nullptr;
    std::erase(Active(), this);
  }
  status_ = status;
  error_ = std::move(error);
  done_ = true;
}

bool WebRequest::IsDone() {
  if (!done_) Poll();
  return done_;
}

void WebRequest::Abort() {
  if (!done_) Finish(0, "aborted");
}

void WebRequest::Poll() {
  // A copy: finishing a request takes it off the list.
  const std::vector<WebRequest*> active = Active();
  for (WebRequest* r : active) {
    const int id = IdOf(r->easy_);
    if (!tilelink_fetch_done(id)) continue;
    char* body = nullptr;
    char* error = nullptr;
    int size = 0;
    const int status = tilelink_fetch_take(id, &body, &size, &error);
    r->body_.assign(body, static_cast<size_t>(size));
    std::string why(error);
    std::free(body);
    std::free(error);
    r->Finish(status, std::move(why));
  }
}

// The page's fetches move on between frames, never while the game runs.
void WebRequest::WaitForActivity(int) {}
size_t WebRequest::ActiveCount() { return Active().size(); }

}  // namespace eng
