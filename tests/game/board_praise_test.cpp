// Praise over the board: a growing word at the pair of each combo, and the three-star flourish
// with the win sound, in the pause before the win dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "tiles/BoardPraise.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// The live, shown children of the praise layer with this name.
std::vector<eng::GameObject*> Shown(const char* name) {
  std::vector<eng::GameObject*> out;
  const game::BoardPraise* praise = game::BoardPraise::Instance();
  if (!praise) return out;
  for (const auto& c : praise->gameObject()->children())
    if (c->name == name && c->activeSelf() && !c->destroyRequested()) out.push_back(c.get());
  return out;
}

struct ComboStep {
  int pair;          // which pair of the board is linked next (its row)
  const char* text;  // the praise on screen after it; none: nothing
};

}  // namespace

TEST(ComboPraise, EachLinkOfACombinationShowsItsCountBiggerThanTheLastAndItFades) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5), Cell(2, 4, 6), Cell(3, 4, 6),
                                              Cell(2, 6, 7), Cell(3, 6, 7), Cell(2, 8, 8), Cell(3, 8, 8), Cell(7, 3, 9), Cell(9, 9, 9)}));
  w.PlayUntilStarted();
  const std::vector<ComboStep> steps{{2, nullptr}, {4, "Combo \u00d72"}, {6, "Combo \u00d73"}, {8, "Combo \u00d74"}};
  float lastSize = 0;
  for (const ComboStep& s : steps) {
    w.Tap(2, s.pair);
    w.Tap(3, s.pair);
    w.Frame();
    const std::vector<eng::GameObject*> shown = Shown("Praise");
    if (!s.text) {
      EXPECT_TRUE(shown.empty()) << "a single link is no combination";
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << s.text << ": one word at a time";
    const auto* text = shown[0]->GetComponent<eng::Text>();
    EXPECT_EQ(text->text, s.text);
    EXPECT_GT(text->fontSize, lastSize) << "bigger for a bigger combination";
    lastSize = text->fontSize;
  }
  w.Step(game::BoardPraise::kComboSeconds + 0.05f);
  EXPECT_TRUE(Shown("Praise").empty()) << "gone within its time";
}

TEST(ComboPraise, TheWordGrowsAndWarmsUpToEightThenStays) {
  for (int n = 3; n <= 10; ++n) {
    EXPECT_GE(game::BoardPraise::ComboFontSize(n), game::BoardPraise::ComboFontSize(n - 1)) << n;
    EXPECT_LE(game::BoardPraise::ComboColour(n).g, game::BoardPraise::ComboColour(n - 1).g) << n;
  }
  EXPECT_GT(game::BoardPraise::ComboFontSize(8), game::BoardPraise::ComboFontSize(2));
  EXPECT_EQ(game::BoardPraise::ComboFontSize(12), game::BoardPraise::ComboFontSize(8));
}

struct FlourishCase {
  int stars;
  size_t flourishStars;
};

class WinFlourish : public ::testing::TestWithParam<FlourishCase> {};

TEST_P(WinFlourish, ThreeStarsFlourishAfterTheWinSoundAndClearBeforeTheDialog) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}));
  w.PlayUntilStarted();
  w.ui()->nStarCount = GetParam().stars;
  w.Tap(2, 2);
  w.Tap(3, 2);
  for (int i = 0; i < 120 && w.board()->_GameType != game::GameType::Win; ++i) w.Frame();
  ASSERT_EQ(w.board()->_GameType, game::GameType::Win);
  w.Step(1.3f);
  EXPECT_TRUE(Shown("PraiseStar").empty()) << "nothing before the win sound";
  w.Step(0.35f);  // 1.65 s into the win: the win sound played at 1.4 s
  EXPECT_EQ(Shown("PraiseStar").size(), GetParam().flourishStars);
  EXPECT_EQ(Shown("PraiseGlow").size(), GetParam().flourishStars ? 1u : 0u);
  EXPECT_EQ(Shown("PraiseWord").size(), GetParam().flourishStars ? 1u : 0u);
  w.Step(0.7f);  // 2.35 s: the dialog opens at 2.4 s
  EXPECT_NE(game::DlgManage::Instance()->GetCurrentDlgType(), game::DlgType::WIN);
  EXPECT_TRUE(Shown("PraiseStar").empty());
  EXPECT_TRUE(Shown("PraiseGlow").empty());
  EXPECT_TRUE(Shown("PraiseWord").empty());
  w.Step(0.1f);
  EXPECT_EQ(game::DlgManage::Instance()->GetCurrentDlgType(), game::DlgType::WIN);
}

INSTANTIATE_TEST_SUITE_P(Stars, WinFlourish, ::testing::Values(FlourishCase{3, 3}, FlourishCase{2, 0}, FlourishCase{1, 0}),
                         [](const auto& info) { return std::to_string(info.param.stars) + "Stars"; });
