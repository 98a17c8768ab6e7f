#include "tiles/Hand.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "grid/Grid.h"
#include "tiles/Block.h"

namespace game {
namespace {

// The fingertip in the 128 x 128 picture (pointing up): x from the left, y from the top (its
// first drawn row).
constexpr float kPicture = 128, kTipX = 46, kTipY = 4;

eng::GameObject* Picture(eng::GameObject* hand) { return hand ? hand->Find("spHand") : nullptr; }

// Where the tile at the cell is drawn, around the cell's centre: its faces' box, which is shorter
// than the row pitch (the rows have a gap between them). The cell's box when it has no tile.
eng::Rect DrawnTile(const Board& board, Point cell) {
  const eng::Vec3 c = board.GetPoints(cell._x, cell._y);
  const eng::Rect pitch{c.x - board.tile_width / 2, c.y - board.tile_height / 2, board.tile_width, board.tile_height};
  const Block* tile = board.GetTile(cell._x, cell._y);
  if (!tile) return pitch;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const eng::GameObject* face : {tile->transFront.Get(), tile->transBack.Get()}) {
    const auto* r = face ? face->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!r) continue;
    // In the tile's own units, so a turn or a pop of the tile's scale does not change the place.
    const eng::Rect b = r->localBounds();
    const eng::Vec3 at = face->transform().localPosition();
    if (b.w <= 0 || b.h <= 0) continue;
    x0 = std::min(x0, at.x + b.x), x1 = std::max(x1, at.x + b.x + b.w);
    y0 = std::min(y0, at.y + b.y), y1 = std::max(y1, at.y + b.y + b.h);
  }
  if (x1 <= x0 || y1 <= y0) return pitch;
  return {c.x + x0, c.y + y0, x1 - x0, y1 - y0};
}

}  // namespace

void Hand::SetPostion(eng::Vec3 position) {
  const eng::Ref<eng::GameObject> go = gameObject();
  eng::TweenManager::Instance().KillTarget(go.Id(), false);
  transform().SetPosition(position);
  Aim(position);
  eng::Tweens::To([go] { return go ? go->transform().position() : eng::Vec3{}; },
                  [go](eng::Vec3 v) {
                    if (go) go->transform().SetPosition(v);
                  },
                  position + eng::Vec3(0, kRise, 0), kHalfPeriod)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetTarget(go.Id());
}

void Hand::Aim(eng::Vec3 position) {
  eng::GameObject* picture = Picture(gameObject());
  const Board* board = Board::Instance();
  if (!picture || !board || board->tile_width <= 0 || board->tile_height <= 0) return;
  const auto* art = picture->GetComponent<eng::SpriteRenderer>();
  const float box = art ? art->sprite.worldSize().y * kPictureScale : 0;

  cell_ = {static_cast<int>(std::lround((position.x - board->vecBegin.x) / board->tile_width)),
           static_cast<int>(std::lround((position.y - board->vecBegin.y) / board->tile_height))};
  if (!blExtent_) {
    blExtent_ = true;
    nMinX_ = nMinY_ = 1 << 20;
    nMaxX_ = nMaxY_ = -1;
    for (int x = 0; x < board->Heng; ++x)
      for (int y = 0; y < board->Shu; ++y)
        if (board->GetTile(x, y)) {
          nMinX_ = std::min(nMinX_, x), nMaxX_ = std::max(nMaxX_, x);
          nMinY_ = std::min(nMinY_, y), nMaxY_ = std::max(nMaxY_, y);
        }
  }
  auto freeOnBoard = [&](int x, int y) {
    return x >= nMinX_ && x <= nMaxX_ && y >= nMinY_ && y <= nMaxY_ && Grid<int>::In(x, y) &&
           !board->GetTile(x, y);
  };
  blDown_ = !freeOnBoard(cell_._x, cell_._y - 1) && freeOnBoard(cell_._x, cell_._y + 1);

  // Offsets from the object, which sits a little off the cell's centre and rises by kRise.
  const eng::Rect drawn = DrawnTile(*board, cell_);
  const float dx = drawn.x + drawn.w / 2 - position.x;
  const float tip = (kPicture / 2 - kTipX) / kPicture * box;  // the fingertip left of the middle
  const float tipDrop = (kPicture / 2 - kTipY) / kPicture * box;  // the fingertip above the middle
  if (!blDown_) {
    // Below, pointing up: at the top of the bob the fingertip meets the drawn tile's bottom edge.
    picture->transform().SetLocalPosition({dx + tip, drawn.y - position.y - kRise - tipDrop, 0});
    picture->transform().SetLocalEulerAngles({0, 0, 0});
  } else {
    // Above, pointing down: at rest the fingertip meets the drawn tile's top edge.
    picture->transform().SetLocalPosition({dx - tip, drawn.y + drawn.h - position.y + tipDrop, 0});
    picture->transform().SetLocalEulerAngles({0, 0, 180});
  }
  picture->transform().SetLocalScale({kPictureScale, kPictureScale, 1});
}

eng::Rect Hand::PictureRect(eng::Vec3 objectAt) const {
  const eng::GameObject* picture = gameObject()->Find("spHand");
  const auto* art = picture ? picture->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!art) return {};
  const eng::Vec2 size = art->sprite.worldSize() * kPictureScale;
  const eng::Vec3 c = objectAt + picture->transform().localPosition();
  return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

}  // namespace game
