// The game HUD's bottom row in the real game scene: each prop button's lock, free and count
// states, props used from the HUD and bought when none is left (the purchase dialog), the
// pause button and the back key, the video gift with its reward dialog, and the editor button.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/BuyPropDlg.h"
#include "dialogs/DlgManage.h"
#include "dialogs/RewardDlg.h"
#include "endlevel_fixture.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/AdjustTokens.h"
#include "support/DevOptionsScope.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "support/TestDialog.h"

using endlevel::Press;
using endlevel::Shown;
using game::DataManage;
using game::DlgType;
using game::GameType;
using leveltext::Cell;
using leveltext::Record;

namespace {

// Three pairs side by side and a stone, on a 60 s clock.
std::string ThreePairs() {
  // The pairs of 10, 11 and 12 each lie in neighbouring columns of one row, so a find has a pair
  // to mark; the 98 has no partner.
  return Record({Cell(2, 1, 10), Cell(3, 1, 10), Cell(2, 2, 11), Cell(3, 2, 11), Cell(2, 3, 12),
                 Cell(3, 3, 12), Cell(8, 8, 98)},
                60);
}

// Levels 1..n unlocked.
void Unlock(int n) {
  for (int i = 1; i <= n; ++i) DataManage::Instance()->SetLevelState(i, 0);
}

// The game scene of `level` with `unlocked` levels open and the bridge in place, played up to
// the start of play.
struct HudWorld {
  // The scene is built with start off, so the video flag and the unlocked levels are in place
  // before the first frames run. The bridge is a member declared after w, so it is built after the
  // world and destroyed before it.
  explicit HudWorld(int level = 8, int unlocked = 8, bool blVideo = true)
      : w(GameWorld::WithRecord(ThreePairs(), {.level = level, .start = false})) {
    bridge.plugin->blVideo = blVideo;
    Unlock(unlocked);
    w.Frame(2);
    w.PlayUntilStarted();
  }
  game::GameUI& ui() { return *w.ui(); }
  game::Board& board() { return *w.board(); }
  DataManage& record() { return *DataManage::Instance(); }
  game::BuyPropDlg* buy() {
    return game::DlgManage::Instance()->dlgBuyProp->GetComponent<game::BuyPropDlg>();
  }

  GameWorld w;
  endlevel::PluginGuard bridge;
};

// The parts of one prop button, as plain pointers into the scene; they own nothing and are good
// for as long as the world that built the scene.
struct Badges {
  eng::GameObject *bt, *dot, *plus, *suo, *lbCount, *wuxian;
};
Badges BadgesOf(const eng::Ref<eng::Button>& bt) {
  // The badges are siblings of the button, not its children, so the search starts at the parent.
  // The count text and the free sign sit one level deeper, inside dot, which has to be found
  // first.
  eng::GameObject* node = bt->gameObject()->parent();
  eng::GameObject* dot = node->Find("dot");
  return {bt->gameObject(), dot, node->Find("plus"), node->Find("suo"), dot->Find("lbCount"), dot->Find("wuxian")};
}

// How a prop button looks to the player: not open yet, usable at no cost, empty with a plus to
// buy, or showing how many are left.
enum class State { Locked, Free, Buy, Count };

State StateOf(const eng::Ref<eng::Button>& bt) {
  const Badges b = BadgesOf(bt);
  if (Shown(b.suo) && !Shown(b.bt) && !Shown(b.dot) && !Shown(b.plus)) return State::Locked;
  // A free prop shows wuxian in place of the number. This is tested before Buy, since both need
  // the count out of sight.
  if (Shown(b.wuxian) && !Shown(b.lbCount) && !Shown(b.plus)) return State::Free;
  if (Shown(b.plus) && !Shown(b.dot)) return State::Buy;
  // Count is the remainder, returned for whatever the three patterns above do not match, so the
  // number in the badge needs a check of its own.
  return State::Count;
}

}  // namespace

