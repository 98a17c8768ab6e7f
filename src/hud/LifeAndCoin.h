#pragma once
// The lives-and-coins header of the menu screens: the lives button shows the count and the time
// to the next life, "full" at five lives, and while lives are unlimited the unlimited icon with
// the time left (under a day), the whole days ("3D") or "full" for ever; the coins button shows
// the balance. Regenerated lives are credited while the timer shows.
//
// BuildLifeAndCoin lays the header out for a screen; the component looks its children up by
// name at start, so a screen may lay out its own header with the same names.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class LifeAndCoin : public eng::Component {
 public:
  // btLife's children "txtTime", "txtCount", "txtDay", "full" and "fullIcon"; btCoin's "txtCount".
  eng::Ref<eng::Button> btLife, btCoin;
  eng::Ref<eng::Button> btSetting;  // optional: the settings button beside them
  eng::Ref<eng::Text> txtCoinCount, txtTime, txtLifeCount, txtDay;
  eng::Ref<eng::GameObject> transFullLife, transFullIcon;
  bool blUpdateTime = false;

  void Start() override;
  void Update() override;

  // Re-reads the lives and the unlimited period and sets the look.
  void UpdateLife();
  void OnSetting();
  void OnShowShop();
  void OnShowLive();

 private:
  void ShowCoins();
};

// The header across the top of `parent`: the lives button on the left, the coins in the middle,
// a settings button on the right.
LifeAndCoin* BuildLifeAndCoin(eng::GameObject* parent, float flTopInset = 90);

}  // namespace game
