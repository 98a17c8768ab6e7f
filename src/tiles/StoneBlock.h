#pragma once
// A stone: never removed, never tapped, and no obstacle to a win.

#include "tiles/Block.h"

namespace game {

class StoneBlock : public Block {
 public:
  eng::Sprite spStone;  // the stone picture, fetched when the tile starts
  void InitShowBlock() override;
  void SetSprite() override;
};

}  // namespace game
