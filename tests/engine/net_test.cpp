// WebRequest against a small HTTP server on 127.0.0.1 run by the test itself.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/headless/TestWorld.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

using namespace eng;

namespace {

using testnet::Response;
using testnet::TestServer;

// Requests advance while the world runs frames, so the tests drive both sides from one thread:
// step the world, then look at the request. The proxy setting is process-wide, which is why it is
// saved and put back around each test.
class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy in the environment must not see requests to the test's own server.
    if (const char* p = std::getenv("no_proxy")) oldNoProxy_ = p;
    setenv("no_proxy", "127.0.0.1,localhost", 1);
  }
  void TearDown() override {
    // An unset variable and an empty one are different states, so a variable that was not there
    // before is removed instead of being set to an empty string.
    if (oldNoProxy_)
      setenv("no_proxy", oldNoProxy_->c_str(), 1);
    else
      unsetenv("no_proxy");
  }
  // Frames, waiting on the sockets between them, until the request is done (at most ~10 s of
  // real time for a server that never shows up).
  bool RunUntilDone(WebRequest& r) {
    // 400 rounds of at most 25 ms each make the 10 s limit. The check comes before the wait, so a
    // request that is already done costs no frame.
    for (int i = 0; i < 400; ++i) {
      if (r.IsDone()) return true;
      WebRequest::WaitForActivity(25);
      world.Frame();
    }
    return r.isDone();
  }

  TestWorld world;
  std::optional<std::string> oldNoProxy_;
};

}  // namespace

TEST_F(NetTest, GetReturnsStatusAndBodyForEachKindOfAnswer) {
  struct Case {
    const char* name;
    std::string response;
    long status;
    std::string body;
    // Empty stands for success; the succeeded() check below is derived from it.
    std::string error;
  };
  // An HTTP error status is a failure that still delivers its status and body, so 404 and 503 fill
  // all three fields.
  const Case cases[] = {
      {"ok", Response(200, "OK", "hello, tiles"), 200, "hello, tiles", ""},
      {"no content", Response(204, "No Content", ""), 204, "", ""},
      {"not found keeps the body", Response(404, "Not Found", "nope"), 404, "nope", "HTTP 404"},
      {"server error", Response(503, "Unavailable", "later"), 503, "later", "HTTP 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestServer server(c.response);
    std::shared_ptr<WebRequest> r = WebRequest::Get(server.url("/levels/news.json?v=3"));
    EXPECT_FALSE(r->isDone()) << "nothing happens before the first poll";
    ASSERT_TRUE(RunUntilDone(*r));
    EXPECT_EQ(r->status(), c.status);
    EXPECT_EQ(r->text(), c.body);
    EXPECT_EQ(r->error(), c.error);
    EXPECT_EQ(r->succeeded(), c.error.empty());
    // rfind with position 0 can match only at the start, so this compares the request line, query
    // string included, and ignores the headers after it.
    EXPECT_EQ(server.request().rfind("GET /levels/news.json?v=3 HTTP/1.1\r\n", 0), 0u) << server.request();
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
  }
}

TEST_F(NetTest, ClosedPortReportsAnErrorWithoutAStatus) {
  std::string url;
  {
    // The inner scope destroys the server before the request is made; the address is copied out
    // first because it is needed afterwards.
    TestServer gone(Response(200, "OK", ""));  // a port that was just free, with nobody listening now
    url = gone.url("/");
  }
  std::shared_ptr<WebRequest> r = WebRequest::Get(url);
  ASSERT_TRUE(RunUntilDone(*r));
  EXPECT_FALSE(r->succeeded());
  // Status 0 means that no HTTP answer arrived at all, unlike the 404 and 503 cases above.
  EXPECT_EQ(r->status(), 0);
  EXPECT_FALSE(r->error().empty());
}

TEST_F(NetTest, OnlyHttpAndHttpsAreFetched) {
  // "httpx" shows that starting with "http" is not enough, and the empty and relative addresses
  // have no scheme at all.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "", "gopher://a", "javascript:alert(1)",
                          "httpx://a", "/relative/path"}) {
    SCOPED_TRACE(url);
    // A new capture for each address, so the count of one line below belongs to that address
    // alone.
    LogCapture log;
    std::shared_ptr<WebRequest> r = WebRequest::Get(url);
    EXPECT_TRUE(r->isDone()) << "refused at once";
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("only http and https"));
  }
  TestServer server(Response(200, "OK", "up"));
  std::string upper = server.url("/");
  upper.replace(0, 4, "HTTP");
  std::shared_ptr<WebRequest> r = WebRequest::Get(upper);
  ASSERT_TRUE(RunUntilDone(*r));
  EXPECT_EQ(r->text(), "up") << "the scheme is case-insensitive";
}

