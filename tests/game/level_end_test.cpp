// The ends of a level in the real game scene: the win dialog storing the result, flying the
// stars in and paying its gift once (doubled by a video), the continue offer for coins or a
// video after a time-out, and the game-over dialog that takes a life.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/GameOverDlg.h"
#include "dialogs/VideoDlg.h"
#include "dialogs/WinDlg.h"
#include "endlevel_fixture.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
using game::ReliveType;
using leveltext::Cell;
using leveltext::Record;

namespace {

// One pair and a stone: two taps win it.
std::string OnePair(int time = 60) { return Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(8, 8, 98)}, time); }

// The condition is tested before each frame, so one that already holds runs no frame. After
// `limit` frames the loop gives up without failing the test, so a caller must still check what it
// waited for.
template <class F>
void FramesUntil(GameWorld& w, F done, int limit = 20000) {
  for (int i = 0; i < limit && !done(); ++i) w.Frame();
}

// Takes a pointer to the registry's member, not an object, so each call reads the dialog the
// registry holds at that moment. Nothing guards against an unset member or a missing component:
// the caller names a dialog that has a T.
template <class T>
T* Dialog(eng::Ref<eng::GameObject> game::DlgManage::*field) {
  return (game::DlgManage::Instance()->*field)->GetComponent<T>();
}

// Plays the one-pair level to its win with `stars` held and waits until the win dialog is done
// (stars in, gift paid, buttons in).
game::WinDlg* Win(GameWorld& w, int stars) {
  // The level has to be running before the score and stars are set, and both are set before the
  // taps, since the second tap wins and the dialog works from what is held then.
  w.PlayUntilStarted();
  w.board()->nScore = 0;
  w.ui()->nStarCount = stars;
  w.Tap(2, 2);
  w.Tap(3, 2);
  game::WinDlg* win = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  FramesUntil(w, [&] { return win->IsActive(); });
  // Four seconds cover the whole sequence; the first test below walks through the same stretch in
  // steps of 0.45, 0.5, 2 and 1 s.
  w.Step(4);
  return win;
}

// A seed whose next draw from 0..9 is above 6, so the continue dialog offers its video.
uint64_t SeedOfferingTheVideo(bool offer) {
  // Tries seeds from 1 upward and returns the first whose draw falls on the wanted side: 7, 8 or 9
  // when the video is to be offered, 0 to 6 when not. The trial draw has already moved the global
  // generator on, so the caller must seed it again with the result.
  for (uint64_t s = 1;; ++s) {
    eng::Random::Global().Seed(s);
    if ((eng::Random::Global().Range(0, 10) > 6) == offer) return s;
  }
}

// Steps to the time-out, seeding the draw of the continue dialog just before it.
void RunOutOfTime(GameWorld& w, bool offerVideo = true) {
  // Stops with less than 0.05 s on the clock and seeds only then, so that few frames are left in
  // which another draw could use up the chosen number before the dialog makes its own. The last
  // wait ends once the board leaves Start, whether for the continue offer or for the end of the
  // game.
  FramesUntil(w, [&] { return w.board()->flMaxTime < 0.05f; });
  eng::Random::Global().Seed(SeedOfferingTheVideo(offerVideo));
  FramesUntil(w, [&] { return w.board()->_GameType != GameType::Start; });
}

}  // namespace