TEST(PropButtons, LockFreeAndCountFollowTheLevelPlayedAndTheLevelsUnlocked) {
  struct Case {
    int level, unlocked;
    State find, shuffle, time;
  };
  using S = State;
  // The rows show find opening at 3 unlocked levels, shuffle at 5 and time at 7. A prop is free
  // while its opening level is played and is also the newest: level 3 with 3 unlocked gives a free
  // find, but level 3 with 4 unlocked gives a counted one. Level 2 with 5 unlocked shows that the
  // lock follows the unlocked levels, not the level played.
  const std::vector<Case> cases = {
      {1, 1, S::Locked, S::Locked, S::Locked},  {2, 2, S::Locked, S::Locked, S::Locked},
      {3, 3, S::Free, S::Locked, S::Locked},    {3, 4, S::Count, S::Locked, S::Locked},
      {2, 5, S::Count, S::Count, S::Locked},    {5, 5, S::Count, S::Free, S::Locked},
      {7, 7, S::Count, S::Count, S::Free},      {4, 9, S::Count, S::Count, S::Count},
      {12, 12, S::Count, S::Count, S::Count},
  };
  for (const Case& c : cases) {
    HudWorld h(c.level, c.unlocked);
    // The name also holds the unlocked count read back from the store, so a failure tells a wrong
    // unlock from a wrong button.
    const std::string name = "level " + std::to_string(c.level) + ", " + std::to_string(c.unlocked) +
                             " unlocked (" + std::to_string(h.record().GetAllUnlockLevelCount()) + " read)";
    EXPECT_EQ(StateOf(h.ui().btFind), c.find) << name;
    EXPECT_EQ(StateOf(h.ui().btShuffa), c.shuffle) << name;
    EXPECT_EQ(StateOf(h.ui().btTime), c.time) << name;
    // The flags have to agree with the badges: a button that looks free while its flag is off
    // would disagree about the cost.
    EXPECT_EQ(h.ui().blFind_Wx, c.find == S::Free) << name;
    EXPECT_EQ(h.ui().blShuffle_Wx, c.shuffle == S::Free) << name;
    EXPECT_EQ(h.ui().blTime_Wx, c.time == S::Free) << name;
  }
}

TEST(PropButtons, TheCountBadgeShowsTheStoreAndTheBuyBadgeAtZero) {
  HudWorld h;
  EXPECT_EQ(BadgesOf(h.ui().btFind).lbCount->GetComponent<eng::Text>()->text, "2") << "a new player's finds";
  EXPECT_EQ(BadgesOf(h.ui().btTime).lbCount->GetComponent<eng::Text>()->text, "1");
  // The prop setters add to the store rather than replace it: 2 finds and -2 leave 0, and the 5
  // added below to 2 shuffles give 7.
  h.record().SetPropFindCount(-2);
  h.ui().UpdatePropButton();
  EXPECT_EQ(StateOf(h.ui().btFind), State::Buy);
  h.record().SetPropShuffaCount(5);
  h.ui().UpdatePropButton();
  EXPECT_EQ(BadgesOf(h.ui().btShuffa).lbCount->GetComponent<eng::Text>()->text, "7");
}

TEST(PropButtons, EachPropUsedFromTheHudTakesOneFromTheStore) {
  HudWorld h;
  h.w.ClearSounds();
  Press(h.w, h.ui().btFind);
  EXPECT_EQ(h.board().lsHintBlock.size(), 2u) << "a pair is marked";
  EXPECT_EQ(h.record().GetPropFindCount(), 1);
  EXPECT_TRUE(h.bridge.plugin->Sent(game::AdjustToken::kPropFind));
  std::vector<game::eAudioType> sounds;
  for (const auto& s : h.w.Sounds()) sounds.push_back(s.type);
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], game::eAudioType::SOUND_BUTTON) << "the button sound first";
  EXPECT_EQ(sounds[1], game::eAudioType::SOUND_PROP_SEEK);
  EXPECT_TRUE(h.w.FindPath("Canvas/GameUI/propFind/objPropClickEffect")) << "the press burst";
  h.w.Step(1.05f);
  EXPECT_FALSE(h.w.FindPath("Canvas/GameUI/propFind/objPropClickEffect")) << "gone after a second";

  Press(h.w, h.ui().btFind);
  EXPECT_EQ(h.record().GetPropFindCount(), 1) << "a hint already shows: the board refuses, nothing is spent";

  Press(h.w, h.ui().btShuffa);
  EXPECT_EQ(h.record().GetPropShuffaCount(), 1);
  EXPECT_TRUE(h.bridge.plugin->Sent(game::AdjustToken::kPropShuffle));
  h.w.Step(3);

  const float before = h.board().flMaxTime;
  Press(h.w, h.ui().btTime);
  EXPECT_NEAR(h.board().flMaxTime, before + 11 - 1.f / 60, 0.05f);
  EXPECT_EQ(h.record().GetPropTimeCount(), 0);
  EXPECT_TRUE(h.bridge.plugin->Sent(game::AdjustToken::kPropTime));
  eng::GameObject* label = h.w.FindPath("Canvas/GameUI/objAdd10s");
  ASSERT_TRUE(label) << "the floating label";
  const float y0 = label->transform().localPosition().y;
  h.w.Step(1);
  EXPECT_GT(label->transform().localPosition().y, y0 + 300);
  h.w.Step(0.9f);
  EXPECT_FALSE(h.w.FindPath("Canvas/GameUI/objAdd10s")) << "destroyed when its rise ends";
}

