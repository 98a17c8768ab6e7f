// Obstacles and the timed effects that clear them. A removal sets them off (BoardMatch.cpp):
// every matched tile thaws the ice on its four neighbours, a matched pair of numbered cards
// opens the next number, and a merged pair of shape cards sends trails to the shape stones it
// clears (203..206) or to the locks its keys open (207, 208). Stones are never cleared.
//
// An obstacle leaves the grid the moment its clearing starts: the cell of a stone or a lock is
// emptied before its trail flies, so link searches made while the trails are in the air already
// see the cell clear and the locked tile free. The trails of one merge leave 0.2 s apart in scan
// order (x outer, y inner) and land 0.16 s after they leave; `nFlyActionCount` counts those
// still in the air, and the merge waits for it to return to 0 before it removes its cards.

#include "board/Board.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "hud/AudioManager.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"
#include "tiles/NumberCardBlock.h"
#include "tiles/TileCodes.h"

namespace game {
namespace {

constexpr float kBurstLife = 1;   // seconds a clearing burst lives
constexpr float kTrailLife = 2;   // seconds a landed trail lives on, so its sparks fade out
constexpr int kTrailSparks = 10;  // sparks a flying trail leaves behind each frame

}  // namespace

eng::GameObject* Board::MakeTrail(eng::Vec3 c, eng::GameObject* parent) {
  eng::GameObject* trail = eng::Instantiate(trailingTemplate, {c.x - 0.2f, c.y - 0.15f, 10}, parent);
  if (trail) trail->SetActive(false);  // shown when its turn to fly comes
  return trail;
}

eng::Task Board::FlyTrail(int nIndex, eng::Ref<eng::GameObject> trail, TrailTarget target) {
  const bool blStone = static_cast<bool>(target.block);
  eng::GameObject* goal = target.block ? target.block->gameObject() : target.overlay->gameObject();
  const eng::Vec3 at = goal->transform().position();
  const eng::Vec3 land{at.x + target.offset.x, at.y + target.offset.y, 10};
  if (nIndex > 0) co_await eng::Wait(static_cast<float>(nIndex) * kTrailStagger);

  eng::Tween flight;
  if (trail) {
    trail->SetActive(true);
    // The sparks are spread along the stretch flown since the last frame, so the trail reads as
    // one streak however fast it flies.
    flight = eng::Tweens::To([trail] { return trail ? trail->transform().position() : eng::Vec3{}; },
                             [trail, from = trail->transform().position()](eng::Vec3 v) mutable {
                               if (!trail) return;
                               auto* sparks = trail->GetComponent<eng::ParticleBurst>();
                               for (int k = 1; sparks && k <= kTrailSparks; ++k) {
                                 trail->transform().SetPosition(
                                     from + (v - from) * (static_cast<float>(k) / kTrailSparks));
                                 sparks->Emit(1);
                               }
                               trail->transform().SetPosition(v);
                               from = v;
                             },
                             land, kTrailFlight)
                 .SetEase(eng::Ease::Linear)
                 .SetTarget(trail.Id());
    co_await eng::WaitUntil([flight] { return !flight.IsActive(); });
  } else {
    co_await eng::Wait(kTrailFlight);  // no trail to show, the same timing
  }

  if (blStone) {
    Play(eAudioType::SOUND_STONE_CLEAR);
    if (target.block) Burst(*target.burst, target.block->transform().position(), kBurstLife);
    --nBlockCount;
    ShowClearable();
    if (trail) eng::Destroy(trail.Get(), kTrailLife);
    if (target.block) eng::Destroy(target.block->gameObject());
  } else {
    Play(eAudioType::SOUND_LOCK_CLEAR);
    if (target.overlay) Burst(*target.burst, target.overlay->transform().position(), kBurstLife);
    if (trail) eng::Destroy(trail.Get(), kTrailLife);
    if (target.overlay) eng::Destroy(target.overlay->gameObject());
  }
  --nFlyActionCount;
}

eng::Task Board::RemoveShapeStone(int nTypeID, eng::Vec3 vecCenter) {
  const int nStone = nTypeID - tilecode::kClearsBelow;
  int i = 0;
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y) {
      Block* stone = tileBlock(x, y).Get();
      if (!stone || stone->nBlockId != nStone) continue;
      ++nFlyActionCount;
      tileBlock(x, y) = nullptr;
      eng::GameObject* trail = MakeTrail(vecCenter, stone->gameObject()->parent());
      StartCoroutine(FlyTrail(i, trail, {stone, nullptr, {-0.18f, -0.21f, 0}, &stoneClearTemplate}));
      ++i;
    }
  co_await eng::NextFrame();
}