TEST(WinDlg, AFirstWinStoresTheResultFliesTheStarsInAndPaysTheGiftOnce) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  DataManage& r = *DataManage::Instance();
  // Level 4 starts with no stars, so the 2 read back later can only come from this win.
  r.SetLevelState(4, 0);
  const int coins = r.GetCoinCount();
  w.PlayUntilStarted();
  // Sets the star count directly instead of earning it; it must be in place before the winning
  // tap.
  w.ui()->nStarCount = 2;
  w.Tap(2, 2);
  w.Tap(3, 2);
  game::WinDlg* win = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  // Stops on the first frame the dialog is active, because the star times below are counted from
  // its opening.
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
  // At 0.45 s the first star is visible but has not reached its place, as its flight ends at 0.5
  // s. The next step goes to 0.95 s, when it rests exactly on its landing point and the second has
  // appeared.
  w.Step(0.45f);
  ASSERT_TRUE(Shown(win->imgStar[0]));
  EXPECT_GT(win->imgStar[0]->transform().localPosition().y, 300) << "still falling";
  w.Step(0.5f);
  EXPECT_EQ(win->imgStar[0]->transform().localPosition(), game::WinDlg::kStarLand[0]);
  EXPECT_TRUE(Shown(win->imgStar[1]));
  EXPECT_FALSE(Shown(win->imgStar[2])) << "two stars held, two fly in";
  EXPECT_EQ(win->btNext->gameObject()->transform().localScale().x, 0) << "the buttons wait for the gift";

  // The gift box draws on the dialog's canvas, bone by bone, and opens to pay one amount.
  for (const char* bone : {"base", "lid", "glow"}) {
    eng::GameObject* b = win->objGifSpin->FindBone(bone);
    ASSERT_TRUE(b) << bone;
    EXPECT_TRUE(b->GetComponent<eng::Image>() && b->GetComponent<eng::RectTransform>()) << bone;
  }
  w.Step(2);
  // The amount is one of three, so the checks that follow use what was really paid: the balance,
  // the sum stored for the level and the text must all agree with it.
  const int paid = win->PaidCoins();
  EXPECT_TRUE(paid == 20 || paid == 30 || paid == 40) << paid;
  EXPECT_EQ(r.GetCoinCount(), coins + paid);
  // The sum is also kept with the level. A replay reads it to show the open box and to know that
  // nothing more is due.
  EXPECT_EQ(r.GetPassLevelGifCoins(), paid);
  EXPECT_EQ(TextOf(win->txtRewardCoinCount), "*" + std::to_string(paid));
  w.Step(1);
  EXPECT_NEAR(win->btNext->gameObject()->transform().localScale().x, 1, 0.07f) << "popped in";
  EXPECT_TRUE(Shown(win->btDouble)) << "a video is ready: the gift may be doubled";

  // A replay of the level with one star keeps two stars and the gift, and pays nothing.
  const int best = r.GetBestScore();
  // From here on the level has a stored gift and two stars, which is the state the replay has to
  // respect.
  Press(w, win->btRestart);
  w.Frame(3);
  w.PlayUntilStarted();
  w.ui()->nStarCount = 1;
  w.Tap(2, 2);
  w.Tap(3, 2);
  // Looked up again after the restart, so that the test does not depend on the earlier pointer
  // staying valid.
  game::WinDlg* again = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  FramesUntil(w, [&] { return again->IsActive(); });
  w.Step(4);
  EXPECT_EQ(r.GetLevelState(4), 2) << "the better of old and new stars";
  EXPECT_EQ(TextOf(again->txtBestScore), std::to_string(best));
  // The replay may score higher or lower than the first win, so the expected best is the larger of
  // the two.
  EXPECT_EQ(r.GetBestScore(), std::max(best, w.board()->GetScore()));
  EXPECT_EQ(r.GetCoinCount(), coins + paid) << "a level's gift is paid once";
  EXPECT_EQ(TextOf(again->txtRewardCoinCount), "*" + std::to_string(paid)) << "shown open with its amount";
  EXPECT_FALSE(Shown(again->btDouble));
  EXPECT_EQ(again->btNext->gameObject()->transform().localPosition().x, 0) << "next alone, in the middle";
}

// The gift box pays 20, 30 or 40 coins, drawn as six, three and one in ten: over a hundred
// first wins each amount comes about as often as its share, and no other amount ever.
TEST(WinDlg, TheGiftIsTwentyThirtyOrFortyCoinsAsSixThreeAndOneInTen) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  bridge.plugin->blVideo = false;
  DataManage& r = *DataManage::Instance();
  game::WinDlg* win = Win(w, 3);
  game::DlgManage* registry = game::DlgManage::Instance();
  std::map<int, int> seen;
  for (int i = 0; i < 100; ++i) {
    const int coins = r.GetCoinCount();
    const int paid = win->PaidCoins();
    ASSERT_GT(paid, 0) << i;
    ++seen[paid];
    registry->ShowDlg(DlgType::WIN, false, false, true);
    r.SetPassLevelGifCoins(0);  // the next opening is a first win again
    ASSERT_TRUE(registry->ShowDlg(DlgType::WIN, true, true, false));
    FramesUntil(w, [&] { return win->PaidCoins() > 0; }, 600);
    EXPECT_EQ(r.GetCoinCount(), coins + win->PaidCoins()) << i;
    EXPECT_EQ(r.GetPassLevelGifCoins(), win->PaidCoins()) << i;
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_GE(seen[20], 42);
  EXPECT_LE(seen[20], 78);
  EXPECT_GE(seen[30], 16);
  EXPECT_LE(seen[30], 44);
  EXPECT_GE(seen[40], 3);
  EXPECT_LE(seen[40], 20);
}

