#pragma once
// The settings dialog: chooses the tile skin (0 mahjong, 1 fruit) with two arrows that slide a
// strip of the two skin pictures, stored in the player record at once; the sound switches; and
// the way to the help pages. Tiles already on a board keep their skin; the next scene draws
// every tile with the new one.

#include "dialogs/PopDlgBase.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace game {

class SettingDlg : public PopDlgBase {
 public:
  static constexpr float kSkinStripX[2] = {0, -196};

  eng::Ref<eng::Button> btClose, btHelp, btLeft, btRight;
  eng::Ref<eng::GameObject> objScrollContent;

  void onRight();
  void onLeft();
  void onHelp();
  void onClose();

  void Start() override;
  void PopBegin() override;

 private:
  void ShowArrows(int skin);
  void ChooseSkin(int skin);
  bool blWired = false;
  eng::Tween tweenStrip;
};

SettingDlg* BuildSettingDlg(eng::GameObject* parent);

}  // namespace game
