// Lives on the fixed clock, as the menus' header and the lives dialog show and spend them: a
// life lost from five and back 900 s later, several lives regained at once, unlimited periods
// (days, a running timer, for ever), the refill for coins and the video life with its wait,
// a clock set back, and the lost-life question of the pause dialog.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dialogs/DlgManage.h"
#include "dialogs/GameDialogs.h"
#include "dialogs/LiveDlg.h"
#include "dialogs/LostLifeDlg.h"
#include "endlevel_fixture.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "hud/LifeAndCoin.h"
#include "platform/AdjustTokens.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/LogCapture.h"
#include "support/TestDialog.h"
#include "support/TestStore.h"

using endlevel::Press;
using endlevel::Shown;
using endlevel::TextOf;
using game::DataManage;
using game::DlgType;

namespace {

// A menu screen of its own: the header, the lives dialog and a stand-in shop in the registry.
class LivesWorld : public eng::TestWorld {
 public:
  // The counts go into the prefs before DataManage is created, so whenever it reads them it finds
  // this test's numbers. DeleteAll comes first because each LivesWorld opens the store under the
  // same name: a test that builds one world per case could otherwise start with the time stamps of
  // the case before.
  explicit LivesWorld(int nLives = 5, int nCoins = 1500) : renderer_(engine()), input_(engine()) {
    eng::Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
    teststore::Open("lives");  // removed at exit
    eng::PlayerPrefs::DeleteAll();
    eng::PlayerPrefs::SetInt("life_count_key", nLives);
    eng::PlayerPrefs::SetInt("coin_count_key", nCoins);
    eng::Instantiate({"DataManage", [](eng::GameObject& go) { go.AddComponent<DataManage>(); }});
    // The callback fills registry, header and live, which are null until it runs, and hands the
    // registry its lives dialog before a test can press the lives button.
    LoadScene("LivesScene", [this](eng::Scene&) {
      eng::CreateStandardCameras();
      eng::GameObject* canvas = eng::ui::CreateCanvas("Canvas")->gameObject();
      registry = eng::GameObject::Create("DlgManage")->AddComponent<game::DlgManage>();
      header = game::BuildLifeAndCoin(canvas);
      live = game::BuildLiveDlg(canvas);  // over the header
      registry->dlgLive = live->gameObject();
    });
    shop = AddTestDialog(DlgType::SHOP);
    Frame();
  }
  DataManage& record() { return *DataManage::Instance(); }
  // A failed ASSERT_TRUE leaves only this helper, so the calling test still runs on after it. The
  // 0.3 s let the opening pass before texts and buttons are read; the expected times below follow
  // from AdvanceSeconds alone.
  void OpenLives() {
    Press(*this, header->btLife);
    ASSERT_TRUE(live->IsActive()) << "the lives button opens the lives dialog";
    Step(0.3f);
  }

  endlevel::ClockGuard time;  // before the world's objects, which read it when they start
  // Built with the members, thus before the constructor body creates DataManage and the dialogs.
  // Tests read the sent tokens from its plugin, switch blVideo there and deliver a video's end
  // with FinishVideo.
  endlevel::PluginGuard bridge;
  game::DlgManage* registry = nullptr;
  game::LiveDlg* live = nullptr;
  game::LifeAndCoin* header = nullptr;
  RecordingDialog* shop = nullptr;

 private:
  // Both take engine() from the base class, which is complete before members are built. As the
  // last members they are also the first to be destroyed, while the two guards still stand.
  eng::RecordingRenderer renderer_;
  eng::InputSystem input_;
};

}  // namespace

TEST(Lives, ALifeLostFromFiveComesBackAfterNineHundredSeconds) {
  LivesWorld w;
  EXPECT_TRUE(Shown(w.header->transFullLife)) << "five lives read as full";
  EXPECT_FALSE(Shown(w.header->txtTime));
  // The life is taken straight from the record and not through a dialog, so the test itself asks
  // the header to show the new count.
  w.record().JianLifeCount();
  w.header->UpdateLife();
  w.Frame();
  EXPECT_EQ(w.record().GetLifeCount(), 4);
  EXPECT_TRUE(Shown(w.header->txtTime));
  EXPECT_EQ(TextOf(w.header->txtLifeCount), "4");
  EXPECT_EQ(TextOf(w.header->txtTime), "15:00");
  // The interval is split into 899 s and 1 s to pin its end: with one second left the count must
  // still be 4, and the life comes at exactly 900 s.
  w.time.clock.AdvanceSeconds(899);
  w.Frame();
  EXPECT_EQ(TextOf(w.header->txtTime), "00:01");
  EXPECT_EQ(w.record().GetLifeCount(), 4);
  w.time.clock.AdvanceSeconds(1);
  w.Frame();
  EXPECT_EQ(w.record().GetLifeCount(), 5) << "the header's timer credits the life";
  EXPECT_TRUE(Shown(w.header->transFullLife));
  EXPECT_FALSE(Shown(w.header->txtTime));
}

