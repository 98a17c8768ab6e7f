#pragma once
// The desktop plug-in's screens: a rewarded video, a purchase confirm panel and the exit
// prompt, on a canvas of their own above everything else that survives scene loads. Made on
// first use. The video runs on the unscaled clock, so a paused game does not stop it. While one
// of them shows, the back key is theirs alone: it closes the top one as its close, cancel or no
// button does, and never reaches the screen beneath.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class PluginOverlay : public eng::Component {
 public:
  static constexpr float kVideoSeconds = 5;
  static constexpr int kCanvasOrder = 30000;  // above every dialog

  static PluginOverlay* Instance() { return _instance.Get(); }
  // The overlay, built when it does not exist yet.
  static PluginOverlay* Ensure();

  void ShowVideo();
  void ShowPurchase(int nIndex);
  void ShowQuit();

  bool VideoShown() const;
  bool PurchaseShown() const;
  bool QuitShown() const;
  // Any of the three: the screen beneath is covered and must not go on by itself.
  bool AnyShown() const { return VideoShown() || PurchaseShown() || QuitShown(); }
  float VideoSecondsLeft() const { return flVideoLeft; }

  // The widgets, by the names a script or test finds them under "PluginOverlay".
  eng::Ref<eng::GameObject> objVideo, objPurchase, objQuit;
  eng::Ref<eng::Button> btVideoClose, btBuy, btCancel, btFail, btQuitYes, btQuitNo;
  eng::Ref<eng::Text> txtVideoCount, txtProduct;
  eng::Ref<eng::Image> imgVideoBar, imgVideoGift, imgVideoGlow;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void EndPurchase(const char* method);
  void RefreshCountdown();
  void OnBack();

  float flVideoLeft = 0;
  int nKeyTaker = 0;
  bool blBackTaken = false;  // the back key was taken at the start of this frame
  int nProductIndex = 0;
  static inline eng::Ref<PluginOverlay> _instance;
};

}  // namespace game
