// The dialog sets that hand a scene's registry its dialogs: each kind reaches the registry of
// the scenes that build it (and no other), and a field the scene set first is kept.

#include <gtest/gtest.h>

#include <string>

#include "../screens/MenuWorld.h"
#include "dialogs/DialogSet.h"
#include "dialogs/DlgManage.h"
#include "dialogs/PopDlgBase.h"
#include "engine/backend/headless/TestWorld.h"
#include "support/GameWorld.h"

using game::DlgManage;
using game::DlgType;

namespace {

struct Kind {
  DlgType type;
  const char* root;  // the dialog's root object
  bool inGame, inMenu;
};

constexpr Kind kKinds[] = {
    {DlgType::WIN, "WinDlg", true, false},
    {DlgType::PLAYVIDEO, "VideoDlg", true, false},
    {DlgType::GAMEOVER, "GameOverDlg", true, false},
    {DlgType::BUYPROP, "BuyPropDlg", true, false},
    {DlgType::REWARD, "RewardDlg", true, false},
    {DlgType::LOSTLIFE, "LostLifeDlg", true, false},
    {DlgType::LIVE, "LiveDlg", true, true},  // the menu builds its own
    {DlgType::PAUSE, "PauseDlg", true, false},
    {DlgType::TARGET, "TargetDlg", false, true},
    {DlgType::EDITOR, "EditorDlg", false, false},  // only with --editor
    {DlgType::SETTING, "SettingDlg", true, true},
    {DlgType::HELPINGAME, "HelpInGameDlg", true, true},
    {DlgType::RATING, "RatingDlg", true, true},
    {DlgType::DISCOUNTSTORE, "DiscountStoreDlg", true, true},
    {DlgType::SHOP, "ShopDlg", true, true},
};

void ExpectKinds(DlgManage* registry, bool inGame, const char* scene) {
  ASSERT_TRUE(registry) << scene;
  for (const Kind& k : kKinds) {
    const eng::GameObject* dlg = registry->Field(k.type)->Get();
    if (!(inGame ? k.inGame : k.inMenu)) {
      EXPECT_EQ(dlg, nullptr) << scene << " has no " << k.root;
      continue;
    }
    ASSERT_NE(dlg, nullptr) << scene << " lacks " << k.root;
    EXPECT_EQ(dlg->name, k.root) << scene;
    EXPECT_NE(dlg->GetComponent<game::PopDlgBase>(), nullptr) << k.root;
  }
}

TEST(DialogSets, EachSceneRegistryHoldsTheDialogsItsSetsBuildByKind) {
  {
    GameWorld w = GameWorld::WithRecord(R"({"Time":60,"Tile":"0,0,5|0|0;1,0,5|0|0"})");
    ExpectKinds(DlgManage::Instance(), true, "the game scene");
  }
  MenuWorld m;
  m.Load();
  ExpectKinds(m.dialogs(), false, "the menu scene");
}

TEST(DialogSets, AFieldTheSceneSetFirstIsKeptAndNoObjectIsNoDialog) {
  eng::TestWorld world;
  DlgManage* registry = nullptr;
  game::DialogSet* set = nullptr;
  eng::GameObject *own = nullptr, *shop = nullptr, *win = nullptr;
  world.LoadScene("Sets", [&](eng::Scene&) {
    registry = eng::GameObject::Create("DlgManage")->AddComponent<DlgManage>();
    own = eng::GameObject::Create("OwnShop");
    registry->dlgShop = own;
    set = eng::GameObject::Create("Set")->AddComponent<game::DialogSet>();
    shop = eng::GameObject::Create("SetShop");
    win = eng::GameObject::Create("SetWin");
    set->Add(DlgType::SHOP, shop);
    set->Add(DlgType::WIN, win);
    set->Add(DlgType::PAUSE, nullptr);
  });
  world.Frame();  // the set's start-up fills the live registry
  EXPECT_EQ(registry->dlgShop.Get(), own);
  EXPECT_EQ(registry->dlgWin.Get(), win);
  EXPECT_EQ(registry->dlgPause.Get(), nullptr);
  EXPECT_EQ(set->Dialog(DlgType::SHOP), shop);
  EXPECT_EQ(set->Dialog(DlgType::PAUSE), nullptr);

  // Handed over at once, as the menu scene does with its registry.
  DlgManage* other = eng::GameObject::Create("Other")->AddComponent<DlgManage>();
  set->FillRegistry(*other);
  EXPECT_EQ(other->dlgShop.Get(), shop);
  EXPECT_EQ(other->dlgWin.Get(), win);
}

}  // namespace
