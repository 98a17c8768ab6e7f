#pragma once
// The tile art lookup: the one place where a tile id or a picture name becomes a sprite, for
// the skin the player has chosen at the moment of the request.

#include <array>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "tiles/TileCodes.h"

namespace game {

class ResourcesManage : public eng::Component {
 public:
  eng::Sprite FruitCarFont;      // "carfront", fruit
  eng::Sprite MahjongCarFont;    // "carfront", mahjong
  eng::Sprite FruitCarFanPai;    // "fanpaiback", fruit
  eng::Sprite MahjongCarFanPai;  // "fanpaiback", mahjong
  eng::Sprite FruitKong, MahjongKong;
  std::array<eng::Sprite, tilecode::kNormalArt> FruitSprite;  // ids 1..42
  std::array<eng::Sprite, tilecode::kNormalArt> MahjongSprite;
  std::array<eng::Sprite, 9> FruitNumber;  // open numbered cards 501..509
  std::array<eng::Sprite, 9> MahjongNumber;
  std::array<eng::Sprite, 6> FruitShape;  // shape cards 203..208
  std::array<eng::Sprite, 6> MahjongShape;
  eng::Sprite BingKuai;
  std::array<eng::Sprite, 9> StoneNumber;  // closed numbered cards 501..509, both skins
  eng::Sprite Select;
  std::array<eng::Sprite, 4> StoneShape;  // shape stones 103..106, both skins
  eng::Sprite FangKuai, Hexa, Yuan, SanJiao;
  std::array<eng::Sprite, 2> SuoLian;  // lock chains: 107 gold, 108 silver
  eng::Sprite ZhangAi;                 // the stone, "zi"

  static ResourcesManage* Instance() { return _instance.Get(); }

  // An empty sprite stands for "none".
  eng::Sprite GetSpriteByNumber(int nNumber) const;
  eng::Sprite GetSpriteByName(std::string_view strName) const;
  eng::Sprite GetSpriteNumberClose(int nNumber) const;
  eng::Sprite GetMahjongSprite(int nNumber) const;
  eng::Sprite GetFruitSprite(int nNumber) const;
  eng::Sprite GetMahjongSprite(std::string_view strName) const;
  eng::Sprite GetFruitSprite(std::string_view strName) const;

  void Awake() override;

 private:
  static inline eng::Ref<ResourcesManage> _instance;
};

}  // namespace game
