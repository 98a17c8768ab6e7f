/*
 * Sets a tile up as a face-up, untouchable stone and gives it the "zi" picture; without a
 * ResourcesManage instance both methods skip the picture.
 */
#include "tiles/StoneBlock.h"

#include "tiles/ResourcesManage.h"

namespace game {

void StoneBlock::InitShowBlock() {
  ShowFaceNow(true);
  CanTouch(false);
  blockType = BlockType::Stone;
  if (const ResourcesManage* art = ResourcesManage::Instance()) spStone = art->GetSpriteByName("zi");
}

void StoneBlock::SetSprite() {
  const ResourcesManage* art = ResourcesManage::Instance();
  if (!art) return;
  const eng::Sprite front = art->GetSpriteByName("zi");
  SetFaceSprites(nullptr, &front);
}

}  // namespace game