// The floating label and the help page name the seconds the add-time prop puts on the clock.
TEST(PropButtons, TheAddTimeLabelAndHelpPromiseTheSecondsTheClockGains) {
  HudWorld h;
  game::Board& b = h.board();
  ASSERT_TRUE(b.OnPause());  // the clock stands still, so the gain reads exactly
  const float before = b.flMaxTime;
  Press(h.w, h.ui().btTime);
  const std::string gain = "+" + std::to_string(std::lround(b.flMaxTime - before)) + "s";
  eng::GameObject* label = h.w.FindPath("Canvas/GameUI/objAdd10s");
  ASSERT_TRUE(label);
  const eng::Sprite& art = label->GetComponent<eng::Image>()->sprite;
  EXPECT_TRUE(art) << art.name << " is drawn";
  EXPECT_EQ(art.name, "Sprites/Game/add" + gain.substr(1)) << "the label's picture reads " << gain;

  std::vector<eng::Text*> texts;
  game::DlgManage::Instance()->dlgHelpInGame->GetComponentsInChildren(texts, true);
  int lines = 0;
  for (const eng::Text* t : texts)
    if (t->text.find("adds time") != std::string::npos) {
      ++lines;
      EXPECT_NE(t->text.find(gain + " adds time"), std::string::npos) << t->text;
    }
  EXPECT_EQ(lines, 1) << "the help's props page";
}

TEST(PropButtons, AFreePropCostsNothingEvenWithNoneInStore) {
  HudWorld h(3, 3);
  // Adding the negated count leaves zero whatever the store began with. The button must still read
  // as free, so being free outranks being empty.
  h.record().SetPropFindCount(-h.record().GetPropFindCount());
  h.ui().UpdatePropButton();
  ASSERT_EQ(StateOf(h.ui().btFind), State::Free);
  Press(h.w, h.ui().btFind);
  EXPECT_EQ(h.board().lsHintBlock.size(), 2u);
  EXPECT_EQ(h.record().GetPropFindCount(), 0);
  EXPECT_FALSE(h.buy()->IsActive()) << "a free prop is never offered for sale";
}

TEST(PropButtons, WithNoneLeftAPressOffersThePropAndNeverGoesBelowZero) {
  {
  // The block ends this world before the next one is built, so the two scenes do not exist side by
  // side.
  HudWorld h;
  // Minus the count plus one leaves exactly one in store, so the first press spends the last and
  // the second has to open the dialog.
  h.record().SetPropTimeCount(-h.record().GetPropTimeCount() + 1);
  const float before = h.board().flMaxTime;
  Press(h.w, h.ui().btTime);
  Press(h.w, h.ui().btTime);  // the second tap finds none left
  EXPECT_EQ(h.record().GetPropTimeCount(), 0);
  EXPECT_TRUE(h.buy()->IsActive());
  // The dialog's index names the prop on offer: 0 is find, 1 shuffle and 2 time.
  EXPECT_EQ(h.buy()->CurrentIndex, 2);
  // Two presses cost two frames, but the 11 s come in once; a second grant would land near 22 s.
  EXPECT_NEAR(h.board().flMaxTime, before + 11 - 2.f / 60, 0.05f) << "time added once";
  }
  HudWorld f;
  // The buttons are not refreshed after this, so the press itself has to notice the empty store.
  f.record().SetPropFindCount(-2);
  Press(f.w, f.ui().btFind);
  EXPECT_TRUE(f.buy()->IsActive());
  EXPECT_EQ(f.buy()->CurrentIndex, 0);
  EXPECT_TRUE(f.board().lsHintBlock.empty()) << "the board is not asked";
  Press(f.w, f.ui().btFindPlus);  // under the dialog's backdrop: nothing
  EXPECT_EQ(f.record().GetPropFindCount(), 0);
}

