#pragma once
// The controller of one game: exactly one per game scene. It reads the current level, deals the
// random pictures, creates one tile object per occupied cell of the 13 x 14 grid and runs the
// player's moves on the grids `tileBlock` and `tileIce`. Everything else on the board works on
// the state set up here.
//
// The class is spread over several sources by responsibility: Board.cpp (start and set-up),
// BoardMatch.cpp (selection, matching, removal), BoardMovePath.cpp (moving paths),
// BoardTutorial.cpp (the guided first level), BoardClock.cpp (the clock, win and loss, pause,
// leaving the scene), BoardShuffle.cpp (tiles face-down and face-up, the shuffle, the find and
// shuffle props, the idle hint) and BoardObstacle.cpp (stones, shape stones, ice, locks and
// numbered cards: the timed effects that clear them).
//
// The board never reaches into a window: everything it does runs on the engine's clock and its
// scene objects, so the headless test world (and a tool that drives the board there) plays it
// exactly as the window does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/ComputerMatch.h"
#include "board/GameType.h"
#include "board/MovePath.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "grid/Grid.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"

namespace game {

class GameReady;
class ProgressBar;
enum class eAudioType;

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
  int nCurrentLevel = 0;     // level within the chapter, 1..kLevelsPerChapter
  int nCurrentBigLevel = 0;  // chapter, from 0
  int nScore = 0;
  int nComboCount = 0;
  int nBlockCount = 0;  // clearable tiles still on the board
  float flMaxTime = 3;  // seconds left on the clock
  float m_MaxTime = 3;  // the level's time, unchanged
  float flComboOverTime = 3;
  int nFlyActionCount = 0;  // trails still flying to obstacles
  int nPairsLeaving = 0;    // matched pairs not yet taken off the board: no dead-board check meanwhile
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
  // A tap the board turns down while play runs: the tile shakes and a soft "no" sounds.
  void RefuseTap(Block* block);
  void TestLink(Block* blockA, Block* blockB);
  eng::Task RemoveBlock(eng::Ref<Block> bA, eng::Ref<Block> bB);
  eng::Task RunFlyBlock(eng::Ref<Block> blockA, eng::Ref<Block> blockB);

  // Moving paths.
  void InitMovePath(const std::string& strMovePath);
  void UpdateMovePath(int nFangXiang1, int nFangXiang2);
  std::vector<std::vector<Point>> InitMovePath(int nFangXiang) const;
  void CheckMovePath();
  void onBlockMoveActionComplete();
  // Reads one drawn line ("x,y;x,y;..."); false, with one log line, when the piece is not a list
  // of points on the board.
  bool ReadDrawnLine(std::string_view strPiece, std::vector<Point>& line) const;

  // Clock, win and loss; pause; leaving the scene.
  void OnReadyOver();
  bool TestWin();
  eng::Task ShowWinDlg();
  void OnGameOver();
  void onTime();   // the time prop and the coin continue
  void onTime5();  // the video continue
  bool OnPause();
  void OnResume();
  // Play has begun and the level's result is not decided: the props are spent only then.
  bool IsInPlay() const { return _GameType == GameType::Start || _GameType == GameType::Pause; }
  // Something covers the board (a dialog, a video, a purchase panel): the clock, the combo bar
  // and the ready countdown stand still and no reveal starts, whatever the board is doing, and
  // all of it goes on from where it stood when the cover goes.
  void HoldForOverlay(bool blHold);
  bool IsHeld() const { return blHeld; }
  void OnRestart();
  void OnMenu();
  void OnNext();

  // Tiles face-down and face-up, the shuffle, the props on the board, the idle hint (Update).
  eng::Task ShowAllBlock(bool blWait);
  eng::Task HideAllBlock(bool blWait);
  eng::Task ShuffleAll();
  bool onFind();
  bool onShuffle();
  void Update() override;
  // Shuffles this game has started (the prop, a dead board, the idle hint), sound or no sound.
  int ShuffleCount() const { return nShuffleCount; }

