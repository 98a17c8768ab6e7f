#pragma once
// On an open level button of the level grid: holding it 0.5 s, or a right click on it, opens
// the level preview for its level instead of starting the level. A held press that opened the
// preview gives no click when it ends; a plain tap still starts the level at once.

#include "engine/scene/Component.h"

namespace game {

class PreviewPress : public eng::Component {
 public:
  static constexpr float kHoldSeconds = 0.5f;
  int nLevel = 0;

  void Update() override;

 private:
  float flHeld = 0;
  bool blFired = false;
  bool blRestore = false;
};

}  // namespace game
