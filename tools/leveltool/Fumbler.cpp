#include "Fumbler.h"

#include <vector>

#include "board/Board.h"
#include "dialogs/DlgManage.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "game/AutoPlay.h"
#include "hud/GameUI.h"
#include "tiles/Block.h"

namespace leveltool {
namespace {

void PressButton(const eng::Ref<eng::Button>& bt) {
  if (!bt) return;
  auto* rt = bt->gameObject()->GetComponent<eng::RectTransform>();
  if (!rt) return;
  eng::Vec2 c[4];
  rt->GetCanvasCorners(c);
  const eng::Vec2 at = eng::Canvas::CanvasToScreenPoint({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  eng::Input::QueueTap(at);
}

}  // namespace

Fumbler::Fumbler(uint64_t seed) : state_(seed * 0x2545F4914F6CDD1Dull + 1) { wrongEvery_ = 2 + Below(4); }

uint64_t Fumbler::Next() {  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
int Fumbler::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
double Fumbler::Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

float Fumbler::Think() {
  // Mostly quick, sometimes lost in thought for a while.
  if (Below(20) == 0) return static_cast<float>(4 + 8 * Unit());
  return static_cast<float>(0.2 + 1.3 * Unit());
}

bool Fumbler::TapTile(int x, int y) {
  game::Board* board = game::Board::Instance();
  const eng::Camera* cam = eng::Camera::main();
  if (!board || !cam) return false;
  const eng::Vec2 at = cam->WorldToScreenPoint(board->GetPoints(x, y));
  eng::Input::QueueTap(at);
  return true;
}

// Any tile on the board, whatever covers it (or, with movingOnly, one that is sliding or going).
bool Fumbler::RandomTile(int& x, int& y, bool movingOnly) {
  const game::Board* board = game::Board::Instance();
  if (!board) return false;
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < board->Heng; ++i)
    for (int j = 0; j < board->Shu; ++j)
      if (const game::Block* t = board->GetTile(i, j); t && (!movingOnly || t->isAction || t->isDel))
        cells.push_back({i, j});
  if (cells.empty()) return false;
  const auto& c = cells[static_cast<size_t>(Below(static_cast<int>(cells.size())))];
  x = c.first;
  y = c.second;
  return true;
}

void Fumbler::Frame(float dt) {
  game::Board* board = game::Board::Instance();
  if (!board || !board->IsLaidOut()) return;
  if (board->_GameType == game::GameType::Win || board->_GameType == game::GameType::GameOver) return;
  // A dialog over the board (pause, a prop to buy, the help page): looked at, then backed out of.
  if (game::DlgManage* dialogs = game::DlgManage::Instance(); dialogs && dialogs->TopDialog()) {
    if ((dialogHeld_ += dt) >= dialogHold_) {
      eng::Input::QueueKey(eng::Key::Back);
      dialogHeld_ = 0;
      dialogHold_ = static_cast<float>(0.5 + 6 * Unit());
    }
    return;
  }
  dialogHeld_ = 0;
  if ((wait_ -= dt) > 0) return;
  if (second_) {
    second_ = false;
    TapTile(secondX_, secondY_);
    wait_ = Think();
    return;
  }
  wait_ = Think();
  int x = 0, y = 0;
  const auto due = [&](int ax, int ay, int bx, int by) {
    TapTile(ax, ay);
    second_ = true;
    secondX_ = bx;
    secondY_ = by;
    wait_ = static_cast<float>(0.1 + 0.6 * Unit());
  };
  if (sinceWrong_ >= wrongEvery_) {  // a wrong pair: two tiles that do not match, or not joined
    sinceWrong_ = 0;
    wrongEvery_ = 2 + Below(4);
    int bx = 0, by = 0;
    if (RandomTile(x, y, false) && RandomTile(bx, by, false)) {
      ++wrongPairs;
      due(x, y, bx, by);
    }
    return;
  }
  const double r = Unit();
  if (r < 0.5) {  // a pair that links now, any of them, with no plan behind the choice
    const std::vector<game::AutoMove> moves = game::FindMoves(*board);
    if (!moves.empty()) {
      const game::AutoMove& m = moves[static_cast<size_t>(Below(static_cast<int>(moves.size())))];
      ++goodPairs;
      ++sinceWrong_;
      due(m.a._x, m.a._y, m.b._x, m.b._y);
      return;
    }
  }
  if (r < 0.72) {  // any cell of the grid, a tile or not
    ++strayTaps;
    if (Below(4) == 0) TapTile(Below(board->Heng), Below(board->Shu));
    else if (RandomTile(x, y, false)) TapTile(x, y);
  } else if (r < 0.8) {  // the same tile twice
    if (RandomTile(x, y, false)) {
      ++doubleTaps;
      due(x, y, x, y);
    }
  } else if (r < 0.87) {  // a tile on the move, or a plain one when none moves
    if (RandomTile(x, y, true) || RandomTile(x, y, false)) {
      ++movingTaps;
      TapTile(x, y);
    }
  } else if (r < 0.93) {
    if (game::GameUI* ui = game::GameUI::Instance()) {
      ++pauses;
      PressButton(ui->btPause);
    }
  } else if (game::GameUI* ui = game::GameUI::Instance()) {
    ++props;
    const int k = Below(3);
    PressButton(k == 0 ? ui->btFind : k == 1 ? ui->btShuffa : ui->btTime);
  }
}

}  // namespace leveltool
