// The level clock and the ends of a game: the tick and the time display, the stars, added time,
// the continue offers and the final loss, the loss hint, the win, pause and resume, the help
// dialog of the first chapter, and leaving the scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "engine/ui/Image.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "support/TestDialog.h"

using game::DlgType;
using game::eAudioType;
using game::GameType;
using game::ReliveType;
using leveltext::Cell;
using leveltext::Record;

namespace {

// One frame of the game world. Moments reached by stepping frames are compared with a tolerance of
// two of these.
constexpr float kFrame = 1.f / 60;

// Three pairs side by side in columns 2 and 3, ids 10, 11, 12, and stones elsewhere.
std::string ThreePairs(int time) {
  // The two tiles of each pair are neighbours, so any row can be matched at any moment without
  // clearing another first. The time is the level's length in seconds.
  return Record({Cell(2, 1, 10), Cell(3, 1, 10), Cell(2, 2, 11), Cell(3, 2, 11), Cell(2, 3, 12),
                 Cell(3, 3, 12), Cell(8, 8, 98)},
                time);
}

// Counts since the last ClearSounds(), so a test clears the list first when earlier sounds would
// get in the way.
int CountSound(const GameWorld& w, eAudioType type) {
  int n = 0;
  for (const auto& s : w.Sounds())
    if (s.type == type) ++n;
  return n;
}

const eng::Sprite& StarSprite(const eng::Ref<eng::GameObject>& star) {
  return star->GetComponent<eng::Image>()->sprite;
}

// Steps single frames until `done` holds (or a limit passes).
template <class F>
void FramesUntil(GameWorld& w, F done, int limit = 20000) {
  // The condition is tested before each frame, so nothing is stepped if it already holds. The
  // limit of 20000 frames is about 333 s, well beyond the 100 s levels used here. Reaching it is
  // not reported; the expectation after the call has to notice.
  for (int i = 0; i < limit && !done(); ++i) w.Frame();
}

// Looks at both the tile's flag and its front object, since the two could disagree during a turn.
// Empty cells and other kinds of tile are skipped, so a board without normal tiles also counts as
// face down.
bool AllNormalFaceDown(const GameWorld& w) {
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y)
      if (const game::Block* b = w.TileAt(x, y);
          b && b->blockType == game::BlockType::Normal && (b->isShowCard || b->transFront->activeSelf()))
        return false;
  return true;
}

}  // namespace

TEST(GameClock, TicksDownWithTheFrameAndShowsMinutesAndSeconds) {
  GameWorld w = GameWorld::WithRecord(ThreePairs(100));
  game::Board& b = *w.board();
  EXPECT_EQ(w.ui()->txtTime->text, "01:40") << "shown at the start, before the clock runs";
  w.PlayUntilStarted();
  // Read after the start instead of assuming 100, because the clock may already have run for a
  // moment.
  const float start = b.flMaxTime;
  w.Frame(600);
  EXPECT_NEAR(b.flMaxTime, start - 10, 0.01f);
  EXPECT_NEAR(b.timeProgressBar->GetValue(), b.flMaxTime / 100, 1e-3)
      << "the fill is the share of the time left";
  // The seconds are cut, not rounded: a little under 90 s are left, so the text says 01:29 and not
  // 01:30.
  EXPECT_EQ(w.ui()->txtTime->text, "01:29");
}

TEST(GameClock, TheThirdStarGoesAtFortyFourSecondsLeftAndTheSecondAtTwentyOneAndAHalf) {
  GameWorld w = GameWorld::WithRecord(ThreePairs(100));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  game::GameUI& ui = *w.ui();
  // A copy taken while the third star is still gold; the star's own sprite is replaced when it is
  // lost.
  const eng::Sprite gold = StarSprite(ui.objStar3);
  w.ClearSounds();

  FramesUntil(w, [&] { return ui.nStarCount < 3; });
  // The limits are shares of the level's time: 0.44 of 100 s here, and 0.215 of it for the second
  // star.
  EXPECT_NEAR(b.flMaxTime, 44, 2 * kFrame);
  EXPECT_EQ(StarSprite(ui.objStar3).name, ui.spHuiStar.name);
  EXPECT_EQ(StarSprite(ui.objStar2).name, gold.name);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOST_STAR), 1);

  FramesUntil(w, [&] { return ui.nStarCount < 2; });
  EXPECT_NEAR(b.flMaxTime, 21.5f, 2 * kFrame);
  EXPECT_EQ(StarSprite(ui.objStar2).name, ui.spHuiStar.name);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOST_STAR), 2);

  // Runs on to the time-out, to show that even an empty clock leaves one star.
  FramesUntil(w, [&] { return b._GameType != GameType::Start; });
  EXPECT_EQ(ui.GetStartCount(), 1) << "the first star is never lost";
  EXPECT_EQ(StarSprite(ui.objStar1).name, gold.name);
}

