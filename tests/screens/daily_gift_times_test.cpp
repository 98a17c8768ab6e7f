// The daily gift's counts read "×N" as the HUD's and the win dialog's do, on the week's cards and
// on the opened gift, while their values keep the "*N" the game writes.

#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "dialogs/DialogKit.h"

namespace {

constexpr const char* kDlg = "DialogCanvas/dlgDailyBounds";

// What a player reads on the count at `path`: its "×N" face, or the value itself without one.
std::string Read(MenuWorld& w, const std::string& path) {
  eng::GameObject* go = w.FindPath(path);
  if (!go) return "<no " + path + ">";
  if (auto* face = go->GetComponent<game::TimesFace>()) return face->Shown();
  return w.TextAt(path);
}

}  // namespace

TEST(DailyGiftCounts, TheWeeksCardsAndTheOpenedGiftReadTimes) {
  MenuWorld w;
  w.Load();
  for (int d = 1; d <= 3; ++d) {
    w.clock.AdvanceDays(1);
    w.Load();
    if (d == 3) break;
    w.Step(0.3f);
    w.Press(std::string(kDlg) + "/obj/btClose");  // the day's gift given up: the cycle goes on
    w.Step(0.4f);
  }
  ASSERT_EQ(w.OpenDialog(), game::DlgType::DAILYBOUNDS);
  w.Step(0.3f);
  const std::string obj = std::string(kDlg) + "/obj/";
  EXPECT_EQ(w.TextAt(obj + "day2/txtCount"), "*100") << "the value keeps its form";
  EXPECT_EQ(Read(w, obj + "day1/txtCount"), "\u00D750");
  EXPECT_EQ(Read(w, obj + "day2/txtCount"), "\u00D7100");
  EXPECT_EQ(Read(w, obj + "day3/txtCount"), "\u00D7150");

  w.Press(obj + "btGetGif");
  w.Step(1.5f);
  const std::string opened = std::string(kDlg) + "/obj2/icon/txtCount";
  ASSERT_TRUE(w.Shown(opened));
  const std::string kept = w.TextAt(opened);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(Read(w, opened), kept[0] == '*' ? "\u00D7" + kept.substr(1) : kept) << kept;
  EXPECT_EQ(Read(w, opened).find('*'), std::string::npos) << Read(w, opened);
}
