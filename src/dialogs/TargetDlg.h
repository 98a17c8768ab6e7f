#pragma once
// The level preview: a level's number, time and tile count, and a miniature of its board in
// which each cell shows the kind of tile or obstacle it holds, drawn from the level file with
// the pictures of the player's skin. Opened for an open level of the level grid by a long press
// (0.5 s) or a right click; play starts that level.

#include <array>
#include <string>

#include "dialogs/PopDlgBase.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class TargetDlg : public PopDlgBase {
 public:
  eng::Template objBlock;  // one cell: an image of the cell pitch plus 17 units each way
  eng::Vec2 vBlockSize{84, 101};
  eng::Ref<eng::GameObject> objBoard;
  eng::Ref<eng::Text> txtLevel, txtTime, txtBlockCount;
  eng::Ref<eng::Image> imgTiles;  // a tile of the skin beside the tile count
  eng::Ref<eng::Button> btPlay, btClose;
  eng::Sprite spBlock, spFanBlock, spBing, spJinSuo, spYinSuo, spZhangAi;
  std::array<eng::Sprite, 4> spShapeZhangAi;
  std::array<eng::Sprite, 6> spShape;
  std::array<eng::Sprite, 9> spNumber;
  eng::Vec2 vecBegin{};
  float tile_width = 0, tile_height = 0;
  std::string SkinName;

  // "mm:ss", each at least two digits.
  static std::string TimeText(int seconds);

  void InitSprite();
  void CreateBoard();
  eng::Vec2 GetPoints(int x, int y) const;
  int CellCount() const { return nCount; }

  void Awake() override;
  void Start() override;
  void PopBegin() override;

  void onPlay();
  void onClose();

 private:
  eng::GameObject* Cell(int x, int y, const eng::Sprite& sprite, eng::Vec2 offset, float scale);
  bool blWired = false;
  int nCount = 0;
};

TargetDlg* BuildTargetDlg(eng::GameObject* parent);

// Opens the preview of level nLevel (1..kLevelsPerChapter) of the current chapter, when the scene has one.
void OpenLevelPreview(int nLevel);

}  // namespace game
