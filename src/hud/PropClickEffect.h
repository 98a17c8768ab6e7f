#pragma once
// The burst on a prop press, drawn on the interface: a ring of sparks flying out from the
// button and fading, with a soft flash behind. It lives one second (the HUD destroys it).

#include "engine/scene/Component.h"

namespace game {

class PropClickEffect : public eng::Component {
 public:
  static constexpr int kSparks = 12;
  void Start() override;
};

}  // namespace game
