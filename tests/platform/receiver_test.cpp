// The receiver: stored actions for videos and purchases, purchase completion in its order, the
// connectivity probe after a cancelled purchase, and messages it must not answer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>

#include "bridge_fixture.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/AdjustTokens.h"
#include "support/DevOptionsScope.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

using bridgetest::BridgeTest;
using eng::SendMessageByName;
namespace tok = game::AdjustToken;

namespace {

// These tests play both sides of the plug-in bridge inside one process. A test stores actions
// through the receiver's onBuy or PlayVideo, sends a message by object and method name as the
// plug-in would, and runs a frame so that it arrives. It then checks three records: the actions
// that ran, the calls the recording plug-in saw, and the purchase count in PlayerPrefs. The probe
// tests add a local server and may need many frames before the answer comes.
std::string Str(std::string_view s) { return std::string(s); }

class ReceiverTest : public BridgeTest {
 protected:
  // What the stored purchase actions saw: "done:N" or "error:N", with the tokens sent before.
  std::vector<std::string> seen;
  // Hands the receiver both purchase actions. Each writes to seen when it runs, and the done
  // action also notes how many tokens had been sent by then, which is how the tests observe the
  // order of granting and reporting.
  void Buy(int nIndex) {
    receiver->onBuy(
        nIndex,
        [this](int n) {
          seen.push_back("done:" + std::to_string(n) + " after " + std::to_string(plugin->Tokens().size()));
        },
        [this](int code) { seen.push_back("error:" + std::to_string(code)); });
  }
  void Deliver(const std::string& method, const std::string& arg) {
    SendMessageByName("EventManage", method, arg);
    // Sending only queues the message; without this frame the checks after Deliver would run
    // before the receiver had acted.
    world.Frame();
  }
};

}  // namespace

TEST_F(ReceiverTest, APurchaseGrantsFirstThenCountsAndReportsIt) {
  Buy(4);
  EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"BuyCoins"}));
  // Dropping the BuyCoins call leaves only what the completion itself causes.
  plugin->calls.clear();
  Deliver("onBuyComplete", "4");
  EXPECT_EQ(seen, (std::vector<std::string>{"done:4 after 0"})) << "the goods come before the events";
  EXPECT_EQ(plugin->Tokens(),
            (std::vector<std::string>{Str(tok::kPurchaseCompleted), Str(tok::kNthPurchase[0])}));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), 1);
}

TEST_F(ReceiverTest, TheSeventhAndTwentiethPurchaseBothSendTheLaterToken) {
  struct Case {
    int before;
    std::string_view token;
  };
  for (const Case c :
       {Case{1, tok::kNthPurchase[1]}, Case{5, tok::kNthPurchase[5]}, Case{6, tok::kSeventhOrLaterPurchase},
        Case{19, tok::kSeventhOrLaterPurchase}, Case{-3, tok::kSeventhOrLaterPurchase}}) {
    SCOPED_TRACE(c.before);
    eng::PlayerPrefs::SetInt("OncePayUser", c.before);
    Buy(0);
    plugin->calls.clear();
    Deliver("onBuyComplete", "0");
    EXPECT_EQ(plugin->Tokens(), (std::vector<std::string>{Str(tok::kPurchaseCompleted), Str(c.token)}));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), c.before + 1) << "keeps counting";
  }
}

TEST_F(ReceiverTest, ABareIndexAnswersOnlyThePurchaseInProgressAndOnlyOnce) {
  struct Case {
    const char* name;
    bool blBuy;     // a purchase was started
    int nFailWith;  // it failed first with this code (0: it did not)
    int nDelivered;
    int nGranted;  // answers counted as purchases
  };
  const Case cases[] = {
      {"no purchase in progress", false, 0, 1, 0},
      {"the answer and a repeat of it", true, 0, 2, 1},
      {"after a cancel", true, 1, 1, 0},
      {"after a failure", true, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::PlayerPrefs::DeleteAll();
    seen.clear();
    if (c.blBuy) Buy(2);
    if (c.nFailWith) receiver->actionBuyError(c.nFailWith);
    plugin->calls.clear();
    for (int i = 0; i < c.nDelivered; ++i) Deliver("onBuyComplete", "2");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), c.nGranted);
    EXPECT_EQ(plugin->Tokens().size(), 2u * static_cast<size_t>(c.nGranted));
    EXPECT_FALSE(receiver->IsBuying());
  }
}

