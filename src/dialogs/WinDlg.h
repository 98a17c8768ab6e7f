#pragma once
// The dialog of a won level. Opening it records the result (the better of the old and new
// stars, the best score, the next level unlocked), flies the earned stars in one after another
// and, on a level's first win, opens a gift box whose coins a rewarded video can double. Later
// wins show the box already open with the amount it gave, and pay nothing.

#include <array>

#include "dialogs/LevelEndExit.h"
#include "dialogs/PopDlgBase.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class WinDlg : public PopDlgBase {
 public:
  std::array<eng::Ref<eng::GameObject>, 3> imgStar;
  eng::Ref<eng::Text> txtScore, txtBestScore;
  eng::Ref<eng::SkeletonAnimation> objGifSpin;  // "open" and "open_idle"
  eng::Ref<eng::GameObject> objIcon;            // the coin rising from the box
  eng::Ref<eng::Text> txtRewardCoinCount;
  // Said instead of the best score when this game's score beats it.
  eng::Ref<eng::Text> txtNewBest;
  eng::Ref<eng::GameObject> objBest;  // the "Best" word and the stored best
  eng::Ref<eng::Button> btMenu, btNext, btDouble, btRestart;
  eng::Sprite spNext;  // the next button's picture when it stands alone in the middle
  static constexpr std::array<int, 10> CoinsArray = {20, 20, 20, 20, 20, 20, 30, 30, 30, 40};
  bool blOpenGifBox = false;  // the gift was opened on an earlier win

  // Star flight, in panel coordinates.
  static constexpr std::array<eng::Vec3, 3> kStarStart = {
      {{-285.4f, 1038.9f, 0}, {3, 1038.9f, 0}, {285.4f, 1038.9f, 0}}};
  static constexpr std::array<eng::Vec3, 3> kStarLand = {{{-155, 283, 0}, {3, 286, 0}, {166, 286, 0}}};
  static constexpr float kIconRestY = 115, kIconLiftY = 145;
  // The box opens at twice the pace of the daily gift's (0.4 s, not 0.8 s): the next button
  // waits for it, and a player who has just won wants to go on.
  static constexpr float kGiftOpenPace = 2;

  void Start() override;
  void PopBegin() override;
  void PopEnd() override;
  void PushBegin() override;
  // The won level is left by its menu, next or replay button only.
  bool OnBackKey() override { return true; }

  void SetBtnNextPos();
  void RunStarAction(int nCount);
  void RunGifBox();
  void RunBtnAction(eng::GameObject* trans, float flWait);

  void OnMenu();
  void OnNext();
  void OnRestart();
  void OnDouble();

  // Whether this opening showed "New best!" instead of the stored best.
  bool ShowsNewBest() const;

  // The coins this opening's box gave (0 until the box has paid); for tests and scripts.
  int PaidCoins() const { return nPaidCoins; }

 private:
  void OnGifComplete(int nTrack, const std::string& strName);
  void PayGift(int nCoins);
  bool blWired = false;
  LevelEndExit leaving;       // the leaving buttons work once an opening
  bool blGifOpening = false;  // RunGifBox ran and its completion has not paid yet
  bool blDoubled = false;
  int nVideoRequest = 0;  // counts double requests, so a late or repeated answer pays once
  int nPaidCoins = 0;
  int nGiftCoins = 0;  // a first win's gift, drawn and stored when the dialog opens
  eng::Vec3 vecNextPos{};  // the next button's place beside the double button
  eng::Sprite spNextBeside;
  eng::Sequence seqStars;
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
WinDlg* BuildWinDlg(eng::GameObject* parent);

}  // namespace game
