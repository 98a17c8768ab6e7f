/*
 * Runs HTTP GETs on one shared curl multi handle, which moves only when polled. Get sets up a
 * transfer and lists it as active; Poll drives the active transfers and turns each outcome into a
 * status and an error text; Finish releases the curl handle and marks the request done. The active
 * list and curl both hold plain pointers to requests, so Finish and the destructor must detach a
 * request before it goes away. Nothing locks the list, so use all of this from one thread.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

struct Multi {
  CURLM* handle = nullptr;
  std::vector<WebRequest*> active;
};

Multi& M() {
  static Multi m;
  static std::once_flag once;
  // Global initialisation has to come before any other curl call, and each path to curl here goes
  // through M() first.
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m.handle = curl_multi_init();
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
  // The constructor is private, so make_shared cannot be used here.
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url)));
  if (!HasWebScheme(r->url_)) {
    Log("WebRequest: refused '" + r->url_ + "': only http and https URLs are fetched");
    // No curl handle exists yet, so Finish only records the result, and the caller gets a request
    // that is already done.
    r->Finish(0, "unsupported URL (only http and https)");
    return r;
  }
  // NaN, infinite, zero and negative timeouts all fall back to the default.
  if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0) timeoutSeconds = kDefaultTimeout;
  r->timeout_ = timeoutSeconds;
  Multi& m = M();
  CURL* easy = m.handle ? curl_easy_init() : nullptr;
  if (!easy) {
    Log("WebRequest: curl could not start a transfer for '" + r->url_ + "'");
    r->Finish(0, "curl unavailable");
    return r;
  }
  r->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // curl reads this variadic argument as a long, hence the cast; 2.5 seconds becomes 2500.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(timeoutSeconds * 1000)));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for name lookups in a game process
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "tilelink/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  // curl keeps this raw pointer, and the error buffer below lies inside the request too, so the
  // request must not move or die while the handle lives.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->curlError_);
  if (curl_multi_add_handle(m.handle, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    // The handle never joined the multi handle and is already freed; clearing it stops Finish from
    // removing and freeing it again.
    r->easy_ = nullptr;
    r->Finish(0, "curl could not queue the transfer");
    return r;
  }
  m.active.push_back(r.get());
  if (Engine::Running()) {
    r->clocked_ = true;
    // Without a running engine there is no clock to compare with, and only curl's own limit
    // applies.
    r->deadline_ = Time::unscaledTime() + timeoutSeconds;
  }
  return r;
}

WebRequest::~WebRequest() {
  if (!easy_) return;
  Multi& m = M();
  // A handle must leave the multi handle before it is cleaned up. Finished requests returned
  // above, as Finish cleared easy_.
  curl_multi_remove_handle(m.handle, static_cast<CURL*>(easy_));
  curl_easy_cleanup(static_cast<CURL*>(easy_));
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
    curl_multi_remove_handle(m.handle, static_cast<CURL*>(easy_));
    curl_easy_cleanup(static_cast<CURL*>(easy_));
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
  int running = 0;
  // Drives the shared handle, so polling for one request can also finish others.
  curl_multi_perform(m.handle, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* r = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    if (!r) continue;
    // Read before Finish, because the message does not outlive the removal of its handle.
    const CURLcode result = msg->data.result;
    long status = 0;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // Tested first: curl reports the refused body as a plain write error, which would hide the
    // real reason. The shift turns bytes into megabytes, 16 here.
    if (r->overflow_) {
      error = "response larger than " + std::to_string(kMaxBody >> 20) + " MB";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      error = "timed out after " + Seconds(r->timeout_) + " s";
    } else if (result != CURLE_OK) {
      // curl may leave the buffer empty, in which case its general text for the code is used.
      error = r->curlError_[0] ? r->curlError_ : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
      // To curl a 404 is a completed transfer, so the status range decides success here.
      error = "HTTP " + std::to_string(status);
    }
    r->Finish(status, std::move(error));  // removes the handle; allowed while reading messages
  }
  if (!Engine::Running()) return;
  const double now = Time::unscaledTime();
  // A copy: finishing a request takes it off the list.
  const std::vector<WebRequest*> active = m.active;
  // A request begun at 5 s with a 10 s timeout ends at the first poll where the clock reads 15 or
  // more. Transfers that completed above are already off the list and keep their result.
  for (WebRequest* r : active)
    if (r->clocked_ && now >= r->deadline_) r->Finish(0, "timed out after " + Seconds(r->timeout_) + " s");
}

void WebRequest::WaitForActivity(int maxMs) {
  Multi& m = M();
  if (m.active.empty() || maxMs <= 0) return;
  // Only waits; a Poll must follow to move the transfers on.
  curl_multi_poll(m.handle, nullptr, 0, maxMs, nullptr);
}

size_t WebRequest::ActiveCount() { return M().active.size(); }

}  // namespace eng