// The level's result goes to the bridge with the global level number (level + 120 x chapter):
// SetUmengWin(level, 1) and Set_RankValue(level, 0) for a win, SetUmengWin(level, 0) for a loss.
TEST(LevelEndDialogs, TheResultGoesToTheBridgeWithTheGlobalLevelNumber) {
  struct Case {
    int chapter, level;
    DlgType dialog;
    int global, umengType;
  };
  for (const Case& c : {Case{0, 4, DlgType::WIN, 4, 1}, Case{1, 4, DlgType::WIN, 124, 1},
                        Case{2, 17, DlgType::GAMEOVER, 257, 0}, Case{0, 9, DlgType::GAMEOVER, 9, 0}}) {
    SCOPED_TRACE(std::to_string(c.chapter) + ":" + std::to_string(c.level));
    GameWorld w = GameWorld::WithRecord(OnePair(), {.chapter = c.chapter, .level = c.level});
    endlevel::PluginGuard bridge;
    ASSERT_TRUE(game::DlgManage::Instance()->ShowDlg(c.dialog, true, true, false));
    const std::vector<game::PluginArgs> umeng = bridge.plugin->ArgsOf("SetUmengWin");
    ASSERT_EQ(umeng.size(), 1u);
    EXPECT_EQ(umeng[0], (game::PluginArgs{c.global, c.umengType}));
    const std::vector<game::PluginArgs> rank = bridge.plugin->ArgsOf("Set_RankValue");
    if (c.dialog == DlgType::WIN) {
      ASSERT_EQ(rank.size(), 1u);
      EXPECT_EQ(rank[0], (game::PluginArgs{c.global, 0}));
    } else {
      EXPECT_TRUE(rank.empty());
    }
  }
}

TEST(WinDlg, WithoutAVideoTheNextButtonStandsAloneAndTheBoxStillPays) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  // Switched off before the level is won, because the dialog decides on its buttons while it
  // opens.
  bridge.plugin->blVideo = false;
  const int coins = DataManage::Instance()->GetCoinCount();
  game::WinDlg* win = Win(w, 3);
  EXPECT_FALSE(Shown(win->btDouble));
  EXPECT_EQ(win->btNext->gameObject()->transform().localPosition().x, 0);
  // Without this check a box that paid nothing would pass the balance test below as well.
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
  // A gift of 0 would make single, double and triple pay look alike, so the test stops here in
  // that case.
  ASSERT_GT(g, 0);
  Press(w, win->btDouble);
  EXPECT_TRUE(bridge.plugin->Sent(game::AdjustToken::kWinDoubleGift));
  // No FinishVideo comes before this step, which is how a video closed too soon looks to the
  // dialog: no coins, and the button stays.
  w.Step(1);  // closed early
  EXPECT_EQ(r.GetCoinCount(), coins + g);
  EXPECT_TRUE(Shown(win->btDouble)) << "still offered";
  Press(w, win->btDouble);
  // The gift itself was paid earlier, so the video adds one more g. With g = 20 the total gain is
  // 40; if the repeated report were paid too it would be 60.
  bridge.FinishVideo();
  bridge.FinishVideo();  // repeated by the plug-in
  EXPECT_EQ(r.GetCoinCount(), coins + 2 * g) << "twice the gift in all";
  EXPECT_EQ(r.GetPassLevelGifCoins(), 2 * g);
  EXPECT_EQ(TextOf(win->txtRewardCoinCount), "*" + std::to_string(2 * g));
  EXPECT_FALSE(Shown(win->btDouble));

  Press(w, win->btRestart);
  w.Frame(3);
  // Three stars again, yet nothing is paid, since the level already has a stored gift. The text
  // comes from that stored sum, which is 2 * g and not the single gift.
  game::WinDlg* again = Win(w, 3);
  EXPECT_EQ(TextOf(again->txtRewardCoinCount), "*" + std::to_string(2 * g));
  EXPECT_EQ(r.GetCoinCount(), coins + 2 * g);
}