TEST(BuyPropDlg, BuysForExactlyThePriceAndUsesFindAndTimeAtOnce) {
  struct Case {
    int prop, coins;
    bool sold;
  };
  // The rows sit on the edges of the prices: 199 fails and 200 buys a find, 999 fails and 1000
  // buys time, and 300 is just enough for a shuffle.
  for (const Case& c : {Case{0, 199, false}, Case{0, 200, true}, Case{1, 300, true}, Case{2, 999, false},
                        Case{2, 1000, true}}) {
    const std::string name = "prop " + std::to_string(c.prop) + " with " + std::to_string(c.coins);
    HudWorld h;
    // A recording dialog takes the shop's place, so the test can see whether too few coins sent
    // the player there.
    RecordingDialog* shop = AddTestDialog(DlgType::SHOP);
    DataManage& r = h.record();
    r.SetPropFindCount(-r.GetPropFindCount());
    r.SetPropShuffaCount(-r.GetPropShuffaCount());
    r.SetPropTimeCount(-r.GetPropTimeCount());
    // The coin setter adds as well, so the difference to the present balance leaves exactly
    // c.coins.
    r.SetCoinCount(c.coins - r.GetCoinCount());
    h.ui().UpdatePropButton();
    const eng::Ref<eng::Button> bts[3] = {h.ui().btFindPlus, h.ui().btShuffaPlus, h.ui().btTimePlus};
    Press(h.w, bts[c.prop]);
    game::BuyPropDlg* dlg = h.buy();
    ASSERT_TRUE(dlg->IsActive()) << name;
    // The panel has to finish sliding in first, because a press on buy while it moves is ignored.
    h.w.Step(0.3f);
    EXPECT_EQ(h.board()._GameType, GameType::Pause) << name << ": the board waits behind the dialog";
    // The board is paused here, so the clock stands still and the check below needs no allowance
    // for frames.
    const float time = h.board().flMaxTime;
    Press(h.w, dlg->btBuy);
    // Each sold row spends its last coin on the first tap. A second tap that got through would
    // find no coins and open the shop, which the next check rules out.
    Press(h.w, dlg->btBuy);  // a double tap
    EXPECT_EQ(shop->IsActive(), !c.sold) << name;
    EXPECT_EQ(r.GetCoinCount(), c.sold ? c.coins - game::BuyPropDlg::GoldCount[static_cast<size_t>(c.prop)] : c.coins)
        << name << ": sold once";
    EXPECT_EQ(r.GetPropFindCount(), 0) << name << ": a bought find is used at once";
    EXPECT_EQ(r.GetPropShuffaCount(), c.sold && c.prop == 1 ? 1 : 0) << name << ": a bought shuffle is kept";
    EXPECT_EQ(r.GetPropTimeCount(), 0) << name << ": a bought add-time is used at once";
    EXPECT_NEAR(h.board().flMaxTime, time + (c.sold && c.prop == 2 ? 11 : 0), 0.01f) << name;
    if (!c.sold) continue;
    EXPECT_TRUE(h.bridge.plugin->Sent(game::AdjustToken::kPropBuy[static_cast<size_t>(c.prop)])) << name;
    h.w.Step(0.3f);
    EXPECT_FALSE(dlg->gameObject()->activeSelf()) << name;
    EXPECT_EQ(h.board()._GameType, GameType::Start) << name << ": play goes on";
    // The hint from a bought find has to outlast the closing of the dialog, so its two marked
    // tiles are checked once play is running again.
    EXPECT_EQ(h.board().lsHintBlock.size(), c.prop == 0 ? 2u : 0u) << name;
  }
}

