// The ends of a level in the real game scene: the win dialog storing the result, flying the
// stars in and paying its gift once (doubled by a video).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/WinDlg.h"
#include "endlevel_fixture.h"
#include "platform/AdjustTokens.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "support/TestDialog.h"

using endlevel::Press;
using endlevel::Shown;
using endlevel::TextOf;
using game::DataManage;
using game::DlgType;
using game::GameType;
using leveltext::Cell;
using leveltext::Record;

namespace {

// One pair and a stone: two taps win it.
std::string OnePair(int time = 60) { return Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(8, 8, 98)}, time); }

template <class F>
void FramesUntil(GameWorld& w, F done, int limit = 20000) {
  for (int i = 0; i < limit && !done(); ++i) w.Frame();
}

template <class T>
T* Dialog(eng::Ref<eng::GameObject> game::DlgManage::*field) {
  return (game::DlgManage::Instance()->*field)->GetComponent<T>();
}

// Plays the one-pair level to its win with `stars` held and waits until the win dialog is done
// (stars in, gift paid, buttons in).
game::WinDlg* Win(GameWorld& w, int stars) {
  w.PlayUntilStarted();
  w.board()->nScore = 0;
  w.ui()->nStarCount = stars;
  w.Tap(2, 2);
  w.Tap(3, 2);
  game::WinDlg* win = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  FramesUntil(w, [&] { return win->IsActive(); });
  w.Step(4);
  return win;
}

}  // namespace

TEST(WinDlg, AFirstWinStoresTheResultFliesTheStarsInAndPaysTheGiftOnce) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  DataManage& r = *DataManage::Instance();
  r.SetLevelState(4, 0);
  const int coins = r.GetCoinCount();
  w.PlayUntilStarted();
  w.ui()->nStarCount = 2;
  w.Tap(2, 2);
  w.Tap(3, 2);
  game::WinDlg* win = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  FramesUntil(w, [&] { return win->IsActive(); });
  const int score = w.board()->GetScore();
  EXPECT_EQ(r.GetLevelState(4), 2);
  EXPECT_EQ(r.GetLevelState(5), 0) << "the next level is open";
  EXPECT_EQ(TextOf(win->txtScore), std::to_string(score));
  EXPECT_EQ(TextOf(win->txtBestScore), "0") << "the best as it was before";
  EXPECT_EQ(r.GetBestScore(), score);
  EXPECT_EQ(bridge.plugin->Count("SetUmengWin"), 1);

  // The stars: hidden, then each lands from high above, the first 0.5 s in.
  EXPECT_FALSE(Shown(win->imgStar[0]));
  w.Step(0.45f);
  ASSERT_TRUE(Shown(win->imgStar[0]));
  EXPECT_GT(win->imgStar[0]->transform().localPosition().y, 300) << "still falling";
  w.Step(0.5f);
  EXPECT_EQ(win->imgStar[0]->transform().localPosition(), game::WinDlg::kStarLand[0]);
  EXPECT_TRUE(Shown(win->imgStar[1]));
  EXPECT_FALSE(Shown(win->imgStar[2])) << "two stars held, two fly in";
  EXPECT_EQ(win->btNext->gameObject()->transform().localScale().x, 0) << "the buttons wait for the gift";

  // The gift box opens and pays one amount of the table.
  w.Step(2);
  const int paid = win->PaidCoins();
  EXPECT_TRUE(paid == 20 || paid == 30 || paid == 40) << paid;
  EXPECT_EQ(r.GetCoinCount(), coins + paid);
  EXPECT_EQ(r.GetPassLevelGifCoins(), paid);
  EXPECT_EQ(TextOf(win->txtRewardCoinCount), "*" + std::to_string(paid));
  w.Step(1);
  EXPECT_NEAR(win->btNext->gameObject()->transform().localScale().x, 1, 0.07f) << "popped in";
  EXPECT_TRUE(Shown(win->btDouble)) << "a video is ready: the gift may be doubled";

  // A replay of the level with one star keeps two stars and the gift, and pays nothing.
  const int best = r.GetBestScore();
  Press(w, win->btRestart);
  w.Frame(3);
  w.PlayUntilStarted();
  w.ui()->nStarCount = 1;
  w.Tap(2, 2);
  w.Tap(3, 2);
  game::WinDlg* again = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  FramesUntil(w, [&] { return again->IsActive(); });
  w.Step(4);
  EXPECT_EQ(r.GetLevelState(4), 2) << "the better of old and new stars";
  EXPECT_EQ(TextOf(again->txtBestScore), std::to_string(best));
  EXPECT_EQ(r.GetBestScore(), std::max(best, w.board()->GetScore()));
  EXPECT_EQ(r.GetCoinCount(), coins + paid) << "a level's gift is paid once";
  EXPECT_EQ(TextOf(again->txtRewardCoinCount), "*" + std::to_string(paid)) << "shown open with its amount";
  EXPECT_FALSE(Shown(again->btDouble));
  EXPECT_EQ(again->btNext->gameObject()->transform().localPosition().x, 0) << "next alone, in the middle";
}

