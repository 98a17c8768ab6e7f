// The shop, the discount offer and their failure dialogs in the game scene, with a plug-in of
// the test's own: a pack is granted only by the plug-in's completion of a purchase in progress,
// by the index it reports; cancelled and failed purchases show their dialog and grant nothing.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "dialogs/BuyFailDlg.h"
#include "dialogs/BuyPropDlg.h"
#include "dialogs/CoinBalance.h"
#include "dialogs/DiscountStoreDlg.h"
#include "dialogs/DlgManage.h"
#include "dialogs/RewardDlg.h"
#include "dialogs/ShopDlg.h"
#include "dialogs/VideoDlg.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/EventManage.h"
#include "game/endlevel_fixture.h"
#include "platform/AdjustTokens.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

using endlevel::Press;
using game::DataManage;
using game::DlgType;

namespace {

constexpr const char* kLevel = R"({"Time":60,"BlockCount":0,"Tile":"0,0,5|0|0;1,0,5|0|0"})";

// The clock guard is built before the world and the plug-in guard after it, in the order declared.
// The accessors ask for the instance on every call and keep no pointer.
struct ShopWorld {
  endlevel::ClockGuard time;
  GameWorld w = GameWorld::WithRecord(kLevel);
  endlevel::PluginGuard bridge;

