// The banner at a level's end: "Level Clear!" with the time left in words in the wait between
// the last pair and the win dialog, taking turns with the three-star flourish; "Time's up!" in
// the two seconds the lost board shows its hint pair, clear of that pair.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/GameOverDlg.h"
#include "dialogs/VideoDlg.h"
#include "dialogs/WinDlg.h"
#include "endlevel_fixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "screens/GameWH.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/BoardPraise.h"
#include "tiles/LevelEndBanner.h"

using game::GameType;
using game::LevelEndBanner;
using leveltext::Cell;
using leveltext::Record;

namespace {

constexpr float kFrame = 1.f / 60;

std::string OnePair(int time = 60) { return Record({Cell(2, 2, 7), Cell(3, 2, 7), Cell(8, 8, 98)}, time); }

template <class T>
T* Dialog(eng::Ref<eng::GameObject> game::DlgManage::*field) {
  return (game::DlgManage::Instance()->*field)->GetComponent<T>();
}

std::string Title() { return LevelEndBanner::Instance() ? LevelEndBanner::Instance()->ShownTitle() : ""; }

// The banner's line under the ribbon, while it shows.
std::string Line() {
  const LevelEndBanner* banner = LevelEndBanner::Instance();
  if (!banner) return "";
  for (const auto& c : banner->gameObject()->children())
    if (c->name == "BannerLine" && c->activeSelf() && !c->destroyRequested())
      if (const auto* t = c->GetComponent<eng::Text>()) return t->text;
  return "";
}

bool FlourishShown() {
  const game::BoardPraise* praise = game::BoardPraise::Instance();
  if (!praise) return false;
  for (const auto& c : praise->gameObject()->children())
    if ((c->name == "PraiseStar" || c->name == "PraiseWord") && c->activeSelf() && !c->destroyRequested())
      return true;
  return false;
}

// What each frame of a level's end showed, from the decisive moment on.
struct EndFrame {
  float t;  // seconds since the board was decided
  std::string title;
  bool flourish, dialog;
};

template <class Open>
std::vector<EndFrame> WatchUntilOpen(GameWorld& w, Open open) {
  std::vector<EndFrame> frames;
  for (int i = 0; i < 600 && (frames.empty() || !frames.back().dialog); ++i) {
    w.Frame();
    frames.push_back({static_cast<float>(i + 1) * kFrame, Title(), FlourishShown(), open()});
  }
  return frames;
}

// The first and last moment the banner showed `title`; -1 when it never did.
std::pair<float, float> Span(const std::vector<EndFrame>& frames, const std::string& title) {
  float first = -1, last = -1;
  for (const EndFrame& f : frames)
    if (f.title == title) {
      if (first < 0) first = f.t;
      last = f.t;
    }
  return {first, last};
}

}  // namespace

TEST(LevelEndBanner, TheTimeLeftIsToldInWholeSecondsAsTheClockShowsThem) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{57.9f, "57 seconds to spare"}, Case{2, "2 seconds to spare"}, Case{1.6f, "1 second to spare"},
        Case{0.4f, "Just in time!"}, Case{-0.2f, "Just in time!"}})
    EXPECT_EQ(LevelEndBanner::TimeLeftText(c.seconds), c.text) << c.seconds;
}

struct BannerCase {
  int stars;
  bool flourish;
};

class WinBanner : public ::testing::TestWithParam<BannerCase> {};

// The win sequence keeps 2.4 s between the board's decision and the dialog: the banner fills
// them, readable for a second at least, never under the flourish, and is gone before the dialog.
TEST_P(WinBanner, LevelClearFillsTheWaitTakesTurnsWithTheFlourishAndLeavesBeforeTheDialog) {
  GameWorld w = GameWorld::WithRecord(OnePair());
  endlevel::PluginGuard bridge;
  w.PlayUntilStarted();
  w.ui()->nStarCount = GetParam().stars;
  w.Tap(2, 2);
  w.Tap(3, 2);
  for (int i = 0; i < 120 && w.board()->_GameType != GameType::Win; ++i) w.Frame();
  ASSERT_EQ(w.board()->_GameType, GameType::Win);
  const float secondsLeft = w.board()->flMaxTime;
  game::WinDlg* win = Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
  std::vector<EndFrame> frames = WatchUntilOpen(w, [win] { return win->IsActive(); });
  ASSERT_TRUE(frames.back().dialog) << "the win dialog never opened";
  EXPECT_NEAR(frames.back().t, 2.4f, 0.05f) << "the win sequence keeps its own pace";

  const auto [first, last] = Span(frames, LevelEndBanner::kWinText);
  ASSERT_GE(first, 0) << "no banner";
  EXPECT_LE(first, 0.1f) << "the banner comes with the decision, not after an empty wait";
  EXPECT_GE(last - first, 1.1f) << "long enough to read";
  EXPECT_LT(last, frames.back().t - 0.1f) << "gone before the dialog slides in";
  for (const EndFrame& f : frames) {
    EXPECT_FALSE(f.flourish && !f.title.empty()) << "banner and flourish on top of each other at " << f.t;
    if (f.dialog) {
      EXPECT_TRUE(f.title.empty());
      EXPECT_FALSE(f.flourish);
    }
  }
  bool flourished = false;
  for (const EndFrame& f : frames) flourished = flourished || f.flourish;
  EXPECT_EQ(flourished, GetParam().flourish);
  if (!GetParam().flourish) {
    EXPECT_GT(last, 2.0f) << "without a flourish the banner holds the board to the end";
  }
  // The score counts pairs only: the time left is said, and the score stays the pairs' score.
  EXPECT_EQ(LevelEndBanner::TimeLeftText(secondsLeft), "59 seconds to spare");
  EXPECT_EQ(w.board()->GetScore(), 20);
}