// The third star goes only while the fill is below 0.44 but not yet below 0.215, and the second
// only once the third has gone. A fill of 0.43 and then 0.2 leaves one star, while a jump straight
// to 0.2 takes none, however often it is repeated. Time added back does not return a star.
TEST(Hud, TheStarRuleLosesAtMostOneStarACallAndNeverTheFirst) {
  struct Case {
    std::string name;
    std::vector<float> fills;
    int stars;
  };
  const std::vector<Case> cases = {
      {"half full", {0.5f}, 3},
      {"below 0.44", {0.43f}, 2},
      {"then below 0.215", {0.43f, 0.2f}, 1},
      {"straight to 0.2 from three stars", {0.2f}, 3},
      {"0.2 twice from three stars", {0.2f, 0.2f}, 3},
      {"empty, over and over", {0.43f, 0.1f, 0, 0, 0}, 1},
      {"time added back", {0.43f, 0.9f}, 2},
  };
  for (const Case& c : cases) {
    GameWorld w = GameWorld::WithRecord(ThreePairs(100));
    game::GameUI& ui = *w.ui();
    // The time stays at 50 so that the last-seconds countdown keeps out of the sound list; only
    // the fill changes.
    for (float fill : c.fills) ui.SetTime(50, fill);
    EXPECT_EQ(ui.GetStartCount(), c.stars) << c.name;
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOST_STAR), 3 - c.stars) << c.name;
  }
}

// The countdown starts when the whole seconds shown are exactly 9. Both 9.99 and 9 start it, while
// 10 is too early and 8.5 is already too late.
TEST(Hud, TheTimeTextAndTheLastTenSecondsCountdown) {
  struct Case {
    float nTime;
    std::string text;
    bool countdown;
  };
  for (const Case& c : {Case{65.7f, "01:05", false}, Case{600, "10:00", false}, Case{10, "00:10", false},
                        Case{9.99f, "00:09", true}, Case{9, "00:09", true}, Case{8.5f, "00:08", false},
                        Case{0, "00:00", false}}) {
    // A new world for each case, because a countdown that has started stays marked as running.
    GameWorld w = GameWorld::WithRecord(ThreePairs(100));
    w.ClearSounds();
    w.ui()->SetTime(c.nTime, 1);
    EXPECT_EQ(w.ui()->txtTime->text, c.text) << c.nTime;
    EXPECT_EQ(w.ui()->blPlayDaoJiShi, c.countdown) << c.nTime;
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_DAOJISHI), c.countdown ? 1 : 0) << c.nTime;
  }

  GameWorld w = GameWorld::WithRecord(ThreePairs(100));
  w.ClearSounds();
  w.ui()->SetTime(9.5f, 1);
  // A second call within the same second must not start a second countdown.
  w.ui()->SetTime(9.4f, 1);
  w.Step(0.98f);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_DAOJISHI), 1) << "started once";
  // 0.98 s and 0.04 s lie on either side of the one-second mark, so the second tick is pinned to
  // it.
  w.Step(0.04f);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_DAOJISHI), 2) << "one tick a second";
  // Far longer than the countdown, to show that it stops by itself after ten ticks.
  w.Step(20);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_DAOJISHI), 10);
}

