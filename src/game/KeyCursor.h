#pragma once
// Keyboard play on the board: the arrow keys move a cursor (a highlight over a cell) from tile
// to tile, jumping over empty cells and stones; Enter or Space taps the tile under it through
// the pointer's own path (a press and a release on the cell's screen point), so the tap gate,
// the selection and a dialog above the board act exactly as for a finger. The cursor appears
// with the first arrow key, on the tile nearest the board's centre, and is shown only during
// play. Enter and Space reach it only when no interface button has the keyboard focus; an arrow
// key takes the focus off such a button, so Enter after an arrow always taps the board.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "grid/Point.h"

namespace game {

class Board;

class KeyCursor : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objFrame;  // the highlight, moved onto the cursor's cell

  static KeyCursor* Instance() { return _instance.Get(); }
  bool IsShown() const { return blShown; }
  Point GetCell() const { return cell; }

  // The cell a move in direction (dx, dy) (world axes: +y is up) reaches from `from`: the
  // nearest tile that can be tapped on that side, preferring the same row or column; `from`
  // when there is none.
  static Point Step(const Board& board, Point from, int dx, int dy);
  // The tappable tile nearest the cell (x, y); (-1, -1) when the board has none.
  static Point Nearest(const Board& board, eng::Vec2 at);
  static bool Targetable(const Board& board, int x, int y);

  void Awake() override;
  void Update() override;

 private:
  void Place(const Board& board);

  Point cell{-1, -1};
  bool blShown = false;
  static inline eng::Ref<KeyCursor> _instance;
};

// Makes the cursor and its highlight for the game scene.
void BuildKeyCursor();

}  // namespace game