  DataManage& record() { return *DataManage::Instance(); }
  game::DlgManage& registry() { return *game::DlgManage::Instance(); }
  // Opens the shop straight from the registry, with no dialog behind it, so no completion callback
  // is set unless a test sets one. The 0.4 s let it finish opening; the result is null if the
  // registered dialog is not a ShopDlg.
  game::ShopDlg* OpenShop() {
    auto* shop = dynamic_cast<game::ShopDlg*>(registry().ShowDlg(DlgType::SHOP, true, true, true));
    w.Step(0.4f);
    return shop;
  }
  game::DiscountStoreDlg* OpenOffer() {
    auto* dlg =
        dynamic_cast<game::DiscountStoreDlg*>(registry().ShowDlg(DlgType::DISCOUNTSTORE, true, true, true));
    w.Step(0.4f);
    return dlg;
  }
  // Hours of unlimited lives from now on the record's clock.
  double UnlimitedHours() { return (record().GetFullLifeEndData() - eng::DateTime::UtcNow()).TotalHours(); }
};

// What one pack must add to the record: coins, dollars spent and hours of unlimited lives.
struct PackCase {
  int nIndex;
  int nCoins;
  float flDollars;
  int nHours;  // -1: for ever
};

TEST(Shop, EveryPackGrantsItsRowOnlyWhenThePluginCompletesIt) {
  const PackCase cases[] = {{0, 1000, 0.99f, 2},    {1, 3300, 2.99f, 24},    {2, 5750, 4.99f, 72},
                            {3, 12000, 9.99f, 168}, {4, 25000, 19.99f, 360}, {5, 39000, 29.99f, -1}};
  for (const PackCase& c : cases) {
    SCOPED_TRACE("pack " + std::to_string(c.nIndex));
    // A fresh world for each pack, because the dollars below are compared with the pack's own
    // price and not with a difference.
    ShopWorld s;
    const int coins = s.record().GetCoinCount();
    game::ShopDlg* shop = s.OpenShop();
    ASSERT_TRUE(shop) << "the game scene has a shop";
    ASSERT_EQ(shop->lsPriceTable.size(), 6u);
    // Pressing a pack only starts the purchase: one BuyCoins call, the "started" token and the
    // buying state, but no coins yet.
    Press(s.w, shop->btPacks[static_cast<size_t>(c.nIndex)]);
    EXPECT_EQ(s.bridge.plugin->Count("BuyCoins"), 1);
    EXPECT_TRUE(
        s.bridge.plugin->Sent(game::AdjustToken::kShopPurchaseStarted[static_cast<size_t>(c.nIndex)]));
    EXPECT_EQ(s.record().GetCoinCount(), coins) << "nothing before the plug-in answers";
    EXPECT_TRUE(shop->IsBuying());

    // Plays the plug-in's answer by calling the receiver directly, with the pack's index as text.
    s.bridge.receiver->onBuyComplete(std::to_string(c.nIndex));
    EXPECT_EQ(s.record().GetCoinCount(), coins + c.nCoins);
    EXPECT_NEAR(s.record().GetBuyDollar(), c.flDollars, 1e-4);
    EXPECT_EQ(s.record().GetLifeCount(), 5);
    // The last pack has no end date to measure, so it is recognised by the life count of 99999.
    // For the others 0.01 h allows 36 seconds of drift.
    if (c.nHours < 0)
      EXPECT_EQ(s.record().TestJianLifeCount(), 99999);
    else
      EXPECT_NEAR(s.UnlimitedHours(), c.nHours, 0.01);
    EXPECT_TRUE(s.bridge.plugin->Sent(game::AdjustToken::kShopPurchasePaid[static_cast<size_t>(c.nIndex)]));
    s.w.Step(0.4f);
    EXPECT_FALSE(shop->IsActive()) << "a completed purchase closes the shop";

    // The same completion again (a repeated message) grants nothing more.
    s.bridge.receiver->onBuyComplete(std::to_string(c.nIndex));
    EXPECT_EQ(s.record().GetCoinCount(), coins + c.nCoins);
  }
}

TEST(Shop, PackZeroTwiceAddsUp) {
  ShopWorld s;
  const int coins = s.record().GetCoinCount();
  // The second purchase extends the end date left by the first instead of counting from now: 2 h +
  // 2 h = 4 h. Coins and dollars add up likewise, 1000 twice and 0.99 twice.
  for (int i = 0; i < 2; ++i) {
    game::ShopDlg* shop = s.OpenShop();
    Press(s.w, shop->btPacks[0]);
    s.bridge.receiver->onBuyComplete("0");
    // Lets the shop finish closing before the next round opens it again.
    s.w.Step(0.4f);
  }
  EXPECT_EQ(s.record().GetCoinCount(), coins + 2000);
  EXPECT_NEAR(s.UnlimitedHours(), 4, 0.01);
  EXPECT_NEAR(s.record().GetBuyDollar(), 1.98f, 1e-4);
}

TEST(Shop, AnIndexTheShopDoesNotSellGrantsNothingLogsOnceAndKeepsItOpen) {
  // 6 is the product of the discount offer, so an index that is sold elsewhere must be refused
  // here too.
  for (const char* forged : {"6", "7", "42"}) {
    SCOPED_TRACE(forged);
    ShopWorld s;
    const int coins = s.record().GetCoinCount();
    game::ShopDlg* shop = s.OpenShop();
    // Pack 1 is really being bought, so the completion can be refused only for its index, not for
    // want of a purchase.
    Press(s.w, shop->btPacks[1]);
    // Created after the press, so that only lines logged by the completion are counted.
    LogCapture log;
    s.bridge.receiver->onBuyComplete(forged);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(s.record().GetCoinCount(), coins);
    EXPECT_FLOAT_EQ(s.record().GetBuyDollar(), 0);
    s.w.Step(0.4f);
    EXPECT_TRUE(shop->IsActive());
    EXPECT_FALSE(s.bridge.plugin->Sent(game::AdjustToken::kShopPurchasePaid[1]));
    // The store's real answer still counts.
    s.bridge.receiver->onBuyComplete("1");
    // The refused index did not end the purchase, so the right one still pays pack 1's 3300 coins.
    EXPECT_EQ(s.record().GetCoinCount(), coins + 3300);
  }
}

// The player paid even though the shop was closed before the store answered: the answer is
// granted once; a repeat of it, or an answer for no purchase at all, never.
TEST(Shop, AnAnswerAfterTheShopClosedIsGrantedOnceAndNoMore) {
  ShopWorld s;
  const int coins = s.record().GetCoinCount();
  game::ShopDlg* shop = s.OpenShop();
  Press(s.w, shop->btPacks[2]);
  shop->onClose();
  s.w.Step(0.4f);
  ASSERT_FALSE(shop->IsActive());
  s.bridge.receiver->onBuyComplete("2");
  EXPECT_EQ(s.record().GetCoinCount(), coins + 5750);
  EXPECT_NEAR(s.record().GetBuyDollar(), 4.99f, 1e-4);
  s.bridge.receiver->onBuyComplete("2");
  EXPECT_EQ(s.record().GetCoinCount(), coins + 5750) << "a repeated answer";
  // Opened again without pressing a pack.
  s.OpenShop();
  s.bridge.receiver->onBuyComplete("2");
  EXPECT_EQ(s.record().GetCoinCount(), coins + 5750) << "an answer for no purchase";
  EXPECT_TRUE(shop->IsActive());
}

// What the store reports is what was bought: the pack it names, not the one last pressed, and
// the lives filled from any count.
TEST(Shop, ThePackGrantedIsTheOneTheStoreReportsAndItFillsTheLives) {
  struct Case {
    int nPressed, nReported, nLivesBefore, nCoins;
  };
  for (const Case c : {Case{1, 3, 0, 12000}, Case{0, 0, 2, 1000}, Case{4, 2, 4, 5750}}) {
    SCOPED_TRACE(std::to_string(c.nPressed) + " pressed, " + std::to_string(c.nReported) + " reported");
    ShopWorld s;
    eng::PlayerPrefs::SetInt(DataManage::m_LifeCountKey, c.nLivesBefore);
    ASSERT_EQ(s.record().GetLifeCount(), c.nLivesBefore);
    const int coins = s.record().GetCoinCount();
    game::ShopDlg* shop = s.OpenShop();
    Press(s.w, shop->btPacks[static_cast<size_t>(c.nPressed)]);
    s.bridge.receiver->onBuyComplete(std::to_string(c.nReported));
    EXPECT_EQ(s.record().GetCoinCount(), coins + c.nCoins);
    EXPECT_EQ(s.record().GetLifeCount(), 5);
    EXPECT_NEAR(s.record().GetBuyDollar(), game::kProducts[c.nReported].Price, 1e-4);
  }
}

TEST(Shop, CancelAndFailureShowTheirDialogOverTheOpenShop) {
  struct Case {
    int nCode;
    bool blCancel;
  };
  // nCode only labels the trace; blCancel picks which answer is played and which dialog must
  // appear.
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.nCode);
    ShopWorld s;
    const int coins = s.record().GetCoinCount();
    game::ShopDlg* shop = s.OpenShop();
    Press(s.w, shop->btPacks[3]);
    if (c.blCancel)
      s.bridge.receiver->actionBuyError(1);  // what the receiver runs once the connection test passed
    else
      s.bridge.receiver->BuyCoinsByInvalid("3");
    s.w.Step(0.4f);
    // The two fields point to different dialog classes, and the cast to their base gives both
    // branches one type.
    game::BuyFailDlgBase* shown = c.blCancel
                                      ? static_cast<game::BuyFailDlgBase*>(shop->buyFailedByCancelDlg.Get())
                                      : shop->buyFailedByNoConnectDlg.Get();
    game::BuyFailDlgBase* other =
        c.blCancel ? static_cast<game::BuyFailDlgBase*>(shop->buyFailedByNoConnectDlg.Get())
                   : shop->buyFailedByCancelDlg.Get();
    ASSERT_TRUE(shown && other);
    EXPECT_TRUE(shown->IsActive());
    EXPECT_FALSE(other->IsActive());
    EXPECT_TRUE(shop->IsActive());
    // A failure ends the purchase but not the shop, which is also why the late completion further
    // down grants nothing.
    EXPECT_FALSE(shop->IsBuying()) << "another pack can be tried";
    EXPECT_EQ(s.record().GetCoinCount(), coins);
    Press(s.w, shown->btContinue);
    s.w.Step(0.4f);
    EXPECT_FALSE(shown->IsActive());
    EXPECT_TRUE(shop->IsActive());
    // A late completion of the failed purchase grants nothing.
    s.bridge.receiver->onBuyComplete("3");
    EXPECT_EQ(s.record().GetCoinCount(), coins);
  }
}