TEST(Lives, TwoLivesAndTwoThousandSecondsGiveFourAndTheRestOfAnInterval) {
  LivesWorld w(2);
  // Marks the present moment as the start of the interval, so that the 2000 s are counted from
  // here.
  w.record().SetTimeWithLife();
  w.time.clock.AdvanceSeconds(2000);
  w.OpenLives();
  EXPECT_EQ(w.record().GetLifeCount(), 4);
  // 2000 s is two whole intervals and 200 s; the remainder is dropped and a new one starts.
  EXPECT_EQ(TextOf(w.live->txtCount), "4");
  // Had the 200 s been kept, the text would read 11:40 (900 - 200 = 700 s).
  EXPECT_EQ(TextOf(w.live->txtTime), "15:00");
  w.time.clock.AdvanceSeconds(61);
  w.Frame();
  EXPECT_EQ(TextOf(w.live->txtTime), "13:59") << "the dialog's time runs while it shows";
}

TEST(Lives, AClockSetBackNeverShowsMoreThanOneInterval) {
  LivesWorld w(3);
  w.record().SetTimeWithLife();
  // Elapsed time is now -18000 s. Taken literally, 900 + 18000 s would remain, a wait of more than
  // five hours; the rule is that the wait is never longer than one interval.
  w.time.clock.AdvanceSeconds(-5 * 3600);  // the device clock goes back five hours
  w.OpenLives();
  EXPECT_EQ(TextOf(w.live->txtTime), "15:00");
  EXPECT_EQ(w.record().GetLifeCount(), 3);
  EXPECT_EQ(TextOf(w.header->txtTime), "15:00");
  // Counted from the set-back time, not from the old stamp, which still lies hours ahead. The life
  // can only arrive here if the interval was started anew when the dialog and header met the
  // impossible stamp.
  w.time.clock.AdvanceSeconds(900);
  w.Frame();
  EXPECT_EQ(w.record().GetLifeCount(), 4) << "a full interval from the moment it was noticed";
}

TEST(Lives, UnlimitedPeriodsShowDaysARunningTimerOrFullForEver) {
  struct Case {
    const char* name;
    int hours;  // SetFullLifeEndDate's argument; 999 is for ever
    bool day, timer, full;
    const char* text;  // the day or time text
  };
  for (const Case& c : {Case{"three days", 72, true, false, false, "3D"},
                        Case{"two hours", 2, false, true, false, "02:00:00"},
                        Case{"for ever", 999, false, false, true, ""}}) {
    // A new world per case, as an unlimited period is kept in the record and would carry over into
    // the next one. Two lives, not five, so that a full display can only come from the period.
    LivesWorld w(2);
    w.record().SetFullLifeEndDate(c.hours);
    w.header->UpdateLife();
    w.Frame(20);  // one refresh of the texts
    EXPECT_TRUE(Shown(w.header->transFullIcon)) << c.name;
    EXPECT_FALSE(Shown(w.header->txtLifeCount)) << c.name;
    EXPECT_EQ(Shown(w.header->txtDay), c.day) << c.name;
    EXPECT_EQ(Shown(w.header->txtTime), c.timer) << c.name;
    EXPECT_EQ(Shown(w.header->transFullLife), c.full) << c.name;
    // Only the running timer needs the time text refreshed; a number of days and the endless
    // period stand still.
    EXPECT_EQ(w.header->blUpdateTime, c.timer) << c.name;
    if (c.day) {
      EXPECT_EQ(TextOf(w.header->txtDay), c.text);
    }
    if (c.timer) {
      // Two hours are 7200 s; one second later 7199 s remain, which is 01:59:59.
      w.time.clock.AdvanceSeconds(1);
      w.Frame();
      EXPECT_EQ(TextOf(w.header->txtTime), "01:59:59") << c.name << ": a running h:m:s timer";
    }
    w.record().JianLifeCount();
    EXPECT_EQ(w.record().GetLifeCount(), 2) << c.name << ": no life is lost while unlimited";

    w.OpenLives();
    // The dialog treats an unlimited period like full lives although the record still holds 2: no
    // count, and the closing button in place of the refill.
    EXPECT_FALSE(Shown(w.live->txtCount)) << c.name;
    EXPECT_EQ(w.live->imgHeart->sprite, w.live->spHare) << c.name << ": the unlimited heart";
    EXPECT_TRUE(Shown(w.live->btComplete)) << c.name;
    EXPECT_FALSE(Shown(w.live->btBuy)) << c.name;
  }
}

