// What the dialogs say to the player beside their figures: the lives dialog's "Full" and the
// unlimited period it counts down in place of a timer standing at zero; the thanks that show
// what a shop purchase and a video gift gave.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/DlgManage.h"
#include "dialogs/LiveDlg.h"
#include "dialogs/RewardDlg.h"
#include "dialogs/ShopDlg.h"
#include "platform/EventManage.h"
#include "game/endlevel_fixture.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"

using endlevel::Shown;
using endlevel::TextOf;
using game::DataManage;
using game::DlgType;

namespace {

constexpr const char* kLevel = R"({"Time":60,"BlockCount":0,"Tile":"0,0,5|0|0;1,0,5|0|0"})";

struct DialogWorld {
  endlevel::ClockGuard time;
  GameWorld w = GameWorld::WithRecord(kLevel);
  endlevel::PluginGuard bridge;
  DataManage& record() { return *DataManage::Instance(); }
  template <class T>
  T* Open(DlgType type) {
    T* dlg = dynamic_cast<T*>(game::DlgManage::Instance()->ShowDlg(type, true, true, true));
    w.Step(0.5f);
    return dlg;
  }
};

}  // namespace

TEST(LiveDlgWords, ATimerOnlyWhileALifeIsAwaitedOtherwiseFullOrTheUnlimitedTimeLeft) {
  struct Case {
    const char* name;
    int lives;
    int hours;           // unlimited period granted; 0 none, 999 for ever
    const char* said;    // in the time's place; nullptr: the running timer shows
    const char* info;
  };
  for (const Case& c : {Case{"a life awaited", 3, 0, nullptr, nullptr},
                        Case{"full", 5, 0, "Full", "Your lives are full!"},
                        Case{"two hours unlimited", 2, 2, "02:00:00", "Unlimited lives for"},
                        Case{"for ever", 2, 999, "Full", "Unlimited lives for ever!"}}) {
    DialogWorld d;
    d.record().SetLifeFull();
    for (int i = 5; i > c.lives; --i) d.record().JianLifeCount();
    if (c.hours) d.record().SetFullLifeEndDate(c.hours);
    auto* live = d.Open<game::LiveDlg>(DlgType::LIVE);
    ASSERT_TRUE(live) << c.name;
    ASSERT_TRUE(live->txtTime) << c.name;
    if (!c.said) {
      EXPECT_TRUE(live->txtTime->enabled()) << c.name;
      EXPECT_FALSE(Shown(live->txtFull)) << c.name;
      EXPECT_EQ(TextOf(live->txtTime), "15:00") << c.name;
      continue;
    }
    EXPECT_EQ(TextOf(live->txtTime), "00:00") << c.name << ": the value keeps its form";
    EXPECT_FALSE(live->txtTime->enabled()) << c.name << ": but a zero is not drawn";
    EXPECT_TRUE(Shown(live->txtFull)) << c.name;
    EXPECT_EQ(TextOf(live->txtFull), c.said) << c.name;
    EXPECT_EQ(TextOf(live->txtFullInfo), c.info) << c.name;
    EXPECT_GE(live->txtFull->fontSize, 60) << c.name << ": large enough to read";
    if (c.hours == 2) {
      d.time.clock.AdvanceSeconds(1);
      d.w.Frame();
      EXPECT_EQ(TextOf(live->txtFull), "01:59:59") << "the unlimited time runs";
    }
  }
}

TEST(ShopWords, APurchaseGrantedSaysThankYouWithWhatItGaveAndGoesByItself) {
  struct Case {
    int pack;
    const char* words;
  };
  for (const Case c : {Case{0, "Thank you!\n+1000 coins, 2 h of unlimited lives"},
                       Case{2, "Thank you!\n+5750 coins, 3 days of unlimited lives"},
                       Case{5, "Thank you!\n+39000 coins, unlimited lives for ever"}}) {
    DialogWorld d;
    auto* shop = d.Open<game::ShopDlg>(DlgType::SHOP);
    ASSERT_TRUE(shop && shop->thanks) << c.pack;
    EXPECT_FALSE(shop->thanks->IsShown()) << "nothing to thank for yet";
    endlevel::Press(d.w, shop->btPacks[static_cast<size_t>(c.pack)]);
    EXPECT_FALSE(shop->thanks->IsShown()) << "not before the plug-in answers";
    d.bridge.receiver->onBuyComplete(std::to_string(c.pack));
    EXPECT_TRUE(shop->thanks->IsShown()) << c.pack;
    EXPECT_EQ(TextOf(shop->thanks->txtThanks), c.words);
    d.w.Step(1);
    EXPECT_FALSE(shop->IsActive()) << "the shop has slid away";
    EXPECT_TRUE(shop->thanks->IsShown()) << "the thanks outlast it";
    d.w.Step(game::ThanksToast::kShowSeconds);
    EXPECT_FALSE(shop->thanks->IsShown()) << "and then go";
  }
}

TEST(RewardWords, TheVideoGiftSaysWhatItGaveOnceTheBoxHasPaid) {
  DialogWorld d;
  auto* reward = d.Open<game::RewardDlg>(DlgType::REWARD);
  ASSERT_TRUE(reward && reward->txtThanks);
  d.w.Step(1.5f);
  const int paid = reward->PaidCoins();
  ASSERT_GT(paid, 0);
  EXPECT_TRUE(Shown(reward->txtThanks));
  EXPECT_EQ(TextOf(reward->txtThanks), "You got +" + std::to_string(paid) + " coins!");
  eng::GameObject* face = reward->objIcon->Find("txtCount")->Find("times");
  ASSERT_TRUE(face) << "the amount is drawn as a player reads it";
  EXPECT_EQ(face->GetComponent<eng::Text>()->text, "\u00D7" + std::to_string(paid));
}
