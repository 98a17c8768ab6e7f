// The daily login gift: when the main menu opens it, the seven days it shows, the claim by day
// with and without the video, and a wall clock that moves forward, back and forward again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "dialogs/DailyGiftDlg.h"
#include "engine/ui/Image.h"

namespace {

using game::DlgType;

constexpr const char* kDlg = "DialogCanvas/dlgDailyBounds";

game::GifDlg* Gift(MenuWorld& w) { return w.FindPath(kDlg)->GetComponent<game::GifDlg>(); }

// A fresh install first run on day 0, then the menu opened once on each later day given, each
// day's gift given up with the close button, so the record's cycle reaches the day wanted;
// returns with the gift dialog open on that day.
void ReachGiftDay(MenuWorld& w, int day) {
  w.Load();  // the first day ever: nothing to reward
  ASSERT_EQ(w.OpenDialog(), DlgType::NONE);
  for (int d = 1; d <= day; ++d) {
    w.clock.AdvanceDays(1);
    w.Load();
    ASSERT_EQ(w.OpenDialog(), DlgType::DAILYBOUNDS) << "day " << d;
    w.Step(0.3f);
    if (d == day) break;
    w.Press(std::string(kDlg) + "/obj/btClose");
    w.Step(0.4f);
  }
}

TEST(DailyGift, ClaimGrantsTheDaysGiftOnceAndDoubledAfterAVideo) {
  struct Case {
    int day;
    bool video;
    int coins, shuffle, find;
    const char* shown;
  };
  for (const Case c : {Case{1, false, 50, 0, 0, "*50"}, Case{3, false, 150, 0, 0, "*150"},
                       Case{4, false, 0, 1, 0, "*1"}, Case{4, true, 0, 2, 0, "*2"}, Case{5, true, 0, 0, 2, "*2"},
                       Case{7, true, 1000, 0, 0, "*1000"}}) {
    MenuWorld w;
    w.plugin->blVideo = c.video;
    ReachGiftDay(w, c.day);
    game::GifDlg* dlg = Gift(w);
    EXPECT_EQ(dlg->nCurrentDay, c.day);
    const int coins = w.record()->GetCoinCount(), shuffle = w.record()->GetPropShuffaCount(),
              find = w.record()->GetPropFindCount();
    w.Press(std::string(kDlg) + "/obj/btGetGif");
    w.Step(1.5f);
    EXPECT_TRUE(w.Shown(std::string(kDlg) + "/obj2/icon"));
    EXPECT_EQ(w.Shown(std::string(kDlg) + "/obj2/btVideo"), c.video) << c.day;
    if (c.video) {
      w.Press(std::string(kDlg) + "/obj2/btVideo");
      ASSERT_EQ(w.plugin->Count("play_Video"), 1);
      game::EventManage::Instance()->PlayVideoComplete("");  // the plug-in's answer
      EXPECT_FALSE(w.Shown(std::string(kDlg) + "/obj2/btVideo"));
    } else {
      EXPECT_FLOAT_EQ(eng::RectTransform::Of(w.FindPath(std::string(kDlg) + "/obj2/btClaim"))->anchoredPosition.x, 0);
    }
    EXPECT_EQ(w.TextAt(std::string(kDlg) + "/obj2/icon/txtCount"), c.shown) << c.day;
    w.Press(std::string(kDlg) + "/obj2/btClaim");
    EXPECT_FALSE(w.Shown(kDlg));  // closed at once
    EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
    EXPECT_EQ(w.record()->GetCoinCount() - coins, c.coins) << c.day;
    EXPECT_EQ(w.record()->GetPropShuffaCount() - shuffle, c.shuffle) << c.day;
    EXPECT_EQ(w.record()->GetPropFindCount() - find, c.find) << c.day;
  }
}

TEST(DailyGift, TheOpenedGiftsCountDrawsOverTheBoxAndItsGlow) {
  // The count is white on the box's pale glow: drawn under the glow it washes out.
  MenuWorld w;
  ReachGiftDay(w, 4);
  w.Press(std::string(kDlg) + "/obj/btGetGif");
  w.Step(1.5f);
  ASSERT_TRUE(w.Shown(std::string(kDlg) + "/obj2/icon"));
  eng::GameObject* face = w.FindPath(std::string(kDlg) + "/obj2/icon/txtCount/times");
  ASSERT_TRUE(face);
  const eng::DrawItem* count = w.renderer().FindBySource(face->GetComponent<eng::Text>()->Id());
  ASSERT_TRUE(count) << "the count is drawn";
  EXPECT_NE(face->GetComponent<eng::Text>()->text, "");
  std::vector<eng::GameObject*> todo{w.FindPath(std::string(kDlg) + "/obj2/objGifBox")};
  ASSERT_TRUE(todo[0] && todo[0]->activeInHierarchy());
  const eng::DrawItem* items = w.renderer().Last().items.data();  // in drawing order
  int boxParts = 0;
  while (!todo.empty()) {
    eng::GameObject* go = todo.back();
    todo.pop_back();
    for (const auto& child : go->children()) todo.push_back(child.get());
    const auto* image = go->GetComponent<eng::Image>();
    const eng::DrawItem* part = image ? w.renderer().FindBySource(image->Id()) : nullptr;
    if (!part) continue;
    ++boxParts;
    EXPECT_LT(part - items, count - items) << go->name << " drawn over the count";
  }
  EXPECT_GT(boxParts, 0) << "the box is drawn";
}

TEST(DailyGift, OnDayThreeEarlierDaysShowTheirGiftsAndLaterDaysClosedBoxes) {
  MenuWorld w;
  ReachGiftDay(w, 3);
  const std::string obj = std::string(kDlg) + "/obj/";
  for (int d = 1; d <= 7; ++d) {
    const std::string slot = obj + "day" + std::to_string(d);
    EXPECT_EQ(w.Shown(slot + "/icon"), d < 3) << d;
    EXPECT_EQ(w.Shown(slot + "/txtCount"), d < 3) << d;
    EXPECT_EQ(w.Shown(slot + "/gift"), d > 3) << d;
    EXPECT_EQ(w.Shown(slot + "/objGifBox"), d == 3) << d;
  }
  EXPECT_EQ(w.TextAt(obj + "day2/txtCount"), "*100");
  EXPECT_NE(w.plugin->Last("SetAdjustEvent"), nullptr);
  EXPECT_EQ(std::get<std::string>(w.plugin->Last("SetAdjustEvent")->args[0]), "8vi0kh");  // day 3's token
}

TEST(DailyGift, ClosingWithoutClaimingGivesTheDayUp) {
  MenuWorld w;
  ReachGiftDay(w, 1);
  const int coins = w.record()->GetCoinCount();
  w.Press(std::string(kDlg) + "/obj/btClose");
  w.Step(0.4f);
  EXPECT_FALSE(w.Shown(kDlg));
  w.Load();  // the same day again
  EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
  EXPECT_EQ(w.record()->GetCoinCount(), coins);
}

TEST(DailyGift, ASetBackClockGivesNoSecondGiftOnTheSameDay) {
  MenuWorld w;
  ReachGiftDay(w, 1);
  w.Press(std::string(kDlg) + "/obj/btGetGif");
  w.Press(std::string(kDlg) + "/obj2/btClaim");
  const int coins = w.record()->GetCoinCount();
  w.clock.AdvanceSeconds(-3600);  // set back within the day
  w.Load();
  EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
  w.clock.AdvanceDays(-1);  // back to the day of the first run
  w.Load();
  EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
  w.clock.AdvanceDays(1);  // forward to the day already rewarded
  w.Load();
  EXPECT_EQ(w.OpenDialog(), DlgType::NONE);
  EXPECT_EQ(w.record()->GetCoinCount(), coins);
  w.clock.AdvanceDays(1);  // a new day: the next day of the cycle
  w.Load();
  EXPECT_EQ(w.OpenDialog(), DlgType::DAILYBOUNDS);
  EXPECT_EQ(Gift(w)->nCurrentDay, 2);
}

}  // namespace
