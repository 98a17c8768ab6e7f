#include "game/KeyCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/Board.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "game/GameScene.h"
#include "game/GameSceneParts.h"
#include "tiles/Block.h"

namespace game {

bool KeyCursor::Targetable(const Board& board, int x, int y) {
  if (x < 0 || y < 0 || x >= board.Heng || y >= board.Shu) return false;
  const Block* b = board.GetTile(x, y);
  return b && !b->isDel && b->blockType != BlockType::Stone && b->blockType != BlockType::Shape;
}

Point KeyCursor::Nearest(const Board& board, eng::Vec2 at) {
  Point best{-1, -1};
  float bestD = std::numeric_limits<float>::max();
  for (int y = 0; y < board.Shu; ++y)
    for (int x = 0; x < board.Heng; ++x) {
      if (!Targetable(board, x, y)) continue;
      const float d = (static_cast<float>(x) - at.x) * (static_cast<float>(x) - at.x) +
                      (static_cast<float>(y) - at.y) * (static_cast<float>(y) - at.y);
      if (d < bestD) {
        bestD = d;
        best = {x, y};
      }
    }
  return best;
}

Point KeyCursor::Step(const Board& board, Point from, int dx, int dy) {
  Point best = from;
  int bestScore = std::numeric_limits<int>::max();
  for (int y = 0; y < board.Shu; ++y)
    for (int x = 0; x < board.Heng; ++x) {
      if (!Targetable(board, x, y)) continue;
      const int ahead = (x - from._x) * dx + (y - from._y) * dy;  // along the move
      if (ahead <= 0) continue;
      const int aside = std::abs(dx != 0 ? y - from._y : x - from._x);
      // The same row or column first, then the smallest turn aside, then the nearest.
      const int score = aside * 1000 + ahead;
      if (score < bestScore) {
        bestScore = score;
        best = {x, y};
      }
    }
  return best;
}

void KeyCursor::Awake() { _instance = this; }

void KeyCursor::Place(const Board& board) {
  eng::GameObject* frame = objFrame.Get();
  if (!frame) return;
  const bool visible = blShown && board._GameType == GameType::Start && Targetable(board, cell._x, cell._y);
  if (visible) frame->transform().SetPosition(board.GetPoints(cell._x, cell._y));
  if (frame->activeSelf() != visible) frame->SetActive(visible);
}

void KeyCursor::Update() {
  Board* board = Board::Instance();
  if (!board) return;
  using eng::Input;
  using eng::Key;
  int dx = 0, dy = 0;
  if (Input::GetKeyDown(Key::Left)) dx = -1;
  if (Input::GetKeyDown(Key::Right)) dx = 1;
  if (Input::GetKeyDown(Key::Up)) dy = 1;
  if (Input::GetKeyDown(Key::Down)) dy = -1;
  const bool select = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space);
  if (board->_GameType == GameType::Start) {
    if (dx != 0 && dy != 0) dy = 0;  // two arrows in one frame: the sideways one
    if (dx != 0 || dy != 0) {
      // Back on the board: Enter and Space are the cursor's again, not a HUD button's.
      eng::EventSystem::SetFocusedButton(nullptr);
      if (!blShown || !Targetable(*board, cell._x, cell._y)) {
        const Point c = blShown ? cell : Point{board->Heng / 2, board->Shu / 2};
        cell = Nearest(*board, {static_cast<float>(c._x), static_cast<float>(c._y)});
      } else {
        cell = Step(*board, cell, dx, dy);
      }
      blShown = cell._x >= 0;
    } else if (blShown && !Targetable(*board, cell._x, cell._y)) {
      // The tile left (a match, a slide): the cursor moves to the nearest one still there.
      const Point n = Nearest(*board, {static_cast<float>(cell._x), static_cast<float>(cell._y)});
      if (n._x >= 0) cell = n;
    }
    if (select && blShown && Targetable(*board, cell._x, cell._y)) {
      const eng::Camera* cam = eng::Camera::main();
      if (cam) {
        const eng::Vec2 at = cam->WorldToScreenPoint(board->GetPoints(cell._x, cell._y));
        // Where the interface covers the cell (a dialog), a key never taps through it.
        if (!eng::EventSystem::Raycast(at)) {
          Input::QueueTap(at);
        }
      }
    }
  }
  Place(*board);
}

namespace {

// A ring in a cool blue (the selection's highlight is warm) just outside the tile's outline (one
// board pitch wide, its face and base high), drawn at twice the tiles' resolution so its lines
// stay fine beside the tile's own. Made once, while the texture store keeps it.
eng::Sprite CursorRing() {
  constexpr float kPixelsPerUnit = 2 * kTilePixelsPerUnit;
  const int w = static_cast<int>(0.70f * kPixelsPerUnit), h = static_cast<int>(0.86f * kPixelsPerUnit);
  const int reach = static_cast<int>(eng::kRingReach);
  static eng::Sprite made;
  if (const eng::TextureData* info = made ? eng::Textures::Info(made.texture) : nullptr;
      info && info->width == w + 2 * reach && info->height == h + 2 * reach && info->path.empty())
    return made;
  const eng::RingLook blue{
      .band = {0.32f, 0.74f, 1.f, 1}, .edge = {0.02f, 0.10f, 0.32f, 1}, .glow = {0.62f, 0.88f, 1.f, 1}};
  // Its pixels are made when it is first drawn: a headless run never makes them.
  made = eng::Sprites::FromTexture(
      eng::Textures::CreateDeferred(
          w + 2 * reach, h + 2 * reach,
          [w, h, blue] { return eng::RingPixels(w, h, 0.12f * static_cast<float>(std::min(w, h)), blue); }),
      "key-cursor-ring", kPixelsPerUnit);
  return made;
}

}  // namespace

void BuildKeyCursor() {
  eng::GameObject* go = eng::GameObject::Create("KeyCursor");
  auto* cursor = go->AddComponent<KeyCursor>();
  eng::GameObject* frame = eng::GameObject::Create("objKeyCursor", go);
  AddSprite(*frame, CursorRing(), "UI", kEffectOrder + 5);
  frame->SetActive(false);
  cursor->objFrame = frame;
}

}  // namespace game
