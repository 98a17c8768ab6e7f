#include "tiles/ResourcesManage.h"

#include "engine/scene/Template.h"
#include "player/DataManage.h"

namespace game {
namespace {

bool IsMahjongSkin() {
  const DataManage* record = DataManage::Instance();
  return !record || record->GetSkinName() == "mahjong";
}

}  // namespace

void ResourcesManage::Awake() { eng::ClaimSingleton(_instance, this, true); }

eng::Sprite ResourcesManage::GetSpriteByNumber(int nNumber) const {
  if (nNumber >= 103 && nNumber <= 106) return StoneShape[static_cast<size_t>(nNumber - 103)];
  if (nNumber == 107) return SuoLian[0];
  if (nNumber == 108) return SuoLian[1];
  return IsMahjongSkin() ? GetMahjongSprite(nNumber) : GetFruitSprite(nNumber);
}

eng::Sprite ResourcesManage::GetMahjongSprite(int nNumber) const {
  if (nNumber >= 1 && nNumber <= 42) return MahjongSprite[static_cast<size_t>(nNumber - 1)];
  if (nNumber >= 203 && nNumber <= 208) return MahjongShape[static_cast<size_t>(nNumber - 203)];
  if (nNumber >= 501 && nNumber <= 509) return MahjongNumber[static_cast<size_t>(nNumber - 501)];
  return {};
}

eng::Sprite ResourcesManage::GetFruitSprite(int nNumber) const {
  if (nNumber >= 1 && nNumber <= 42) return FruitSprite[static_cast<size_t>(nNumber - 1)];
  if (nNumber >= 203 && nNumber <= 208) return FruitShape[static_cast<size_t>(nNumber - 203)];
  if (nNumber >= 501 && nNumber <= 509) return FruitNumber[static_cast<size_t>(nNumber - 501)];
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
  // Ids outside 501..509 would read past the table; they have no closed face.
  if (nNumber < 501 || nNumber > 509) return {};
  return StoneNumber[static_cast<size_t>(nNumber - 501)];
}

}  // namespace game
