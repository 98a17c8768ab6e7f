#pragma once
// Sells one prop for coins during a game. The HUD opens it when a prop button is pressed with
// none left, says which prop (0 find, 1 shuffle, 2 add time) and what to call after a
// purchase. The board is paused while it shows. A bought find or add-time prop is used at once;
// a bought shuffle is only stored (a shuffle cannot run while the board is paused).

#include <array>
#include <functional>

#include "dialogs/CoinBalance.h"
#include "dialogs/PopDlgBase.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GameUI;

class BuyPropDlg : public PopDlgBase {
 public:
  eng::Ref<GameUI> gameUI;
  eng::Ref<eng::Button> btClose, btBuy;
  CoinBalance balance;  // its button "btShowShop" opens the shop
  eng::Ref<eng::Image> imgPropIcon, imgPropInfo;
  std::array<eng::Sprite, 3> PropIcon, PropInfo, BtnGoldCount;
  static constexpr std::array<int, 3> GoldCount = {200, 300, 1000};
  int CurrentIndex = 0;
  std::function<void()> actionUpdate;

  // Right after the registry opened the dialog.
  void ShowDlgByType(int nIndex, std::function<void()> action);

  void Start() override;
  void Update() override;
  void PopBegin() override;
  void PushEnd() override;

  void OnClose();
  void OnBuy();
  void OnShowShop();

 private:
  bool blWired = false;
  bool blPausedBoard = false;  // this opening paused the board, so its close resumes it
  bool blBought = false;  // this opening has sold its prop; a second tap buys nothing
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
BuyPropDlg* BuildBuyPropDlg(eng::GameObject* parent, GameUI* ui);

}  // namespace game