TEST(WinDlg, APerfectGamePastLevelTwentyFiveAsksOnceForARating) {
  // Both sides of the limit: 25 must not ask for a rating, 26 must.
  for (int level : {25, 26}) {
    GameWorld w = GameWorld::WithRecord(OnePair(), {.level = level});
    endlevel::PluginGuard bridge;
    // A recording dialog takes the place of the rating dialog, so its opening can be observed
    // without the real one.
    RecordingDialog* rating = AddTestDialog(DlgType::RATING);
    // The offer must still be open before the win, or the check for level 26 would prove nothing.
    ASSERT_TRUE(DataManage::Instance()->IsRate());
    Win(w, 3);
    EXPECT_EQ(rating->IsActive(), level == 26) << level;
    EXPECT_EQ(DataManage::Instance()->IsRate(), level != 26) << level << ": offered once";
    // The rating takes the place of the win dialog's ad: at level 26 the ad is not requested, at
    // level 25 it is requested once.
    EXPECT_EQ(bridge.plugin->Count("on_ShowWinDlgAd0"), level == 26 ? 0 : 1) << level;
  }
}

TEST(WinDlg, ItsButtonsLeaveOnceForTheMenuTheNextLevelOrAReplay) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  game::WinDlg* win = Win(w, 2);
  // Installed before the press, as the request for the menu scene is recognised by its log line.
  LogCapture log;
  Press(w, win->btMenu);
  w.Frame(2);
  EXPECT_TRUE(log.Contains("MenuScene")) << "the menu scene is asked for";
  EXPECT_EQ(DataManage::Instance()->CurrentSceneLayerType, game::SceneLayerType::Layer_Level);
  const size_t lines = log.lines.size();
  // Called directly, so it reaches the dialog even though the menu button has already been used.
  // An accepted call would log another scene request and raise the current level to 5; both must
  // stay as they were.
  win->OnNext();
  EXPECT_EQ(log.lines.size(), lines) << "a second button after leaving does nothing";
  EXPECT_EQ(DataManage::Instance()->m_CurrentLevel, 4);
}

// Each leaving button of the win and game-over dialogs, pressed twice in one opening, leaves
// once; the dialog's next opening takes a press again.
TEST(LevelEndDialogs, ALeavingButtonWorksOnceAnOpeningAndAgainInTheNext) {
  // The lambdas capture nothing, so they fit a plain function pointer, and each looks its dialog
  // up at the time of the press, in the world built for that case.
  struct Case {
    DlgType type;
    const char* button;
    void (*press)();
  };
  const Case cases[] = {
      {DlgType::WIN, "menu", [] { Dialog<game::WinDlg>(&game::DlgManage::dlgWin)->OnMenu(); }},
      {DlgType::WIN, "next", [] { Dialog<game::WinDlg>(&game::DlgManage::dlgWin)->OnNext(); }},
      {DlgType::WIN, "restart", [] { Dialog<game::WinDlg>(&game::DlgManage::dlgWin)->OnRestart(); }},
      {DlgType::GAMEOVER, "menu", [] { Dialog<game::GameOverDlg>(&game::DlgManage::dlgGameOver)->OnMenu(); }},
      {DlgType::GAMEOVER, "restart",
       [] { Dialog<game::GameOverDlg>(&game::DlgManage::dlgGameOver)->OnRestart(); }},
  };
  for (const Case& c : cases) {
    GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
    endlevel::PluginGuard bridge;
    game::DlgManage* registry = game::DlgManage::Instance();
    // An accepted press plays the button sound, so counting those sounds counts the presses that
    // took effect.
    auto leaves = [&] {  // presses of the button sound
      int n = 0;
      for (const auto& r : w.Sounds()) n += r.type == game::eAudioType::SOUND_BUTTON;
      return n;
    };
    for (int opening = 1; opening <= 2; ++opening) {
      // The dialog is closed first, so that the call below is a true second opening and not a
      // repeat on an open dialog.
      if (opening == 2) {
        ASSERT_TRUE(registry->ShowDlg(c.type, false, false, true)) << c.button;
      }
      ASSERT_TRUE(registry->ShowDlg(c.type, true, true, false)) << c.button;
      // Cleared after the opening, so only the two presses below are counted.
      w.ClearSounds();
      c.press();
      c.press();
      EXPECT_EQ(leaves(), 1) << c.button << " in opening " << opening;
      if (c.type == DlgType::WIN && std::string(c.button) == "next") {
        // Starting from 4, the first opening leads to 5 and the second to 6. If the second press
        // of an opening counted too, the first would already give 6.
        EXPECT_EQ(DataManage::Instance()->m_CurrentLevel, 4 + opening) << "the next level, once an opening";
      }
    }
  }
}

