#pragma once
// The tutorial's pointing hand: put at a place, it bobs up by 0.3 and back, 0.6 s each way, for
// as long as it stays there.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class Hand : public eng::Component {
 public:
  static constexpr float kRise = 0.3f;
  static constexpr float kHalfPeriod = 0.6f;

  // Stops the running bob, puts the hand at the world position and starts bobbing there.
  void SetPostion(eng::Vec3 position);
};

}  // namespace game