TEST(BuyPropDlg, ClosingResumesTheBoardWithItsTilesShown) {
  HudWorld h;
  h.record().SetPropShuffaCount(-2);
  Press(h.w, h.ui().btShuffa);
  game::BuyPropDlg* dlg = h.buy();
  h.w.Step(0.4f);
  ASSERT_EQ(h.board()._GameType, GameType::Pause);
  EXPECT_FALSE(h.w.TileAt(2, 1)->transFront->activeSelf()) << "tiles face-down while it shows";
  Press(h.w, dlg->btClose);
  h.w.Step(0.8f);
  EXPECT_EQ(h.board()._GameType, GameType::Start);
  EXPECT_TRUE(h.w.TileAt(2, 1)->transFront->activeSelf());
}

TEST(HudButtons, PauseAndTheBackKeyOpenThePauseDialogOnlyWhileAGameRuns) {
  HudWorld h;
  RecordingDialog* pause = AddTestDialog(DlgType::PAUSE);
  Press(h.w, h.ui().btPause);
  EXPECT_TRUE(pause->IsActive());
  EXPECT_EQ(h.board()._GameType, GameType::Pause);
  game::DlgManage::Instance()->ShowDlg(DlgType::PAUSE, false, false, true);
  h.board().OnResume();
  h.w.Frame();
  eng::Input::QueueKey(eng::Key::Back);
  h.w.Frame();
  EXPECT_TRUE(pause->IsActive()) << "the back key does the same";
  const size_t hooks = pause->lsHook.size();
  eng::Input::QueueKey(eng::Key::Back);
  h.w.Frame();
  ASSERT_EQ(pause->lsHook.size(), hooks + 1);
  EXPECT_EQ(pause->lsHook.back().name, "PushBegin") << "while paused the key closes the open dialog, never opens one";
}

TEST(HudButtons, WithoutAPauseDialogInTheScenePlayGoesOn) {
  HudWorld h;
  // With no dialog there is nothing for the player to close, so a board left paused by the button
  // would stay that way.
  game::DlgManage::Instance()->dlgPause = {};  // a scene without one
  Press(h.w, h.ui().btPause);
  EXPECT_EQ(h.board()._GameType, GameType::Start);
  h.w.Step(0.5f);
  EXPECT_TRUE(h.w.TileAt(2, 1)->transFront->activeSelf()) << "never stuck face-down";
}

TEST(HudButtons, TheEditorButtonShowsOnlyForDevelopersAndOpensNothingYet) {
  {
    HudWorld h;
    EXPECT_FALSE(Shown(h.ui().btEditor));
  }
  const DevOptionsScope editor({.blEditor = true});
  HudWorld h;
  ASSERT_TRUE(Shown(h.ui().btEditor));
  Press(h.w, h.ui().btEditor);
  EXPECT_EQ(h.board()._GameType, GameType::Pause) << "the editor opens over the paused game";
}

TEST(VideoGift, OfferedTwentyMinutesAfterTheLastVideoRewardWhenAVideoIsReady) {
  struct Case {
    const char* name;
    int sinceVideo;  // seconds since the last video reward; -1: never
    bool ready, shown;
  };
  for (const Case& c : {Case{"never", -1, true, true}, Case{"1200 s", 1200, true, false},
                        Case{"1201 s", 1201, true, true}, Case{"no video ready", -1, false, false}}) {
    // The clock guard comes before the world, and the video stamp has to be set before the first
    // frames. HudWorld runs those frames in its constructor, so the scene is put together by hand
    // here.
    endlevel::ClockGuard time;
    GameWorld w = GameWorld::WithRecord(ThreePairs(), {.level = 8, .start = false});
    endlevel::PluginGuard bridge;
    bridge.plugin->blVideo = c.ready;
    // A negative value leaves the stamp unset, as for a player with no video reward yet. Otherwise
    // the stamp is taken now and the clock moved on: 1200 s still hides the gift and 1201 s shows
    // it, so the wait must be exceeded, not just reached.
    if (c.sinceVideo >= 0) {
      DataManage::Instance()->SetLifeByVideoTime();
      time.clock.AdvanceSeconds(c.sinceVideo);
    }
    w.Frame(2);
    EXPECT_EQ(Shown(w.ui()->btVideo), c.shown) << c.name;
  }
}

