// Who opens the level preview: a 0.5 s hold or a right click on an open level button of the
// level grid; a plain tap still starts the level at once, and a hold that opened the preview
// starts nothing when it ends. The real menu scene, with its own preview dialog.

#include <gtest/gtest.h>

#include <string>

#include "../screens/MenuWorld.h"
#include "dialogs/DlgManage.h"
#include "dialogs/TargetDlg.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using game::DlgType;
using game::SceneLayerType;

namespace {

constexpr const char* kPages = "Canvas/LayerLevel/Level/Grid/Pages";

eng::Vec2 ScreenOf(MenuWorld& w, const std::string& path) {
  return eng::Canvas::CanvasToScreenPoint(eng::RectTransform::Of(w.FindPath(path))->position());
}

struct PreviewWorld {
  MenuWorld w;
  PreviewWorld() {
    w.OpenLevels(0, 5);
    w.Load(SceneLayerType::Layer_Level);
  }
  game::TargetDlg* Preview() {
    eng::GameObject* go = w.dialogs()->dlgTarget.Get();
    return go ? go->GetComponent<game::TargetDlg>() : nullptr;
  }
  void Hold(const std::string& level, float seconds) {
    const eng::Vec2 at = ScreenOf(w, std::string(kPages) + "/" + level);
    eng::Input::QueuePointer(eng::PointerEvent::Type::Down, at);
    w.Step(seconds);
    eng::Input::QueuePointer(eng::PointerEvent::Type::Up, at);
    w.Frame();
    w.Frame();
  }
};

TEST(LevelPreviewOpening, APressShorterThanHalfASecondStartsTheLevel) {
  PreviewWorld p;
  ASSERT_TRUE(p.Preview()) << "the menu scene has the preview";
  p.Hold("level3", 0.3f);
  EXPECT_EQ(p.w.SceneName(), "GameScene") << "a short press is a tap: the level starts";
}

TEST(LevelPreviewOpening, AHeldPressOpensThePreviewInsteadOfTheLevel) {
  PreviewWorld p;
  p.Hold("level4", 0.6f);
  EXPECT_EQ(p.w.SceneName(), "MenuScene");
  ASSERT_TRUE(p.Preview()->IsActive());
  EXPECT_EQ(p.w.record()->CurrentLevel(), 4);
  EXPECT_EQ(p.Preview()->txtLevel->text, "Level 4");
  // The button takes taps again once the preview is closed.
  p.w.dialogs()->ShowDlg(DlgType::TARGET, false, false, true);
  p.w.Frame();
  p.w.Press(std::string(kPages) + "/level2");
  p.w.Frame();
  EXPECT_EQ(p.w.SceneName(), "GameScene");
  EXPECT_EQ(p.w.record()->CurrentLevel(), 2);
}

TEST(LevelPreviewOpening, ARightClickOpensItAndALockedLevelHasNone) {
  PreviewWorld p;
  const eng::Vec2 at = ScreenOf(p.w, std::string(kPages) + "/level5");
  eng::Input::QueueTap(at, 1);
  p.w.Frame();
  p.w.Frame();
  ASSERT_TRUE(p.Preview()->IsActive());
  EXPECT_EQ(p.w.record()->CurrentLevel(), 5);
  EXPECT_EQ(p.w.SceneName(), "MenuScene");
  p.w.dialogs()->ShowDlg(DlgType::TARGET, false, false, true);
  p.w.Frame();
  p.Hold("lock7", 0.8f);
  EXPECT_FALSE(p.Preview()->IsActive());
}

}  // namespace

namespace {

TEST(ShopFromTheHeader, TheHeadersCountersShowThePurchaseBeforeTheShopSlidesOut) {
  MenuWorld w;
  w.OpenLevels(0, 5);
  w.Load(SceneLayerType::Layer_Level);
  const std::string header = "Canvas/LayerLevel/Level/LifeAndCoin/btCoin";
  eng::Text* gold = w.FindPath(header + "/txtCount")->GetComponent<eng::Text>();
  const int coins = w.record()->GetCoinCount();
  w.Press(header);
  w.Step(0.4f);
  ASSERT_EQ(w.dialogs()->GetCurrentDlgType(), DlgType::SHOP);
  w.Press("DialogCanvas/ShopDlg/obj/pack0/btBuy");
  game::EventManage::Instance()->onBuyComplete("0");
  EXPECT_EQ(gold->text, std::to_string(coins + 1000)) << "refreshed by the shop's callback, at once";
}

}  // namespace
