#include "dialogs/VideoDlg.h"

#include <string>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "hud/GameUI.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {
namespace {

void Close(bool blSlide) {
  if (DlgManage* dlg = DlgManage::Instance()) {
    if (blSlide)
      dlg->ShowDlg(DlgType::PLAYVIDEO, false, true, true);
    else
      dlg->ShowDlg(DlgType::PLAYVIDEO, false, false, true);
  }
}

void Track(std::string_view token) { OrvanAdSDK::AdjustTrackEvent(std::string(token)); }

}  // namespace

// PopBegin calls this too, so the flag keeps the handlers from being wired twice.
void VideoDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btClose, [this] { OnClose(); });
  dlgkit::Wire(btPlayVideo, [this] { OnPlayVideo(); });
  dlgkit::Wire(btBuy, [this] { OnBuy(); });
  dlgkit::Wire(balance.button, [this] { OnBuyCoins(); });
  balance.Find();
}

void VideoDlg::PopBegin() {
  Start();
  blDone = false;
  ++nVideoRequest;  // an answer to an earlier opening's video no longer counts
  balance.Follow(true);

  eng::Button* buy = btBuy.Get();
  // The coin button's x is kept once, before the code below can move it to 0; read on a later
  // opening it could be that 0, and the side place would be lost.
  if (buy && !blBuyXKnown) {
    flBuyX = buy->gameObject()->transform().localPosition().x;
    blBuyXKnown = true;
  }
  const Board* board = Board::Instance();
  EventManage* events = EventManage::Instance();
  // The draw comes last, after the board's last continue and the video have been checked. A 7
  // offers the video, a 6 does not.
  const bool blOffer = (!board || board->reliveType != ReliveType::Video) && events && events->HasVideo() &&
                       eng::Random::Global().Range(0, 10) > 6;
  dlgkit::SetShown(btPlayVideo, blOffer);
  if (buy) {
    eng::Transform& t = buy->gameObject()->transform();
    const eng::Vec3 at = t.localPosition();
    t.SetLocalPosition({blOffer ? flBuyX : 0, at.y, at.z});
  }
  if (blOffer) Track(AdjustToken::kContinueVideoOffered);
}

void VideoDlg::Update() {
  balance.Tick();
}

void VideoDlg::PushEnd() { balance.Follow(false); }

void VideoDlg::OnClose() {
  if (Busy()) return;
  blDone = true;
  dlgkit::Play(eAudioType::SOUND_LOSE);
  Board* board = Board::Instance();
  if (board) board->reliveType = ReliveType::Coins;
  Close(false);
  if (board) {
    board->OnResume();
    board->OnGameOver();
  }
}

void VideoDlg::OnBuy() {
  if (Busy()) return;
  DataManage* record = DataManage::Instance();
  // With 999 coins the press leads to the shop and blDone stays false, so the offer is still open
  // afterwards; with 1000 it goes through and leaves 0.
  if (!record || record->GetCoinCount() < kContinueCoins) {
    OnBuyCoins();
    return;
  }
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  blDone = true;
  Track(AdjustToken::kContinueCoins);
  Board* board = Board::Instance();
  if (board) board->reliveType = ReliveType::Coins;
  record->SetCoinCount(-kContinueCoins);
  balance.Show();
  if (board) board->onTime();
  Continue();
}

void VideoDlg::OnPlayVideo() {
  if (Busy()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  Track(AdjustToken::kContinueVideo);
  EventManage* events = EventManage::Instance();
  if (!events) return;
  // If the opening made the count 1, this press makes it 2; a second press or a reopening makes it
  // 3, and the answer carrying 2 is dropped.
  const int request = ++nVideoRequest;
  const eng::Ref<VideoDlg> self = this;
  events->PlayVideo([self, request] {
    // Only a completed video of this opening counts, once.
    if (!self || request != self->nVideoRequest || self->Busy()) return;
    self->blDone = true;
    Board* board = Board::Instance();
    if (board) {
      board->reliveType = ReliveType::Video;
      board->onTime5();
    }
    self->Continue();
  });
}

void VideoDlg::Continue() {
  if (GameUI* ui = GameUI::Instance()) ui->blPlayDaoJiShi = false;
  Close(true);
  dlgkit::ResumeMusic();
  if (Board* board = Board::Instance()) board->OnResume();
}

void VideoDlg::OnBuyCoins() { balance.OpenShop(*this); }

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

VideoDlg* BuildVideoDlg(GameObject* parent) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "VideoDlg", {900, 940});
  auto* dlg = d.root->AddComponent<VideoDlg>();
  MakeTitle(d.panel, "Out of Time!");
  dlg->btClose = CloseButton(d.panel);
  MakeImage(d.panel, "clock", UiArt("prop_time"), {0, 235}, {200, 200});
  Ink(d.panel, "lbInfo", "Keep playing with more time?", {0, 80}, {780, 70}, 44);
  dlg->btBuy = MarkedButton(d.panel, "btBuy", "button_green", "1000", UiArt("coin"), {80, 80}, {-200, -140},
                            {360, 150});
  dlg->btPlayVideo = MarkedButton(d.panel, "btPlayVideo", "button_orange", "Free", GameArt("video_mark"), {80, 60},
                                  {200, -140}, {360, 150});
  // What each button gives, above it (it moves with its button), and what it costs on it.
  struct Offer {
    eng::Button* bt;
    int seconds;
    const char* price;
  };
  for (const Offer o : {Offer{dlg->btBuy.Get(), VideoDlg::kCoinContinueSeconds, "for 1000 coins"},
                        Offer{dlg->btPlayVideo.Get(), VideoDlg::kVideoContinueSeconds, "for a video"}}) {
    const float top = eng::RectTransform::Of(o.bt->gameObject())->sizeDelta.y / 2;
    Ink(o.bt->gameObject(), "lbGain", "+" + std::to_string(o.seconds) + " seconds", {0, top + 58}, {360, 50}, 40);
    Ink(o.bt->gameObject(), "lbPrice", o.price, {0, top + 16}, {360, 40}, 30);
  }
  // The balance is what the player holds, not a second price.
  dlg->balance.button = MakeCoinButton(d.panel, "btBuyCoins", {110, -330});
  eng::Text* has = Ink(d.panel, "lbBalance", "You have", {-180, -330}, {260, 60}, 40);
  has->alignment = eng::Text::Anchor::MiddleRight;
  eng::Text* gold = FindText(dlg->balance.button.Get() ? dlg->balance.button->gameObject() : nullptr, "txtGold");
  ShowTimes(gold, "", "\u00D7");
  return dlg;
}

}  // namespace game