TEST(Shop, TheCompletionCallbackRunsOnceAndIsClearedWhenTheShopCloses) {
  ShopWorld s;
  int runs = 0;
  game::ShopDlg* shop = s.OpenShop();
  // Set after opening, the order a dialog that opens the shop has to follow as well, since a
  // callback lasts only until the shop closes.
  shop->setBuyCompleteAction([&runs] { ++runs; });
  EXPECT_TRUE(s.bridge.plugin->Sent(game::AdjustToken::kShopOpened));
  Press(s.w, shop->btPacks[0]);
  s.bridge.receiver->onBuyComplete("0");
  EXPECT_EQ(runs, 1);
  s.w.Step(0.4f);
  // Closed without buying: the next opening (without a callback) runs none.
  s.OpenShop();
  // Adds 10 instead of 1, so that a stale run would show as 11 and could not be taken for a second
  // run of the first callback.
  shop->setBuyCompleteAction([&runs] { runs += 10; });
  shop->onClose();
  s.w.Step(0.4f);
  // This opening sets no callback, yet its purchase completes: anything left over from the earlier
  // two would run here.
  s.OpenShop();
  Press(s.w, shop->btPacks[0]);
  s.bridge.receiver->onBuyComplete("0");
  EXPECT_EQ(runs, 1);
}

