// The desktop plug-in: its rewarded video and purchase panel, driven through their buttons the
// way a player uses them, and its answers to the other calls.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "bridge_fixture.h"
#include "engine/Engine.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/DesktopPlugin.h"
#include "platform/PluginOverlay.h"
#include "support/DevOptionsScope.h"
#include "support/EnvGuard.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

using game::EventManage;
using game::OrvanAdSDK;
using game::PluginOverlay;

namespace {

class DesktopPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bridgetest::UseFreshStore();
    eng::Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
    game::PluginHost::SetLogFolder({});
    game::InstallPlatform(true);
    receiver = EventManage::Instance();
    ASSERT_TRUE(receiver);
  }
  void TearDown() override {
    game::DesktopOrders::SetSeam({});
    game::PluginHost::UnregisterAll();
  }

  // A press and release on the middle of a widget, as the player's finger does it.
  void Tap(const eng::Ref<eng::Button>& bt) {
    ASSERT_TRUE(bt);
    eng::Vec2 c[4];
    bt->GetComponent<eng::RectTransform>()->GetScreenCorners(c);
    const eng::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    eng::Input::QueueTap(mid);
    world.Frame();
  }
  PluginOverlay* overlay() const { return PluginOverlay::Instance(); }
  std::vector<std::string> BackMessages() const {
    std::vector<std::string> out;
    std::ifstream in(game::PluginHost::LogFile());
    for (std::string line; std::getline(in, line);)
      if (line.find("\"dir\":\"back\"") != std::string::npos) out.push_back(line);
    return out;
  }

  eng::TestWorld world;
  eng::RecordingRenderer rec{world.engine(), 540, 960};
  eng::InputSystem input{world.engine()};
  EventManage* receiver = nullptr;
  std::vector<std::string> seen;
};

}  // namespace

TEST_F(DesktopPluginTest, AVideoWatchedToTheEndGrantsTheRewardInALaterFrame) {
  EXPECT_TRUE(receiver->HasVideo());
  int watched = 0;
  receiver->PlayVideo([&] { ++watched; });
  ASSERT_TRUE(overlay() && overlay()->VideoShown());
  world.Frame();
  EXPECT_EQ(overlay()->txtVideoCount->text, "Reward in 5 s");
  // The video lasts 5 seconds. After 3.5 of them 1.5 remain, which the text rounds up to 2, and
  // the bar stands at 3.5 / 5 = 0.7.
  world.Step(PluginOverlay::kVideoSeconds - 1.5f);
  EXPECT_EQ(overlay()->txtVideoCount->text, "Reward in 2 s");
  EXPECT_NEAR(overlay()->imgVideoBar->fillAmount, 0.7f, 0.02f);
  // If the countdown used scaled time, the loop below would never end.
  eng::Time::SetTimeScale(0);  // a paused game does not stop the video
  while (overlay()->VideoShown()) world.Frame();
  EXPECT_EQ(watched, 0) << "the completion is a message, delivered in the next frame";
  world.Frame();
  EXPECT_EQ(watched, 1);
  eng::Time::SetTimeScale(1);
  // More time passes to show that the reward is not granted a second time.
  world.Step(3);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(BackMessages().size(), 1u);
}

TEST_F(DesktopPluginTest, AVideoClosedEarlyGrantsNothing) {
  int watched = 0;
  receiver->PlayVideo([&] { ++watched; });
  world.Step(2);
  Tap(overlay()->btVideoClose);
  EXPECT_FALSE(overlay()->VideoShown());
  // Twice the full length, so a countdown still running behind the closed screen would show up as
  // a reward.
  world.Step(PluginOverlay::kVideoSeconds * 2);
  EXPECT_EQ(watched, 0);
  EXPECT_TRUE(BackMessages().empty());

  receiver->PlayVideo([&] { ++watched; });  // a new video starts its countdown afresh
  world.Frame();
  EXPECT_EQ(overlay()->txtVideoCount->text, "Reward in 5 s");
}

