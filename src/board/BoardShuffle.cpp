// Turning the tiles face-down and face-up (pause, resume, shuffle and the start of play), the
// shuffle of the normal tiles' faces, the find and shuffle props, and the idle hint of the early
// levels.
//
// The shuffle never leaves the player without a move. A re-deal gives the same pictures to the
// same tiles in another order, so whether some order makes a move depends only on where the
// tiles stand: two re-dealt tiles that a path could join (and a picture dealt twice), or a
// re-dealt tile that a path joins to a tile the shuffle keeps (a card, say) whose picture is
// among those dealt. The shuffle draws random orders, keeps the first that has a move, and after
// kShuffleTries failures builds one by giving such a pair the same picture. When no order can
// make a move at all (every tile left walled in by stones, or frozen), shuffling again would
// turn the faces for ever with the clock stopped. The player did not make that dead end and
// pays nothing for it: the board says "No more moves", and the same level starts again with no
// life taken and no loss counted.

#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "board/SwapShuffle.h"
#include "dialogs/DialogKit.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "hud/AudioManager.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "hud/SceneNames.h"
#include "tiles/Block.h"
#include "tiles/NumberCardBlock.h"
#include "tiles/TileCodes.h"

namespace game {
namespace {

constexpr float kTurnStagger = 0.012f;  // seconds between neighbouring tiles' turns
constexpr float kIdleHintSeconds = 8;
constexpr float kNoMoreMovesSeconds = 2.5f;  // the message shows this long before the restart

bool AllEnded(const std::vector<eng::TaskHandle>* turns) {
  for (const eng::TaskHandle t : *turns)
    if (t.Running()) return false;
  return true;
}

}  // namespace

void Board::ClearSelection() {
  if (Block* selected = currentBlock.Get()) {
    if (selected->blockType == BlockType::Card) StartCoroutine(selected->HideBlock(0, nullptr));
    selected->UnSelectBlock();
    currentBlock = nullptr;
    TutorialSelectionDropped();
  }
  currentBlock = nullptr;
}

void Board::ClearHintBlock() {
  for (const eng::Ref<Block>& hinted : lsHintBlock)
    if (hinted) hinted->UnSelectBlock();
  lsHintBlock.clear();
}

void Board::MarkHintPair() {
  if (!computerMatch) return;
  for (const eng::Ref<Block>& b : computerMatch->GetCanLinkBlock()) {
    if (!b || b->isDel) continue;
    b->SelectBlockByHint();
    lsHintBlock.push_back(b);
  }
}

eng::Task Board::HideAllBlock(bool blWait) {
  _GameType = GameType::Pause;
  PauseBars();
  ClearSelection();
  ClearHintBlock();

  std::vector<eng::TaskHandle> turns;
  int i = 0;
  for (int x = 1; x <= Heng - 2; ++x)
    for (int y = 1; y <= Shu - 2; ++y) {
      Block* b = tileBlock(x, y).Get();
      if (!b || b->blockType != BlockType::Normal) continue;
      turns.push_back(
          StartCoroutine(b->HideBlock(blWait ? static_cast<float>(i) * kTurnStagger : 0, nullptr)));
      ++i;
    }
  co_await eng::WaitUntil([t = &turns] { return AllEnded(t); });
  co_await eng::NextFrame();
}

eng::Task Board::ShowAllBlock(bool blWait) {
  // Nothing turns face-up behind a dialog or a video; the reveal starts once the board shows.
  co_await eng::WaitUntil([self = this] { return !self->IsHeld(); });
  std::vector<eng::TaskHandle> turns;
  int i = 0;
  for (int x = 1; x <= Heng - 2; ++x)
    for (int y = 1; y <= Shu - 2; ++y) {
      Block* b = tileBlock(x, y).Get();
      if (!b) continue;
      if (b->blockType == BlockType::Normal) {
        turns.push_back(
            StartCoroutine(b->ShowBlock(blWait ? static_cast<float>(i) * kTurnStagger : 0, nullptr)));
        ++i;
      } else if (b->blockType == BlockType::Number && b->nBlockId == tilecode::kNumberFirst) {
        static_cast<NumberCardBlock*>(b)->SetTouch(true);
      }
    }
  co_await eng::WaitUntil([t = &turns] { return AllEnded(t); });
  if (_GameType == GameType::GameOver || _GameType == GameType::Win) co_return;
  if (nPairsLeaving > 0 || (computerMatch && computerMatch->CountLink() > 0)) {
    _GameType = GameType::Start;
    ResumeBars();
  } else {
    StartCoroutine(ShuffleAll());
  }
  co_await eng::NextFrame();
}

std::vector<eng::Ref<Block>> Board::GetShuffleBlock() const {
  std::vector<eng::Ref<Block>> lsBlock;
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y)
      if (Block* b = tileBlock(x, y).Get(); b && b->blockType == BlockType::Normal && b->blTouch)
        lsBlock.emplace_back(b);
  return lsBlock;
}

