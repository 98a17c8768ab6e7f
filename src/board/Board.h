#pragma once
// The controller of one game: exactly one per game scene. It reads the current level, deals the
// random pictures, creates one tile object per occupied cell of the 13 x 14 grid and runs the
// player's moves on the grids `tileBlock` and `tileIce`. Everything else on the board works on
// the state set up here.
//
// The class is spread over several sources by responsibility: Board.cpp (start and set-up),
// BoardMatch.cpp (selection, matching, removal), BoardMovePath.cpp (moving paths),
// BoardTutorial.cpp (the guided first level) and BoardPlay.cpp (the operations of the clock,
// win, shuffle and obstacle rules that the rest calls).

#include <memory>
#include <string>
#include <vector>

#include "board/ComputerMatch.h"
#include "board/GameType.h"
#include "board/Grid.h"
#include "board/MovePath.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"

namespace game {

class GameReady;
class ProgressBar;

class Board : public eng::Component {
 public:
  eng::Template blockTemplate;  // its child "BackSprite" carries the sprite that sets the tile size
  eng::Template stoneTemplate;
  eng::Template cardTemplate;
  eng::Template shapeTemplate;
  eng::Template shapeCardTemplate;
  eng::Template iceTemplate;
  eng::Template numberTemplate;
  eng::Template blockClearTemplate;
  eng::Template iceClearTemplate;
  eng::Template stoneClearTemplate;
  eng::Template heChengActionTemplate;
  eng::Template trailingTemplate;
  eng::Template yinLockClearTemplate;
  eng::Template jinLockClearTemplate;
  eng::Template winCaiDaiTemplate;
  eng::Ref<ProgressBar> timeProgressBar;
  eng::Ref<GameReady> gameReady;
  eng::Ref<eng::GameObject> objTutorial, objTutorialBlock, objHand;

  GameType _GameType = GameType::None;
  int nMoveActionCount = 0;  // tiles sliding along a moving path
  int Heng = kHeng;
  int Shu = kShu;
  ReliveType reliveType = ReliveType::None;
  float tile_width = 0, tile_height = 0;  // distance between neighbouring cell centres
  Grid<eng::Ref<Block>> tileBlock;
  Grid<eng::Ref<IceBlock>> tileIce;
  std::vector<MovePath> lsMovePath;
  std::vector<eng::Ref<Block>> lsHintBlock;  // tiles wearing a hint mark
  eng::Ref<Block> currentBlock;              // the selected tile
  eng::Vec2 vecBegin;                        // world centre of grid cell (0, 0)
  std::unique_ptr<ComputerMatch> computerMatch;
  int nMovePathIndex = 0;
  bool isTimeStart = true;   // idle-hint timer running
  float flTime = 0;          // seconds since the last tap
  int nCurrentLevel = 0;     // level within the chapter, 1..120
  int nCurrentBigLevel = 0;  // chapter, from 0
  int nScore = 0;
  int nComboCount = 0;
  int nBlockCount = 0;  // clearable tiles still on the board
  float flMaxTime = 3;  // seconds left on the clock
  float m_MaxTime = 3;  // the level's time, unchanged
  float flComboOverTime = 3;
  int nFlyActionCount = 0;  // trails still flying to obstacles
  int nReliveCount = 0;
  bool blTutorial = false;
  int nTutorialStep = 0;
  int TutorialIndex[8][2] = {{5, 7}, {6, 7}, {4, 6}, {7, 6}, {4, 5}, {5, 4}, {7, 5}, {6, 4}};

  static Board* Instance() { return _instance.Get(); }

  Block* GetTile(int x, int y) const { return tileBlock(x, y).Get(); }
  IceBlock* GetIce(int x, int y) const { return tileIce(x, y).Get(); }
  eng::Vec3 GetPoints(int x, int y) const {
    return {static_cast<float>(x) * tile_width + vecBegin.x, static_cast<float>(y) * tile_height + vecBegin.y,
            0};
  }
  eng::Vec2 GetTileSize() const { return {tile_width, tile_height}; }
  int GetScore() const { return nScore; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Start-up, in this order (not called from elsewhere).
  void InitGame();
  void RandomTile();
  void CreateBoard();

  // The player's move.
  void SetClick(Block* block);
  void SetCardClick(Block* block);
  void TestLink(Block* blockA, Block* blockB);
  eng::Task RemoveBlock(eng::Ref<Block> bA, eng::Ref<Block> bB);
  eng::Task RunFlyBlock(eng::Ref<Block> blockA, eng::Ref<Block> blockB);

  // Moving paths.
  void InitMovePath(const std::string& strMovePath);
  void UpdateMovePath(int nFangXiang1, int nFangXiang2);
  std::vector<std::vector<Point>> InitMovePath(int nFangXiang) const;
  void CheckMovePath();
  void onBlockMoveActionComplete();

  // Clock, win and loss; reveal and shuffle; leaving the scene.
  void OnReadyOver();
  bool TestWin();
  eng::Task ShowWinDlg();
  eng::Task ShowAllBlock(bool blWait);
  eng::Task HideAllBlock(bool blWait);
  eng::Task ShuffleAll();
  void OnMenu();

  // Obstacles set off by a removal.
  eng::Task RemoveIce(eng::Ref<Block> b);
  eng::Task OpenNextNumber(int nID);
  eng::Task RemoveShapeStone(int nTypeID, eng::Vec3 vecCenter);
  eng::Task RemoveLongZi(int nID, eng::Vec3 vecCenter);

  // The guided first level: the taps it filters, and the marker on the current step's cell.
  void TutorialFirstTap(Block* block);
  bool TutorialSecondTap(Block* block);
  void TutorialShowStep();

  // True once the start found a level to lay out (false: it went back to the menu).
  bool IsLaidOut() const { return blLaidOut; }

 private:
  // The key the board's handlers are added under on its tiles.
  uintptr_t HandlerKey() const { return reinterpret_cast<uintptr_t>(this); }
  Block* CreateTile(const eng::Template& t, int x, int y, int id);
  void ShowComboCount();

  static inline eng::Ref<Board> _instance;
  bool blLaidOut = false;
};

}  // namespace game
