#pragma once
// The continue offer of a time-out: more time for 1000 coins, or now and then for a rewarded
// video. Declining ends the game (the board then opens the game-over dialog). A game allows at
// most two continues, the second only after a video continue and only for coins.

#include "dialogs/CoinBalance.h"
#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class VideoDlg : public PopDlgBase {
 public:
  static constexpr int kContinueCoins = 1000;
  // The seconds the clock shows more after a coin continue and after a video continue, as the
  // offer promises them.
  static constexpr int kCoinContinueSeconds = 11;
  static constexpr int kVideoContinueSeconds = 6;

  eng::Ref<eng::Button> btClose;      // decline
  eng::Ref<eng::Button> btPlayVideo;  // continue by video
  eng::Ref<eng::Button> btBuy;        // continue for coins
  CoinBalance balance;                // its button "btBuyCoins" opens the shop

  void Start() override;
  void Update() override;
  void PopBegin() override;
  void PushEnd() override;

  void OnClose();
  void OnBuy();
  void OnPlayVideo();
  void OnBuyCoins();

 private:
  // The offer's buttons act once per opening and not while it slides.
  bool Busy() const { return !IsActive() || IsMoving() || blDone; }
  void Continue();

  bool blWired = false;
  bool blDone = false;
  int nVideoRequest = 0;
  float flBuyX = 0;  // the coin button's place beside the video button
  bool blBuyXKnown = false;
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
VideoDlg* BuildVideoDlg(eng::GameObject* parent);

}  // namespace game