// The dialogs of the game scene that show the coin balance on the button that opens the shop:
// a purchase there shows in their balance at once, before the shop slides out over them.
TEST(Shop, TheBalanceOfTheDialogThatOpenedItShowsAPurchaseAtOnce) {
  struct Case {
    DlgType type;
    const char* name;
  };
  for (const Case& c : {Case{DlgType::BUYPROP, "prop purchase"}, Case{DlgType::REWARD, "reward"},
                        Case{DlgType::PLAYVIDEO, "continue offer"}}) {
    SCOPED_TRACE(c.name);
    ShopWorld s;
    eng::GameObject* root = s.registry().Field(c.type)->Get();
    ASSERT_TRUE(root);
    // Each of these dialogs has its own balance member, so the root is tried for all three
    // components and the one it carries sets the pointer.
    game::CoinBalance* balance = nullptr;
    if (auto* d = root->GetComponent<game::BuyPropDlg>()) balance = &d->balance;
    if (auto* d = root->GetComponent<game::RewardDlg>()) balance = &d->balance;
    if (auto* d = root->GetComponent<game::VideoDlg>()) balance = &d->balance;
    ASSERT_TRUE(balance);
    ASSERT_TRUE(s.registry().ShowDlg(c.type, true, true, true));
    s.w.Step(3);  // slid in (and the reward's gift paid)
    // Read after the wait, because the reward dialog pays its gift meanwhile and would otherwise
    // shift the starting balance.
    const int coins = s.record().GetCoinCount();
    ASSERT_EQ(endlevel::TextOf(balance->text), std::to_string(coins));
    Press(s.w, balance->button);
    s.w.Step(0.4f);
    ASSERT_EQ(s.registry().GetCurrentDlgType(), DlgType::SHOP);
    EXPECT_TRUE(s.bridge.plugin->Sent(game::AdjustToken::kShopOpened));
    game::ShopDlg* shop = s.registry().dlgShop->GetComponent<game::ShopDlg>();
    Press(s.w, shop->btPacks[0]);
    s.bridge.receiver->onBuyComplete("0");
    // Nothing steps the world between the completion and this check, so the text must have been
    // refreshed inside the completion call itself.
    EXPECT_EQ(endlevel::TextOf(balance->text), std::to_string(coins + 1000)) << "before any frame";
  }
}

