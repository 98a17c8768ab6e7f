// A purchase for coins changes two counts, the goods and the coins: they reach the record in
// one commit, so a game killed at any moment keeps both or neither.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/BuyPropDlg.h"
#include "dialogs/DlgManage.h"
#include "endlevel_fixture.h"
#include "engine/store/PlayerPrefs.h"
#include "hud/GameUI.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/TestDialog.h"

using game::DataManage;
using leveltext::Cell;
using leveltext::Record;

namespace {

TEST(SpendRecord, ABoughtPropAndItsPriceAreOneCommit) {
  for (int prop = 0; prop < 3; ++prop) {
    SCOPED_TRACE("prop " + std::to_string(prop));
    GameWorld w = GameWorld::WithRecord(
        Record({Cell(2, 1, 10), Cell(3, 1, 10), Cell(2, 2, 11), Cell(3, 2, 11), Cell(8, 8, 98)}, 60),
        {.level = 8, .start = false});
    endlevel::PluginGuard bridge;
    for (int i = 1; i <= 8; ++i) DataManage::Instance()->SetLevelState(i, 0);
    w.Frame(2);
    w.PlayUntilStarted();
    AddTestDialog(game::DlgType::SHOP);
    DataManage& r = *DataManage::Instance();
    r.SetCoinCount(5000 - r.GetCoinCount());
    game::GameUI& ui = *w.ui();
    const eng::Ref<eng::Button> bts[3] = {ui.btFindPlus, ui.btShuffaPlus, ui.btTimePlus};
    r.SetPropFindCount(-r.GetPropFindCount());
    r.SetPropShuffaCount(-r.GetPropShuffaCount());
    r.SetPropTimeCount(-r.GetPropTimeCount());
    ui.UpdatePropButton();
    endlevel::Press(w, bts[prop]);
    auto* dlg = game::DlgManage::Instance()->dlgBuyProp->GetComponent<game::BuyPropDlg>();
    ASSERT_TRUE(dlg->IsActive());
    w.Step(0.3f);
    const uint64_t before = eng::PlayerPrefs::CommitCount();
    endlevel::Press(w, dlg->btBuy);
    ASSERT_LT(r.GetCoinCount(), 5000) << "sold";
    EXPECT_EQ(eng::PlayerPrefs::CommitCount() - before, 1u);
  }
}

}  // namespace
