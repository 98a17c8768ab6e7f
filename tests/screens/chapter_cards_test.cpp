// The chapter list's cards wear their chapter's picture in the player's skin, follow a skin
// chosen in the settings over the list, and keep the "open" caption clear of the level count.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MenuWorld.h"
#include "engine/ui/Image.h"

namespace {

using game::SceneLayerType;

const std::string kCard = "Canvas/LayerLevel/BigLevel/ChapterList/Content/chapter";

std::string CardPicture(MenuWorld& w, int nIndex) {
  eng::GameObject* go = w.FindPath(kCard + std::to_string(nIndex + 1));
  const auto* img = go ? go->GetComponent<eng::Image>() : nullptr;
  return img ? img->sprite.name : "<no card " + std::to_string(nIndex + 1) + ">";
}

void ExpectCardsIn(MenuWorld& w, const std::string& skin, const std::string& when) {
  for (int i = 0; i < game::BigLevel::kChapterCount; ++i) {
    const std::string picture = CardPicture(w, i);
    EXPECT_NE(picture.find(game::ChapterCardPicture(i, skin)), std::string::npos)
        << when << ": chapter " << i + 1 << " shows " << picture;
  }
}

}  // namespace

TEST(ChapterCards, EveryChapterHasItsOwnPictureInEachSkin) {
  for (const char* skin : {"mahjong", "fruit"})
    for (int i = 0; i < game::BigLevel::kChapterCount; ++i) {
      const std::string name = game::ChapterCardPicture(i, skin);
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources" /
                                                   (name + ".png")))
          << name << " is drawn by the art tools";
      for (int k = 0; k < i; ++k) EXPECT_NE(name, game::ChapterCardPicture(k, skin));
    }
  EXPECT_NE(game::ChapterCardPicture(0, "mahjong"), game::ChapterCardPicture(0, "fruit"));
}

TEST(ChapterCards, TheCardsWearTheChosenSkinAndFollowTheSettings) {
  struct Case {
    int skin;
    const char* name;
    const char* other;
  };
  for (const Case c : {Case{0, "mahjong", "fruit"}, Case{1, "fruit", "mahjong"}}) {
    MenuWorld w;
    w.record()->SetGameSkinKey(c.skin);
    w.Load(SceneLayerType::Layer_BigLevel);
    ASSERT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel);
    ExpectCardsIn(w, c.name, std::string("the list opened in ") + c.name);

    // The settings from the list's header, over the cards: the other skin's arrow.
    w.Press("Canvas/LayerLevel/BigLevel/LifeAndCoin/btSetting");
    w.Step(0.6f);
    ASSERT_EQ(w.OpenDialog(), game::DlgType::SETTING);
    w.Press(std::string("DialogCanvas/SettingDlg/obj/") + (c.skin == 0 ? "btRight" : "btLeft"));
    ASSERT_EQ(w.record()->GetSkinName(), c.other);
    ExpectCardsIn(w, c.other, std::string("just after choosing ") + c.other);
    w.Press("DialogCanvas/SettingDlg/obj/btClose");
    w.Step(0.6f);
    ExpectCardsIn(w, c.other, "once the settings closed");

    // The next visit builds the list in the skin now chosen.
    w.Load(SceneLayerType::Layer_BigLevel);
    ExpectCardsIn(w, c.other, "on the next visit");
  }
}

TEST(ChapterCards, TheOpenCaptionSitsAfterTheCountHoweverLong) {
  for (const int open : {1, 37, 120}) {
    MenuWorld w;
    w.OpenLevels(0, open);
    w.Load(SceneLayerType::Layer_BigLevel);
    const std::string card = kCard + "1";
    ASSERT_EQ(w.TextAt(card + "/txtLevel"), std::to_string(open) + "/120");
    auto* level = w.FindPath(card + "/txtLevel")->GetComponent<eng::Text>();
    const eng::RectTransform* caption = eng::RectTransform::Of(w.FindPath(card + "/txtLevelCaption"));
    const eng::RectTransform* rt = level->rectTransform();
    const float countEnd = rt->anchoredPosition.x - rt->sizeDelta.x / 2 + level->preferredWidth();
    const float captionStart = caption->anchoredPosition.x - caption->sizeDelta.x / 2;
    EXPECT_GE(captionStart, countEnd + 4) << open << ": clear of the count";
    EXPECT_LE(captionStart, countEnd + 16) << open << ": beside the count, not adrift";
    // The picture's plaque ends 458 pixels across its 480.
    const float cardWidth = eng::RectTransform::Of(w.FindPath(card))->sizeDelta.x;
    EXPECT_LE(caption->anchoredPosition.x + caption->sizeDelta.x / 2, cardWidth * (458.f / 480 - 0.5f))
        << open << ": inside the picture's plaque";
  }
}

TEST(ChapterCards, LockedCardsAreDimmedAndStillSayWhatOpensThem) {
  MenuWorld w;
  w.OpenLevels(0, 120);
  w.OpenLevels(1, 1);
  w.Load(SceneLayerType::Layer_BigLevel);
  for (int i = 0; i < game::BigLevel::kChapterCount; ++i) {
    const std::string card = kCard + std::to_string(i + 1);
    const auto* img = w.FindPath(card)->GetComponent<eng::Image>();
    const bool locked = i >= 2;
    EXPECT_EQ(w.Shown(card + "/lock"), locked) << card;
    EXPECT_EQ(img->stateTint().r < 0.8f, locked) << card << " tinted " << img->stateTint().r;
  }
  w.Press(kCard + "3");
  EXPECT_EQ(w.Layer(), SceneLayerType::Layer_BigLevel) << "a locked chapter does not open";
}