// A store's answer carries its order: granted once, whether or not a screen still waits for it
// (a late answer, or one delivered again at start-up), never when the store does not hold it
// (the purchase waiting then fails, so its screen is not left waiting), and confirmed to the
// store once the grant is saved.
TEST_F(ReceiverTest, AnOrderIsGrantedOnceAndConfirmedOnceSaved) {
  struct Case {
    const char* name;
    bool blBuy;
    bool blStoreHoldsIt;
    int nDelivered;
    int nGranted;
    const char* told;  // what the purchase in progress hears (its start), or nothing
  };
  const Case cases[] = {
      {"the answer to the purchase in progress", true, true, 1, 1, "done:3"},
      {"no purchase in progress (late, or delivered again)", false, true, 1, 1, nullptr},
      {"delivered three times", true, true, 3, 1, "done:3"},
      {"an order the store does not hold: the purchase fails", true, false, 1, 0, "error:2"},
      {"an order the store does not hold, no purchase waiting", false, false, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::PlayerPrefs::DeleteAll();
    seen.clear();
    plugin->intAnswers["HasPurchase"] = c.blStoreHoldsIt ? 1 : 0;
    if (c.blBuy) Buy(1);
    plugin->calls.clear();
    for (int i = 0; i < c.nDelivered; ++i) Deliver("onBuyComplete", "3|GPA.3321-7_a");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), c.nGranted);
    EXPECT_EQ(eng::PlayerPrefs::HasKey(game::EventManage::OrderKey("GPA.3321-7_a")), c.nGranted > 0);
    ASSERT_EQ(seen.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_TRUE(seen[0].starts_with(c.told)) << seen[0];
    }
    EXPECT_FALSE(receiver->IsBuying()) << "nothing left waiting";
    EXPECT_EQ(plugin->Count("ConsumePurchase"), c.nGranted > 0 ? c.nDelivered : 0)
        << "confirmed when granted, and again for each repeat";
  }
  plugin->intAnswers.erase("HasPurchase");
}

// A record that cannot be saved (kept in memory, or read-only) still gets the goods for the run,
// but the order is never confirmed, so the store delivers it again at the next start; the
// player is told so. A locked record confirms it once a later frame saves it.
TEST_F(ReceiverTest, AnOrderIsConfirmedOnlyOnceItsGrantIsOnDisk) {
  struct Case {
    const char* name;
    bool blInMemory;  // else locked by another connection, then released
  };
  for (const Case c : {Case{"in memory", true}, Case{"locked, then released", false}}) {
    SCOPED_TRACE(c.name);
    bridgetest::UseFreshStore();
    world.Frame();  // what the receiver had left of an earlier case
    sqlite3* other = nullptr;
    if (c.blInMemory) {
      eng::PlayerPrefs::Close();  // the next use keeps the values in memory
    } else {
      ASSERT_EQ(sqlite3_open(eng::PlayerPrefs::FilePath().c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    plugin->calls.clear();
    const unsigned notices = receiver->nNotice;
    Deliver("onBuyComplete", "3|GPA.77");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), 1) << "granted for this run";
    EXPECT_EQ(receiver->nNotice, notices + 1);
    EXPECT_EQ(receiver->strNotice, c.blInMemory ? game::EventManage::kNoticeReadOnly
                                                : game::EventManage::kNoticeRetry);
    for (int i = 0; i < 40; ++i) world.Frame();
    EXPECT_EQ(plugin->Count("ConsumePurchase"), 0);
    if (other) {
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      for (int i = 0; i < 40; ++i) world.Frame();
      EXPECT_EQ(plugin->Count("ConsumePurchase"), 1) << "confirmed once saved";
      EXPECT_EQ(receiver->strNotice, game::EventManage::kNoticeSaved);
    }
  }
  bridgetest::UseFreshStore();
}

TEST(ReceiverParse, APurchaseAnswerIsAnIndexWithAnOptionalOrder) {
  struct Case {
    const char* text;
    bool ok;
    int nIndex;
    const char* order;
  };
  const Case cases[] = {{"3", true, 3, ""},           {"3|GPA.12-34", true, 3, "GPA.12-34"},
                        {"6|desk-1-2-3", true, 6, "desk-1-2-3"}, {"3|", false, 0, ""},
                        {"|abc", false, 0, ""},       {"3|a b", false, 0, ""},
                        {"3|a|b", false, 0, ""},      {"x|abc", false, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int index = -1;
    std::string order = "?";
    EXPECT_EQ(game::EventManage::ParsePurchase(c.text, index, order), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(index, c.nIndex);
    EXPECT_EQ(order, c.order);
  }
}

TEST_F(ReceiverTest, AProductIndexThatIsNotAPlainNumberDropsTheMessage) {
  Buy(1);
  plugin->calls.clear();
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "1x", "0x1", "1.0", "2147483648",
                          "99999999999999999999", "\xEF\xBC\x91", "1\n", "one"}) {
    SCOPED_TRACE(std::string("'") + bad + "'");
    LogCapture log;
    Deliver("onBuyComplete", bad);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(plugin->calls.empty());
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("OncePayUser"));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  for (const char* good : {"0", "5", "003"}) {
    SCOPED_TRACE(good);
    seen.clear();
    Buy(1);
    Deliver("onBuyComplete", good);
    ASSERT_EQ(seen.size(), 1u);
  }
  EXPECT_EQ(seen.back(), "done:3 after " + std::to_string(plugin->Tokens().size() - 2));
}

TEST_F(ReceiverTest, AVideoCompletionRunsTheStoredActionEachTimeItArrives) {
  int watched = 0;
  receiver->PlayVideo([&] { ++watched; });
  EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"SetAdjustEvent", "play_Video"}));
  EXPECT_EQ(plugin->Tokens(), (std::vector<std::string>{Str(tok::kVideoRequested)}));
  SendMessageByName("EventManage", "PlayVideoComplete", "");
  EXPECT_EQ(watched, 0) << "messages arrive in a later frame";
  world.Frame();
  EXPECT_EQ(watched, 1);
  Deliver("PlayVideoComplete", "");
  EXPECT_EQ(watched, 2) << "the action is not cleared after it runs";

  int second = 0;
  receiver->PlayVideo([&] { ++second; });  // a new request replaces the action
  Deliver("PlayVideoComplete", "");
  EXPECT_EQ(watched, 2);
  EXPECT_EQ(second, 1);
}

