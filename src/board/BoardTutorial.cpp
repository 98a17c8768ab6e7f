// The guided first level: a frame and a pointing hand show which tile to tap, and every other
// tap is ignored until three pairs have been matched.

#include "board/Board.h"
#include "tiles/Block.h"

namespace game {
namespace {

bool OnCell(const Block* block, const int (&cell)[2]) {
  const Point p = block->GetPoint();
  return p._x == cell[0] && p._y == cell[1];
}

eng::Task TutorialNextStep(eng::Ref<Board> board) {
  co_await eng::Wait(1.2f);
  if (!board || !board->blTutorial) co_return;
  if (board->nTutorialStep > 4) {
    board->blTutorial = false;  // the fourth pair is left to the player
    co_return;
  }
  ++board->nTutorialStep;
  board->TutorialShowStep();
}

}  // namespace

void Board::TutorialShowStep() {
  if (objTutorial) objTutorial->SetActive(true);
  const int step = nTutorialStep < 8 ? nTutorialStep : 7;
  const eng::Vec3 at = GetPoints(TutorialIndex[step][0], TutorialIndex[step][1]);
  if (objTutorialBlock) objTutorialBlock->transform().SetPosition(at + eng::Vec3(-0.03f, 0.05f, 0));
  if (objHand) objHand->transform().SetPosition(at + eng::Vec3(-0.02f, 0.04f, 0));
}

void Board::TutorialFirstTap(Block* block) {
  if (!OnCell(block, TutorialIndex[nTutorialStep])) return;
  currentBlock = block;
  block->SelectBlock();
  ++nTutorialStep;
  TutorialShowStep();
}

bool Board::TutorialSecondTap(Block* block) {
  if (!OnCell(block, TutorialIndex[nTutorialStep])) return false;
  if (objTutorial) objTutorial->SetActive(false);
  StartCoroutine(TutorialNextStep(this));
  return true;
}

}  // namespace game
