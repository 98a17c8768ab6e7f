#pragma once
// The game HUD: level label, score, time with the three stars, tiles left and the combo with
// its draining bar. This holds the display operations the board calls; the prop buttons, the
// pause and gift buttons and the star rule come with the HUD itself.

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class ProgressBar;

class GameUI : public eng::Component {
 public:
  eng::Ref<eng::Text> txtScore, txtLevel, txtCanClearBlock, txtTime, txtComboCount;
  eng::Ref<ProgressBar> comboProgressBar;
  int nStarCount = 3;
  bool blPlayDaoJiShi = false;

  static GameUI* Instance() { return _instance.Get(); }

  void SetScore(int nScore);
  // Chapter number, "-", level: 2-15.
  void SetLevel(int nLevel);
  void SetComboCount(int nCount);
  void SetCanClearBlock(int nCount);
  // Time left as two-digit minutes and seconds; the star rule lands with the clock.
  void SetTime(float nTime, float flProgress);
  int GetStartCount() const { return nStarCount; }

  void Awake() override { _instance = this; }
  void Start() override;

 private:
  static inline eng::Ref<GameUI> _instance;
};

}  // namespace game