TEST(VideoGift, AFinishedVideoOpensTheRewardAtOnceAndItsCoinsStay) {
  HudWorld h;
  ASSERT_TRUE(Shown(h.ui().btVideo));
  const int coins = h.record().GetCoinCount();
  Press(h.w, h.ui().btVideo);
  EXPECT_TRUE(h.bridge.plugin->Sent(game::AdjustToken::kVideoGift));
  // No finished video is reported after the first press, which stands for a video closed early.
  h.w.Step(1);
  EXPECT_TRUE(Shown(h.ui().btVideo)) << "closed early: no gift, the button stays";
  game::RewardDlg* reward = game::DlgManage::Instance()->dlgReward->GetComponent<game::RewardDlg>();
  EXPECT_FALSE(reward->IsActive());

  Press(h.w, h.ui().btVideo);
  h.bridge.FinishVideo();
  EXPECT_TRUE(reward->IsActive());
  EXPECT_FALSE(reward->IsMoving()) << "opened without its slide";
  EXPECT_FALSE(Shown(h.ui().btVideo));
  EXPECT_EQ(h.record().TestLifeByVideoTime(), 0);
  // The second answer must not pay again; the balance below allows for a single amount.
  h.bridge.FinishVideo();  // a repeated answer
  h.w.Step(1.2f);
  ASSERT_GT(reward->PaidCoins(), 0);
  // The amount can be any of three, so it is read from the dialog and the balance and label are
  // compared with it.
  const int paid = reward->PaidCoins();
  EXPECT_TRUE(paid == 20 || paid == 30 || paid == 40) << paid;
  EXPECT_EQ(h.record().GetCoinCount(), coins + paid) << "one amount, added when the box opened";
  EXPECT_EQ(endlevel::TextOf(eng::Ref<eng::Text>(reward->objIcon->Find("txtCount")->GetComponent<eng::Text>())),
            "*" + std::to_string(paid));
  EXPECT_EQ(h.board()._GameType, GameType::Pause);
  Press(h.w, reward->btClaim);
  EXPECT_FALSE(reward->gameObject()->activeSelf()) << "claim closes at once";
  h.w.Step(0.6f);
  EXPECT_EQ(h.board()._GameType, GameType::Start);
  // The coins were added when the box opened, so the claim must leave the balance as it was.
  EXPECT_EQ(h.record().GetCoinCount(), coins + paid);
}

TEST(BuyPropDlg, APressWhileItSlidesBuysNothing) {
  HudWorld h;
  DataManage& r = h.record();
  r.SetPropShuffaCount(-r.GetPropShuffaCount());
  h.ui().UpdatePropButton();
  const int coins = r.GetCoinCount();
  Press(h.w, h.ui().btShuffaPlus);
  game::BuyPropDlg* dlg = h.buy();
  ASSERT_TRUE(dlg->IsMoving());
  // This press comes before any time is stepped, so the panel is still on its way in and the coins
  // must not change.
  Press(h.w, dlg->btBuy);
  EXPECT_EQ(r.GetCoinCount(), coins) << "the panel is still sliding in";
  h.w.Step(0.3f);
  Press(h.w, dlg->btBuy);
  EXPECT_EQ(r.GetCoinCount(), coins - 300);
  EXPECT_TRUE(dlg->IsMoving()) << "sliding out";
  // The sale has started the slide out, so this press is ignored too: 300 coins are gone once and
  // one shuffle is in store.
  Press(h.w, dlg->btBuy);
  EXPECT_EQ(r.GetCoinCount(), coins - 300);
  EXPECT_EQ(r.GetPropShuffaCount(), 1);
}