  // Random orders of the faces tried before one with a move is built.
  static constexpr int kShuffleTries = 50;
  // The touchable normal tiles, the ones a shuffle re-deals, in its scan order.
  std::vector<eng::Ref<Block>> GetShuffleBlock() const;
  // Turns lsId (one picture per tile of lsBlock) into an order that leaves a move: lsId itself,
  // else up to nTries further random orders, else one built from a pair a path can join. The
  // tiles keep their pictures; false when no order of these pictures can make a move.
  bool DealWithMove(const std::vector<eng::Ref<Block>>& lsBlock, std::vector<int>& lsId, int nTries);
  // Whether the board has a move now or some re-deal of the faces would give one.
  bool CanDealMove();
  // A board no re-deal can save: the message, then the same level again, free.
  eng::Task NoMoreMoves();
  bool IsEndingNoMoreMoves() const { return blNoMoreMoves; }

  // Obstacles set off by a removal.
  eng::Task RemoveIce(eng::Ref<Block> b);
  eng::Task OpenNextNumber(int nID);
  eng::Task RemoveShapeStone(int nTypeID, eng::Vec3 vecCenter);
  eng::Task RemoveLongZi(int nID, eng::Vec3 vecCenter);
  // Seconds between the trails of one merge, and the flight of each.
  static constexpr float kTrailStagger = 0.2f;
  static constexpr float kTrailFlight = 0.16f;

  // The guided first level: the taps it filters, the step after a guided pair, and the marker on
  // the current step's cell.
  void TutorialFirstTap(Block* block);
  bool TutorialSecondTap(Block* block);
  eng::Task TutorialNextStep();
  void TutorialShowStep();
  // The selected first tile of a guided pair was dropped without a second tap.
  void TutorialSelectionDropped();

  // True once the start found a level to lay out (false: it went back to the menu).
  bool IsLaidOut() const { return blLaidOut; }
  // "level C-L", chapter and level from 1, for log lines.
  std::string LevelName() const;

 private:
  // The key the board's handlers are added under on its tiles.
  uintptr_t HandlerKey() const { return reinterpret_cast<uintptr_t>(this); }
  Block* CreateTile(const eng::Template& t, int x, int y, int id);
  // The board's handlers on a tile it made: taps, and the slides it counts.
  void Subscribe(Block* block);
  void OnSlideBegin();
  void OnSlideEnd(Block* block);
  void ShowComboCount();

  // Steps that several sequences share.
  static void Play(eAudioType type, int nIndex = 0);
  static ProgressBar* ComboBar();
  void PauseBars();  // the clock bar and the combo bar
  void ResumeBars();
  // After a removal: if the board is now won, wait 0.8 s and start the win sequence.
  eng::Task WinAfterRemoval();
  void ShowClearable();  // nBlockCount on the HUD
  // A burst at a world point, in front of the board (depth 10), destroyed by its own timer.
  static void Burst(const eng::Template& t, eng::Vec3 at, float flLifetime);

  // One trail from a merge to the obstacle it clears (the tile, or else the overlay).
  struct TrailTarget {
    eng::Ref<Block> block;
    eng::Ref<IceBlock> overlay;
    eng::Vec3 offset;  // where the trail lands, from the target's position
    const eng::Template* burst;
  };
  eng::Task FlyTrail(int nIndex, eng::Ref<eng::GameObject> trail, TrailTarget target);
  eng::GameObject* MakeTrail(eng::Vec3 vecCenter, eng::GameObject* parent);

  eng::Task RunReadyOver();
  // Sets the clock bar to flFill and runs it to 0 over flMaxTime seconds.
  void RunClock(float flFill);
  void ClockTick();
  void AddTime(float flFillSeconds, float flShownSeconds);
  void FinalLoss();
  eng::Task LossHint();
  // Drops the selection (a selected card turns face-down again) and the hint marks.
  void ClearSelection();
  void ClearHintBlock();
  // Marks the pair of the latest link count and adds it to lsHintBlock.
  void MarkHintPair();
  bool BuildMove(const std::vector<eng::Ref<Block>>& lsBlock, std::vector<int>& lsId);
  void ShowNoMoreMoves();

  static inline eng::Ref<Board> _instance;
  bool blLaidOut = false;
  bool blHeld = false;  // see HoldForOverlay
  // A slide ended without handing over to the settling (its tile was destroyed on the way): the
  // next frame continues it.
  bool blSettlePending = false;
  // Layouts the path being settled has already passed through in this settling pass.
  std::vector<uint64_t> lsSettleSeen;
  // OpenNextNumber sequences still opening cards; the dead-board check waits for them.
  int nOpeningNumbers = 0;
  bool blNoMoreMoves = false;  // the board is starting the level again
  int nShuffleCount = 0;       // see ShuffleCount
};

}  // namespace game
