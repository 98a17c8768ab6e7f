// The operations of the clock, win and shuffle rules and of the obstacles, as far as this board
// calls them. The ready countdown, the clock with its stars, pause and loss, the shuffle and
// the obstacle effects fill these in; until then each does the least that keeps a game going:
// the reveal turns the tiles up and starts play, the win test is the real one.

#include <vector>

#include "board/Board.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "player/DataManage.h"
#include "tiles/Block.h"
#include "tiles/NumberCardBlock.h"

namespace game {
namespace {

// Starts play once the reveal has finished, and the guidance on the first level. The clock run
// and the help dialogs of the first chapter come with the clock rules.
eng::Task RevealAndStart(eng::Ref<Board> board) {
  co_await board->ShowAllBlock(true);
  if (!board) co_return;
  board->_GameType = GameType::Start;
  if (board->blTutorial) board->TutorialShowStep();
}

}  // namespace

void Board::OnReadyOver() { StartCoroutine(RevealAndStart(this)); }

bool Board::TestWin() {
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y)
      if (const Block* b = tileBlock(x, y).Get(); b && b->blockType != BlockType::Stone) return false;
  if (ProgressBar* clock = timeProgressBar.Get()) clock->Pause();
  if (GameUI* ui = GameUI::Instance())
    if (ProgressBar* bar = ui->comboProgressBar.Get()) bar->Pause();
  if (_GameType == GameType::Win) return false;
  _GameType = GameType::Win;
  return true;
}

eng::Task Board::ShowWinDlg() {
  eng::Log("ShowWinDlg");
  co_return;
}

eng::Task Board::ShowAllBlock(bool blWait) {
  const eng::Ref<Board> self = this;
  int i = 0;
  std::vector<eng::TaskHandle> turns;
  for (int x = 1; x <= Heng - 2; ++x)
    for (int y = 1; y <= Shu - 2; ++y) {
      Block* b = tileBlock(x, y).Get();
      if (!b) continue;
      if (b->blockType == BlockType::Normal) {
        turns.push_back(StartCoroutine(b->ShowBlock(blWait ? static_cast<float>(i) * 0.012f : 0, nullptr)));
        ++i;
      } else if (b->blockType == BlockType::Number && b->nBlockId == 501) {
        static_cast<NumberCardBlock*>(b)->SetTouch(true);
      }
    }
  co_await eng::WaitUntil([&turns] {
    for (const eng::TaskHandle t : turns)
      if (t.Running()) return false;
    return true;
  });
  if (!self || _GameType == GameType::GameOver || _GameType == GameType::Win) co_return;
  if (computerMatch && computerMatch->CountLink() > 0) {
    _GameType = GameType::Start;
    if (ProgressBar* clock = timeProgressBar.Get()) clock->Resume();
    if (GameUI* ui = GameUI::Instance())
      if (ProgressBar* bar = ui->comboProgressBar.Get()) bar->Resume();
  } else {
    StartCoroutine(ShuffleAll());
  }
  co_await eng::NextFrame();
}

eng::Task Board::HideAllBlock(bool) { co_return; }

eng::Task Board::ShuffleAll() {
  eng::Log("Board: no move left; the shuffle is not in yet");
  co_return;
}

void Board::OnMenu() {
  if (DataManage* record = DataManage::Instance())
    record->CurrentSceneLayerType = SceneLayerType::Layer_Level;
  eng::SceneManager::LoadScene("MenuScene");
}

eng::Task Board::RemoveIce(eng::Ref<Block>) { co_await eng::NextFrame(); }

eng::Task Board::OpenNextNumber(int) { co_await eng::NextFrame(); }

eng::Task Board::RemoveShapeStone(int, eng::Vec3) { co_await eng::NextFrame(); }

eng::Task Board::RemoveLongZi(int, eng::Vec3) { co_await eng::NextFrame(); }

}  // namespace game