TEST_F(DesktopPluginTest, ThePurchasePanelAnswersWithEachOfItsButtons) {
  struct Case {
    const char* button;
    std::vector<std::string> want;
  };
  // Cancel runs the probe; a web host that answers makes it the player's own cancel.
  EnvGuard noProxy("no_proxy");
  noProxy.Set("127.0.0.1");
  testnet::TestServer host(testnet::Response(200, "OK", "up"));
  const DevOptionsScope probe({.strConnectUrl = host.url("/")});
  const Case cases[] = {{"Buy", {"done:6"}}, {"Cancel", {"error:1"}}, {"Fail", {"error:2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    seen.clear();
    receiver->onBuy(
        6, [this](int n) { seen.push_back("done:" + std::to_string(n)); },
        [this](int code) { seen.push_back("error:" + std::to_string(code)); });
    ASSERT_TRUE(overlay()->PurchaseShown());
    world.Frame();
    EXPECT_EQ(overlay()->txtProduct->text, "Product 6");
    const std::string b = c.button;
    Tap(b == "Buy" ? overlay()->btBuy : b == "Cancel" ? overlay()->btCancel : overlay()->btFail);
    EXPECT_FALSE(overlay()->PurchaseShown());
    for (int i = 0; i < 600 && seen.empty(); ++i) {
      eng::WebRequest::WaitForActivity(10);
      world.Frame();
    }
    EXPECT_EQ(seen, c.want);
  }
  const auto back = BackMessages();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_NE(back[0].find("\"onBuyComplete\""), std::string::npos);
  EXPECT_NE(back[0].find("[\"6|desk-"), std::string::npos) << "the product and its order";
  EXPECT_NE(back[1].find("\"BuyCoinsCancel\""), std::string::npos);
  EXPECT_NE(back[2].find("\"BuyCoinsByInvalid\""), std::string::npos);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), 1);
  EXPECT_TRUE(game::DesktopOrders::Read().empty()) << "the saved order was confirmed";
}

// The store holds what it charged for the whole run whatever its file does, so a purchase it
// answered as paid is granted, and the screen that waits always hears back: paid, or failed when
// nothing could keep the order past the run (neither the store's file nor the record can be
// written), in which case nothing was charged.
TEST_F(DesktopPluginTest, APaidOrderIsHeldForTheRunWhateverTheStoresFileDoes) {
  using game::DesktopOrders;
  struct Case {
    const char* name;
    bool blFileWrites;      // the store's file takes a write
    bool blFileGone;        // the file is removed between the answer and the game's question
    bool blRecordInMemory;  // the record cannot be saved
    std::vector<std::string> want;
    int nGranted;
    const char* answer;  // the store's answer
  };
  const Case cases[] = {
      {"the file takes it", true, false, false, {"done:6"}, 1, "onBuyComplete"},
      {"the disk refuses the file", false, false, false, {"done:6"}, 1, "onBuyComplete"},
      {"the file is gone before the game asks", true, true, false, {"done:6"}, 1, "onBuyComplete"},
      {"neither the file nor the record can be written", false, false, true, {"error:2"}, 0, "BuyCoinsByInvalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridgetest::UseFreshStore();
    if (c.blRecordInMemory) eng::PlayerPrefs::Close();  // the next use keeps the values in memory
    DesktopOrders::SetSeam({});
    game::InstallPlatform(true);
    receiver = EventManage::Instance();
    DesktopOrders::Seam seam;
    if (!c.blFileWrites) seam.WriteFile = [](const std::filesystem::path&, const std::string&) { return false; };
    DesktopOrders::SetSeam(seam);
    const size_t backBefore = BackMessages().size();
    LogCapture log;
    seen.clear();
    const unsigned notices = receiver->nNotice;
    receiver->onBuy(
        6, [this](int n) { seen.push_back("done:" + std::to_string(n)); },
        [this](int code) { seen.push_back("error:" + std::to_string(code)); });
    world.Frame();
    Tap(overlay()->btBuy);
    if (c.blFileGone) std::filesystem::remove(DesktopOrders::File());
    for (int i = 0; i < 5; ++i) world.Frame();
    EXPECT_EQ(seen, c.want);
    EXPECT_FALSE(receiver->IsBuying()) << "nothing left waiting";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), c.nGranted);
    EXPECT_TRUE(DesktopOrders::Held().empty()) << "confirmed once saved, or never charged";
    EXPECT_EQ(receiver->nNotice, notices) << "saved at once: nothing to tell";
    int refused = 0;
    for (const std::string& line : log.lines) refused += line.find("nothing charged") != std::string::npos;
    EXPECT_EQ(refused, c.nGranted == 0 ? 1 : 0);
    if (c.blRecordInMemory) continue;  // no folder for the call log
    const auto back = BackMessages();
    ASSERT_EQ(back.size(), backBefore + 1);
    EXPECT_NE(back.back().find(std::string("\"") + c.answer + "\""), std::string::npos) << back.back();
  }
  DesktopOrders::SetSeam({});
  bridgetest::UseFreshStore();
}

