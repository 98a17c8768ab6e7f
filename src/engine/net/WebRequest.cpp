#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

// libcurl, loaded at the first request rather than at start-up: it and the libraries it
// needs cost a start that never fetches anything tens of milliseconds. The program only
// includes curl's header, for its types and constants; every call goes through here.
struct Curl {
  CURLcode (*global_init)(long);
  CURLM* (*multi_init)();
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
};

// The library's functions, or nullptr (one log line) when it cannot be loaded: then every
// request ends at once with "no network".
const Curl* LoadCurl() {
  static Curl api;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = nullptr;
    const char* name = nullptr;
    for (const char* candidate : {"libcurl.so.4", "libcurl.so"})
      if ((lib = dlopen(candidate, RTLD_NOW | RTLD_LOCAL))) {
        name = candidate;
        break;
      }
    if (!lib) {
      const char* why = dlerror();
      Log(std::string("WebRequest: libcurl could not be loaded (") + (why ? why : "not found") +
          "); no network: every request fails");
      return;
    }
    bool all = true;
    const auto get = [&](auto& fn, const char* symbol) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, symbol));
      all = all && fn;
    };
    get(api.global_init, "curl_global_init");
    get(api.multi_init, "curl_multi_init");
    get(api.easy_init, "curl_easy_init");
    get(api.easy_setopt, "curl_easy_setopt");
    get(api.easy_getinfo, "curl_easy_getinfo");
    get(api.easy_cleanup, "curl_easy_cleanup");
    get(api.easy_strerror, "curl_easy_strerror");
    get(api.multi_add_handle, "curl_multi_add_handle");
    get(api.multi_remove_handle, "curl_multi_remove_handle");
    get(api.multi_perform, "curl_multi_perform");
    get(api.multi_info_read, "curl_multi_info_read");
    get(api.multi_poll, "curl_multi_poll");
    if (!all) {
      Log(std::string("WebRequest: ") + name + " lacks a function the game needs (curl 7.66 or later); no network");
      return;
    }
    Log(std::string("WebRequest: loaded ") + name + " at the first request");
    loaded = true;
  });
  return loaded ? &api : nullptr;
}

struct Multi {
  const Curl* curl = nullptr;
  CURLM* handle = nullptr;
  std::vector<WebRequest*> active;
};

Multi& M() {
  static Multi m;
  static std::once_flag once;
  std::call_once(once, [] {
    m.curl = LoadCurl();
    if (!m.curl) return;
    m.curl->global_init(CURL_GLOBAL_DEFAULT);
    m.handle = m.curl->multi_init();
  });
  return m;
}

bool HasWebScheme(std::string_view url) {
  auto startsWith = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::string Seconds(float s) {
  char buf[32];
  // %g drops trailing zeros: 10 becomes "10" and 2.5 becomes "2.5".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
  return buf;
}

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
  Multi& m = M();
  if (!m.curl) {
    r->Finish(0, "no network (libcurl is not installed)");
    return r;
  }
  const Curl& c = *m.curl;
  CURL* easy = m.handle ? c.easy_init() : nullptr;
  if (!easy) {
    Log("WebRequest: curl could not start a transfer for '" + r->url_ + "'");
    r->Finish(0, "curl unavailable");
    return r;
  }
  r->easy_ = easy;
  c.easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
  c.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  c.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(timeoutSeconds * 1000)));
  c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for name lookups in a game process
  c.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  c.easy_setopt(easy, CURLOPT_USERAGENT, "tilelink/1");
  c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  c.easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  c.easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  c.easy_setopt(easy, CURLOPT_ERRORBUFFER, r->curlError_);
  if (c.multi_add_handle(m.handle, easy) != CURLM_OK) {
    c.easy_cleanup(easy);
    r->easy_ = nullptr;
    r->Finish(0, "curl could not queue the transfer");
    return r;
  }
  m.active.push_back(r.get());
  if (Engine::Running()) {
    r->clocked_ = true;
    r->deadline_ = Time::unscaledTime() + timeoutSeconds;
  }
  return r;
}

WebRequest::~WebRequest() {
  if (!easy_) return;
  Multi& m = M();
  m.curl->multi_remove_handle(m.handle, static_cast<CURL*>(easy_));
  m.curl->easy_cleanup(static_cast<CURL*>(easy_));
  std::erase(m.active, this);
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  const size_t n = size * count;
  // Checked before appending, so the body never grows past kMaxBody; exactly that size is
  // accepted, and what arrived earlier stays in text().
  if (r->body_.size() + n > kMaxBody) {
    r->overflow_ = true;
    return 0;  // curl stops the transfer with a write error
  }
  r->body_.append(data, n);
  return n;
}

void WebRequest::Finish(long status, std::string error) {
  if (easy_) {
    Multi& m = M();
    m.curl->multi_remove_handle(m.handle, static_cast<CURL*>(easy_));
    m.curl->easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
    std::erase(m.active, this);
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
  // A request that already finished keeps its status and error.
  if (!done_) Finish(0, "aborted");
}

void WebRequest::Poll() {
  Multi& m = M();
  if (m.active.empty()) return;
  const Curl& c = *m.curl;  // a request in flight means the library is there
  int running = 0;
  c.multi_perform(m.handle, &running);
  int left = 0;
  while (CURLMsg* msg = c.multi_info_read(m.handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* r = nullptr;
    c.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    if (!r) continue;
    const CURLcode result = msg->data.result;
    long status = 0;
    c.easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (r->overflow_) {
      error = "response larger than " + std::to_string(kMaxBody >> 20) + " MB";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      error = "timed out after " + Seconds(r->timeout_) + " s";
    } else if (result != CURLE_OK) {
      error = r->curlError_[0] ? r->curlError_ : c.easy_strerror(result);
    } else if (status < 200 || status > 299) {
      error = "HTTP " + std::to_string(status);
    }
    r->Finish(status, std::move(error));  // removes the handle; allowed while reading messages
  }
  if (!Engine::Running()) return;
  const double now = Time::unscaledTime();
  // A copy: finishing a request takes it off the list.
  const std::vector<WebRequest*> active = m.active;
  for (WebRequest* r : active)
    if (r->clocked_ && now >= r->deadline_) r->Finish(0, "timed out after " + Seconds(r->timeout_) + " s");
}

void WebRequest::WaitForActivity(int maxMs) {
  Multi& m = M();
  if (m.active.empty() || maxMs <= 0) return;
  m.curl->multi_poll(m.handle, nullptr, 0, maxMs, nullptr);
}

size_t WebRequest::ActiveCount() { return M().active.size(); }

}  // namespace eng
