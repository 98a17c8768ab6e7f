#include "hud/LifeAndCoin.h"

#include <string>

#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/ShopDlg.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "player/DataManage.h"

namespace game {
namespace {

constexpr float kUnlimitedTimeMaxSize = 44;  // as "Full" and the day count

// Gives null for a button that is not set; the Shown helpers skip an empty reference, so showing
// or hiding its label then does nothing.
eng::Text* ChildText(const eng::Ref<eng::Button>& bt, const char* name) {
  return bt ? dlgkit::FindText(bt->gameObject(), name) : nullptr;
}

eng::GameObject* Child(const eng::Ref<eng::Button>& bt, const char* name) {
  return bt ? bt->gameObject()->Find(name) : nullptr;
}

void Shown(const eng::Ref<eng::Text>& t, bool on) {
  if (eng::Text* txt = t.Get()) txt->gameObject()->SetActive(on);
}

void Shown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

void Open(DlgType type) {
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(type, true, true, true);
}

}  // namespace

void LifeAndCoin::Start() {
  blUpdateTime = false;
  txtTime = ChildText(btLife, "txtTime");
  txtLifeCount = ChildText(btLife, "txtCount");
  txtDay = ChildText(btLife, "txtDay");
  transFullLife = Child(btLife, "full");
  transFullIcon = Child(btLife, "fullIcon");
  txtCoinCount = ChildText(btCoin, "txtCount");
  dlgkit::Wire(btLife, [this] { OnShowLive(); });
  dlgkit::Wire(btCoin, [this] { OnShowShop(); });
  dlgkit::Wire(btSetting, [this] { OnSetting(); });
  ShowCoins();
  // The returned seconds are dropped here; the call comes before UpdateLife so that the life count
  // is read after the record has worked out its timer.
  if (DataManage* record = DataManage::Instance()) record->GetTimeDaoJiShi();
  UpdateLife();
}

void LifeAndCoin::ShowCoins() {
  if (const DataManage* record = DataManage::Instance())
    dlgkit::SetText(txtCoinCount, std::to_string(record->GetCoinCount()));
}

void LifeAndCoin::UpdateLife() {
  DataManage* record = DataManage::Instance();
  if (!record) return;
  const int u = record->TestJianLifeCount();
  const int n = record->GetLifeCount();
  if (u <= 0) {
    // The unlimited heart goes with its period, also when that ends with the header on screen.
    Shown(transFullIcon, false);
    Shown(txtDay, false);
    if (n < DataManage::m_InitLifeCount) {
      Shown(transFullLife, false);
      Shown(txtTime, true);
      Shown(txtLifeCount, true);
      dlgkit::SetText(txtLifeCount, std::to_string(n));
      if (eng::Text* t = txtTime.Get()) {
        t->fontSize = 32;
        t->bestFit = false;
      }
      blUpdateTime = true;
    } else {
      Shown(transFullLife, true);
      Shown(txtTime, false);
      Shown(txtLifeCount, false);
      blUpdateTime = false;
    }
    return;
  }
  Shown(transFullLife, false);
  Shown(transFullIcon, true);
  Shown(txtTime, false);
  Shown(txtLifeCount, false);
  Shown(txtDay, false);
  if (u == DataManage::m_NoLimit) {
    Shown(transFullLife, true);
    blUpdateTime = false;
  } else if (u < 86400) {
    Shown(txtTime, true);
    if (eng::Text* t = txtTime.Get()) {
      // The longer h:m:s form: 25 at the least, grown to fill its box up to the size of "Full"
      // and of the day count shown in its place, so it reads at a glance.
      t->fontSize = 25;
      t->bestFit = true;
      t->minSize = 25;
      t->maxSize = kUnlimitedTimeMaxSize;
    }
    blUpdateTime = true;
  } else {
    Shown(txtDay, true);
    dlgkit::SetText(txtDay, std::to_string(u / 86400) + "D");
    blUpdateTime = false;
  }
}

void LifeAndCoin::Update() {
  // The balance follows purchases and gifts made anywhere (the shop among them); the lives'
  // look is read again with it, so a period bought in the shop shows without a timer running.
  if (eng::Time::frameCount() % 20 == 0) {
    ShowCoins();
    // With the timer running, the call at the end of this method already refreshes the look each
    // frame.
    if (!blUpdateTime) UpdateLife();
  }
  if (!blUpdateTime) return;
  DataManage* record = DataManage::Instance();
  if (!record) return;
  const int u = record->TestJianLifeCount();
  if (u <= 0)
    dlgkit::SetText(txtTime, dlgkit::MinSec(record->GetTimeDaoJiShi()));
  else
    dlgkit::SetText(txtTime, u >= 3600 ? dlgkit::HourMinSec(u) : dlgkit::MinSec(u));
  // Comes after the text, so a period that ran out or a life that filled the count changes the
  // look, and the flag, in the same frame.
  UpdateLife();
}

void LifeAndCoin::OnSetting() {
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  Open(DlgType::SETTING);
}

void LifeAndCoin::OnShowShop() {
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  // The counters refresh as soon as a purchase completes, before the shop slides out.
  dlgkit::OpenShop([self = eng::Ref<LifeAndCoin>(this)] {
    // The purchase may complete after this header is gone, hence the reference captured in place
    // of a bare pointer.
    if (LifeAndCoin* header = self.Get()) {
      header->ShowCoins();
      header->UpdateLife();
    }
  });
}

void LifeAndCoin::OnShowLive() {
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  Open(DlgType::LIVE);
}

LifeAndCoin* BuildLifeAndCoin(eng::GameObject* parent, float flTopInset) {
  using dlgkit::MakeImage;
  using dlgkit::MakeText;
  using dlgkit::UiArt;
  eng::GameObject* bar = eng::GameObject::Create("LifeAndCoin", parent);
  eng::RectTransform* rt = eng::RectTransform::Of(bar);
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->anchoredPosition = {0, -flTopInset};
  rt->sizeDelta = {1080, 130};
  // The buttons are assigned further down, so this relies on Start running after the function
  // returns. The child names used below must match those Start looks up.
  auto* header = bar->AddComponent<LifeAndCoin>();

  eng::Button* life = dlgkit::MakeButton(bar, "btLife", "button_orange", "", {-330, 0}, {330, 110});
  MakeImage(life->gameObject(), "heart", UiArt("heart"), {-125, 4}, {100, 100});
  eng::Text* count = MakeText(life->gameObject(), "txtCount", "5", {-125, 6}, {80, 60}, 40);
  count->outlineColor = {0.45f, 0.05f, 0.05f, 1};
  // The time, the days and "full" share one spot, and UpdateLife switches between them. The texts
  // given here are placeholders until the record is read.
  MakeText(life->gameObject(), "txtTime", "15:00", {45, 6}, {220, 70}, 32);
  eng::Text* day = MakeText(life->gameObject(), "txtDay", "", {45, 6}, {220, 70}, 44);
  day->gameObject()->SetActive(false);
  MakeText(life->gameObject(), "full", "Full", {45, 6}, {220, 70}, 44);
  MakeImage(life->gameObject(), "fullIcon", UiArt("heart_unlimited"), {-125, 4}, {100, 100})
      ->gameObject()
      ->SetActive(false);
  header->btLife = life;

  eng::Button* coin = dlgkit::MakeButton(bar, "btCoin", "button_blue", "", {40, 0}, {330, 110});
  MakeImage(coin->gameObject(), "coin", UiArt("coin"), {-125, 4}, {90, 90});
  MakeText(coin->gameObject(), "txtCount", "0", {15, 6}, {190, 70}, 44);
  MakeImage(coin->gameObject(), "plus", UiArt("plus"), {130, 4}, {60, 60});
  header->btCoin = coin;

  header->btSetting = dlgkit::MakeRoundButton(bar, "btSetting", UiArt("settings"), {410, 0}, 1);
  return header;
}

}  // namespace game