TEST(GameClock, AddedTimeRaisesTheFillByMoreThanTheSecondsShown) {
  struct Case {
    std::string name;
    void (game::Board::*add)();
    float seconds, fill;  // after the add at 30 s left of 100
  };
  for (const Case& c : {Case{"time prop", &game::Board::onTime, 41, 0.46f},
                        Case{"video continue", &game::Board::onTime5, 36, 0.41f}}) {
    GameWorld w = GameWorld::WithRecord(ThreePairs(100));
    w.PlayUntilStarted();
    game::Board& b = *w.board();
    FramesUntil(w, [&] { return b.flMaxTime <= 30; });
    const float left = b.flMaxTime;
    const float fill = b.timeProgressBar->GetValue();
    EXPECT_EQ(w.ui()->nStarCount, 2);
    (b.*c.add)();
    // The clock stops a fraction below 30, so the check uses the difference: 41 - 30 = 11 on top
    // of what was really left.
    EXPECT_NEAR(b.flMaxTime, left + c.seconds - 30, 1e-4) << c.name;
    EXPECT_NEAR(b.timeProgressBar->GetValue(), fill + c.fill - 0.3f, 1e-4) << c.name;
    EXPECT_EQ(w.ui()->txtTime->text, "00:" + std::to_string(static_cast<int>(b.flMaxTime)))
        << c.name << ": shown at once";
    w.Frame();
    // After the time prop the fill is 0.46, above the third star's limit again, and still the star
    // does not come back.
    EXPECT_EQ(w.ui()->nStarCount, 2) << c.name << ": a lost star stays lost";
    EXPECT_EQ(StarSprite(w.ui()->objStar3).name, w.ui()->spHuiStar.name) << c.name;
    w.Step(c.seconds / 2);
    // The fill no longer equals seconds over the level's length. It falls evenly from its raised
    // value, so after half of the new time half of it is left, 0.23 for the time prop.
    EXPECT_NEAR(b.timeProgressBar->GetValue(), c.fill / 2, 0.01f) << c.name << ": runs to 0 in the new time";
    w.Step(c.seconds / 2 + 0.1f);
    // Pause and not GameOver, because the first time-out of a game leads to a continue offer.
    EXPECT_EQ(b._GameType, GameType::Pause) << c.name << ": the new time ran out";
  }
}

TEST(GameClock, TimeAddedWhilePausedWaitsForTheResume) {
  GameWorld w = GameWorld::WithRecord(ThreePairs(100));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ASSERT_TRUE(b.OnPause());
  b.onTime();
  const float left = b.flMaxTime;
  w.Step(2);
  // Compared exactly, since a paused clock must not change by even one frame.
  EXPECT_EQ(b.flMaxTime, left) << "the tiles are hidden; the clock must not run";
  b.OnResume();
  w.Step(1);
  EXPECT_NEAR(b.flMaxTime, left - 1, 2 * kFrame);
}

// The continue offers by how the last one ended: the first time-out always offers one, after a
// coin continue the next time-out is final, after a video continue a second offer follows.
TEST(GameOver, ContinueOffersFollowHowTheLastContinueWasPaid) {
  struct Case {
    std::string name;
    // One entry for each offer that is taken up; the time-out after the last entry is expected to
    // be final. Each list therefore ends with a coin continue or with the second video.
    std::vector<ReliveType> paid;  // how each offer is taken up
  };
  for (const Case& c :
       {Case{"coins", {ReliveType::Coins}}, Case{"video, then coins", {ReliveType::Video, ReliveType::Coins}},
        Case{"video twice", {ReliveType::Video, ReliveType::Video}}}) {
    GameWorld w = GameWorld::WithRecord(ThreePairs(3));
    RecordingDialog* offer = AddTestDialog(DlgType::PLAYVIDEO);
    RecordingDialog* over = AddTestDialog(DlgType::GAMEOVER);
    game::DlgManage& dlg = *game::DlgManage::Instance();
    w.PlayUntilStarted();
    game::Board& b = *w.board();
    for (size_t i = 0; i < c.paid.size(); ++i) {
      FramesUntil(w, [&] { return b._GameType != GameType::Start; });
      EXPECT_EQ(b._GameType, GameType::Pause) << c.name << ", offer " << i;
      // The counter goes up when an offer is made, not when it is accepted, and the final time-out
      // leaves it alone.
      EXPECT_EQ(b.nReliveCount, static_cast<int>(i) + 1) << c.name;
      EXPECT_TRUE(offer->IsActive()) << c.name << ", offer " << i;
      EXPECT_EQ(dlg.GetCurrentDlgType(), DlgType::PLAYVIDEO);
      // Gives the tiles time to turn over before they are inspected.
      w.Step(0.3f);
      EXPECT_TRUE(AllNormalFaceDown(w)) << c.name << ": the board is hidden behind the offer";
      // What the continue dialog does with each outcome.
      b.reliveType = c.paid[i];
      // The order matters: the dialog is closed and the time is added while the game is still
      // paused, and only then does it resume. Resumed first, the clock would start again with
      // nothing left.
      dlg.ShowDlg(DlgType::PLAYVIDEO, false, true, true);
      if (c.paid[i] == ReliveType::Coins)
        b.onTime();
      else
        b.onTime5();
      b.OnResume();
      EXPECT_EQ(b._GameType, GameType::Start);
      w.Step(0.5f);
    }
    w.ClearSounds();
    FramesUntil(w, [&] { return b._GameType != GameType::Start; });
    EXPECT_EQ(b._GameType, GameType::GameOver) << c.name << ": the time-out is final";
    EXPECT_EQ(b.nReliveCount, static_cast<int>(c.paid.size())) << c.name << ": no further offer";
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOSE), 1) << c.name;
    // Just past the two seconds for which the loss hint is shown before the dialog.
    w.Step(2.1f);
    EXPECT_TRUE(over->IsActive()) << c.name;
  }
}

