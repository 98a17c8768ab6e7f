#include "dialogs/LiveDlg.h"

#include <string>

#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "platform/AdjustTokens.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"

namespace game {
namespace {

void Close(bool blSlide) {
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::LIVE, false, blSlide, true);
}

void SetTextShown(const eng::Ref<eng::Text>& txt, bool on) {
  if (eng::Text* t = txt.Get()) t->gameObject()->SetActive(on);
}

}  // namespace

// PopBegin calls this before UpdateLook, so spHeart is taken from the image before the unlimited
// heart can replace it. blWired keeps the buttons from being wired twice.
void LiveDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btClose, [this] { OnClose(); });
  dlgkit::Wire(btComplete, [this] { OnClose(); });
  dlgkit::Wire(btBuy, [this] { OnBuy(); });
  dlgkit::Wire(btVideo, [this] { OnVideo(); });
  if (eng::Image* heart = imgHeart.Get()) spHeart = heart->sprite;
}

void LiveDlg::PopBegin() {
  Start();
  blUpdateTime = false;
  blBought = false;
  ++nVideoRequest;
  dbVideoAskedAt = -1;
  if (eng::Button* buy = btBuy.Get()) vecBtBuy = buy->gameObject()->transform().localPosition();
  UpdateLook();
  // The first frame already shows the time.
  if (blUpdateTime)
    if (DataManage* record = DataManage::Instance()) dlgkit::SetText(txtTime, dlgkit::MinSec(record->GetTimeDaoJiShi()));
}

void LiveDlg::PushEnd() { blUpdateTime = false; }

bool LiveDlg::VideoReady() {
  const double now = eng::Time::unscaledTime();
  if (dbVideoAskedAt < 0 || now - dbVideoAskedAt >= kVideoAskSeconds) {
    dbVideoAskedAt = now;
    EventManage* events = EventManage::Instance();
    blVideoReady = events && events->HasVideo();
  }
  return blVideoReady;
}

void LiveDlg::UpdateLook() {
  DataManage* record = DataManage::Instance();
  if (!record) return;
  const int u = record->TestJianLifeCount();
  const int n = record->GetLifeCount();
  eng::Image* heart = imgHeart.Get();
  blUnlimitedLook = u > 0;
  if (u <= 0 && n < DataManage::m_InitLifeCount) {
    dlgkit::SetShown(objInfo.Get(), true);
    dlgkit::SetShown(objInfoFull.Get(), false);
    dlgkit::SetShown(btComplete, false);
    dlgkit::SetShown(btBuy, true);
    const bool blVideo = record->TestLifeByVideoTime() > DataManage::m_LifeVideoWaitSec && VideoReady();
    dlgkit::SetShown(btVideo, blVideo);
    if (eng::Button* buy = btBuy.Get()) {
      eng::Vec3 at{0, vecBtBuy.y, vecBtBuy.z};
      if (blVideo)
        if (eng::Button* video = btVideo.Get()) {
          const eng::Vec3 v = video->gameObject()->transform().localPosition();
          at = {-v.x, v.y, v.z};
        }
      buy->gameObject()->transform().SetLocalPosition(at);
    }
    SetTextShown(txtTime, true);
    if (eng::Text* t = txtTime.Get()) t->SetEnabled(true);
    SetTextShown(txtFull, false);
    SetTextShown(txtCount, true);
    dlgkit::SetText(txtCount, std::to_string(n));
    if (heart && spHeart) heart->sprite = spHeart;
    blUpdateTime = true;
    return;
  }
  dlgkit::SetShown(objInfo.Get(), false);
  dlgkit::SetShown(objInfoFull.Get(), true);
  dlgkit::SetShown(btComplete, true);
  dlgkit::SetShown(btBuy, false);
  dlgkit::SetShown(btVideo, false);
  SetTextShown(txtTime, true);
  dlgkit::SetText(txtTime, "00:00");
  // No life is awaited: the time's place says so instead of a timer standing at zero.
  if (eng::Text* t = txtTime.Get()) t->SetEnabled(false);
  dlgkit::SetText(txtFull, FullWords(u));
  dlgkit::SetText(txtFullInfo, FullInfo(u));
  SetTextShown(txtFull, true);
  dlgkit::SetText(txtCount, std::to_string(n));
  blUpdateTime = false;
  if (u <= 0) {
    SetTextShown(txtCount, true);
    if (heart && spHeart) heart->sprite = spHeart;
  } else {
    SetTextShown(txtCount, false);
    if (heart && spHare) {
      heart->sprite = spHare;
      heart->SetNativeSize();
    }
  }
}

std::string LiveDlg::FullWords(int u) {
  if (u <= 0 || u == DataManage::m_NoLimit) return "Full";
  return dlgkit::HourMinSec(u);
}