TEST(Continue, TheCoinContinueNeedsAThousandCoinsAndOtherwiseOpensTheShop) {
  for (int coins : {999, 1000}) {
    // A limit of three seconds brings the time-out after few frames.
    GameWorld w = GameWorld::WithRecord(OnePair(3));
    endlevel::PluginGuard bridge;
    RecordingDialog* shop = AddTestDialog(DlgType::SHOP);
    DataManage& r = *DataManage::Instance();
    // SetCoinCount takes a change, not a total, so the difference is passed: with 200 coins in
    // hand, 800 is added to reach 1000.
    r.SetCoinCount(coins - r.GetCoinCount());
    const int lives = r.GetLifeCount();
    w.PlayUntilStarted();
    RunOutOfTime(w);
    game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
    ASSERT_TRUE(offer->IsActive()) << coins;
    w.Step(0.3f);
    EXPECT_EQ(endlevel::TextOf(offer->balance.text), std::to_string(coins));
    // Pressed twice on purpose: with 1000 coins the continue may be paid once only, and with 999
    // the shop opens while the balance and the offer stay unchanged.
    Press(w, offer->btBuy);
    Press(w, offer->btBuy);
    if (coins < 1000) {
      EXPECT_TRUE(shop->IsActive());
      EXPECT_EQ(r.GetCoinCount(), coins);
      EXPECT_EQ(w.board()->reliveType, ReliveType::None);
      EXPECT_TRUE(offer->IsActive()) << "the offer stays";
      continue;
    }
    EXPECT_EQ(r.GetCoinCount(), 0) << "paid once";
    EXPECT_TRUE(bridge.plugin->Sent(game::AdjustToken::kContinueCoins));
    EXPECT_EQ(w.board()->reliveType, ReliveType::Coins);
    EXPECT_FALSE(w.ui()->blPlayDaoJiShi) << "the countdown may play again";
    w.Step(1);
    EXPECT_EQ(w.board()->_GameType, GameType::Start);
    // The level began with 3 s, so more than 9 s left after a full second shows that time was
    // added and not merely reset.
    EXPECT_GT(w.board()->flMaxTime, 9);
    // A coin continue is the last: the next time-out ends the game.
    RunOutOfTime(w);
    EXPECT_EQ(w.board()->_GameType, GameType::GameOver);
    // The board is in GameOver at once, but the dialog follows after a delay; the life goes only
    // when it opens.
    w.Step(2.2f);
    EXPECT_TRUE(Dialog<game::GameOverDlg>(&game::DlgManage::dlgGameOver)->IsActive());
    EXPECT_EQ(r.GetLifeCount(), lives - 1) << "a life, once, when the game-over dialog opens";
  }
}

TEST(Continue, AVideoContinueComesOnceAndOnlyForAWholeVideo) {
  GameWorld w = GameWorld::WithRecord(OnePair(3));
  endlevel::PluginGuard bridge;
  w.PlayUntilStarted();
  RunOutOfTime(w);
  game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
  ASSERT_TRUE(offer->IsActive());
  ASSERT_TRUE(Shown(offer->btPlayVideo));
  EXPECT_TRUE(bridge.plugin->Sent(game::AdjustToken::kContinueVideoOffered));
  w.Step(0.3f);
  Press(w, offer->btPlayVideo);
  EXPECT_TRUE(bridge.plugin->Sent(game::AdjustToken::kContinueVideo));
  // A second passes with no report of a finished video, so the board has to stay paused behind the
  // offer.
  w.Step(1);
  EXPECT_TRUE(offer->IsActive()) << "closed early: the offer stays";
  EXPECT_EQ(w.board()->_GameType, GameType::Pause);
  Press(w, offer->btPlayVideo);
  bridge.FinishVideo();
  EXPECT_EQ(w.board()->reliveType, ReliveType::Video);
  w.Step(1);
  EXPECT_EQ(w.board()->_GameType, GameType::Start);
  // Six seconds are added to a clock that had run out and one has been played, which leaves about
  // 5; the tolerance takes in frame steps and the remainder.
  EXPECT_NEAR(w.board()->flMaxTime, 6 - 1, 0.1f) << "the video adds six seconds";

  // The next time-out offers again, now without the video.
  RunOutOfTime(w, true);
  ASSERT_TRUE(offer->IsActive());
  // The draw was seeded in favour of the video, so the button is hidden because the video continue
  // has been used, not by chance.
  EXPECT_FALSE(Shown(offer->btPlayVideo));
  EXPECT_EQ(offer->btBuy->gameObject()->transform().localPosition().x, 0) << "coins alone, centred";
}