TEST(WinDlg, WithoutAVideoTheNextButtonStandsAloneAndTheBoxStillPays) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  bridge.plugin->blVideo = false;
  const int coins = DataManage::Instance()->GetCoinCount();
  game::WinDlg* win = Win(w, 3);
  EXPECT_FALSE(Shown(win->btDouble));
  EXPECT_EQ(win->btNext->gameObject()->transform().localPosition().x, 0);
  EXPECT_GT(win->PaidCoins(), 0);
  EXPECT_EQ(DataManage::Instance()->GetCoinCount(), coins + win->PaidCoins());
}

TEST(WinDlg, ADoubledGiftNeedsTheWholeVideoAndIsShownDoubledOnReplays) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  DataManage& r = *DataManage::Instance();
  const int coins = r.GetCoinCount();
  game::WinDlg* win = Win(w, 3);
  const int g = win->PaidCoins();
  ASSERT_GT(g, 0);
  Press(w, win->btDouble);
  EXPECT_TRUE(bridge.plugin->Sent(game::AdjustToken::kWinDoubleGift));
  w.Step(1);  // closed early
  EXPECT_EQ(r.GetCoinCount(), coins + g);
  EXPECT_TRUE(Shown(win->btDouble)) << "still offered";
  Press(w, win->btDouble);
  bridge.FinishVideo();
  bridge.FinishVideo();  // repeated by the plug-in
  EXPECT_EQ(r.GetCoinCount(), coins + 2 * g) << "twice the gift in all";
  EXPECT_EQ(r.GetPassLevelGifCoins(), 2 * g);
  EXPECT_EQ(TextOf(win->txtRewardCoinCount), "*" + std::to_string(2 * g));
  EXPECT_FALSE(Shown(win->btDouble));

  Press(w, win->btRestart);
  w.Frame(3);
  game::WinDlg* again = Win(w, 3);
  EXPECT_EQ(TextOf(again->txtRewardCoinCount), "*" + std::to_string(2 * g));
  EXPECT_EQ(r.GetCoinCount(), coins + 2 * g);
}

TEST(WinDlg, APerfectGamePastLevelTwentyFiveAsksOnceForARating) {
  for (int level : {25, 26}) {
    GameWorld w = GameWorld::WithRecord(OnePair(), {.level = level});
    endlevel::PluginGuard bridge;
    RecordingDialog* rating = AddTestDialog(DlgType::RATING);
    ASSERT_TRUE(DataManage::Instance()->IsRate());
    Win(w, 3);
    EXPECT_EQ(rating->IsActive(), level == 26) << level;
    EXPECT_EQ(DataManage::Instance()->IsRate(), level != 26) << level << ": offered once";
    EXPECT_EQ(bridge.plugin->Count("on_ShowWinDlgAd0"), level == 26 ? 0 : 1) << level;
  }
}

TEST(WinDlg, ItsButtonsLeaveOnceForTheMenuTheNextLevelOrAReplay) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  game::WinDlg* win = Win(w, 2);
  LogCapture log;
  Press(w, win->btMenu);
  w.Frame(2);
  EXPECT_TRUE(log.Contains("MenuScene")) << "the menu scene is asked for";
  EXPECT_EQ(DataManage::Instance()->CurrentSceneLayerType, game::SceneLayerType::Layer_Level);
  const size_t lines = log.lines.size();
  win->OnNext();
  EXPECT_EQ(log.lines.size(), lines) << "a second button after leaving does nothing";
  EXPECT_EQ(DataManage::Instance()->m_CurrentLevel, 4);
}