TEST_F(NetTest, RedirectToAnotherSchemeIsNotFollowed) {
  TestServer server(Response(302, "Found", "", "Location: file:///etc/passwd\r\n"));
  std::shared_ptr<WebRequest> r = WebRequest::Get(server.url("/"));
  ASSERT_TRUE(RunUntilDone(*r));
  EXPECT_FALSE(r->succeeded());
  // Entries of the local passwd file contain "root:", so finding it would mean that the redirect
  // had been followed to disk.
  EXPECT_EQ(r->text().find("root:"), std::string::npos);
}

TEST_F(NetTest, TimeoutCountsOnTheEngineClock) {
  TestServer server("");  // accepts, never answers
  std::shared_ptr<WebRequest> r = WebRequest::Get(server.url("/slow"), 2);
  // The limit is 2 s: 1.9 s stays under it, and 0.15 s more makes 2.05 s, just past it.
  world.Step(1.9f);
  EXPECT_FALSE(r->IsDone());
  world.Step(0.15f);
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->error(), "timed out after 2 s");
  EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

TEST_F(NetTest, DroppingOrAbortingARequestInFlightIsSafe) {
  TestServer server("");
  std::shared_ptr<WebRequest> a = WebRequest::Get(server.url("/a"));
  std::shared_ptr<WebRequest> b = WebRequest::Get(server.url("/b"));
  // The requests are in flight only after a poll, so this has to come before dropping and aborting
  // them.
  WebRequest::Poll();
  EXPECT_EQ(WebRequest::ActiveCount(), 2u);
  // The count falls as soon as the caller's pointer goes, without another poll, so the list of
  // active requests does not keep a request alive.
  a.reset();
  EXPECT_EQ(WebRequest::ActiveCount(), 1u);
  b->Abort();
  EXPECT_TRUE(b->isDone());
  EXPECT_EQ(b->error(), "aborted");
  EXPECT_EQ(WebRequest::ActiveCount(), 0u);
  // Polls once more after both requests have ended, to show that neither leaves anything behind
  // that a later poll trips over.
  WebRequest::Poll();
}

namespace {

// Fetches url in a coroutine begun by Start, so url must be set before Start runs. finished is set
// last and tells the test that result is filled in.
struct Fetcher : Component {
  std::string url;
  std::string result;
  bool finished = false;
  void Start() override { StartCoroutine(Fetch(this, url)); }
  // The address is taken by value, so the coroutine keeps its own copy across the wait. The lambda
  // holds the request by shared pointer for the same reason.
  static Task Fetch(Fetcher* self, std::string url) {
    std::shared_ptr<WebRequest> r = WebRequest::Get(url);
    WaitUntil answered([r] { return r->IsDone(); });  // named: see WebRequest.h
    co_await answered;
    self->result = r->succeeded() ? r->text() : r->error();
    self->finished = true;
  }
};

}  // namespace

TEST_F(NetTest, ACoroutineWaitsForTheAnswer) {
  TestServer server(Response(200, "OK", "{\"coins\":5}"));
  auto* f = GameObject::Create("fetch")->AddComponent<Fetcher>();
  // Set after AddComponent, which works because Start has not run before the first frame.
  f->url = server.url("/reward");
  for (int i = 0; i < 400 && !f->finished; ++i) {
    world.Frame();
    WebRequest::WaitForActivity(25);
  }
  EXPECT_TRUE(f->finished);
  EXPECT_EQ(f->result, "{\"coins\":5}");
}
