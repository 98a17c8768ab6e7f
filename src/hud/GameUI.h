#pragma once
// The game HUD: level label, score, time with the three stars, tiles left and the combo with
// its draining bar. The board pushes its values in through the display operations; the time
// display also decides the stars (the level's result) and starts the last-ten-seconds countdown.
//
// Along the bottom sit the three prop buttons (find a pair, shuffle, add time), the pause
// button, the video gift and, for developers, the editor button. Each prop button shows one of
// three states, chosen from the level played and the levels unlocked:
//   locked  on the levels before the prop is introduced: only the lock "suo" shows
//   free    on the level that introduces it while it is the newest unlocked one: the unlimited
//           sign "wuxian", and a use costs nothing
//   count   otherwise: the stored count in the badge "dot", or the buy badge "plus" at 0, where
//           a press opens the prop purchase dialog
// The badges are found by name under each prop button's parent.

#include <array>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ProgressBar;

class GameUI : public eng::Component {
 public:
  eng::Ref<eng::Button> btFind, btShuffa, btTime;
  eng::Ref<eng::Button> btFindPlus, btShuffaPlus, btTimePlus;  // the buy badges; same handlers
  eng::Ref<eng::Text> txtScore, txtLevel, txtCanClearBlock, txtTime, txtComboCount;
  eng::Template objAdd10s;  // the floating label shown when time is added
  // The three star images; only the second and third are ever greyed.
  eng::Ref<eng::GameObject> objStar1, objStar2, objStar3;
  eng::Sprite spHuiStar;              // the grey (lost) star
  eng::Template objPropClickEffect;  // the burst on a prop press
  eng::Ref<eng::Button> btPause, btVideo, btEditor;
  eng::Ref<ProgressBar> comboProgressBar;
  int nStarCount = 3;           // stars still held
  bool blPlayDaoJiShi = false;  // the last-ten-seconds countdown has started; a continue clears it
  bool blFind_Wx = false, blShuffle_Wx = false, blTime_Wx = false;  // this level uses the prop free

  // The global level up to which each prop is locked: find, shuffle, add time.
  static constexpr std::array<int, 3> kPropLockLevel = {2, 4, 6};
  // The last video gift must lie this far back before the HUD offers another.
  static constexpr int kVideoGiftWaitSec = 1200;

  static GameUI* Instance() { return _instance.Get(); }

  void SetScore(int nScore);
  // Chapter number, "-", level: 2-15.
  void SetLevel(int nLevel);
  void SetComboCount(int nCount);
  void SetCanClearBlock(int nCount);
  // nTime: seconds left; flProgress: the clock bar's fill. Shows the time as two-digit minutes
  // and seconds, greys the third star below 0.44 and the second below 0.215 (one per call),
  // and starts the countdown when the display reads 00:09.
  void SetTime(float nTime, float flProgress);
  int GetStartCount() const { return nStarCount; }

  void onPause();
  void onVideo();
  void onEditor();
  void onFind();
  void onShuffle();
  void onTime();
  void UpdatePropButton();
  void AddPropClickEffect(eng::Button* btClick);
  // Opens the prop purchase dialog for prop nIndex (0 find, 1 shuffle, 2 add time), as a prop
  // button with none left does.
  void OpenBuyProp(int nIndex);

  void Awake() override { _instance = this; }
  void Start() override;
  void Update() override;

 private:
  void LoseStar(const eng::Ref<eng::GameObject>& objStar);
  eng::Task RunDaoJiShi();
  // Sets one prop button's badges; returns whether the prop is free on this level.
  bool ShowProp(const eng::Ref<eng::Button>& bt, int nLimit, int nCount, int L, int U);
  void ShowAdd10s();

  bool blWired = false;
  int nVideoRequest = 0;

  static inline eng::Ref<GameUI> _instance;
};

}  // namespace game
