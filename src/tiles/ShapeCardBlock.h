#pragma once
// A shape card (or key): always face-up and always tappable.

#include "tiles/Block.h"

namespace game {

class ShapeCardBlock : public Block {
 public:
  void InitShowBlock() override;
  void SetSprite() override;
  void OnClickUp() override;
};

}  // namespace game
