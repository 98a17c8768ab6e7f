/*
 * Sets up a card as face-down and reports a release on it through cardClick instead of blockClick.
 */
#include "tiles/CardBlock.h"

#include "tiles/ResourcesManage.h"

namespace game {

void CardBlock::InitShowBlock() {
  isShowCard = false;
  flDuration = 0.08f;  // cards turn faster than the board's reveal
  blockType = BlockType::Card;
}

void CardBlock::SetSprite() {
  const ResourcesManage* art = ResourcesManage::Instance();
  if (!art) return;
  const eng::Sprite back = art->GetSpriteByName("fanpaiback");
  const eng::Sprite front = art->GetSpriteByNumber(nBlockId);
  SetFaceSprites(&back, &front);
}

void CardBlock::OnClickUp() {
  // ShowBlock sets isShowCard at its start, so a second tap during the turn is dropped.
  if (isAction || isShowCard) return;
  cardClick.Raise(this);
}

}  // namespace game