// The HUD's counts are kept as "*N" and drawn as "×N", each beside what it counts: the tiles
// left behind a tile of the player's skin, the combo behind its word.
TEST(HudCounts, EachCountIsDrawnWithItsSignBesideWhatItCounts) {
  HudWorld h;
  struct Case {
    eng::Text* value;
    const char* beside;  // a child picture, or a sibling word
  };
  eng::GameObject* hud = h.ui().gameObject();
  for (const Case c : {Case{h.ui().txtCanClearBlock.Get(), "icon"}, Case{h.ui().txtComboCount.Get(), "lbCombo"}}) {
    ASSERT_TRUE(c.value);
    const std::string kept = c.value->text;
    ASSERT_EQ(kept.substr(0, 1), "*") << kept;
    eng::GameObject* face = c.value->gameObject()->Find("times");
    ASSERT_TRUE(face) << c.beside;
    EXPECT_EQ(face->GetComponent<eng::Text>()->text, "\u00D7" + kept.substr(1));
    EXPECT_FALSE(c.value->enabled()) << "only the face draws";
    eng::GameObject* mark = face->Find(c.beside);
    if (!mark) mark = hud->Find(c.beside);
    ASSERT_TRUE(mark && mark->activeInHierarchy()) << c.beside;
  }
  EXPECT_EQ(hud->Find("lbCombo")->GetComponent<eng::Text>()->text, "Combo");
  // The face follows the value as the board writes it.
  h.w.Tap(2, 1);
  h.w.Tap(3, 1);
  h.w.Frame(2);
  EXPECT_EQ(h.ui().txtCanClearBlock->gameObject()->Find("times")->GetComponent<eng::Text>()->text,
            "\u00D7" + h.ui().txtCanClearBlock->text.substr(1));
}

// The tile beside the tiles-left count is big enough to read as a tile (twice the height of the
// count's capitals at the least) and keeps clear of the clock bar, the first star, the level's
// number and, on the guided first level, the rule's words under it: in both skins and in a
// phone's, a tall phone's and a wide window.
TEST(HudCounts, TheTileBesideTheCountReadsAsATileAndKeepsClearOfItsNeighbours) {
  std::ifstream in(std::string(TILELINK_SOURCE_DIR) + "/Resources/LevelData/section.json");
  std::stringstream file;
  file << in.rdbuf();
  struct Case {
    int skin, w, h;
  };
  auto box = [](eng::GameObject* go) {
    eng::Vec2 c[4];
    eng::RectTransform::Of(go)->GetCanvasCorners(c);
    return eng::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  // A text's words: its box narrowed to what the words take, as they are aligned in it.
  auto words = [&](eng::Text* t) {
    eng::Rect r = box(t->gameObject());
    const float w = std::min(r.w, t->preferredWidth()), h = std::min(r.h, t->preferredHeight());
    if (t->alignment == eng::Text::Anchor::MiddleLeft) r.w = w;
    r.y += (r.h - h) / 2;
    r.h = h;
    return r;
  };
  auto overlap = [](const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (const Case c : {Case{0, 540, 960}, Case{1, 540, 960}, Case{0, 540, 1170}, Case{1, 1280, 720}}) {
    const std::string where = "skin " + std::to_string(c.skin) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
    GameWorld w = GameWorld::WithLevel(file.str(), {.chapter = 0, .level = 1, .seed = 3, .start = false});
    eng::PlayerPrefs::SetInt("game_skin_key", c.skin);
    w.renderer().SetWindowSize(c.w, c.h);
    eng::SceneManager::LoadScene(game::kGameSceneName);
    w.Frame(3);
    w.PlayUntilStarted();
    eng::GameObject* hud = w.ui()->gameObject();
    eng::Text* count = w.ui()->txtCanClearBlock->gameObject()->Find("times")->GetComponent<eng::Text>();
    eng::GameObject* icon = count->gameObject()->Find("icon");
    ASSERT_TRUE(icon) << where;
    const eng::Rect tile = box(icon);
    EXPECT_GE(tile.h, 2 * 0.72f * count->usedFontSize()) << where << ": the tile beside " << count->text;
    EXPECT_FALSE(overlap(tile, words(count))) << where;
    EXPECT_FALSE(overlap(tile, box(hud->Find("timeProgressBarFrame")))) << where;
    EXPECT_FALSE(overlap(tile, box(hud->Find("objStar1")))) << where;
    EXPECT_FALSE(overlap(tile, words(w.ui()->txtLevel.Get()))) << where;
    EXPECT_GE(tile.x, 0.f) << where << ": on the screen";
    eng::GameObject* rule = eng::GameObject::FindByName("objTutorialRule");
    ASSERT_TRUE(rule && rule->activeInHierarchy()) << where;
    EXPECT_FALSE(overlap(tile, words(rule->GetComponent<eng::Text>()))) << where << ": the rule's words";
  }
}