eng::Task Board::RemoveLongZi(int nID, eng::Vec3 vecCenter) {
  const int nLock = nID - tilecode::kClearsBelow;
  const eng::Template* burst = nID == tilecode::kGoldKey ? &jinLockClearTemplate : &yinLockClearTemplate;
  int i = 0;
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y) {
      IceBlock* lock = tileIce(x, y).Get();
      if (!lock || lock->IceID != nLock) continue;
      tileIce(x, y) = nullptr;
      ++nFlyActionCount;
      eng::GameObject* trail = MakeTrail(vecCenter, lock->gameObject()->parent());
      StartCoroutine(FlyTrail(i, trail, {nullptr, lock, {-0.18f, 0.01f, 0}, burst}));
      ++i;
    }
  co_await eng::NextFrame();
}

eng::Task Board::RemoveIce(eng::Ref<Block> b) {
  if (b) {
    const Point p = b->GetPoint();
    // Left, above, below, right.
    for (const Point d : {Point{-1, 0}, Point{0, 1}, Point{0, -1}, Point{1, 0}}) {
      const int x = p._x + d._x, y = p._y + d._y;
      if (!Grid<int>::In(x, y)) continue;
      IceBlock* ice = tileIce(x, y).Get();
      if (!ice || ice->IceID != tilecode::kIce) continue;  // locks wait for their keys
      Play(eAudioType::SOUND_ICE_CLEAR);
      Burst(iceClearTemplate, ice->transform().position(), kBurstLife);
      eng::Destroy(ice->gameObject());
      tileIce(x, y) = nullptr;
    }
  }
  co_await eng::NextFrame();
}

eng::Task Board::OpenNextNumber(int nID) {
  // Only numbered cards open, and they stop at the last number (no id + 1 past it).
  const int nNext = nID >= tilecode::kNumberFirst && nID < tilecode::kNumberLast ? nID + 1 : 0;
  ++nOpeningNumbers;
  // Each frame opens the first closed card in scan order, scanning from the start again: the
  // removal that started the opening also slides tiles, and a card moved into cells already
  // scanned would otherwise stay closed for good.
  auto nextClosed = [this, nNext]() -> NumberCardBlock* {
    for (int x = 0; x < Heng && nNext != 0; ++x)
      for (int y = 0; y < Shu; ++y) {
        Block* card = tileBlock(x, y).Get();
        if (card && card->blockType == BlockType::Number && card->nBlockId == nNext && !card->isShowCard)
          return static_cast<NumberCardBlock*>(card);
      }
    return nullptr;
  };
  while (NumberCardBlock* card = nextClosed()) {
    Play(eAudioType::SOUND_STONE_CLEAR);
    Burst(stoneClearTemplate, card->transform().position(), kBurstLife);
    card->SetTouch(true);
    co_await eng::NextFrame();  // one card a frame
  }
  co_await eng::NextFrame();
  // The removal's dead-board check came while these cards were still closed; it is made here,
  // once they can be matched (or by the settling, if tiles are still sliding).
  --nOpeningNumbers;
  if (nOpeningNumbers == 0 && nMoveActionCount <= 0 && nPairsLeaving == 0 && _GameType == GameType::Start &&
      computerMatch && computerMatch->CountLink() == 0)
    StartCoroutine(ShuffleAll());
}

}  // namespace game