std::string LiveDlg::FullInfo(int u) {
  if (u <= 0) return "Your lives are full!";
  if (u == DataManage::m_NoLimit) return "Unlimited lives for ever!";
  return "Unlimited lives for";
}

void LiveDlg::Update() {
  // An unlimited period may end while the dialog shows it; the look follows within 20 frames.
  if (blUnlimitedLook && eng::Time::frameCount() % 20 == 0) UpdateLook();
  // Its time left runs every frame.
  if (blUnlimitedLook)
    if (DataManage* record = DataManage::Instance()) dlgkit::SetText(txtFull, FullWords(record->TestJianLifeCount()));
  if (!blUpdateTime) return;
  DataManage* record = DataManage::Instance();
  if (!record) return;
  dlgkit::SetText(txtTime, dlgkit::MinSec(record->GetTimeDaoJiShi()));
  UpdateLook();
}

void LiveDlg::OnClose() {
  // Presses during a slide are dropped, so a close cannot start before the panel is in place or
  // while it is leaving.
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  Close(true);
}

void LiveDlg::OnBuy() {
  if (!IsActive() || IsMoving() || blBought) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  DataManage* record = DataManage::Instance();
  // 501 coins are needed for the refill of 500, as the game has always asked.
  if (!record || record->GetCoinCount() <= DataManage::m_LifeBuyCoins) {
    if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::SHOP, true, true, true);
    return;
  }
  blBought = true;
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kLifeRefill));
  {
    eng::PlayerPrefs::Batch batch;  // the lives and their price together
    record->SetCoinCount(-DataManage::m_LifeBuyCoins);
    record->SetLifeFull();
  }
  Close(false);
}

void LiveDlg::OnVideo() {
  if (!IsActive() || IsMoving() || blBought) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  EventManage* events = EventManage::Instance();
  if (!events) return;
  // Each press takes a new number, so when several requests are pending only the latest can be
  // rewarded.
  const int request = ++nVideoRequest;
  const eng::Ref<LiveDlg> self = this;
  // The answer may come after the dialog was closed, reopened or destroyed, so the callback tests
  // all of that again before it grants anything.
  events->PlayVideo([self, request] {
    if (!self || request != self->nVideoRequest || !self->IsActive() || self->blBought) return;
    self->blBought = true;
    if (DataManage* record = DataManage::Instance()) {
      record->SetLifeByVideoTime();
      record->AddLifeCount();
    }
    Close(false);
  });
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

LiveDlg* BuildLiveDlg(GameObject* parent) {
  const dlgkit::DialogParts d = dlgkit::MakeDialog(parent, "LiveDlg", {900, 940});
  auto* dlg = d.root->AddComponent<LiveDlg>();
  MakeTitle(d.panel, "Lives");
  dlg->btClose = CloseButton(d.panel);
  eng::Image* heart = MakeImage(d.panel, "imgHeart", UiArt("heart"), {0, 215}, {230, 230});
  dlg->imgHeart = heart;
  dlg->spHare = UiArt("heart_unlimited");
  eng::Text* count = MakeText(d.panel, "txtCount", "5", {0, 222}, {200, 120}, 96);
  count->outlineColor = {0.45f, 0.05f, 0.05f, 1};
  count->outlineWidth = 5;
  dlg->txtCount = count;

  GameObject* info = GameObject::Create("objInfo", d.panel);
  Place(info, {0, 40}, {800, 80});
  Ink(info, "lbInfo", "Next life in", {0, 0}, {800, 70}, 44);
  dlg->objInfo = info;
  GameObject* full = GameObject::Create("objInfoFull", d.panel);
  Place(full, {0, 40}, {800, 80});
  dlg->txtFullInfo = Ink(full, "lbInfo", "Your lives are full!", {0, 0}, {800, 70}, 44);
  full->SetActive(false);
  dlg->objInfoFull = full;
  eng::Text* time = MakeText(d.panel, "txtTime", "15:00", {0, -40}, {400, 90}, 72, kGold);
  time->outlineWidth = 4;
  dlg->txtTime = time;
  eng::Text* said = MakeText(d.panel, "txtFull", "Full", {0, -40}, {700, 90}, 72, kGold);
  said->outlineWidth = 4;
  said->gameObject()->SetActive(false);
  dlg->txtFull = said;

  dlg->btBuy = MarkedButton(d.panel, "btBuy", "button_green", "500", UiArt("coin"), {80, 80}, {-200, -250},
                            {360, 150});
  dlg->btVideo = MarkedButton(d.panel, "btVideo", "button_orange", "+1", GameArt("video_mark"), {80, 60},
                              {200, -250}, {360, 150});
  eng::Button* done = MakeButton(d.panel, "btComplete", "button_green", "OK", {0, -250}, {360, 150});
  done->gameObject()->SetActive(false);
  dlg->btComplete = done;
  return dlg;
}

}  // namespace game
