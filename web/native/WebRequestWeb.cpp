// The browser build's WebRequest: no curl in a page. Every request is done at once as a
// failure, so whatever probes the network sees the game offline and carries on as it does on
// a desktop without a connection.

#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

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

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, float /*timeoutSeconds*/) {
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url)));
  if (!HasWebScheme(r->url_)) {
    Log("WebRequest: refused '" + r->url_ + "': only http and https URLs are fetched");
    r->Finish(0, "unsupported URL (only http and https)");
    return r;
  }
  r->Finish(0, "offline (the browser build fetches nothing)");
  return r;
}

WebRequest::~WebRequest() = default;

size_t WebRequest::OnBody(char*, size_t, size_t, void*) { return 0; }

void WebRequest::Finish(long status, std::string error) {
  status_ = status;
  error_ = std::move(error);
  done_ = true;
}

bool WebRequest::IsDone() { return done_; }

void WebRequest::Abort() {
  if (!done_) Finish(0, "aborted");
}

void WebRequest::Poll() {}
void WebRequest::WaitForActivity(int) {}
size_t WebRequest::ActiveCount() { return 0; }

}  // namespace eng
