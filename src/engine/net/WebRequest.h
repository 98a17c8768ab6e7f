#pragma once
// One HTTP(S) GET, run by curl without threads: every request shares one curl multi handle,
// and each poll lets curl move all transfers on as far as it can without blocking. The owner
// polls once a frame, from its Update or a coroutine:
//
//   std::shared_ptr<WebRequest> r = WebRequest::Get("https://example.org/news.json");
//   WaitUntil answered([r] { return r->IsDone(); });
//   co_await answered;
//   if (r->succeeded()) Use(r->text()); else Log(r->error());
//
// The awaiter is named on purpose: g++ 12 destroys a lambda written inside a co_await
// expression twice, and a second release of the captured shared_ptr frees the request early.
//
// Only http and https URLs (and redirects to them) are fetched; anything else is refused with
// one log line and a request that is done at once with an error. The timeout counts on the
// engine's unscaled clock while an engine runs, and curl applies the same limit in real time
// as a backstop (tools polling without an engine). Dropping the last handle aborts the transfer.

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

class WebRequest {
 public:
  static constexpr float kDefaultTimeout = 10;  // seconds
  // Bodies past this size are cut off with an error: nothing the game fetches comes near it.
  static constexpr size_t kMaxBody = 16u << 20;

  static std::shared_ptr<WebRequest> Get(std::string url, float timeoutSeconds = kDefaultTimeout);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Polls every request, then says whether this one has finished (well or not).
  bool IsDone();
  bool isDone() const { return done_; }  // without polling
  // Done, with a 2xx answer and no error.
  bool succeeded() const { return done_ && error_.empty(); }
  long status() const { return status_; }  // the HTTP status; 0 when no answer came
  const std::string& text() const { return body_; }
  // Why it failed: curl's message, "timed out after 10 s", "HTTP 404", ...; empty on success.
  const std::string& error() const { return error_; }
  const std::string& url() const { return url_; }

  // Stops the transfer; the request is done with the error "aborted".
  void Abort();

  // Moves every transfer on; the same as IsDone on any request.
  static void Poll();
  // Blocks until a transfer has something to do, at most `maxMs` milliseconds (tools and tests
  // that wait for the network between frames). Returns at once when nothing is in flight.
  static void WaitForActivity(int maxMs);
  // Requests in flight.
  static size_t ActiveCount();

 private:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  void Finish(long status, std::string error);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);

  std::string url_;
  std::string body_;
  std::string error_;
  long status_ = 0;
  bool done_ = false;
  bool overflow_ = false;
  bool clocked_ = false;  // an engine ran when it began: the deadline counts
  double deadline_ = 0;   // on the unscaled clock
  float timeout_ = 0;
  void* easy_ = nullptr;      // CURL*
  char curlError_[256] = {};  // CURLOPT_ERRORBUFFER
};

}  // namespace eng