TEST(GameOver, ADeclinedContinueIsAFinalLoss) {
  GameWorld w = GameWorld::WithRecord(ThreePairs(3));
  AddTestDialog(DlgType::PLAYVIDEO);
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  FramesUntil(w, [&] { return b._GameType != GameType::Start; });
  ASSERT_EQ(b.nReliveCount, 1);
  // The time-out has already paused the music by now, so the later check is on one further pause.
  const int paused = w.audio()->nPauseMusicCount;
  w.ClearSounds();
  // With coins as the last continue, the next OnGameOver() is final instead of making a second
  // offer. The resume comes first because a loss is taken from a running game.
  b.reliveType = ReliveType::Coins;
  game::DlgManage::Instance()->ShowDlg(DlgType::PLAYVIDEO, false, true, true);
  b.OnResume();
  b.OnGameOver();
  EXPECT_EQ(b._GameType, GameType::GameOver);
  EXPECT_EQ(CountSound(w, eAudioType::SOUND_LOSE), 1);
  EXPECT_EQ(w.audio()->nPauseMusicCount, paused + 1);
  EXPECT_EQ(b.nReliveCount, 1);
}

TEST(GameOver, TheLossHintShowsOneMoveForTwoSecondsBeforeTheDialog) {
  GameWorld w = GameWorld::WithRecord(ThreePairs(3));
  RecordingDialog* over = AddTestDialog(DlgType::GAMEOVER);
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  b.reliveType = ReliveType::Coins;  // as after a coin continue: the next time-out is final
  // Leaves one tile selected, to see that the loss drops the player's selection before it marks a
  // pair of its own.
  w.Tap(2, 3);
  ASSERT_TRUE(b.currentBlock);
  FramesUntil(w, [&] { return b._GameType != GameType::Start; });
  ASSERT_EQ(b._GameType, GameType::GameOver);
  EXPECT_FALSE(b.currentBlock) << "the selection is cleared";
  ASSERT_EQ(b.lsHintBlock.size(), 2u);
  for (const auto& hinted : b.lsHintBlock) EXPECT_TRUE(hinted->objSel);
  EXPECT_EQ(b.lsHintBlock[0]->nBlockId, b.lsHintBlock[1]->nBlockId);
  // 1.95 s and then 0.1 s lie on either side of the two-second wait.
  w.Step(1.95f);
  EXPECT_FALSE(over->IsActive());
  w.Step(0.1f);
  EXPECT_TRUE(over->IsActive());
  // PopEnd is still missing at this point, which shows that the dialog is sliding in; it follows
  // within the next 0.3 s.
  EXPECT_EQ(over->Names(), std::vector<std::string>{"PopBegin"}) << "with its slide";
  w.Step(0.3f);
  EXPECT_EQ(over->Names(), (std::vector<std::string>{"PopBegin", "PopEnd"}));
  w.Tap(2, 1);
  EXPECT_FALSE(b.currentBlock) << "play is over";
  b.OnResume();
  EXPECT_EQ(b._GameType, GameType::GameOver) << "a lost game is not resumed";
}

