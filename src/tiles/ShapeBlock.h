#pragma once
// A shape stone: blocks links until a pair of matching shape cards clears it.

#include "tiles/Block.h"

namespace game {

class ShapeBlock : public Block {
 public:
  void InitShowBlock() override;
  void SetSprite() override;
};

}  // namespace game
