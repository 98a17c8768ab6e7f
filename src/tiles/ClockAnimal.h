#pragma once
// A picture that breathes: its scale swings to (0.95, 1.05) and back, for ever.

#include "engine/scene/Component.h"

namespace game {

class ClockAnimal : public eng::Component {
 public:
  void Start() override;
};

}  // namespace game
