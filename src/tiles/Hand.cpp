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

namespace game {
namespace {

// The fingertip in the 128 x 128 picture (pointing up): x from the left, y from the top.
constexpr float kPicture = 128, kTipX = 46;

eng::GameObject* Picture(eng::GameObject* hand) { return hand ? hand->Find("spHand") : nullptr; }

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
  const eng::Vec3 centre = board->GetPoints(cell_._x, cell_._y);
  const float dx = centre.x - position.x, dy = centre.y - position.y;
  const float tip = (kPicture / 2 - kTipX) / kPicture * box;  // the fingertip left of the middle
  const float halfTile = board->tile_height / 2;
  if (!blDown_) {
    // Below, pointing up: at the top of the bob the picture's top meets the tile's bottom edge.
    picture->transform().SetLocalPosition({dx + tip, dy - halfTile - kRise - box / 2, 0});
    picture->transform().SetLocalEulerAngles({0, 0, 0});
  } else {
    // Above, pointing down: at rest the picture's bottom meets the tile's top edge.
    picture->transform().SetLocalPosition({dx - tip, dy + halfTile + box / 2, 0});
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
