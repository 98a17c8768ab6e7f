/*
 * Resolves a tile id or picture name to a sprite in two steps: art shared by both skins is matched
 * first, and the rest goes to the table of the current skin. The skin is read again on each
 * lookup, so sprites fetched earlier do not change with it. Ids become array indexes by
 * subtracting the first id of their range.
 */
#include "tiles/ResourcesManage.h"

#include "engine/scene/Template.h"
#include "player/DataManage.h"
#include "tiles/TileCodes.h"

namespace game {
namespace {

bool IsMahjongSkin() {
  const DataManage* record = DataManage::Instance();
  // With no player record yet, the mahjong skin is the default.
  return !record || record->GetSkinName() == "mahjong";
}

}  // namespace

void ResourcesManage::Awake() { eng::ClaimSingleton(_instance, this, true); }

eng::Sprite ResourcesManage::GetSpriteByNumber(int nNumber) const {
  // Shape stones and locks look the same in both skins, so they are settled before the skin is
  // asked: id 105 gives StoneShape[2].
  if (tilecode::IsShapeStone(nNumber))
    return StoneShape[static_cast<size_t>(nNumber - tilecode::kShapeStoneFirst)];
  if (nNumber == tilecode::kGoldLock) return SuoLian[0];
  if (nNumber == tilecode::kSilverLock) return SuoLian[1];
  return IsMahjongSkin() ? GetMahjongSprite(nNumber) : GetFruitSprite(nNumber);
}

eng::Sprite ResourcesManage::GetMahjongSprite(int nNumber) const {
  // The range test guards the array index: id 1 reads entry 0 and id 42 entry 41.
  if (nNumber >= tilecode::kNormalFirst && nNumber <= tilecode::kNormalArt)
    return MahjongSprite[static_cast<size_t>(nNumber - tilecode::kNormalFirst)];
  if (tilecode::IsShapeCard(nNumber))
    return MahjongShape[static_cast<size_t>(nNumber - tilecode::kShapeCardFirst)];
  if (tilecode::IsNumber(nNumber))
    return MahjongNumber[static_cast<size_t>(nNumber - tilecode::kNumberFirst)];
  return {};
}

// The offsets match the mahjong lookup, so both sets of tables must keep their pictures in the
// same id order.
eng::Sprite ResourcesManage::GetFruitSprite(int nNumber) const {
  if (nNumber >= tilecode::kNormalFirst && nNumber <= tilecode::kNormalArt)
    return FruitSprite[static_cast<size_t>(nNumber - tilecode::kNormalFirst)];
  if (tilecode::IsShapeCard(nNumber))
    return FruitShape[static_cast<size_t>(nNumber - tilecode::kShapeCardFirst)];
  if (tilecode::IsNumber(nNumber)) return FruitNumber[static_cast<size_t>(nNumber - tilecode::kNumberFirst)];
  return {};
}

eng::Sprite ResourcesManage::GetSpriteByName(std::string_view strName) const {
  if (strName == "zi") return ZhangAi;
  return IsMahjongSkin() ? GetMahjongSprite(strName) : GetFruitSprite(strName);
}

eng::Sprite ResourcesManage::GetMahjongSprite(std::string_view strName) const {
  if (strName == "fanpaiback") return MahjongCarFanPai;
  if (strName == "carfront") return MahjongCarFont;
  return {};
}

eng::Sprite ResourcesManage::GetFruitSprite(std::string_view strName) const {
  if (strName == "fanpaiback") return FruitCarFanPai;
  if (strName == "carfront") return FruitCarFont;
  return {};
}

eng::Sprite ResourcesManage::GetSpriteNumberClose(int nNumber) const {
  // Ids outside the numbered cards would read past the table; they have no closed face.
  if (!tilecode::IsNumber(nNumber)) return {};
  // Card 503 reads entry 2.
  return StoneNumber[static_cast<size_t>(nNumber - tilecode::kNumberFirst)];
}

}  // namespace game
