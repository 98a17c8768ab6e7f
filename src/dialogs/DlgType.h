#pragma once
// The kinds of dialog the registry opens and closes. The two purchase-failure dialogs derive
// from the dialog base too but have no kind.

namespace game {

enum class DlgType {
  NONE = 0,
  TARGET = 1,
  PAUSE = 2,
  WIN = 3,
  GAMEOVER = 4,
  SHOP = 5,
  PLAYVIDEO = 6,
  BUYPROP = 7,
  SETTING = 8,
  DAILYBOUNDS = 9,
  LOSTLIFE = 10,
  LIVE = 11,
  REWARD = 12,
  DISCOUNTSTORE = 13,
  HELPINGAME = 14,
  RATING = 15,
  EDITOR = 16,
};

}  // namespace game