// Tiles 98 and 99 do not stand in the way of a win. A 103, a face-down card and a number card each
// do, even though no pair is left to take.
TEST(Win, OnlyStonesMayBeLeftAndTheWinSequenceOpensTheWinDialog) {
  struct Case {
    std::string name;
    std::string leftover;  // the cell left when the pair has gone
    bool won;
  };
  for (const Case& c :
       {Case{"stones", Cell(8, 8, 98) + ";" + Cell(8, 9, 99), true},
        Case{"a shape stone", Cell(8, 8, 103), false}, Case{"a face-down card", Cell(8, 8, 5, 2), false},
        Case{"a number card", Cell(8, 8, 0, 0, 501), false}}) {
    GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 7), Cell(3, 2, 7), c.leftover}, 60));
    RecordingDialog* win = AddTestDialog(DlgType::WIN);
    w.PlayUntilStarted();
    game::Board& b = *w.board();
    LogCapture log;
    w.Tap(2, 2);
    w.Tap(3, 2);
    // Time for the matched pair to leave the board; the win is decided by what remains.
    w.Step(0.25f);
    EXPECT_EQ(b._GameType == GameType::Win, c.won) << c.name;
    // The rest follows the win sequence, which the other cases do not enter.
    if (!c.won) continue;

    const float left = b.flMaxTime;
    w.Step(0.8f);
    EXPECT_TRUE(log.Contains("ShowWinDlg"));
    EXPECT_EQ(b.flMaxTime, left) << "the clock stopped with the win";
    w.ClearSounds();
    const int paused = w.audio()->nPauseMusicCount;
    // This step ends just before the sound and the next 0.04 s goes past it, so the moment is held
    // between the two.
    w.Step(0.53f);
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_WIN), 0);
    w.Step(0.04f);
    EXPECT_EQ(CountSound(w, eAudioType::SOUND_WIN), 1) << "0.6 s into the sequence";
    EXPECT_EQ(w.audio()->nPauseMusicCount, paused + 1);
    // Their positions are copied, because the ribbons themselves are gone a second later. The
    // checks below rely on the order in which they were added.
    std::vector<eng::Vec3> ribbons;
    for (const auto& child : b.gameObject()->children())
      if (child->name == "winCaiDaiTemplate") ribbons.push_back(child->transform().position());
    ASSERT_EQ(ribbons.size(), 3u);
    EXPECT_EQ(ribbons[0], eng::Vec3(1.2f, 2.5f, 0));
    EXPECT_EQ(ribbons[1], eng::Vec3(0, 3, 0));
    EXPECT_EQ(ribbons[2], eng::Vec3(-1.2f, 2.5f, 0));
    // Again one step short of the mark and one beyond it: the dialog opens between 0.95 s and 1.05
    // s after the last check.
    w.Step(0.95f);
    EXPECT_FALSE(win->IsActive());
    w.Step(0.1f);
    EXPECT_TRUE(win->IsActive()) << "1 s after the sound";
    EXPECT_EQ(win->Names(), std::vector<std::string>{"PopBegin"}) << "with its slide";
    int left_ribbons = 0;
    for (const auto& child : b.gameObject()->children())
      if (child->name == "winCaiDaiTemplate") ++left_ribbons;
    EXPECT_EQ(left_ribbons, 0) << "each ribbon lives 1 s";
    b.OnGameOver();
    EXPECT_EQ(b._GameType, GameType::Win) << "a time-out after the win is ignored";
  }
}

TEST(Pause, HidesTheTilesAndStopsTheClockUntilTheResume) {
  GameWorld w = GameWorld::WithRecord(ThreePairs(100));
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(2, 1);
  game::Block* hinted = w.TileAt(2, 3);
  // A hint consists of the mark on the tile and the entry in the board's list. Both are set by
  // hand, so the pause can be seen to clear both.
  hinted->SelectBlockByHint();
  b.lsHintBlock.push_back(hinted);

  ASSERT_TRUE(b.OnPause());
  EXPECT_EQ(b._GameType, GameType::Pause);
  EXPECT_FALSE(b.currentBlock);
  EXPECT_TRUE(b.lsHintBlock.empty());
  EXPECT_FALSE(hinted->objSel);
  // A second pause is refused because the state is no longer Start, so callers can tell from the
  // result whether they were the ones who paused.
  EXPECT_FALSE(b.OnPause()) << "only a running game pauses";
  const float left = b.flMaxTime;
  w.Step(0.3f);
  EXPECT_TRUE(AllNormalFaceDown(w));
  w.Step(3);
  EXPECT_EQ(b.flMaxTime, left);
  w.Tap(2, 2);
  EXPECT_FALSE(b.currentBlock) << "taps wait for the resume";

  b.OnResume();
  EXPECT_EQ(b._GameType, GameType::Start);
  w.Step(0.3f);
  for (int y = 1; y <= 3; ++y) EXPECT_TRUE(w.TileAt(2, y)->isShowCard);
  w.Step(1);
  // The clock runs again from the resume itself, so the 0.3 s in which the tiles turn back counts
  // too: 0.3 + 1 = 1.3.
  EXPECT_NEAR(b.flMaxTime, left - 1.3f, 2 * kFrame);
}

