#include "hud/GameUI.h"

#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "dialogs/BuyPropDlg.h"
#include "dialogs/DlgManage.h"
#include "dialogs/PopDlgBase.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/DevOptions.h"
#include "hud/AudioManager.h"
#include "hud/ProgressBar.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "platform/PluginOverlay.h"
#include "player/DataManage.h"

namespace game {

namespace {

// Widgets are optional: an unset reference is skipped, so a scene may leave a readout out. Wire
// and SetShown follow the same rule.
void Show(const eng::Ref<eng::Text>& widget, std::string text) {
  if (eng::Text* t = widget.Get()) t->text = std::move(text);
}

void Play(eAudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type);
}

void Track(std::string_view token) { OrvanAdSDK::AdjustTrackEvent(std::string(token)); }

void Wire(const eng::Ref<eng::Button>& bt, std::function<void()> fn) {
  if (eng::Button* b = bt.Get()) b->onClick.AddListener(std::move(fn));
}

void SetShown(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// The registry's dialog of a kind, when this scene has one.
bool HasDialog(DlgType type) {
  // Two things can be absent: the field for this kind, and the object the field refers to. Both
  // are tested, so a true result also means that DlgManage has an instance.
  DlgManage* dlg = DlgManage::Instance();
  const eng::Ref<eng::GameObject>* field = dlg ? dlg->Field(type) : nullptr;
  return field && field->Get();
}

// Anything over the board: one of the scene's dialogs, from the request that opens it to the one
// that closes it (the player has answered it then, and its slide-out shows the board again), or
// one of the plug-in's screens (a video, a purchase panel, the exit prompt).
bool BoardCovered() {
  if (const PluginOverlay* overlay = PluginOverlay::Instance(); overlay && overlay->AnyShown()) return true;
  DlgManage* dlg = DlgManage::Instance();
  if (!dlg) return false;
  for (int k = 1; k <= static_cast<int>(DlgType::EDITOR); ++k) {
    const eng::Ref<eng::GameObject>* field = dlg->Field(static_cast<DlgType>(k));
    const eng::GameObject* root = field ? field->Get() : nullptr;
    if (!root || !root->activeSelf()) continue;
    const PopDlgBase* pop = root->GetComponent<PopDlgBase>();
    if (!pop || pop->IsActive()) return true;
  }
  return false;
}

// Once the result is decided (the moments between the winning pair and the win dialog, the loss
// hint) a prop press does nothing at all: no use, no sale.
bool Decided(const Board& board) {
  return board._GameType == GameType::Win || board._GameType == GameType::GameOver;
}

}  // namespace

void GameUI::Start() {
  if (!blWired) {
    blWired = true;
    Wire(btPause, [this] { onPause(); });
    Wire(btVideo, [this] { onVideo(); });
    Wire(btEditor, [this] { onEditor(); });
    Wire(btFind, [this] { onFind(); });
    Wire(btFindPlus, [this] { onFind(); });
    Wire(btShuffa, [this] { onShuffle(); });
    Wire(btShuffaPlus, [this] { onShuffle(); });
    Wire(btTime, [this] { onTime(); });
    Wire(btTimePlus, [this] { onTime(); });
  }
  blPlayDaoJiShi = false;
  Show(txtScore, "0");
  Show(txtLevel, "1");
  Show(txtCanClearBlock, "0");
  Show(txtTime, "00:00");
  Show(txtComboCount, "*0");
  if (ProgressBar* bar = comboProgressBar.Get()) {
    bar->_Value = 0;
    bar->Init();
  }
  DataManage* record = DataManage::Instance();
  EventManage* events = EventManage::Instance();
  if (record && record->TestLifeByVideoTime() > kVideoGiftWaitSec && events && events->HasVideo())
    if (eng::Button* video = btVideo.Get()) video->gameObject()->SetActive(true);
  if (eng::Button* editor = btEditor.Get()) editor->gameObject()->SetActive(Dev().blEditor);
  UpdatePropButton();
}

void GameUI::Update() {
  // Before the board's tweens step this frame, so a cover that came up since the last frame
  // costs the clock nothing.
  if (Board* board = Board::Instance()) board->HoldForOverlay(BoardCovered());
  if (eng::Input::GetKeyDown(eng::Key::Back)) onPause();
}

void GameUI::SetScore(int nScore) { Show(txtScore, std::to_string(nScore)); }

void GameUI::SetLevel(int nLevel) {
  const DataManage* record = DataManage::Instance();
  // The big level is stored from 0 and shown from 1: a stored 0 with nLevel 5 reads "1-5". A
  // missing record counts as 0.
  Show(txtLevel, std::to_string((record ? record->m_CurrentBigLevel : 0) + 1) + "-" + std::to_string(nLevel));
}

void GameUI::SetComboCount(int nCount) { Show(txtComboCount, "*" + std::to_string(nCount)); }

void GameUI::SetCanClearBlock(int nCount) { Show(txtCanClearBlock, "*" + std::to_string(nCount)); }

void GameUI::LoseStar(const eng::Ref<eng::GameObject>& objStar) {
  Play(eAudioType::SOUND_LOST_STAR);
  if (eng::GameObject* star = objStar.Get()) {
    // A star may be a canvas image or a sprite in the world, so both components are tried. The
    // object stays in place and only its picture changes.
    if (auto* image = star->GetComponent<eng::Image>()) image->sprite = spHuiStar;
    if (auto* sprite = star->GetComponent<eng::SpriteRenderer>()) sprite->sprite = spHuiStar;
  }
}

void GameUI::SetTime(float nTime, float flProgress) {
  // Stars go in order, third then second, and the first is not taken here. Falling to 0.43 takes
  // the third and leaves a count of 2; falling to 0.21 takes the second and leaves 1. The count
  // stops a star being taken again on later calls, and progress that rises again gives none back.
  if (flProgress < 0.215f) {
    if (nStarCount == 2) {
      LoseStar(objStar2);
      nStarCount = 1;
    }
  } else if (flProgress < 0.44f && nStarCount == 3) {
    LoseStar(objStar3);
    nStarCount = 2;
  }

  // Fractions are cut off, not rounded: 75.9 seconds gives 1 minute and 15 seconds, shown as
  // "01:15".
  const int minutes = static_cast<int>(nTime / 60);
  const int seconds = static_cast<int>(std::fmod(nTime, 60.f));
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  Show(txtTime, text);

  // True while the readout shows 00:09, that is, from 9 up to just under 10 seconds left. The
  // calls in that second would each start a countdown, so the flag lets one through until Start
  // clears it.
  if (minutes == 0 && seconds == 9 && !blPlayDaoJiShi) {
    blPlayDaoJiShi = true;
    StartCoroutine(RunDaoJiShi());
  }
}

eng::Task GameUI::RunDaoJiShi() {
  for (int i = 0; i < 10; ++i) {
    // The ticks count the clock's last seconds, so they wait with it while the board is covered.
    while (Board::Instance() && Board::Instance()->IsHeld()) co_await eng::NextFrame();
    Play(eAudioType::SOUND_DAOJISHI);
    co_await eng::Wait(1);
  }
}

// ---------------------------------------------------------------- prop buttons

bool GameUI::ShowProp(const eng::Ref<eng::Button>& bt, int nLimit, int nCount, int L, int U) {
  eng::Button* button = bt.Get();
  eng::GameObject* parent = button ? button->gameObject()->parent() : nullptr;
  if (!parent) return false;
  eng::GameObject* dot = parent->Find("dot");
  eng::GameObject* plus = parent->Find("plus");
  eng::GameObject* suo = parent->Find("suo");
  eng::GameObject* lbCount = dot ? dot->Find("lbCount") : nullptr;
  eng::GameObject* wuxian = dot ? dot->Find("wuxian") : nullptr;
  if (L <= nLimit && U <= nLimit) {
    SetShown(plus, false);
    SetShown(dot, false);
    SetShown(button->gameObject(), false);
    SetShown(suo, true);
    return false;
  }
  SetShown(button->gameObject(), true);
  SetShown(suo, false);
  if (L == nLimit + 1 && U == nLimit + 1) {
    SetShown(plus, false);
    SetShown(dot, true);
    SetShown(lbCount, false);
    SetShown(wuxian, true);
    return true;
  }
  SetShown(wuxian, false);
  SetShown(lbCount, true);
  if (nCount <= 0) {
    SetShown(plus, true);
    SetShown(dot, false);
  } else {
    SetShown(plus, false);
    SetShown(dot, true);
    if (eng::Text* t = lbCount ? lbCount->GetComponent<eng::Text>() : nullptr)
      t->text = std::to_string(nCount);
  }
  return false;
}

void GameUI::UpdatePropButton() {
  const DataManage* record = DataManage::Instance();
  if (!record) return;
  // The limits are in the order find, shuffle, time, the same order as the index passed to
  // OpenBuyProp. A true result sets the free flag; a false one leaves the flag as it was.
  const int L = record->GetQuanLevel();
  const int U = record->GetAllUnlockLevelCount();
  if (ShowProp(btFind, kPropLockLevel[0], record->GetPropFindCount(), L, U)) blFind_Wx = true;
  if (ShowProp(btShuffa, kPropLockLevel[1], record->GetPropShuffaCount(), L, U)) blShuffle_Wx = true;
  if (ShowProp(btTime, kPropLockLevel[2], record->GetPropTimeCount(), L, U)) blTime_Wx = true;
}

void GameUI::OpenBuyProp(int nIndex) {
  DlgManage* dlg = DlgManage::Instance();
  PopDlgBase* pop = dlg ? dlg->ShowDlg(DlgType::BUYPROP, true, true, true) : nullptr;
  // The cast gives null both when no dialog opened and when it is of another type, so one test
  // covers both.
  if (auto* buy = dynamic_cast<BuyPropDlg*>(pop)) {
    // The dialog keeps this callback, and the HUD may be gone when it runs, so it holds a
    // reference that can be tested instead of a bare `this`.
    const eng::Ref<GameUI> self = this;
    buy->ShowDlgByType(nIndex, [self] {
      if (self) self->UpdatePropButton();
    });
  }
}

// A free prop (its introducing level) is used without a count, so it never asks to be bought;
// any other use needs one in store, so a count never goes below zero.
void GameUI::onFind() {
  Play(eAudioType::SOUND_BUTTON);
  DataManage* record = DataManage::Instance();
  Board* board = Board::Instance();
  if (!record || !board || Decided(*board)) return;
  if (!blFind_Wx && record->GetPropFindCount() <= 0) {
    OpenBuyProp(0);
    return;
  }
  // A pair is marked in play, or behind the purchase dialog that has just sold one (it shows on
  // the resume); not before the clock has started, nor in a shuffle, whose re-deal would leave
  // the marks on tiles that no longer match. The prop waits in store meanwhile.
  const bool blMarks =
      board->_GameType == GameType::Start || (board->_GameType == GameType::Pause && BoardCovered());
  if (!blMarks || !board->onFind()) return;
  Play(eAudioType::SOUND_PROP_SEEK);
  Track(AdjustToken::kPropFind);
  AddPropClickEffect(btFind.Get());
  if (!blFind_Wx) record->SetPropFindCount(-1);
  UpdatePropButton();
}

void GameUI::onShuffle() {
  Play(eAudioType::SOUND_BUTTON);
  DataManage* record = DataManage::Instance();
  Board* board = Board::Instance();
  if (!record || !board || Decided(*board)) return;
  if (!blShuffle_Wx && record->GetPropShuffaCount() <= 0) {
    OpenBuyProp(1);
    return;
  }
  if (!board->IsInPlay() || !board->onShuffle()) return;
  Track(AdjustToken::kPropShuffle);
  AddPropClickEffect(btShuffa.Get());
  if (!blShuffle_Wx) record->SetPropShuffaCount(-1);
  UpdatePropButton();
}

void GameUI::onTime() {
  Play(eAudioType::SOUND_BUTTON);
  DataManage* record = DataManage::Instance();
  Board* board = Board::Instance();
  if (!record || !board || Decided(*board)) return;
  if (!blTime_Wx && record->GetPropTimeCount() <= 0) {
    OpenBuyProp(2);
    return;
  }
  if (!board->IsInPlay()) return;
  Play(eAudioType::SOUND_PROP_TIME);
  Track(AdjustToken::kPropTime);
  AddPropClickEffect(btTime.Get());
  if (!blTime_Wx) record->SetPropTimeCount(-1);
  board->onTime();
  UpdatePropButton();
  ShowAdd10s();
}

void GameUI::ShowAdd10s() {
  if (!objAdd10s) return;
  eng::GameObject* label = eng::Instantiate(objAdd10s, gameObject());
  if (!label) return;
  label->SetActive(true);
  label->transform().SetLocalScale({1, 1, 1});
  const eng::Ref<eng::GameObject> ref = label;
  eng::Sequence seq = eng::Tweens::NewSequence().SetTarget(label->Id());
  // The label rises 420 units from where it starts over 1.8 seconds. The fade begins at 0.8 and
  // lasts 1 second, so both end together at 1.8 and the label is destroyed once it is invisible.
  seq.Append(eng::Tweens::LocalMove(*label, {0, 420, 0}, 1.8f).SetRelative());
  if (auto* img = label->GetComponent<eng::Image>()) seq.Insert(0.8f, eng::Tweens::Fade(*img, 0, 1));
  seq.OnComplete([ref] {
    if (eng::GameObject* go = ref.Get()) eng::Destroy(go);
  });
}

void GameUI::AddPropClickEffect(eng::Button* btClick) {
  if (!btClick || !objPropClickEffect) return;
  eng::GameObject* parent = btClick->gameObject()->parent();
  eng::GameObject* fx = eng::Instantiate(
      objPropClickEffect, btClick->gameObject()->transform().localPosition(), parent ? parent : gameObject());
  if (fx) eng::Destroy(fx, 1);
}

// ---------------------------------------------------------------- pause, gift, editor

void GameUI::onPause() {
  Play(eAudioType::SOUND_BUTTON);
  Board* board = Board::Instance();
  if (!board || !board->OnPause()) return;
  // Without a pause dialog in the scene the board would stay face-down with nothing to resume it.
  if (!HasDialog(DlgType::PAUSE)) {
    eng::Log("GameUI: this scene has no pause dialog; play goes on");
    board->OnResume();
    return;
  }
  // The instance needs no test of its own here, because HasDialog has just found the dialog
  // through it.
  DlgManage::Instance()->ShowDlg(DlgType::PAUSE, true, true, true);
}

void GameUI::onVideo() {
  Play(eAudioType::SOUND_BUTTON);
  Track(AdjustToken::kVideoGift);
  EventManage* events = EventManage::Instance();
  if (!events) return;
  // Each press takes a new number, and the callback compares its own with the latest. After two
  // presses the callback of request 1 sees 2 and gives nothing.
  const int request = ++nVideoRequest;
  const eng::Ref<GameUI> self = this;
  events->PlayVideo([self, request] {
    // One gift per video, and only for the latest request while the button still shows.
    if (!self || request != self->nVideoRequest) return;
    eng::Button* video = self->btVideo.Get();
    if (!video || !video->gameObject()->activeSelf()) return;
    if (DataManage* record = DataManage::Instance()) record->SetLifeByVideoTime();
    if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::REWARD, true, true, false);
    // Hiding the button also closes the gift: a repeated callback for the same request fails the
    // activeSelf test above.
    video->gameObject()->SetActive(false);
  });
}

void GameUI::onEditor() {
  Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::EDITOR, true, true, true);
}

}  // namespace game