TEST(Lives, TheDaysTurnIntoATimerUnderADay) {
  LivesWorld w(5);
  // 25 hours hold one whole day, so UpdateLife writes "1D" at once, without a frame in between.
  w.record().SetFullLifeEndDate(25);
  w.header->UpdateLife();
  EXPECT_EQ(TextOf(w.header->txtDay), "1D");
  // 25 h are 90000 s, and 90000 - 3601 = 86399 s, the first second below a full day: 23:59:59.
  // After 3600 s exactly 24 h would remain, which would leave the switch itself untested.
  w.time.clock.AdvanceSeconds(3601);
  w.Frame(20);
  EXPECT_TRUE(Shown(w.header->txtTime));
  EXPECT_EQ(TextOf(w.header->txtTime), "23:59:59");
}

// The running h:m:s timer of an unlimited period reads at a glance: drawn near the size of the
// day count it replaces under a day, its widest form still inside the lives button, beside the
// heart; the lives' own "15:00" keeps its size.
TEST(Lives, TheUnlimitedTimerIsDrawnLargeAndFitsTheButton) {
  const auto box = [](eng::GameObject* go) {
    eng::Vec2 c[4];
    eng::RectTransform::Of(go)->GetCanvasCorners(c);
    return eng::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  for (const int hours : {2, 23}) {
    LivesWorld w(2);
    w.record().SetFullLifeEndDate(hours);
    w.header->UpdateLife();
    w.Frame(20);
    eng::Text* time = w.header->txtTime.Get();
    ASSERT_TRUE(Shown(w.header->txtTime)) << hours;
    EXPECT_EQ(TextOf(w.header->txtTime).size(), 8u) << hours << ": h:m:s";
    const float day = w.header->txtDay->fontSize;
    EXPECT_GE(time->usedFontSize(), 0.8f * day) << hours << " h: " << TextOf(w.header->txtTime);
    const eng::Rect words = box(time->gameObject());
    EXPECT_LE(time->preferredWidth(), words.w + 0.5f) << hours << ": the words fit their box";
    const eng::Rect button = box(w.header->btLife->gameObject());
    const float left = words.x + (words.w - time->preferredWidth()) / 2;
    EXPECT_GE(left, box(w.header->transFullIcon.Get()).x + box(w.header->transFullIcon.Get()).w - 4)
        << hours << ": clear of the heart";
    EXPECT_LE(left + time->preferredWidth(), button.x + button.w) << hours << ": inside the button";
  }
  LivesWorld w(2);
  w.header->UpdateLife();
  w.Frame();
  EXPECT_EQ(TextOf(w.header->txtTime), "15:00");
  EXPECT_FLOAT_EQ(w.header->txtTime->usedFontSize(), 32) << "the wait for a life is drawn as before";
}

// An unlimited period that ends with the header and the lives dialog on screen takes the
// unlimited heart with it, from a running timer or from the days shown, with lives full or not.
TEST(Lives, TheEndOfAnUnlimitedPeriodTakesItsHeartAway) {
  struct Case {
    const char* name;
    int hours;  // the period
    int lives;
  };
  for (const Case& c : {Case{"timer, two lives", 1, 2}, Case{"timer, full", 1, 5}, Case{"days, two lives", 49, 2},
                        Case{"days, full", 49, 5}}) {
    LivesWorld w(c.lives);
    w.record().SetTimeWithLife();
    w.record().SetFullLifeEndDate(c.hours);
    w.header->UpdateLife();
    w.OpenLives();
    ASSERT_TRUE(Shown(w.header->transFullIcon)) << c.name;
    ASSERT_EQ(w.live->imgHeart->sprite, w.live->spHare) << c.name;
    w.time.clock.AdvanceSeconds(c.hours * 3600 + 1);
    w.record().SetTimeWithLife();  // no life comes back meanwhile
    w.Frame(20);
    EXPECT_FALSE(Shown(w.header->transFullIcon)) << c.name;
    EXPECT_FALSE(Shown(w.header->txtDay)) << c.name;
    EXPECT_EQ(Shown(w.header->transFullLife), c.lives == 5) << c.name;
    EXPECT_EQ(Shown(w.header->txtLifeCount), c.lives < 5) << c.name;
    EXPECT_NE(w.live->imgHeart->sprite, w.live->spHare) << c.name << ": the ordinary heart again";
    EXPECT_TRUE(Shown(w.live->txtCount)) << c.name;
    EXPECT_EQ(TextOf(w.live->txtCount), std::to_string(c.lives)) << c.name;
    EXPECT_EQ(Shown(w.live->btBuy), c.lives < 5) << c.name;
  }
}

TEST(LiveDlg, TheRefillNeedsMoreThanItsPriceAndBuysOnce) {
  struct Case {
    int coins;
    bool refilled;
  };
  // The price is 500 and must be exceeded. With 500 coins nothing is taken and the shop opens over
  // the dialog, which stays; with 501 the lives go to 5 and one coin is left.
  for (const Case& c : {Case{500, false}, Case{501, true}}) {
    LivesWorld w(1, c.coins);
    w.OpenLives();
    ASSERT_TRUE(Shown(w.live->btBuy));
    Press(w, w.live->btBuy);
    EXPECT_EQ(w.shop->IsActive(), !c.refilled) << c.coins << " coins";
    EXPECT_EQ(w.record().GetLifeCount(), c.refilled ? 5 : 1) << c.coins;
    EXPECT_EQ(w.record().GetCoinCount(), c.refilled ? 1 : 500) << c.coins;
    EXPECT_EQ(w.live->IsActive(), !c.refilled) << c.coins << ": a refill closes at once";
    // The refill token is reported only for a refill that took place, not for the tap that led to
    // the shop.
    EXPECT_EQ(w.bridge.plugin->Sent(game::AdjustToken::kLifeRefill), c.refilled);
  }
  // A second tap within the same frame as the first finds the dialog gone.
  LivesWorld w(1, 1200);
  w.OpenLives();
  // OnBuy is called directly so that no frame passes between the two taps. The 700 coins left by
  // the first would pay for a second refill too, so it is the closed dialog and not the price that
  // refuses it; two purchases would leave 200.
  w.live->OnBuy();
  w.live->OnBuy();
  EXPECT_EQ(w.record().GetCoinCount(), 700);
}

TEST(LiveDlg, TheVideoLifeWaitsThreeHundredSecondsAfterAnyVideoReward) {
  LivesWorld w(2);
  w.record().SetLifeByVideoTime();  // the in-game video gift a moment ago
  w.time.clock.AdvanceSeconds(300);
  w.OpenLives();
  EXPECT_FALSE(Shown(w.live->btVideo)) << "300 s are not enough";
  EXPECT_EQ(w.live->btBuy->gameObject()->transform().localPosition().x, 0) << "the refill alone, centred";
  w.time.clock.AdvanceSeconds(1);
  w.Frame();
  ASSERT_TRUE(Shown(w.live->btVideo));
  EXPECT_EQ(w.live->btBuy->gameObject()->transform().localPosition().x,
            -w.live->btVideo->gameObject()->transform().localPosition().x);

  // Without a video ready it goes at the next question.
  w.bridge.plugin->blVideo = false;
  w.Step(static_cast<float>(game::LiveDlg::kVideoAskSeconds) + 0.1f);
  EXPECT_FALSE(Shown(w.live->btVideo));
}

// While its timer runs the dialog asks the plug-in about a video on opening and then every few
// seconds, not on every frame.
TEST(LiveDlg, AsksWhetherAVideoIsReadyOnOpeningAndThenEveryFewSeconds) {
  LivesWorld w(2);
  const auto asked = [&] { return w.bridge.plugin->Count("hasVideo"); };
  const int before = asked();
  Press(w, w.header->btLife);
  ASSERT_TRUE(w.live->IsActive());
  EXPECT_EQ(asked(), before + 1) << "on opening";
  const float every = static_cast<float>(game::LiveDlg::kVideoAskSeconds);
  w.Step(every - 0.1f);
  EXPECT_EQ(asked(), before + 1) << "not while the answer holds";
  w.Step(0.2f);
  EXPECT_EQ(asked(), before + 2);
  w.Step(10 * every);
  EXPECT_LE(asked(), before + 12);
  EXPECT_GE(asked(), before + 11);
  // A new opening asks at once.
  Press(w, w.live->btClose);
  w.Step(0.3f);
  const int closed = asked();
  w.Step(every);
  EXPECT_EQ(asked(), closed) << "a closed dialog asks nothing";
  Press(w, w.header->btLife);
  EXPECT_EQ(asked(), closed + 1);
}

TEST(LiveDlg, AVideoClosedEarlyGivesNothingAndAFinishedOneALife) {
  LivesWorld w(2);
  w.OpenLives();
  ASSERT_TRUE(Shown(w.live->btVideo));
  // No FinishVideo follows this press, which is all the game sees of a video that was closed
  // early. The pending request must not block the second press below.
  Press(w, w.live->btVideo);
  w.Step(1);  // the player closes the video: no completion comes
  EXPECT_EQ(w.record().GetLifeCount(), 2);
  EXPECT_TRUE(w.live->IsActive()) << "the dialog is still there and usable";
  Press(w, w.live->btVideo);
  w.bridge.FinishVideo();
  EXPECT_EQ(w.record().GetLifeCount(), 3);
  EXPECT_FALSE(w.live->IsActive());
  EXPECT_EQ(w.record().TestLifeByVideoTime(), 0);
  // The first answer has used up the request, so a repeated one finds nothing to reward; otherwise
  // the count would reach 4.
  w.bridge.FinishVideo();  // the plug-in repeats its answer
  EXPECT_EQ(w.record().GetLifeCount(), 3) << "one life per video";
}

TEST(LiveDlg, SwitchesToFullByItselfWhenTheLastLifeReturns) {
  LivesWorld w(4);
  w.record().SetTimeWithLife();
  w.OpenLives();
  EXPECT_TRUE(Shown(w.live->objInfo));
  EXPECT_TRUE(Shown(w.live->btBuy));
  // One interval brings 4 lives to 5 while the dialog is open. It has to exchange its information
  // block and its button without being closed and opened again.
  w.time.clock.AdvanceSeconds(900);
  w.Frame();
  EXPECT_EQ(w.record().GetLifeCount(), 5);
  EXPECT_TRUE(Shown(w.live->objInfoFull));
  EXPECT_FALSE(Shown(w.live->btBuy));
  EXPECT_TRUE(Shown(w.live->btComplete));
  EXPECT_EQ(TextOf(w.live->txtTime), "00:00");
  Press(w, w.live->btComplete);
  // Closing takes a moment here: the object itself is checked for being inactive only after 0.3 s.
  w.Step(0.3f);
  EXPECT_FALSE(w.live->gameObject()->activeSelf());
}


TEST(LostLifeDlg, ConfirmingCostsALifeAndLeavesAsToldClosingPlaysOn) {
  for (game::LostOkType type : {game::LostOkType::MENU, game::LostOkType::RESTART}) {
    GameWorld w = GameWorld::WithRecord(leveltext::Record(
        {leveltext::Cell(2, 2, 7), leveltext::Cell(3, 2, 7), leveltext::Cell(2, 3, 8), leveltext::Cell(3, 3, 8)}));
    // A fresh guard for each pass, so the count of reports below belongs to this pass alone.
    endlevel::PluginGuard bridge;
    w.PlayUntilStarted();
    // The id is kept, not the pointer: after a restart the old board is gone, and a new one could
    // lie at the same address.
    const eng::ObjectId board = w.board()->Id();
    ASSERT_TRUE(w.board()->OnPause());  // as the pause dialog leaves it
    auto* dlg = dynamic_cast<game::LostLifeDlg*>(
        game::DlgManage::Instance()->ShowDlg(DlgType::LOSTLIFE, true, true, true));
    ASSERT_TRUE(dlg);
    dlg->SetLostOkType(type);
    w.Step(0.3f);
    // Capturing starts after the dialog is open, so a scene name in the log comes from OnOk.
    LogCapture log;
    dlg->OnOk();
    // The second call must neither take another life, which would leave 3, nor report or leave
    // twice.
    dlg->OnOk();  // a double tap
    w.Frame(2);
    EXPECT_EQ(DataManage::Instance()->GetLifeCount(), 4) << "one life, once";
    if (type == game::LostOkType::MENU) {
      EXPECT_TRUE(log.Contains("MenuScene"));
      EXPECT_EQ(bridge.plugin->Count("SetUmengWin"), 1) << "the level reported as left";
    } else {
      EXPECT_TRUE(w.board() && w.board()->Id() != board) << "a new attempt";
    }
  }
  GameWorld w = GameWorld::WithRecord(leveltext::Record({leveltext::Cell(2, 2, 7), leveltext::Cell(3, 2, 7)}));
  w.PlayUntilStarted();
  w.board()->OnPause();
  auto* dlg =
      dynamic_cast<game::LostLifeDlg*>(game::DlgManage::Instance()->ShowDlg(DlgType::LOSTLIFE, true, true, true));
  ASSERT_TRUE(dlg);
  w.Step(0.3f);
  Press(w, dlg->btClose);
  // Closing the question has to undo the pause from OnPause: the board is back in Start and the
  // five lives are untouched.
  w.Step(0.8f);
  EXPECT_EQ(w.board()->_GameType, game::GameType::Start);
  EXPECT_EQ(DataManage::Instance()->GetLifeCount(), 5);
}
