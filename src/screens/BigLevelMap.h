#pragma once
// The campaign map ("BigLevelScene"): the six chapters as stops along a road, each with its
// open levels and stars (the same rules as the chapter list) and locked until its first level
// is open. Pressing a chapter opens its level grid in the menu scene; the home button and the
// back key return to the main menu. Reached from the level grid's back button and after the
// last level of the last chapter, when a banner celebrates the finished campaign.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

class BigLevelMap : public eng::Component {
 public:
  // Index = chapter from 0; each has the child "lock" and the texts "stats/txtStar" and "stats/txtLevel".
  std::vector<eng::Ref<eng::Button>> lsBtnBigLevel;
  eng::Ref<eng::Button> btHome;
  eng::Ref<eng::GameObject> objBanner;  // shown when the whole campaign was just finished
  bool blFinished = false;              // what start-up found

  void OnClick(int nIndex);
  void OnHome();

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