TEST(Continue, WithTheVideoNotDrawnTheCoinsStandAlone) {
  GameWorld w = GameWorld::WithRecord(OnePair(3));
  endlevel::PluginGuard bridge;
  w.PlayUntilStarted();
  RunOutOfTime(w, false);
  game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
  ASSERT_TRUE(offer->IsActive());
  EXPECT_FALSE(Shown(offer->btPlayVideo));
  // The offer is reported only when the button is really shown, so an undrawn video must leave no
  // such event.
  EXPECT_FALSE(bridge.plugin->Sent(game::AdjustToken::kContinueVideoOffered));
}

TEST(GameOver, DecliningCostsOneLifeOrNoneWhileLivesAreUnlimited) {
  // The dialog says what happened: the "-1" and "A life is lost." only when the record lost one.
  struct Case {
    const char* name;
    int lives;
    bool unlimited;
    int livesAfter;
    bool minusOne;
    const char* info;
  };
  const Case cases[] = {
      {"a life to take", 5, false, 4, true, "The clock ran out. A life is lost."},
      {"the last life", 1, false, 0, true, "The clock ran out. A life is lost."},
      {"unlimited lives", 5, true, 5, false, "The clock ran out. Lives are unlimited: no life is taken."},
      {"unlimited, lives not full", 3, true, 3, false, "The clock ran out. Lives are unlimited: no life is taken."},
      {"no life left to take", 0, false, 0, false, "The clock ran out. No life is taken."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld w = GameWorld::WithRecord(OnePair(3));
    endlevel::PluginGuard bridge;
    DataManage& r = *DataManage::Instance();
    eng::PlayerPrefs::SetInt("life_count_key", c.lives);
    if (c.unlimited) r.SetFullLifeEndDate(2);
    w.PlayUntilStarted();
    RunOutOfTime(w);
    game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
    w.Step(0.3f);
    EXPECT_EQ(r.GetLifeCount(), c.lives) << "a time-out itself costs nothing";
    w.ClearSounds();
    LogCapture log;
    Press(w, offer->btClose);
    EXPECT_FALSE(offer->IsActive());
    ASSERT_FALSE(w.Sounds().empty());
    EXPECT_EQ(w.Sounds()[0].type, game::eAudioType::SOUND_LOSE);
    EXPECT_EQ(w.board()->_GameType, GameType::GameOver);
    w.Step(2.2f);
    game::GameOverDlg* over = Dialog<game::GameOverDlg>(&game::DlgManage::dlgGameOver);
    ASSERT_TRUE(over->IsActive());
    EXPECT_TRUE(log.Contains("Game Over PopBegin!"));
    EXPECT_EQ(r.GetLifeCount(), c.livesAfter);
    EXPECT_EQ(Shown(over->txtLost), c.minusOne);
    EXPECT_EQ(TextOf(over->txtInfo), c.info);
    EXPECT_EQ(bridge.plugin->Count("SetUmengWin"), 1);
    EXPECT_EQ(game::DlgManage::Instance()->GetCurrentDlgType(), DlgType::GAMEOVER);

    if (c.unlimited || c.lives != 5) continue;
    // The back key leaves the game's end to its buttons.
    eng::Input::QueueKey(eng::Key::Back);
    w.Frame();
    EXPECT_TRUE(over->IsActive());
    EXPECT_EQ(w.board()->_GameType, GameType::GameOver);
    // Its restart goes back to the level grid with the lives dialog when no life is left.
    eng::PlayerPrefs::SetInt("life_count_key", 0);
    w.Step(0.3f);
    Press(w, over->btRestart);
    EXPECT_TRUE(r.ShowBuyLifeDlg);
    EXPECT_EQ(r.CurrentSceneLayerType, game::SceneLayerType::Layer_Level);
  }
}

// A game that ends with time still on the clock ended for want of a move, and says so.
TEST(GameOver, WithTimeLeftItSaysNoMoveIsLeft) {
  for (bool unlimited : {false, true}) {
    GameWorld w = GameWorld::WithRecord(OnePair(60));
    endlevel::PluginGuard bridge;
    DataManage& r = *DataManage::Instance();
    if (unlimited) r.SetFullLifeEndDate(2);
    w.PlayUntilStarted();
    game::GameOverDlg* over =
        static_cast<game::GameOverDlg*>(game::DlgManage::Instance()->ShowDlg(DlgType::GAMEOVER, true, true, false));
    ASSERT_TRUE(over);
    EXPECT_EQ(TextOf(over->txtInfo), unlimited ? "No move is left. Lives are unlimited: no life is taken."
                                               : "No move is left. A life is lost.");
    EXPECT_EQ(Shown(over->txtLost), !unlimited);
  }
}

// What the win dialog says beside its figures: "New best!" in place of the stored best when the
// score beats it (a first score beats an empty best), and the gift in words once the box opens.
TEST(WinDlg, SaysANewBestAndTheGiftInWords) {
  struct Case {
    int storedBest;
    bool newBest;
  };
  for (const Case c : {Case{0, true}, Case{1000000, false}}) {
    GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
    endlevel::PluginGuard bridge;
    DataManage& r = *DataManage::Instance();
    r.SetBestScore(c.storedBest);
    game::WinDlg* win = Win(w, 3);
    EXPECT_EQ(win->ShowsNewBest(), c.newBest) << c.storedBest;
    EXPECT_EQ(Shown(win->txtNewBest), c.newBest);
    EXPECT_EQ(win->objBest->activeInHierarchy(), !c.newBest) << "the stored best shows when not beaten";
    EXPECT_EQ(TextOf(win->txtBestScore), std::to_string(c.storedBest)) << "the value keeps its form";

    const int paid = win->PaidCoins();
    ASSERT_GT(paid, 0);
    EXPECT_EQ(TextOf(win->txtRewardCoinCount), "*" + std::to_string(paid));
    eng::GameObject* face = win->txtRewardCoinCount->gameObject()->Find("times");
    ASSERT_TRUE(face) << "the count is drawn the way a player reads it";
    EXPECT_EQ(face->GetComponent<eng::Text>()->text, "\u00D7" + std::to_string(paid) + " coins");
    EXPECT_FALSE(win->txtRewardCoinCount->enabled()) << "the kept form is not drawn";
    EXPECT_EQ(TextOf(eng::Ref<eng::Text>(win->objIcon->Find("lbGift")->GetComponent<eng::Text>())), "Gift:");
  }
}

// The win dialog's column leaves room between neighbours, top to bottom: the stars, "Score", the
// score, "New best!" (or the stored best), and the gift's coin at rest. Each text is taken by
// the height of its capitals (about 0.72 of its size), each picture by its box.
TEST(WinDlg, ItsFiguresStandApartTopToBottom) {
  struct Span {
    const char* name;
    float top, bottom;
  };
  const auto textSpan = [](const char* name, eng::Text* t) {
    eng::Vec2 c[4];
    t->rectTransform()->GetCanvasCorners(c);
    const float mid = (c[0].y + c[1].y) / 2, half = 0.36f * t->fontSize;
    return Span{name, mid + half, mid - half};
  };
  const auto boxSpan = [](const char* name, eng::GameObject* go) {
    eng::Vec2 c[4];
    eng::RectTransform::Of(go)->GetCanvasCorners(c);
    return Span{name, c[1].y, c[0].y};
  };
  for (const int storedBest : {0, 1000000}) {
    GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
    endlevel::PluginGuard bridge;
    DataManage::Instance()->SetBestScore(storedBest);
    game::WinDlg* win = Win(w, 3);
    w.Step(2);
    ASSERT_TRUE(Shown(win->objIcon)) << "the gift has opened";
    eng::GameObject* panel = win->gameObject()->Find("obj");
    eng::Text* best = win->ShowsNewBest() ? win->txtNewBest.Get() : win->txtBestScore.Get();
    const std::vector<Span> column = {
        boxSpan("the smaller stars", win->imgStar[0].Get()),
        textSpan("Score", panel->Find("lbScore")->GetComponent<eng::Text>()),
        textSpan("the score", win->txtScore.Get()),
        textSpan(win->ShowsNewBest() ? "New best!" : "the stored best", best),
        boxSpan("the gift's coin", win->objIcon.Get()),
    };
    for (size_t i = 1; i < column.size(); ++i)
      EXPECT_GE(column[i - 1].bottom - column[i].top, 8.f)
          << column[i - 1].name << " and " << column[i].name << " (stored best " << storedBest << ")";
  }
}

// The gift's line "Gift: (coin) ×20 coins" is centred on the panel as a whole, the coin between
// the two texts, on a first win and once the gift is doubled.
TEST(WinDlg, TheGiftLineIsCentredOnThePanel) {
  GameWorld w = GameWorld::WithRecord(OnePair(), {.level = 4});
  endlevel::PluginGuard bridge;
  game::WinDlg* win = Win(w, 3);
  w.Step(2);
  ASSERT_TRUE(Shown(win->objIcon)) << "the gift has opened";
  const auto box = [](eng::GameObject* go) {
    eng::Vec2 c[4];
    eng::RectTransform::Of(go)->GetCanvasCorners(c);
    return eng::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  const auto expectCentred = [&](const char* when) {
    eng::Text* said = win->objIcon->Find("lbGift")->GetComponent<eng::Text>();
    eng::Text* count = win->txtRewardCoinCount->gameObject()->Find("times")->GetComponent<eng::Text>();
    ASSERT_FALSE(count->text.empty()) << when;
    // "Gift:" is drawn against its box's right edge, the count against its box's left edge.
    const float saidRight = box(said->gameObject()).x + box(said->gameObject()).w;
    const float from = saidRight - said->preferredWidth();
    const float countLeft = box(count->gameObject()).x;
    const float to = countLeft + count->preferredWidth();
    const eng::Rect panel = box(win->gameObject()->Find("obj"));
    EXPECT_NEAR((from + to) / 2, panel.x + panel.w / 2, 6.f) << when << ": " << count->text;
    const eng::Rect coin = box(win->objIcon.Get());
    EXPECT_LE(saidRight, coin.x + 1) << when;
    EXPECT_GE(countLeft, coin.x + coin.w - 1) << when;
  };
  expectCentred("opened");
  win->txtRewardCoinCount->text = "*" + std::to_string(2 * win->PaidCoins());  // as the doubling writes it
  w.Frame();
  expectCentred("doubled");
}

// The continue offer says what each button gives and costs, and the clock gains just that; the
// balance reads as what the player holds, not as a second price.
TEST(Continue, TheOfferPromisesTheSecondsTheClockGainsAndLabelsTheBalance) {
  struct Case {
    bool video;
    int promised;
    const char* price;
  };
  for (const Case c : {Case{false, game::VideoDlg::kCoinContinueSeconds, "for 1000 coins"},
                       Case{true, game::VideoDlg::kVideoContinueSeconds, "for a video"}}) {
    GameWorld w = GameWorld::WithRecord(OnePair(3));
    endlevel::PluginGuard bridge;
    DataManage& r = *DataManage::Instance();
    r.SetCoinCount(1500 - r.GetCoinCount());
    w.PlayUntilStarted();
    RunOutOfTime(w, true);
    game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
    ASSERT_TRUE(offer->IsActive());
    w.Step(0.3f);
    eng::Button* bt = c.video ? offer->btPlayVideo.Get() : offer->btBuy.Get();
    ASSERT_TRUE(bt->gameObject()->activeInHierarchy());
    auto said = [&](eng::GameObject* go, const char* name) {
      eng::GameObject* child = go ? go->Find(name) : nullptr;
      return child ? child->GetComponent<eng::Text>()->text : std::string("<none>");
    };
    EXPECT_EQ(said(bt->gameObject(), "lbGain"), "+" + std::to_string(c.promised) + " seconds");
    EXPECT_EQ(said(bt->gameObject(), "lbPrice"), c.price);
    EXPECT_EQ(said(offer->gameObject()->Find("obj"), "lbBalance"), "You have");
    EXPECT_EQ(said(offer->balance.text->gameObject(), "times"), "\u00D71500");

    const float before = w.board()->flMaxTime;
    Press(w, bt);
    if (c.video) bridge.FinishVideo();
    EXPECT_NEAR(w.board()->flMaxTime - before, c.promised, 0.05f) << (c.video ? "video" : "coins");
  }
}