bool Board::DealWithMove(const std::vector<eng::Ref<Block>>& lsBlock, std::vector<int>& lsId, int nTries) {
  if (!computerMatch || lsBlock.size() != lsId.size()) return false;
  std::vector<int> lsOld;
  for (const eng::Ref<Block>& b : lsBlock) lsOld.push_back(b ? b->nBlockId : 0);
  // Trial deals only write the ids the search reads; the faces follow when the deal is given.
  auto deal = [&lsBlock](const std::vector<int>& ids) {
    for (size_t k = 0; k < lsBlock.size(); ++k)
      if (lsBlock[k]) lsBlock[k]->nBlockId = ids[k];
  };
  bool found = false;
  for (int t = 0; t <= nTries && !found; ++t) {
    if (t > 0) SwapShuffle(lsId, 200);
    deal(lsId);
    found = computerMatch->CountLink() > 0;
  }
  if (!found) found = BuildMove(lsBlock, lsId);
  deal(lsOld);
  return found;
}

bool Board::BuildMove(const std::vector<eng::Ref<Block>>& lsBlock, std::vector<int>& lsId) {
  const size_t n = lsBlock.size();
  auto uncovered = [this](const Block* b) {
    const Point p = b->GetPoint();
    return !tileIce(p._x, p._y);
  };
  auto count = [&lsId](int id) { return std::count(lsId.begin(), lsId.end(), id); };
  // Puts `id` at index `at`, taking it from elsewhere in the list (never from `keep`).
  auto place = [&lsId](size_t at, int id, size_t keep) {
    if (lsId[at] == id) return;
    for (size_t k = 0; k < lsId.size(); ++k)
      if (k != at && k != keep && lsId[k] == id) {
        std::swap(lsId[k], lsId[at]);
        return;
      }
  };
  // A pair of picture dealt at least twice, for two re-dealt tiles that a path joins.
  int twice = -1;
  for (size_t k = 0; k < n && twice < 0; ++k)
    if (count(lsId[k]) >= 2) twice = lsId[k];
  if (twice >= 0) {
    for (size_t a = 0; a < n; ++a) {
      Block* ba = lsBlock[a].Get();
      if (!ba || !uncovered(ba)) continue;
      for (size_t b = a + 1; b < n; ++b) {
        Block* bb = lsBlock[b].Get();
        if (!bb || !uncovered(bb)) continue;
        ba->nBlockId = bb->nBlockId = twice;
        if (!computerMatch->TestLink(ba, bb)) continue;
        place(a, twice, n);
        place(b, twice, a);
        return true;
      }
    }
  }
  // A re-dealt tile joined to a tile the shuffle keeps, whose picture is among those dealt.
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y) {
      const Block* kept = tileBlock(x, y).Get();
      if (!kept || !kept->blTouch || tileIce(x, y) || kept->blockType == BlockType::Normal) continue;
      const int id = kept->nBlockId;
      if (count(id) == 0) continue;
      for (size_t a = 0; a < n; ++a) {
        Block* ba = lsBlock[a].Get();
        if (!ba || !uncovered(ba)) continue;
        ba->nBlockId = id;
        if (!computerMatch->TestLink(ba, kept)) continue;
        place(a, id, n);
        return true;
      }
    }
  return false;
}

bool Board::CanDealMove() {
  if (computerMatch && computerMatch->CountLink() > 0) return true;
  const std::vector<eng::Ref<Block>> lsBlock = GetShuffleBlock();
  std::vector<int> lsId;
  for (const eng::Ref<Block>& b : lsBlock) lsId.push_back(b->nBlockId);
  return DealWithMove(lsBlock, lsId, 0);
}

