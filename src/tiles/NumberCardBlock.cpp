/*
 * Keeps a numbered card closed until SetTouch opens it, with a closed picture that depends on its
 * number.
 */
#include "tiles/NumberCardBlock.h"

#include "tiles/ResourcesManage.h"

namespace game {

void NumberCardBlock::InitShowBlock() {
  CanTouch(false);
  blockType = BlockType::Number;
  isShowCard = false;
}

void NumberCardBlock::SetSprite() {
  const ResourcesManage* art = ResourcesManage::Instance();
  if (!art) return;
  const eng::Sprite back = art->GetSpriteNumberClose(nBlockId);
  const eng::Sprite front = art->GetSpriteByNumber(nBlockId);
  SetFaceSprites(&back, &front);
}

void NumberCardBlock::OnClickUp() {
  if (isAction) return;
  blockClick.Raise(this);
}

void NumberCardBlock::SetTouch(bool blTrue) {
  // All three change together: blTouch admits the card to the hint search, isShowCard opens the
  // tap gate, and the faces show it.
  CanTouch(blTrue);
  isShowCard = blTrue;
  ShowFaceNow(blTrue);
}

}  // namespace game