// An order held for the run reaches the file at the store's next call once the disk takes it
// (so the next start would deliver it again), and leaves it once the game has saved its grant.
TEST_F(DesktopPluginTest, AnOrderTheFileRefusedIsWrittenThereOnceTheDiskTakesIt) {
  using game::DesktopOrders;
  sqlite3* other = nullptr;  // another program holds the record: the grant waits, unconfirmed
  ASSERT_EQ(sqlite3_open(eng::PlayerPrefs::FilePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  DesktopOrders::SetSeam({.WriteFile = [](const std::filesystem::path&, const std::string&) { return false; }});
  receiver->onBuy(2, nullptr, nullptr);
  world.Frame();
  Tap(overlay()->btBuy);
  for (int i = 0; i < 3; ++i) world.Frame();
  ASSERT_EQ(DesktopOrders::Held().size(), 1u);
  EXPECT_TRUE(DesktopOrders::Read().empty());
  EXPECT_EQ(receiver->strNotice, EventManage::kNoticeRetry);

  DesktopOrders::SetSeam({});  // the disk has room again
  EXPECT_FALSE(DesktopOrders::Has("desk-0-0-0"));
  const auto onDisk = DesktopOrders::Read();
  ASSERT_EQ(onDisk.size(), 1u);
  EXPECT_EQ(onDisk[0].strId, DesktopOrders::Held()[0].strId);
  EXPECT_EQ(onDisk[0].nProduct, 2);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int i = 0; i < 40; ++i) world.Frame();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("OncePayUser", 0), 1);
  EXPECT_TRUE(DesktopOrders::Held().empty()) << "confirmed once saved";
  EXPECT_TRUE(DesktopOrders::Read().empty());
}

TEST_F(DesktopPluginTest, TheOverlayStaysAboveEverythingAndCatchesPresses) {
  // No handlers are needed, as the panel is left unanswered.
  receiver->onBuy(1, nullptr, nullptr);
  eng::Canvas* canvas = overlay()->GetComponent<eng::Canvas>();
  ASSERT_TRUE(canvas);
  // A canvas with a higher order is drawn over the others, so scene screens have to stay below
  // 10000.
  EXPECT_GE(canvas->sortingOrder, 10000);
  world.LoadScene("Elsewhere", [](eng::Scene&) {});
  ASSERT_TRUE(overlay()) << "survives scene loads";
  // The object alone is not enough: a purchase under way must keep its panel open across the load.
  EXPECT_TRUE(overlay()->PurchaseShown());
}

TEST_F(DesktopPluginTest, ExitAsksFirstAndQuitsOnYes) {
  OrvanAdSDK::onExit();
  ASSERT_TRUE(overlay()->QuitShown());
  Tap(overlay()->btQuitNo);
  // No closes only the prompt. The engine keeps running and the prompt can be opened again.
  EXPECT_FALSE(overlay()->QuitShown());
  EXPECT_FALSE(world.engine().QuitRequested());
  OrvanAdSDK::onExit();
  Tap(overlay()->btQuitYes);
  // This is a request the engine holds, so the test can read it and go on.
  EXPECT_TRUE(world.engine().QuitRequested());
}

namespace {

// A screen beneath the overlay that acts on the back key, as the game HUD and the menus do.
struct BackCounter : eng::Component {
  int nBack = 0;
  // GetKeyDown is polled, so any component that runs in the frame would see the key unless it is
  // held back from it. The bool adds 1 for each frame with a press.
  void Update() override { nBack += eng::Input::GetKeyDown(eng::Key::Back); }
};

}  // namespace