TEST_F(ReceiverTest, AnInvalidPurchaseReportsCodeTwoAtOnce) {
  Buy(3);
  // The error arrives within this single frame, without the connectivity probe that a cancel
  // starts.
  Deliver("BuyCoinsByInvalid", "store id");
  EXPECT_EQ(seen, (std::vector<std::string>{"error:2"}));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), 0);
  Deliver("BuyCoinsOk_IOS_CallBack", "x");
  Deliver("GAPurchase", "a|b|c");
  EXPECT_EQ(seen.size(), 1u) << "these change nothing";
}

TEST_F(ReceiverTest, MessagesNamingOtherMethodsOrOtherObjectsAreLoggedAndDropped) {
  Buy(3);
  LogCapture log;
  Deliver("onBuy", "3");       // a game-side operation, not one the plug-in may call
  Deliver("onBuyCoins", "3");  // not a receiver method
  Deliver("PlayVideo", "");    // the request, not the completion
  SendMessageByName("EventManager", "onBuyComplete", "3");  // not the receiver
  SendMessageByName("AudioManager", "onBuyComplete", "3");
  world.Frame();
  EXPECT_TRUE(seen.empty());
  // The one BuyCoins is from Buy above; a second would mean that the onBuy message had reached the
  // receiver.
  EXPECT_EQ(plugin->Count("BuyCoins"), 1);
  // Five messages were sent and each leaves one log line, whether the object or the method was
  // wrong.
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("OncePayUser"));
}

TEST_F(ReceiverTest, RankRefreshSendsTheUnlockedLevelCount) {
  eng::Instantiate({"DataManage", [](eng::GameObject& go) { go.AddComponent<game::DataManage>(); }});
  world.Frame();
  eng::PlayerPrefs::SetInt("LevelState_002", 3);
  eng::PlayerPrefs::SetInt("LevelState_003", 0);
  eng::PlayerPrefs::SetInt("LevelState_121", 1);
  plugin->calls.clear();
  Deliver("UpdateRankScore", "");
  ASSERT_EQ(plugin->Methods(), (std::vector<std::string>{"Set_RankValue"}));
  // Levels 2, 3 and 121 have a stored state, and state 0 counts as open, so with level 1 the total
  // is 4.
  EXPECT_EQ(plugin->calls[0].args, (game::PluginArgs{4, 0}));  // level 1 is always open
}

TEST_F(ReceiverTest, RatingThroughTheBridgeMarksTheRecordRated) {
  eng::Instantiate({"DataManage", [](eng::GameObject& go) { go.AddComponent<game::DataManage>(); }});
  world.Frame();
  game::OrvanAdSDK::onRate();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("rate_key", 0), 1);
  EXPECT_EQ(plugin->Count("on_Rate"), 1);
}

