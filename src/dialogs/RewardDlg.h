#pragma once
// The coin gift after the HUD's video gift: a gift box opens, a random amount pops out and is
// added to the coins at once (closing the dialog in any way keeps them).

#include <array>
#include <string>

#include "dialogs/CoinBalance.h"
#include "dialogs/PopDlgBase.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class RewardDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btClaim;
  eng::Ref<eng::GameObject> objIcon;  // with the amount text "txtCount"
  eng::Ref<eng::Text> txtThanks;      // what the gift gave, once the box has paid
  eng::Ref<eng::SkeletonAnimation> objGifBox;
  CoinBalance balance;  // its button "btBuyCoins" opens the shop
  static constexpr std::array<int, 10> CoinsCountArray = {20, 20, 20, 20, 20, 20, 30, 30, 30, 40};

  void Start() override;
  void Update() override;
  void PopBegin() override;
  void PushEnd() override;

  void OnClaim();
  void OnBuyCoins();

  static std::string Thanks(int nCoins);  // "You got +20 coins!"
  int PaidCoins() const { return nPaidCoins; }  // this opening's amount, 0 until the box opened

 private:
  void OnGifComplete(int nTrack, const std::string& strName);

  bool blWired = false;
  bool blPausedBoard = false;  // this opening paused the board, so its close resumes it
  bool blOpening = false;
  int nPaidCoins = 0;
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
RewardDlg* BuildRewardDlg(eng::GameObject* parent);

}  // namespace game