eng::Task Board::ShuffleAll() {
  if (_GameType == GameType::Win || _GameType == GameType::GameOver || blNoMoreMoves) co_return;
  if (!CanDealMove()) {
    StartCoroutine(NoMoreMoves());
    co_return;
  }
  _GameType = GameType::None;
  ++nShuffleCount;
  Play(eAudioType::SOUND_PROP_RESET);
  co_await HideAllBlock(true);

  std::vector<eng::Ref<Block>> lsBlock = GetShuffleBlock();
  std::vector<int> lsId;
  for (const eng::Ref<Block>& b : lsBlock) lsId.push_back(b->nBlockId);
  SwapShuffle(lsId, 200);
  co_await eng::Wait(0.3f);

  for (const eng::Ref<Block>& b : lsBlock)
    if (!b) co_return;  // only the scene's end takes tiles away meanwhile
  if (!DealWithMove(lsBlock, lsId, kShuffleTries)) {
    // The board changed under the shuffle (a slide) and no order can make a move any more.
    StartCoroutine(NoMoreMoves());
    co_await ShowAllBlock(true);
    co_return;
  }
  for (size_t k = 0; k < lsBlock.size(); ++k) lsBlock[k]->BlockID(lsId[k]);
  co_await ShowAllBlock(true);
}

eng::Task Board::NoMoreMoves() {
  eng::Log("Board: " + LevelName() + ": no re-deal of the faces can make a move; the level starts again");
  blNoMoreMoves = true;
  _GameType = GameType::None;  // no tap, prop or pause until the level starts again
  PauseBars();
  ClearSelection();
  ClearHintBlock();
  ShowNoMoreMoves();
  co_await eng::Wait(kNoMoreMovesSeconds);
  eng::SceneManager::LoadScene(kGameSceneName);
}

void Board::ShowNoMoreMoves() {
  GameUI* ui = GameUI::Instance();
  if (!ui) return;
  // Over the HUD, whose buttons the backdrop keeps from taking presses meanwhile.
  const dlgkit::DialogParts d = dlgkit::MakeDialog(ui->gameObject(), "objNoMoreMoves", {820, 420});
  dlgkit::MakeTitle(d.panel, "No more moves");
  dlgkit::Ink(d.panel, "lbFreeRestart", "The level starts again.", {0, 30}, {760, 80}, 48);
  dlgkit::Ink(d.panel, "lbNoLifeLost", "No life is lost.", {0, -60}, {760, 80}, 48);
  d.root->SetActive(true);
}

bool Board::onFind() {
  if (blNoMoreMoves) return false;
  ClearSelection();
  if (!lsHintBlock.empty()) return false;
  // The pair of the latest count may have left the board since (matched and on its way out, or
  // moved by a slide): count again, so the prop is only spent on a pair the player can see.
  auto stillThere = [this](const eng::Ref<Block>& b) {
    if (!b || b->isDel) return false;
    const Point p = b->GetPoint();
    return tileBlock(p._x, p._y).Get() == b.Get();
  };
  if (computerMatch) {
    const std::vector<eng::Ref<Block>>& pair = computerMatch->GetCanLinkBlock();
    if (pair.size() < 2 || !std::all_of(pair.begin(), pair.end(), stillThere)) computerMatch->CountLink();
  }
  MarkHintPair();
  if (lsHintBlock.size() >= 2) return true;
  ClearHintBlock();
  return false;
}

bool Board::onShuffle() {
  if (_GameType != GameType::Start) return false;
  StartCoroutine(ShuffleAll());
  return true;
}

void Board::Update() {
  if (blSettlePending && nMoveActionCount <= 0) {
    blSettlePending = false;
    CheckMovePath();
  }
  if (nCurrentBigLevel != 0 || nCurrentLevel < 2 || nCurrentLevel > 7) return;
  if (_GameType != GameType::Start || !isTimeStart) return;
  flTime += eng::Time::deltaTime();
  if (flTime <= kIdleHintSeconds) return;
  isTimeStart = false;
  if (!lsHintBlock.empty()) return;
  if (!computerMatch || computerMatch->CountLink() <= 0)
    StartCoroutine(ShuffleAll());
  else
    MarkHintPair();
}

}  // namespace game
