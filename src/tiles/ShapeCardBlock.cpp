/*
 * Makes a shape card face-up and open to taps from the start, reporting a release as blockClick.
 */
#include "tiles/ShapeCardBlock.h"

#include "tiles/ResourcesManage.h"

namespace game {

void ShapeCardBlock::InitShowBlock() {
  ShowFaceNow(true);
  CanTouch(true);
  isShowCard = true;
  blockType = BlockType::ShapeCard;
}

void ShapeCardBlock::SetSprite() {
  const ResourcesManage* art = ResourcesManage::Instance();
  if (!art) return;
  const eng::Sprite front = art->GetSpriteByNumber(nBlockId);
  // The back is never given a picture here, as the card starts on its front.
  SetFaceSprites(nullptr, &front);
}

void ShapeCardBlock::OnClickUp() {
  if (isAction) return;
  blockClick.Raise(this);
}

}  // namespace game