TEST_F(DesktopPluginTest, BackClosesTheOverlayLikeItsOwnButtonAndNeverReachesTheScreenBeneath) {
  EnvGuard noProxy("no_proxy");
  noProxy.Set("127.0.0.1");
  testnet::TestServer host(testnet::Response(200, "OK", "up"));
  const DevOptionsScope probe({.strConnectUrl = host.url("/")});
  // Made before the overlay, so it runs first in every frame: the order in which the fault showed.
  BackCounter* beneath = nullptr;
  eng::Instantiate({"Beneath", [&beneath](eng::GameObject& go) { beneath = go.AddComponent<BackCounter>(); }});
  world.Frame();
  ASSERT_TRUE(beneath);

  struct Case {
    const char* screen;
    std::function<void()> show;
    std::function<bool()> shown;
  };
  int rewarded = 0;
  std::vector<int> purchaseErrors;
  const Case cases[] = {
      {"video", [&] { receiver->PlayVideo([&] { ++rewarded; }); }, [&] { return overlay()->VideoShown(); }},
      {"purchase",
       [&] { receiver->onBuy(3, [&](int) { ++rewarded; }, [&](int code) { purchaseErrors.push_back(code); }); },
       [&] { return overlay()->PurchaseShown(); }},
      {"exit prompt", [] { OrvanAdSDK::onExit(); }, [&] { return overlay()->QuitShown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.show();
    world.Frame();
    ASSERT_TRUE(c.shown());
    eng::Input::QueueKey(eng::Key::Back);
    world.Frame();
    EXPECT_FALSE(c.shown()) << "back closes it";
    EXPECT_EQ(beneath->nBack, 0) << "the screen beneath did not see the back key";
    eng::Input::QueueKey(eng::Key::Back);
    world.Frame();
    EXPECT_EQ(beneath->nBack, 1) << "with the overlay closed, back reaches the screen again";
    beneath->nBack = 0;
  }
  // Everything closed as by close, cancel and no: no reward, the store told of a cancel, no quit.
  for (int i = 0; i < 600 && purchaseErrors.empty(); ++i) {
    eng::WebRequest::WaitForActivity(10);
    world.Frame();
  }
  world.Step(PluginOverlay::kVideoSeconds * 2);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(purchaseErrors, std::vector<int>{1});
  const auto back = BackMessages();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NE(back[0].find("\"BuyCoinsCancel\""), std::string::npos);
  EXPECT_FALSE(world.engine().QuitRequested());

  // With two screens up, back closes the top one first.
  receiver->PlayVideo(nullptr);
  OrvanAdSDK::onExit();
  eng::Input::QueueKey(eng::Key::Back);
  world.Frame();
  EXPECT_FALSE(overlay()->QuitShown());
  EXPECT_TRUE(overlay()->VideoShown());
  eng::Input::QueueKey(eng::Key::Back);
  world.Frame();
  EXPECT_FALSE(overlay()->VideoShown());
  EXPECT_EQ(beneath->nBack, 0);
}

TEST_F(DesktopPluginTest, AdsDrawNothingAndAreLoggedAndOtherMethodsAreUnknown) {
  LogCapture log;
  OrvanAdSDK::ShowBanner();
  OrvanAdSDK::ShowFullScreen();
  OrvanAdSDK::ShowNativeAd(200, 2, "");
  OrvanAdSDK::ShowIcon(1, 2, 3, 4);
  OrvanAdSDK::HideSplash();
  OrvanAdSDK::onRate();
  EXPECT_EQ(log.lines.size(), 6u);
  EXPECT_FALSE(overlay()) << "no screen was needed";
  EXPECT_FALSE(OrvanAdSDK::HasNative(2, ""));
  EXPECT_FALSE(OrvanAdSDK::HasIcon());
  log.lines.clear();
  OrvanAdSDK::AdjustTrackEvent("abc123");
  OrvanAdSDK::RunGameStart(6);
  EXPECT_TRUE(log.lines.empty()) << "reports are only in the call log";
  EXPECT_EQ(OrvanAdSDK::AndroidCall_Int("getVersion"), 0);
  EXPECT_EQ(OrvanAdSDK::AndroidCall_String("getChannel"), "null");
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(DesktopPluginTest, WithoutAPluginNoVideoOrPurchaseEverCompletes) {
  // Undoes the installation made in SetUp, while the receiver stays usable.
  game::InstallPlatform(false);
  // One counter for all three callbacks, so even an error reported to the buyer would fail the
  // test.
  int watched = 0;
  EXPECT_FALSE(receiver->HasVideo());
  receiver->PlayVideo([&] { ++watched; });
  receiver->onBuy(
      2, [&](int) { ++watched; }, [&](int) { ++watched; });
  world.Step(PluginOverlay::kVideoSeconds * 2);
  EXPECT_EQ(watched, 0);
  EXPECT_FALSE(overlay());
  // SetUp removed the old file, so its absence means that no call was logged in this test.
  EXPECT_FALSE(std::filesystem::exists(game::PluginHost::LogFile()));
}