TEST_F(ReceiverTest, ASecondReceiverDestroysItselfAndTheFirstSurvivesSceneLoads) {
  eng::GameObject* extra = eng::GameObject::Create("EventManage");
  extra->AddComponent<game::EventManage>();
  // The reference turns false once the object is destroyed, so it can be tested after the frame,
  // when the plain pointer may dangle.
  eng::Ref<eng::GameObject> extraRef = extra;
  world.LoadScene("Other", [](eng::Scene&) {});
  world.Frame();
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(game::EventManage::Instance(), receiver);
  int watched = 0;
  receiver->PlayVideo([&] { ++watched; });
  Deliver("PlayVideoComplete", "");
  EXPECT_EQ(watched, 1) << "one receiver answers, once";
}

// ---- the connectivity probe ----

namespace {

class ProbeTest : public ReceiverTest {
 protected:
  void SetUp() override {
    ReceiverTest::SetUp();
    // The optional keeps an unset variable apart from one set to an empty string, so TearDown can
    // restore either case.
    if (const char* p = std::getenv("no_proxy")) oldNoProxy = p;
    // The probe must reach the local test server directly, even on a machine that has a proxy
    // configured.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
  }
  void TearDown() override {
    if (oldNoProxy)
      setenv("no_proxy", oldNoProxy->c_str(), 1);
    else
      unsetenv("no_proxy");
    ReceiverTest::TearDown();
  }
  // Frames, waiting on the sockets between them, until the error action ran (at most ~10 s).
  void RunUntilAnswered() {
    for (int i = 0; i < 400 && seen.empty(); ++i) {
      eng::WebRequest::WaitForActivity(25);
      world.Frame();
    }
  }
  std::optional<std::string> oldNoProxy;
};

}  // namespace

TEST_F(ProbeTest, ACancelWithTheNetworkUpIsACancel) {
  for (int status : {200, 503}) {  // any answer shows the connection works
    SCOPED_TRACE(status);
    seen.clear();
    testnet::TestServer server(testnet::Response(status, "X", "ok"));
    const DevOptionsScope probe({.strConnectUrl = server.url("/")});
    Buy(2);
    Deliver("BuyCoinsCancel", "id");
    RunUntilAnswered();
    EXPECT_EQ(seen, (std::vector<std::string>{"error:1"}));
    EXPECT_EQ(server.request().rfind("GET / HTTP/1.1", 0), 0u);
  }
}

TEST_F(ProbeTest, ACancelWithTheNetworkDownIsNoConnection) {
  std::string url;
  {
    testnet::TestServer gone(testnet::Response(200, "OK", ""));  // nobody listens there now
    url = gone.url("/");
  }
  const DevOptionsScope probe({.strConnectUrl = url});
  Buy(2);
  Deliver("BuyCoinsCancel", "id");
  RunUntilAnswered();
  EXPECT_EQ(seen, (std::vector<std::string>{"error:2"}));
}

TEST_F(ProbeTest, AHostThatNeverAnswersTimesOutAsNoConnection) {
  testnet::TestServer silent("");
  const DevOptionsScope probe({.strConnectUrl = silent.url("/"), .flConnectTimeout = 2});
  Buy(5);
  Deliver("BuyCoinsCancel", "id");
  world.Step(1.8f);
  EXPECT_TRUE(seen.empty()) << "the probe waits across frames";
  world.Step(0.4f);
  EXPECT_EQ(seen, (std::vector<std::string>{"error:2"}));
}

TEST(ReceiverInGame, APurchaseDuringALevelSendsTheInGameEvent) {
  auto plugin = std::make_shared<bridgetest::RecordingPlugin>();
  GameWorld w =
      GameWorld::WithRecord(leveltext::Record({leveltext::Cell(1, 1, 5), leveltext::Cell(3, 1, 5)}));
  game::PluginHost::UnregisterAll();
  game::PluginHost::Register(game::OrvanAdSDK::strAndroidClassPackNameSDK, plugin);
  game::EventManage::Ensure()->onBuy(1, nullptr, nullptr);
  ASSERT_TRUE(w.board());
  eng::SendMessageByName("EventManage", "onBuyComplete", "1");
  w.Frame();
  const auto tokens = plugin->Tokens();
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back(), Str(tok::kPurchaseDuringGame));
  game::PluginHost::UnregisterAll();
}
