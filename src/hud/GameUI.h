#pragma once
// The game HUD: level label, score, time with the three stars, tiles left and the combo with
// its draining bar. The board pushes its values in through the display operations; the time
// display also decides the stars (the level's result) and starts the last-ten-seconds countdown.
// The prop buttons, the pause, gift and editor buttons come with the rest of the HUD.

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"

namespace game {

class ProgressBar;

class GameUI : public eng::Component {
 public:
  eng::Ref<eng::Text> txtScore, txtLevel, txtCanClearBlock, txtTime, txtComboCount;
  // The three star images; only the second and third are ever greyed.
  eng::Ref<eng::GameObject> objStar1, objStar2, objStar3;
  eng::Sprite spHuiStar;  // the grey (lost) star
  eng::Ref<ProgressBar> comboProgressBar;
  int nStarCount = 3;           // stars still held
  bool blPlayDaoJiShi = false;  // the last-ten-seconds countdown has started; a continue clears it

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

  void Awake() override { _instance = this; }
  void Start() override;

 private:
  void LoseStar(const eng::Ref<eng::GameObject>& objStar);
  eng::Task RunDaoJiShi();

  static inline eng::Ref<GameUI> _instance;
};

}  // namespace game
