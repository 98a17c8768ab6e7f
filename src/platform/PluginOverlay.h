#pragma once
// The desktop plug-in's screens: the leaderboard, a rewarded video, a purchase confirm panel
// and the exit prompt (in that order from the bottom), on a canvas of their own above
// everything else that survives scene loads. Made on first use. The video runs on the unscaled
// clock, so a paused game does not stop it. While one of them shows, the back key is theirs
// alone: it closes the top one as its close, cancel or no button does, and never reaches the
// screen beneath.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/DesktopPlugin.h"

namespace game {

class PluginOverlay : public eng::Component {
 public:
  static constexpr float kVideoSeconds = 5;
  static constexpr int kCanvasOrder = 30000;  // above every dialog

  static PluginOverlay* Instance() { return _instance.Get(); }
  // The overlay, built when it does not exist yet.
  static PluginOverlay* Ensure();

  static constexpr int kRankRowsPerPage = 11;

  void ShowVideo();
  void ShowPurchase(int nIndex);
  void ShowQuit();
  // The leaderboard as the record holds it now, from its first page.
  void ShowRanks();

  bool VideoShown() const;
  bool PurchaseShown() const;
  bool QuitShown() const;
  bool RanksShown() const;
  // Any of them: the screen beneath is covered and must not go on by itself.
  bool AnyShown() const { return VideoShown() || PurchaseShown() || QuitShown() || RanksShown(); }
  float VideoSecondsLeft() const { return flVideoLeft; }
  // The leaderboard's page shown, from 0, and how many it has.
  int RanksPage() const { return nRanksPage; }
  int RanksPageCount() const;

  // The widgets, by the names a script or test finds them under "PluginOverlay".
  eng::Ref<eng::GameObject> objVideo, objPurchase, objQuit, objRanks;
  eng::Ref<eng::Button> btVideoClose, btBuy, btCancel, btFail, btQuitYes, btQuitNo;
  eng::Ref<eng::Button> btRanksClose, btRanksPrev, btRanksNext;
  eng::Ref<eng::Text> txtVideoCount, txtProduct, txtRanksTotal, txtRanksPage;
  eng::Ref<eng::Image> imgVideoBar, imgVideoGift, imgVideoGlow;
  // One line of the leaderboard's page; a line with nothing to show is hidden.
  struct RankSlot {
    eng::Ref<eng::GameObject> obj;
    eng::Ref<eng::Text> txtLabel, txtScore;
    eng::Ref<eng::Image> imgStars[3];
  };
  std::vector<RankSlot> lsRankSlots;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void EndPurchase(const char* method);
  void RefreshCountdown();
  void OnBack();
  void BuildRanks(eng::GameObject* root);
  void ShowRanksPage(int nPage);

  float flVideoLeft = 0;
  int nKeyTaker = 0;
  bool blBackTaken = false;  // the back key was taken at the start of this frame
  int nProductIndex = 0;
  int nRanksPage = 0;
  std::vector<int> lsPageStarts;  // the first row of each page of the leaderboard
  std::vector<RankRow> lsRankRows;
  static inline eng::Ref<PluginOverlay> _instance;
};

}  // namespace game
