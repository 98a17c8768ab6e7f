#pragma once
// A face-down card: a tap turns it over, and the board then treats it as picked.

#include "tiles/Block.h"

namespace game {

class CardBlock : public Block {
 public:
  void InitShowBlock() override;
  void SetSprite() override;
  void OnClickUp() override;
};

}  // namespace game
