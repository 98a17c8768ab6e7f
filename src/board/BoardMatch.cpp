// The player's move: select a tile, link a second one, score, and remove the pair.

#include "board/Board.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "hud/AudioManager.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "tiles/Block.h"
#include "tiles/DrawLine.h"
#include "tiles/IceBlock.h"
#include "tiles/TileCodes.h"

namespace game {

void Board::SetClick(Block* block) {
  if (!block || _GameType != GameType::Start) return;
  if (blTutorial && !(objTutorial && objTutorial->activeSelf())) return;
  isTimeStart = true;
  flTime = 0;
  if (!lsHintBlock.empty()) {
    for (const eng::Ref<Block>& hinted : lsHintBlock)
      if (hinted) hinted->UnSelectBlock();
    lsHintBlock.clear();
  }
  const Point p = block->GetPoint();
  if (tileIce(p._x, p._y)) {  // frozen or locked
    RefuseTap(block);
    return;
  }

  Block* selected = currentBlock.Get();
  if (!selected) {
    Play(eAudioType::SOUND_MAHJONG_CLICK);
    if (blTutorial) {
      TutorialFirstTap(block);
      return;
    }
    currentBlock = block;
    block->SelectBlock();
    return;
  }
  if (Block::Same(selected, block)) return;
  if (blTutorial && !TutorialSecondTap(block)) return;
  Play(eAudioType::SOUND_MAHJONG_CLICK);
  TestLink(selected, block);
  // No link: the game's rule moves the selection to this tile, and the tile says why.
  if (currentBlock.Get() == block) RefuseTap(block);
}

void Board::RefuseTap(Block* block) {
  // The guided level keeps its silent filter; outside play nothing answers a tap.
  if (!block || block->isDel || _GameType != GameType::Start || blTutorial) return;
  block->Shake();
  Play(eAudioType::SOUND_NO);
}

void Board::SetCardClick(Block* block) {
  if (!block || _GameType != GameType::Start) return;
  const Point p = block->GetPoint();
  if (tileIce(p._x, p._y)) {
    SetClick(block);  // a covered card stays face-down; the tap still counts as one
    return;
  }
  const eng::Ref<Board> self = this;
  const eng::Ref<Block> card = block;
  StartCoroutine(block->ShowBlock(0, [self, card] {
    if (!self || !card) return;
    self->SetClick(card.Get());
    // A card the tap did not pick (play paused, or a slide took it under an overlay meanwhile)
    // turns back, so that it takes the next tap as a face-down card again.
    if (self->currentBlock.Get() != card.Get() && !card->isDel && card->blockType == BlockType::Card)
      self->StartCoroutine(card->HideBlock(0, nullptr));
  }));
}

void Board::ShowComboCount() {
  if (GameUI* ui = GameUI::Instance()) ui->SetComboCount(nComboCount);
}

void Board::TestLink(Block* blockA, Block* blockB) {
  // The selected tile may have slid under an overlay since it was picked; it is frozen now.
  const Point pa = blockA->GetPoint();
  if (tileIce(pa._x, pa._y) || !computerMatch || !computerMatch->TestLink(blockA, blockB)) {
    ProgressBar* bar = ComboBar();
    if (!bar || bar->GetValue() == 0) {
      nComboCount = 0;
      ShowComboCount();
    }
    blockA->UnSelectBlock();
    if (blockA->blockType == BlockType::Card) StartCoroutine(blockA->HideBlock(0, nullptr));
    currentBlock = blockB;
    blockB->SelectBlock();
    return;
  }

  blockB->SelectBlock();
  for (Block* b : {blockA, blockB}) {
    // The tile keeps the board's slide handler: a slide it is still making counts until it ends.
    b->isDel = true;
    const Point p = b->GetPoint();
    tileBlock(p._x, p._y) = nullptr;
  }
  if (DrawLine* line = DrawLine::Instance()) line->DrawLineByPoint(computerMatch->GetCanLinkPoint());
  currentBlock = nullptr;
  ++nPairsLeaving;
  StartCoroutine(RemoveBlock(blockA, blockB));

  ProgressBar* bar = ComboBar();
  const float combo = bar ? bar->GetValue() : 0;
  nScore += static_cast<int>(20 + combo * 80);
  if (GameUI* ui = GameUI::Instance()) ui->SetScore(nScore);

  ++nComboCount;
  if (nComboCount >= 2) {
    ShowComboCount();
    if (bar) {
      bar->SetValue(1);
      const eng::Ref<Board> self = this;
      bar->Run(
          0, flComboOverTime,
          [self] {
            if (!self) return;
            self->nComboCount = 0;
            self->ShowComboCount();
          },
          nullptr);
    }
  }
}

eng::Task Board::RemoveBlock(eng::Ref<Block> bA, eng::Ref<Block> bB) {
  const int id = bA ? bA->nBlockId : 0;
  co_await eng::Wait(0.2f);
  StartCoroutine(RemoveIce(bA));
  StartCoroutine(RemoveIce(bB));
  if (tilecode::IsShapeCard(id)) {
    StartCoroutine(RunFlyBlock(bA, bB));
    co_return;
  }
  if (id >= tilecode::kNumberFirst) StartCoroutine(OpenNextNumber(id));
  nBlockCount -= 2;
  --nPairsLeaving;
  ShowClearable();
  Play(eAudioType::SOUND_MAHJONG_CLEAR, nComboCount < 9 ? nComboCount - 1 : 6);
  for (const eng::Ref<Block>& b : {bA, bB}) {
    if (!b) continue;
    Burst(blockClearTemplate, b->transform().position(), 1);
    eng::Destroy(b->gameObject());
  }
  if (nBlockCount > 0) CheckMovePath();
  co_await WinAfterRemoval();
}

eng::Task Board::RunFlyBlock(eng::Ref<Block> blockA, eng::Ref<Block> blockB) {
  if (!blockA || !blockB) co_return;  // only the scene's end destroys a matched card early
  _GameType = GameType::Pause;
  PauseBars();

  const int id = blockA->nBlockId;
  const Point qa = blockA->GetPoint(), qb = blockB->GetPoint();
  // In one column the lower card is in front; otherwise the card further right.
  const bool aFront = qa._x == qb._x ? qa._y < qb._y : qa._x > qb._x;
  blockA->ChangeOrderLayer(aFront ? 2 : 1);
  blockB->ChangeOrderLayer(aFront ? 1 : 2);

  const eng::Vec3 pA = blockA->transform().position(), pB = blockB->transform().position();
  const eng::Vec3 c = (pA + pB) * 0.5f;
  const float w = tile_width * 0.5f;
  const bool aLeft = c.x >= pA.x;
  const float side = aLeft ? 1.f : -1.f;  // +1: A goes to the left of the centre
  const eng::Vec3 targetA{c.x - side * w, c.y, pA.z}, targetB{c.x + side * w, c.y, pB.z};
  const eng::Vec3 outA{pA.x - side * 1, c.y, pA.z}, outB{pB.x + side * 1, c.y, pB.z};
  const eng::Vec3 bounceA = targetA - eng::Vec3(side * 0.1f, 0, 0);
  const eng::Vec3 bounceB = targetB + eng::Vec3(side * 0.1f, 0, 0);

  auto fly = [](const eng::Ref<Block>& card, eng::Vec3 out, eng::Vec3 target, eng::Vec3 bounce) {
    const eng::Ref<eng::GameObject> go = card->gameObject();
    auto move = [go](eng::Vec3 to, float seconds) {
      return eng::Tweens::To([go] { return go ? go->transform().position() : eng::Vec3{}; },
                             [go](eng::Vec3 v) {
                               if (go) go->transform().SetPosition(v);
                             },
                             to, seconds)
          .SetEase(eng::Ease::InSine);
    };
    return eng::Tweens::NewSequence()
        .Append(move(out, 0.22f))
        .AppendInterval(0.08f)
        .Append(move(target, 0.18f))
        .Append(move(bounce, 0.08f))
        .Append(move(target, 0.05f))
        .SetTarget(go.Id());
  };
  const eng::Sequence flyA = fly(blockA, outA, targetA, bounceA);
  const eng::Sequence flyB = fly(blockB, outB, targetB, bounceB);
  co_await eng::WaitUntil([flyA, flyB] { return !flyA.IsActive() && !flyB.IsActive(); });

  Burst(heChengActionTemplate, c, 1.2f);
  co_await eng::Wait(1.2f);

  eng::TaskHandle effect;
  if (!tilecode::IsKey(id))
    effect = StartCoroutine(RemoveShapeStone(id, c));
  else
    effect = StartCoroutine(RemoveLongZi(id, c));
  co_await eng::WaitUntil([effect, self = eng::Ref<Board>(this)] {
    return !effect.Running() && (!self || self->nFlyActionCount <= 0);
  });

  nBlockCount -= 2;
  --nPairsLeaving;
  ShowClearable();
  for (const eng::Ref<Block>& b : {blockA, blockB})
    if (b) eng::Destroy(b->gameObject());

  _GameType = GameType::Start;
  ResumeBars();

  // A pair matched meanwhile makes its own check when it has left.
  const bool hasMove = nPairsLeaving > 0 || (computerMatch && computerMatch->CountLink() > 0);
  if (hasMove || nBlockCount <= 0) {
    co_await WinAfterRemoval();
  } else {
    StartCoroutine(ShuffleAll());
  }
}

}  // namespace game
