#pragma once
// The lives dialog: lives and the time to the next one; refill all for 500 coins, or earn one
// with a rewarded video (offered at most every 300 seconds). While lives are unlimited it shows
// the unlimited heart instead of the count.

#include "dialogs/PopDlgBase.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LiveDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btClose, btComplete;  // both close the dialog
  eng::Ref<eng::Button> btBuy;                // refill all lives for 500 coins
  eng::Ref<eng::Button> btVideo;              // one life for a video
  eng::Ref<eng::Text> txtCount, txtTime;
  // Said in the time's place when no life is awaited: "Full", or the unlimited period left.
  eng::Ref<eng::Text> txtFull, txtFullInfo;
  eng::Ref<eng::Image> imgHeart;
  eng::Ref<eng::GameObject> objInfo, objInfoFull;
  eng::Sprite spHare;  // the unlimited-lives heart
  bool blUpdateTime = false;
  eng::Vec3 vecBtBuy{};  // the buy button's laid-out place, remembered at each opening
  // The plug-in is asked whether a video is ready on opening and then at most this often, not
  // on every frame the timer runs.
  static constexpr double kVideoAskSeconds = 5;

  void Start() override;
  void Update() override;
  void PopBegin() override;
  void PushEnd() override;

  // Sets the look for the lives and the unlimited period as they are now.
  void UpdateLook();
  // What the full look says for u seconds of unlimited lives left (0: none, 99999: for ever).
  static std::string FullWords(int u);
  static std::string FullInfo(int u);

  void OnClose();
  void OnBuy();
  void OnVideo();

 private:
  bool blWired = false;
  bool blBought = false;
  int nVideoRequest = 0;
  eng::Sprite spHeart;  // the ordinary heart, put back when the unlimited period is over
  bool blVecKnown = false;
  bool blUnlimitedLook = false;  // the look shows an unlimited period, which ends by itself
  bool VideoReady();
  bool blVideoReady = false;
  double dbVideoAskedAt = -1;  // real time of the last question; below 0: ask at the next look
};

// The dialog laid out for the 1080 x 1920 canvas under `parent`, hidden.
LiveDlg* BuildLiveDlg(eng::GameObject* parent);

}  // namespace game
