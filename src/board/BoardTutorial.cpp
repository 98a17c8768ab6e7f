// The guided first level: a frame and a pointing hand show which tile to tap, and every other
// tap is ignored until three pairs have been matched. The steps are the rows of TutorialIndex:
// 0 to 5 are guided (three pairs), 6 and 7 (the fourth pair) are left to the player. While the
// guidance runs, a tap counts only when the marker is showing and only on the marked cell; the
// marker hides for the 1.2 s after each guided pair.

#include "board/Board.h"
#include "tiles/Block.h"
#include "tiles/Hand.h"

namespace game {
namespace {

constexpr float kStepPause = 1.2f;  // after a guided pair, before the next step shows
constexpr int kLastGuidedStep = 5;  // the second tile of the third pair

bool OnCell(const Block* block, const int (&cell)[2]) {
  const Point p = block->GetPoint();
  return p._x == cell[0] && p._y == cell[1];
}

}  // namespace

void Board::TutorialShowStep() {
  if (objTutorial) objTutorial->SetActive(true);
  const int step = nTutorialStep < 8 ? nTutorialStep : 7;
  const eng::Vec3 at = GetPoints(TutorialIndex[step][0], TutorialIndex[step][1]);
  if (objTutorialBlock) objTutorialBlock->transform().SetPosition(at + eng::Vec3(-0.03f, 0.05f, 0));
  if (eng::GameObject* hand = objHand.Get()) {
    const eng::Vec3 handAt = at + eng::Vec3(-0.02f, 0.04f, 0);
    // A bobbing hand is moved through its own operation, which restarts the bob at the new place.
    if (Hand* bob = hand->GetComponent<Hand>())
      bob->SetPostion(handAt);
    else
      hand->transform().SetPosition(handAt);
  }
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
  StartCoroutine(TutorialNextStep());
  return true;
}

void Board::TutorialSelectionDropped() {
  // The first tile of a guided pair was put down (a pause, a prop): the pair starts over, so the
  // marker goes back to that tile rather than pointing at its partner with nothing selected.
  if (!blTutorial || nTutorialStep % 2 == 0) return;
  --nTutorialStep;
  TutorialShowStep();
}

eng::Task Board::TutorialNextStep() {
  co_await eng::Wait(kStepPause);
  if (!blTutorial) co_return;
  if (nTutorialStep >= kLastGuidedStep) {
    blTutorial = false;  // the fourth pair is left to the player; the marker stays hidden
    co_return;
  }
  ++nTutorialStep;
  TutorialShowStep();
}

}  // namespace game