INSTANTIATE_TEST_SUITE_P(Stars, WinBanner,
                         ::testing::Values(BannerCase{3, true}, BannerCase{2, false}, BannerCase{1, false}),
                         [](const auto& info) { return std::to_string(info.param.stars) + "Stars"; });

TEST(LevelEndBanner, TheWinBannerSaysTheTimeLeftAndTakesTheComboWordOff) {
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 4, 6), Cell(3, 4, 6), Cell(8, 8, 98)}, 60));
  w.PlayUntilStarted();
  w.Tap(2, 2);
  w.Tap(3, 2);
  w.Tap(2, 4);
  w.Tap(3, 4);  // "Combo ×2" rises from this pair
  for (int i = 0; i < 120 && w.board()->_GameType != GameType::Win; ++i) w.Frame();
  w.Step(0.1f);
  EXPECT_EQ(Title(), LevelEndBanner::kWinText);
  w.Step(0.4f);
  EXPECT_EQ(Line(), LevelEndBanner::TimeLeftText(w.board()->flMaxTime));
  for (const auto& c : game::BoardPraise::Instance()->gameObject()->children())
    EXPECT_FALSE(c->name == "Praise" && c->activeSelf() && !c->destroyRequested())
        << "the combo word under the banner";
}

// The board shows the pair that was still open for 2 s before the game-over dialog: the banner
// says why the game ended, stays clear of that pair, and is gone before the dialog.
TEST(LevelEndBanner, TimesUpShowsAfterTheDeclinedOfferClearOfTheHintPairAndLeavesBeforeGameOver) {
  GameWorld w = GameWorld::WithRecord(OnePair(3));
  endlevel::PluginGuard bridge;
  w.PlayUntilStarted();
  for (int i = 0; i < 20000 && w.board()->_GameType == GameType::Start; ++i) w.Frame();
  game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
  ASSERT_TRUE(offer->IsActive());
  w.Step(0.3f);
  EXPECT_EQ(Title(), "") << "no banner under the offer";
  endlevel::Press(w, offer->btClose);
  ASSERT_EQ(w.board()->_GameType, GameType::GameOver);
  game::GameOverDlg* over = Dialog<game::GameOverDlg>(&game::DlgManage::dlgGameOver);
  std::vector<EndFrame> frames = WatchUntilOpen(w, [over] { return over->IsActive(); });
  ASSERT_TRUE(frames.back().dialog);
  EXPECT_NEAR(frames.back().t, 2.0f, 0.05f) << "the hint pair keeps its two seconds";

  const auto [first, last] = Span(frames, LevelEndBanner::kTimeOutText);
  ASSERT_GE(first, 0) << "no banner";
  EXPECT_LE(first, 0.1f);
  EXPECT_GE(last - first, 1.5f);
  EXPECT_LT(last, frames.back().t - 0.1f) << "gone before the game-over dialog slides in";
}

TEST(LevelEndBanner, TheLossBannerKeepsClearOfTheHintPairWhereverItLies) {
  for (const int row : {2, 6, 11}) {
    SCOPED_TRACE("pair on row " + std::to_string(row));
    GameWorld w = GameWorld::WithRecord(
        Record({Cell(2, row, 7), Cell(3, row, 7), Cell(8, 8, 98), Cell(1, 1, 98), Cell(10, 12, 98)}, 3));
    endlevel::PluginGuard bridge;
    w.PlayUntilStarted();
    for (int i = 0; i < 20000 && w.board()->_GameType == GameType::Start; ++i) w.Frame();
    game::VideoDlg* offer = Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
    ASSERT_TRUE(offer->IsActive());
    w.Step(0.3f);
    endlevel::Press(w, offer->btClose);
    ASSERT_EQ(w.board()->_GameType, GameType::GameOver);
    w.Step(0.5f);
    ASSERT_EQ(Title(), LevelEndBanner::kTimeOutText);
    EXPECT_EQ(Line(), LevelEndBanner::kHintText);
    ASSERT_EQ(w.board()->lsHintBlock.size(), 2u);
    const float canvasH = eng::RenderSystem::Viewport().CanvasSize().y;
    for (const eng::Ref<game::Block>& b : w.board()->lsHintBlock) {
      const float y = canvasH - game::GameWH::TapPoint(b->transform().position()).y;
      // The ribbon reaches about 100 above its middle and the line's card 200 below it.
      const float at = LevelEndBanner::Instance()->ShownAt().y;
      EXPECT_TRUE(y > at + 180 || y < at - 280) << "tile at " << y << ", banner at " << at;
    }
  }
}