TEST(HelpInGame, OpensAtOnceWhenPlayStartsOnFirstChapterLevelsSevenAndFourteen) {
  struct Case {
    int chapter, level;
    bool help;
  };
  // Levels 6 and 8 sit on either side of 7, and chapter 1 with level 7 shows that the chapter
  // counts as well as the level.
  for (const Case c :
       {Case{0, 7, true}, Case{0, 14, true}, Case{0, 6, false}, Case{0, 8, false}, Case{1, 7, false}}) {
    GameWorld w = GameWorld::WithRecord(ThreePairs(60), {.chapter = c.chapter, .level = c.level});
    RecordingDialog* help = AddTestDialog(DlgType::HELPINGAME);
    w.PlayUntilStarted();
    EXPECT_EQ(help->IsActive(), c.help) << c.chapter << ":" << c.level;
    if (c.help) {
      ASSERT_EQ(help->Names(), (std::vector<std::string>{"PopBegin", "PopEnd"}));
      // Both hooks in one frame mean that the dialog opened without a slide, which would have put
      // frames between them.
      EXPECT_EQ(help->lsHook[0].frame, help->lsHook[1].frame) << "without its slide";
    }
  }
}

// Leaving goes by lives and by position. A restart with no lives goes to the menu and raises the
// lives offer. Next after level 120 moves to level 1 of the following chapter, and after chapter 5
// it asks for the chapter scene with chapter 6 already stored.
TEST(LeavingTheGame, RestartMenuAndNextLoadTheirScenes) {
  struct Case {
    std::string name;
    int chapter, level, lives;
    void (game::Board::*leave)();
    std::string scene;  // the scene asked for ("" when it is the game scene, which exists)
    int nextChapter, nextLevel;
    bool offerLives;
  };
  const std::vector<Case> cases = {
      {"restart", 0, 5, 3, &game::Board::OnRestart, "", 0, 5, false},
      {"restart without lives", 0, 5, 0, &game::Board::OnRestart, "MenuScene", 0, 5, true},
      {"menu", 0, 5, 3, &game::Board::OnMenu, "MenuScene", 0, 5, false},
      {"next", 0, 5, 3, &game::Board::OnNext, "", 0, 6, false},
      {"next after a chapter", 0, 120, 3, &game::Board::OnNext, "", 1, 1, false},
      {"next after the last level", 5, 120, 3, &game::Board::OnNext, "BigLevelScene", 6, 1, false},
  };
  for (const Case& c : cases) {
    GameWorld w = GameWorld::WithRecord(ThreePairs(60), {.chapter = c.chapter, .level = c.level});
    // Written once the world exists and before the board is left, so that a restart finds this
    // number of lives.
    eng::PlayerPrefs::SetInt("life_count_key", c.lives);
    w.PlayUntilStarted();
    // The id is kept and not the pointer: a reload destroys this board, and a new one could even
    // be placed at the same address.
    const eng::ObjectId before = w.board()->Id();
    LogCapture log;
    (w.board()->*c.leave)();
    w.Frame(2);
    game::DataManage* record = game::DataManage::Instance();
    EXPECT_EQ(record->m_CurrentBigLevel, c.nextChapter) << c.name;
    EXPECT_EQ(record->m_CurrentLevel, c.nextLevel) << c.name;
    EXPECT_EQ(record->ShowBuyLifeDlg, c.offerLives) << c.name;
    if (c.scene.empty()) {
      EXPECT_TRUE(w.board() && w.board()->Id() != before) << c.name << ": a new game scene";
    } else {
      // The menu and chapter scenes are not registered in this test. Asking for one writes a
      // single line with its name and leaves the current board in place, while the record has
      // already been updated.
      EXPECT_EQ(log.lines.size(), 1u) << c.name << ": one line for the scene that is not there yet";
      EXPECT_TRUE(log.Contains(c.scene)) << c.name;
      EXPECT_TRUE(w.board() && w.board()->Id() == before) << c.name << ": nothing else changes";
    }
    if (c.scene == "MenuScene") {
      // Both ways to the menu, chosen or forced by having no lives, make it reopen at the level
      // layer.
      EXPECT_EQ(record->CurrentSceneLayerType, game::SceneLayerType::Layer_Level) << c.name;
    }
  }
}