// The record's database is held by another program when the store answers: the pack is
// granted for the run, the shop closes, and the player reads that the purchase is safe; once
// the database is free a later frame saves it, and the player reads that it is saved.
TEST(Shop, APurchaseOnALockedRecordTellsThePlayerItIsSafeAndThenSaved) {
  ShopWorld s;
  const int coins = s.record().GetCoinCount();
  eng::GameObject* holder = eng::GameObject::FindByName("PurchaseNotice");
  ASSERT_TRUE(holder) << "the scene's dialogs have the notice";
  game::PurchaseNotice* notice = holder->GetComponent<game::PurchaseNotice>();
  ASSERT_TRUE(notice);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(eng::PlayerPrefs::FilePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  game::ShopDlg* shop = s.OpenShop();
  Press(s.w, shop->btPacks[1]);
  s.bridge.receiver->onBuyComplete("1");
  s.w.Step(0.4f);
  EXPECT_EQ(s.record().GetCoinCount(), coins + 3300);
  EXPECT_FALSE(shop->IsActive());
  EXPECT_TRUE(endlevel::Shown(notice->objPanel));
  EXPECT_EQ(endlevel::TextOf(notice->txtNotice), game::EventManage::kNoticeRetry);
  EXPECT_FALSE(eng::PlayerPrefs::Saved());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  s.w.Step(1);
  EXPECT_TRUE(eng::PlayerPrefs::Saved());
  EXPECT_EQ(endlevel::TextOf(notice->txtNotice), game::EventManage::kNoticeSaved);
  Press(s.w, notice->btOk);
  EXPECT_FALSE(endlevel::Shown(notice->objPanel));
}

TEST(Shop, AFailedPurchaseSaysTheGameCannotSaveWhileItCannotAndTheConnectionOtherwise) {
  ShopWorld s;
  game::ShopDlg* shop = s.OpenShop();
  game::BuyFailedByNoConnectDlg* failed = shop->buyFailedByNoConnectDlg.Get();
  ASSERT_TRUE(failed);
  const auto lines = [&] {
    return endlevel::TextOf(failed->lbInfo1) + " / " + endlevel::TextOf(failed->lbInfo2);
  };
  const auto fail = [&] {
    Press(s.w, shop->btPacks[3]);
    s.bridge.receiver->BuyCoinsByInvalid("3");
    s.w.Step(0.4f);
    EXPECT_TRUE(failed->IsActive());
    const std::string said = lines();
    Press(s.w, failed->btContinue);
    s.w.Step(0.4f);
    return said;
  };
  // Another program holds the record: the write below is refused and waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(eng::PlayerPrefs::FilePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::PlayerPrefs::SetInt("shop_test_probe", 1);
  ASSERT_FALSE(eng::PlayerPrefs::Saved());
  EXPECT_EQ(fail(), std::string(game::kCannotSaveLine1) + " / " + game::kCannotSaveLine2);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  s.w.Step(1);
  ASSERT_TRUE(eng::PlayerPrefs::Saved());
  EXPECT_EQ(fail(), std::string(game::kNoConnectLine1) + " / " + game::kNoConnectLine2);
}

TEST(DiscountOffer, TheBundleIsGrantedOnceByProductSixAndNeverOfferedAgain) {
  ShopWorld s;
  const int coins = s.record().GetCoinCount();
  const int finds = s.record().GetPropFindCount();
  const int shuffles = s.record().GetPropShuffaCount();
  game::DiscountStoreDlg* offer = s.OpenOffer();
  ASSERT_TRUE(offer);
  // The offer starts its purchase as product 6, following the shop's packs 0 to 5 in the same
  // token table.
  Press(s.w, offer->btBuy);
  EXPECT_TRUE(s.bridge.plugin->Sent(game::AdjustToken::kShopPurchaseStarted[6]));
  {
    LogCapture log;
    // Pack 2 is a real shop product, but this dialog sells only the bundle. The answer is logged
    // once and leaves both the offer and its purchase open, so the 6 below still pays.
    s.bridge.receiver->onBuyComplete("2");  // not the bundle
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(s.record().GetCoinCount(), coins);
    s.w.Step(0.4f);
    EXPECT_TRUE(offer->IsActive());
  }
  s.bridge.receiver->onBuyComplete("6");
  // The whole bundle comes with one completion: 12000 coins, five of each prop and 120 hours, that
  // is five days, of unlimited lives.
  EXPECT_EQ(s.record().GetCoinCount(), coins + 12000);
  EXPECT_EQ(s.record().GetPropFindCount(), finds + 5);
  EXPECT_EQ(s.record().GetPropShuffaCount(), shuffles + 5);
  EXPECT_NEAR(s.UnlimitedHours(), 120, 0.01);
  EXPECT_NEAR(s.record().GetBuyDollar(), 4.99f, 1e-4);
  EXPECT_TRUE(s.bridge.plugin->Sent(game::AdjustToken::kShopPurchasePaid[6]));
  // A time of -1 marks the offer as used up, and GetShowDiscountStore() then stays false.
  EXPECT_EQ(s.record().GetShowDiscountStoreTime(), -1);
  EXPECT_FALSE(s.record().GetShowDiscountStore());
  s.w.Step(0.4f);
  EXPECT_FALSE(offer->IsActive());
  // The purchase ended with the first completion, so the same message finds nothing left to grant.
  s.bridge.receiver->onBuyComplete("6");
  EXPECT_EQ(s.record().GetCoinCount(), coins + 12000) << "a repeated message grants nothing";
}

TEST(DiscountOffer, ACancelShowsTheCancelDialogAndGrantsNothing) {
  ShopWorld s;
  const int coins = s.record().GetCoinCount();
  game::DiscountStoreDlg* offer = s.OpenOffer();
  Press(s.w, offer->btBuy);
  // The argument 1 stands for a cancelled purchase, the same call the shop's cancel case makes.
  s.bridge.receiver->actionBuyError(1);
  s.w.Step(0.4f);
  ASSERT_TRUE(offer->buyFailedByCancelDlg);
  EXPECT_TRUE(offer->buyFailedByCancelDlg->IsActive());
  EXPECT_TRUE(offer->IsActive());
  EXPECT_EQ(s.record().GetCoinCount(), coins);
  // Only a completed purchase writes -1, so after a cancel the offer can still be shown.
  EXPECT_TRUE(s.record().GetShowDiscountStoreTime() != -1);
}

}  // namespace
