#pragma once
// The normal tile, in both skins: face-down until the board turns it up.

#include "tiles/Block.h"

namespace game {

class FruitBlock : public Block {
 public:
  void SetSprite() override;
  void OnClickUp() override;
};

}  // namespace game
