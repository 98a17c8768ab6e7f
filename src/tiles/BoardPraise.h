#pragma once
// Praise over the board, on the HUD's canvas: a combo shows a short word at the linked pair
// ("Combo ×3") that pops in, rises and fades, bigger and warmer for bigger combos; a win with
// all three stars gets a flourish of its own (three big stars thrown out from the middle of
// the board and "Perfect!") in the pause before the win dialog opens. Everything runs on the
// scene clock and is gone within its second.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Board;

// How a word over the board is drawn: bold, centred, a coloured outline and a soft shadow.
struct BoardWordLook {
  float width = 900;  // the box across; the text may overflow it
  float outlineWidth = 4;
  eng::Color outline{0.35f, 0.12f, 0.05f, 1};
  float shadowDrop = 5;
  float shadowAlpha = 0.35f;
};
// A word under `parent` on the board's canvas (anchored at its lower left corner).
eng::GameObject* MakeBoardWord(eng::GameObject* parent, const char* name, const std::string& s, float fontSize,
                               eng::Color colour, const BoardWordLook& look = {});

class BoardPraise : public eng::Component {
 public:
  eng::Ref<Board> m_board;  // whose win is watched
  eng::Sprite spStar;       // the flourish's star
  eng::Sprite spGlow;       // the rays turning behind the flourish
  // The star count the win earned (the HUD's); unset: no flourish.
  std::function<int()> starCount;

  static constexpr float kComboSeconds = 0.9f;
  // The flourish starts as the win sound plays (1.4 s into the win: 0.8 s to the win
  // sequence, 0.6 s more to the sound) and ends before the dialog opens 1 s later; the level's
  // banner has left the middle of the board by then.
  static constexpr float kFlourishDelay = 1.4f;
  static constexpr float kFlourishSeconds = 0.9f;

  static BoardPraise* Instance() { return _instance.Get(); }

  // The text a combo of n shows, and its size in canvas units.
  static std::string ComboText(int n);
  static float ComboFontSize(int n);
  static eng::Color ComboColour(int n);

  // Shows combo n at a canvas point (origin bottom-left); combos under 2 show nothing.
  void ShowCombo(int n, eng::Vec2 canvasAt);
  // Takes the combo words off at once, for the level's banner that takes the board over.
  void EndCombos() {
    for (Item& item : items_)
      if (item.kind == Kind::Combo && item.go) item.age = std::max(item.age, item.delay + item.life);
  }

  void Awake() override { _instance = this; }
  void Update() override;

 private:
  enum class Kind { Combo, Star, Word, Glow };
  struct Item {
    eng::Ref<eng::GameObject> go;
    Kind kind = Kind::Combo;
    float age = 0, delay = 0, life = 1;
    eng::Vec2 from{}, to{};
    float size = 1;
  };
  void StartFlourish();
  void Lay(Item& item) const;
  eng::GameObject* MakeText(const char* name, const std::string& s, float fontSize, eng::Color colour, eng::Vec2 at);

  std::vector<Item> items_;
  bool blWinSeen_ = false;
  float flWinAge_ = -1;  // seconds since the win began; below 0 before it

  static inline eng::Ref<BoardPraise> _instance;
};

}  // namespace game
