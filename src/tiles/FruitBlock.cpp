/*
 * Gives the normal tile its skin's back and numbered picture, and reports a release as blockClick
 * unless it is sliding.
 */
#include "tiles/FruitBlock.h"

#include "tiles/ResourcesManage.h"

namespace game {

void FruitBlock::SetSprite() {
  const ResourcesManage* art = ResourcesManage::Instance();
  if (!art) return;
  const eng::Sprite back = art->GetSpriteByName("carfront");
  const eng::Sprite front = art->GetSpriteByNumber(nBlockId);
  SetFaceSprites(&back, &front);
}

void FruitBlock::OnClickUp() {
  // The tap gate has already stopped a face-down tile.
  if (isAction) return;
  blockClick.Raise(this);
}

}  // namespace game
