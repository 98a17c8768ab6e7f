/*
 * Shows a shape stone's picture from the start and keeps it out of the hint search and shuffle.
 */
#include "tiles/ShapeBlock.h"

#include "tiles/ResourcesManage.h"

namespace game {

void ShapeBlock::InitShowBlock() {
  // Undoes the narrow, hidden front that Start has just set.
  ShowFaceNow(true);
  CanTouch(false);
  blockType = BlockType::Shape;
}

void ShapeBlock::SetSprite() {
  const ResourcesManage* art = ResourcesManage::Instance();
  if (!art) return;
  const eng::Sprite front = art->GetSpriteByNumber(nBlockId);
  SetFaceSprites(nullptr, &front);
}

}  // namespace game
