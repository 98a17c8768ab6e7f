#pragma once
// A numbered card: closed until the card before it in number order is matched.

#include "tiles/Block.h"

namespace game {

class NumberCardBlock : public Block {
 public:
  void InitShowBlock() override;
  void SetSprite() override;
  void OnClickUp() override;
  // Opens (true) or closes (false) the card at once, without a turn-over.
  void SetTouch(bool blTrue);
};

}  // namespace game
