// The daily gift's boxes grow and grow richer towards day 7.

#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "dialogs/GiftBoxView.h"
#include "engine/ui/Image.h"

namespace {

constexpr const char* kObj = "DialogCanvas/dlgDailyBounds/obj/";

struct BoxCase {
  int day;
  game::GiftBoxStyle style;
  const char* picture;
};

}  // namespace

TEST(GiftBoxLook, EachDayHasItsStyleAndPictureAndTheBoxesOnlyGrow) {
  const BoxCase cases[] = {{1, game::GiftBoxStyle::Plain, "Sprites/UI/giftbox"},
                           {3, game::GiftBoxStyle::Plain, "Sprites/UI/giftbox"},
                           {4, game::GiftBoxStyle::Rich, "Sprites/UI/giftbox_rich"},
                           {6, game::GiftBoxStyle::Rich, "Sprites/UI/giftbox_rich"},
                           {7, game::GiftBoxStyle::Grand, "Sprites/UI/giftbox_grand"}};
  for (const BoxCase& c : cases) {
    EXPECT_EQ(game::GiftBoxStyleOfDay(c.day), c.style) << c.day;
    EXPECT_EQ(game::GiftBoxPicture(c.style), c.picture) << c.day;
  }
  EXPECT_EQ(game::GiftBoxPicture(game::GiftBoxStyle::Grand, "lid"), "Sprites/UI/giftbox_lid_grand");
  for (int d = 2; d <= 7; ++d) EXPECT_GT(game::GiftBoxScaleOfDay(d), game::GiftBoxScaleOfDay(d - 1)) << d;
  EXPECT_GE(game::GiftBoxScaleOfDay(7) / game::GiftBoxScaleOfDay(1), 1.4f) << "day 7's box clearly the biggest";
}

TEST(GiftBoxLook, TheDialogShowsLaterDaysBiggerAndRicherAndTodaysBoxDressed) {
  MenuWorld w;
  w.Load();
  ASSERT_EQ(w.OpenDialog(), game::DlgType::NONE);
  for (int d = 1; d <= 2; ++d) {
    w.clock.AdvanceDays(1);
    w.Load();
    if (d == 2) break;
    w.Step(0.3f);
    w.Press(std::string(kObj) + "btClose");  // the day's gift given up: the cycle goes on
    w.Step(0.4f);
  }
  ASSERT_EQ(w.OpenDialog(), game::DlgType::DAILYBOUNDS);
  w.Step(0.3f);
  float last = 0;
  for (int d = 3; d <= 7; ++d) {
    const std::string slot = std::string(kObj) + "day" + std::to_string(d);
    eng::GameObject* gift = w.FindPath(slot + "/gift");
    ASSERT_TRUE(gift) << d;
    const float scale = gift->transform().localScale().x;
    EXPECT_GT(scale, last) << "day " << d << " bigger than the day before";
    last = scale;
    if (d > 3) {
      const auto* img = gift->GetComponent<eng::Image>();
      ASSERT_TRUE(img);
      EXPECT_NE(img->sprite.name.find(game::GiftBoxPicture(game::GiftBoxStyleOfDay(d))), std::string::npos)
          << "day " << d << " shows " << img->sprite.name;
    }
  }
}
