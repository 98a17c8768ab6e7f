/*
 * Lets the player pick one of two tile skins and reach the help pages, and lays the dialog out.
 * The stored skin key is what counts; the strip and the arrows only follow it. PopBegin puts them
 * in line with the key without a slide, while an arrow press goes through ChooseSkin, which stores
 * the new key and then slides the strip.
 */
#include "dialogs/SettingDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/AudioUI.h"
#include "player/DataManage.h"
#include "tiles/TileFaces.h"

namespace game {
namespace {

// A key other than 1, or no record, reads as 0, so the result is a valid index into the two
// entries of kSkinStripX.
int StoredSkin() {
  const DataManage* record = DataManage::Instance();
  return record && record->GetGameSkinKey() == 1 ? 1 : 0;
}

void SetInteractable(const eng::Ref<eng::Button>& bt, bool on) {
  if (eng::Button* b = bt.Get()) {
    b->SetInteractable(on);
    // Only the alpha changes, so the picture keeps its own tint.
    if (auto* img = b->GetComponent<eng::Image>()) img->color.a = on ? 1.f : 0.35f;  // the way already taken
  }
}

}  // namespace

void SettingDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btClose, [this] { onClose(); });
  dlgkit::Wire(btHelp, [this] { onHelp(); });
  dlgkit::Wire(btLeft, [this] { onLeft(); });
  dlgkit::Wire(btRight, [this] { onRight(); });
  // Here Start calls PopBegin, the reverse of the rating and reward dialogs, so the strip and
  // arrows match the stored skin as soon as the buttons are wired.
  PopBegin();
}

void SettingDlg::PopBegin() {
  const int skin = StoredSkin();
  // A slide still running from an earlier press would pull the strip away from the position set
  // below.
  tweenStrip.Kill();
  if (eng::GameObject* strip = objScrollContent.Get())
    strip->transform().SetLocalPosition({kSkinStripX[skin], 0, 0});
  ShowArrows(skin);
}

// Leaves one arrow usable, the one towards the other skin: right for skin 0, left for skin 1.
void SettingDlg::ShowArrows(int skin) {
  SetInteractable(btLeft, false);
  SetInteractable(btRight, false);
  SetInteractable(skin == 0 ? btRight : btLeft, true);
}

void SettingDlg::ChooseSkin(int skin) {
  if (DataManage* record = DataManage::Instance()) record->SetGameSkinKey(skin);
  ShowArrows(skin);
  // Dropping the old slide lets a quick press the other way turn the strip round from where it is,
  // instead of two tweens moving it at once.
  tweenStrip.Kill();
  if (eng::GameObject* strip = objScrollContent.Get())
    tweenStrip =
        eng::Tweens::LocalMoveX(*strip, kSkinStripX[skin], 0.7f).SetEase(eng::Ease::OutBack).SetUpdate(true);
}

void SettingDlg::onRight() {
  // Unlike onHelp and onClose, the arrows do not wait for the dialog to stop moving, as they
  // neither open nor close one.
  if (!IsActive()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  ChooseSkin(1);
}

void SettingDlg::onLeft() {
  if (!IsActive()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  ChooseSkin(0);
}

void SettingDlg::onHelp() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::HELPINGAME, true, true, false);
}

void SettingDlg::onClose() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::SETTING, false, true, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using eng::Vec2;
using namespace dlgkit;

SettingDlg* BuildSettingDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "SettingDlg", {900, 1180});
  auto* dlg = d.root->AddComponent<SettingDlg>();
  MakeTitle(d.panel, "Settings");
  dlg->btClose = CloseButton(d.panel);
  Ink(d.panel, "lbSkin", "Tiles", {0, 420}, {600, 70}, 48);

  // A window one skin picture wide (196 units, shown at twice the size) over the strip.
  GameObject* window = GameObject::Create("objSkinWindow", d.panel);
  Place(window, {0, 180}, {196, 200});
  // The strip inherits this scale, so its shift of -196 moves the pictures 392 units on the panel.
  window->transform().SetLocalScale({2, 2, 1});
  window->AddComponent<eng::RectMask2D>();
  GameObject* strip = GameObject::Create("objScrollContent", window);
  eng::RectTransform* srt = Place(strip, {0, 0}, {392, 200});
  // A quarter of 392 is 98, the middle of the first picture. With the pivot there, x 0 centres
  // skin 0 in the window and x -196 centres skin 1, which are the values in kSkinStripX.
  srt->pivot = {0.25f, 0.5f};
  const char* skins[2] = {"mahjong", "fruit"};
  const char* names[2] = {"Classic", "Fruit"};
  for (int s = 0; s < 2; ++s) {
    GameObject* cell = GameObject::Create(std::string("skin_") + skins[s], strip);
    Place(cell, {-98.f + 196.f * static_cast<float>(s), 0}, {196, 200});
    // Made before the tiles and the name so that it lies behind them.
    eng::Image* card = MakeImage(cell, "card", UiArt("skin_card"), {0, 0}, {184, 196});
    card->raycastTarget = false;
    for (int k = 0; k < 2; ++k) {
      // Two sample faces, 3 and 12, stand side by side at x -38 and 38.
      eng::Image* face = MakeImage(cell, "tile" + std::to_string(k), tilefaces::Face(skins[s], 3 + 9 * k),
                                   {-38.f + 76.f * static_cast<float>(k), 18}, {70, 84});
      face->raycastTarget = false;
    }
    eng::Text* t = MakeText(cell, "txtName", names[s], {0, -66}, {180, 40}, 26);
    t->outlineWidth = 2;
  }
  dlg->objScrollContent = strip;
  dlg->btLeft = MakeRoundButton(d.panel, "btLeft", UiArt("arrow_left"), {-330, 180}, 1);
  dlg->btRight = MakeRoundButton(d.panel, "btRight", UiArt("arrow_right"), {330, 180}, 1);

  Ink(d.panel, "lbSound", "Music and sound", {0, -140}, {600, 64}, 42);
  AudioUI* audio = AudioUI::Create(d.panel, 220);
  Place(audio->gameObject(), {0, -260}, {332, 117});
  // The scale enlarges the 332 by 117 switches to about 432 by 152 units.
  audio->gameObject()->transform().SetLocalScale({1.3f, 1.3f, 1});
  dlg->btHelp = MakeButton(d.panel, "btHelp", "button_blue", "Help", {0, -440}, {400, 150});
  return dlg;
}

}  // namespace game
