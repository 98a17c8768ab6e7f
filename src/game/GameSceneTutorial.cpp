// The board's teaching aids: the tutorial's marker (a frame over the tile to tap and a hand
// pointing at it), the rule of the game in one line above the board for as long as the guided
// level is played, and arrows on the cells of moving paths showing which way tiles slide.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/GameSceneParts.h"
#include "screens/GameWH.h"
#include "tiles/Hand.h"

namespace game {
namespace {

// Shows the rule line while the guided level is played, in the gap between the HUD's top rows
// and the board's top edge, so it never lies over a tile. A window wider than it is tall leaves
// no such gap (the board fills the height): the line then stands in rows beside the board.
class TutorialRule : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objLine;
  static constexpr float kGap = 6;          // canvas units between the line's box and the board
  static constexpr eng::Vec2 kAbove{1000, 104};  // two rows over the board
  static constexpr float kAboveMinHeight = 70;   // the two rows at the text's least size
  static constexpr float kSideMin = 320;    // the narrowest side box the rows still read in
  static constexpr float kSideMax = 620;
  static constexpr float kSideHeight = 320;

  void Update() override {
    const Board* board = Board::Instance();
    if (board && board->blTutorial) blGuided_ = true;
    const bool on = blGuided_ && board && board->_GameType != GameType::Win &&
                    board->_GameType != GameType::GameOver;
    eng::GameObject* line = objLine.Get();
    if (!line) return;
    if (line->activeSelf() != on) line->SetActive(on);
    if (!on) return;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    // The board's edges as dealt: the line stays put while the top rows empty, so the hand
    // pointing down at the new top row stays clear of it.
    if (flTop_ < -1e8f)
      for (int x = 0; x < board->Heng; ++x)
        for (int y = 0; y < board->Shu; ++y)
          if (board->GetTile(x, y)) {
            const eng::Vec3 at = board->GetPoints(x, y);
            flTop_ = std::max(flTop_, at.y + board->tile_height / 2);
            flLeft_ = std::min(flLeft_, at.x - board->tile_width / 2);
            flBottom_ = std::min(flBottom_, at.y - board->tile_height / 2);
          }
    if (flTop_ < -1e8f) return;
    const eng::Vec2 top = eng::Canvas::WorldToCanvasPoint(*cam, {0, flTop_, 0});
    const eng::Vec2 leftBottom = eng::Canvas::WorldToCanvasPoint(*cam, {flLeft_, flBottom_, 0});
    eng::RectTransform* rt = eng::RectTransform::Of(line);
    GameWH* fit = GameWH::Instance();
    const eng::Rect area = fit ? fit->FreeArea() : eng::Rect{};
    const float room = area.h > 0 ? area.y + area.h - top.y : 1e9f;  // above the board, under the HUD
    const float side = leftBottom.x - area.x;                         // left of the board
    if (room < kAbove.y + 2 * kGap && side >= kSideMin + 2 * kGap) {
      const float w = std::min(kSideMax, side - 2 * kGap);
      const float canvasWidth = eng::RenderSystem::Viewport().CanvasSize().x;
      rt->sizeDelta = {w, kSideHeight};
      rt->anchoredPosition = {area.x + side / 2 - canvasWidth / 2, (leftBottom.y + top.y) / 2};
    } else {
      // Over the board, as tall as the room under the HUD allows (the rows' letters shrink to
      // fit, down to the text's least size).
      const float h = std::clamp(room - 2 * kGap, kAboveMinHeight, kAbove.y);
      rt->sizeDelta = {kAbove.x, h};
      rt->anchoredPosition = {0, top.y + kGap + h / 2};
    }
  }

 private:
  bool blGuided_ = false;
  float flTop_ = -1e9f, flLeft_ = 1e9f, flBottom_ = 1e9f;
};

// Marks every cell of the board's moving paths with an arrow toward the line's first point, the
// way its tiles slide, drawn under the tiles so the arrows show in the cells they leave; and one
// arrow just past each line's end (at the board's edge for a whole-board direction), over the
// tiles, so the way is plain before anything slides. The marks follow the paths whenever the
// board builds them anew.
class PathArrows : public eng::Component {
 public:
  static constexpr int kOrder = -100;    // over the backdrop, under every tile
  static constexpr int kEndOrder = 3000;  // over every tile, under the link line and bursts
  struct Mark {
    int x, y, angle;  // the cell and the slide's direction in degrees (0 right, 90 up)
    bool blEnd;       // the mark past the line's end, drawn over the tiles
    bool operator==(const Mark&) const = default;
  };

  void Update() override {
    const Board* board = Board::Instance();
    if (!board || board->tile_width <= 0) return;
    // The paths change only when the board builds them anew; a fingerprint of their points tells
    // that without building the marks again every frame.
    uint64_t print = 1469598103934665603ull;
    auto mix = [&print](int v) { print = (print ^ static_cast<uint32_t>(v)) * 1099511628211ull; };
    for (const MovePath& path : board->lsMovePath) {
      mix(-1);
      for (const std::vector<Point>& line : path.lsMovePath) {
        mix(-2);
        for (const Point& p : line) {
          mix(p._x);
          mix(p._y);
        }
      }
    }
    if (print == print_ && tile_ == board->tile_width) return;
    print_ = print;
    std::vector<Mark> marks;
    auto add = [&marks](const Mark& m) {
      if (std::find(marks.begin(), marks.end(), m) == marks.end()) marks.push_back(m);
    };
    for (const MovePath& path : board->lsMovePath)
      for (const std::vector<Point>& line : path.lsMovePath)
        for (size_t i = 0; i < line.size(); ++i) {
          // Towards the previous point; the first point takes the direction of the step into it.
          const Point from = i > 0 ? line[i] : (line.size() > 1 ? line[1] : line[0]);
          const Point to = i > 0 ? line[i - 1] : line[0];
          const int dx = to._x - from._x, dy = to._y - from._y;
          if (dx == 0 && dy == 0) continue;
          const int angle = dx > 0 ? 0 : dx < 0 ? 180 : dy > 0 ? 90 : 270;
          add({line[i]._x, line[i]._y, angle, false});
          // Beyond the line's end, where the tiles head: seen from the start, over any tile.
          if (i == 0) add({line[0]._x + dx, line[0]._y + dy, angle, true});
        }
    if (marks == lsMarks_ && tile_ == board->tile_width) return;
    lsMarks_ = std::move(marks);
    tile_ = board->tile_width;
    for (const eng::Ref<eng::GameObject>& a : lsArrows) eng::Destroy(a.Get());
    lsArrows.clear();
    const eng::Sprite art = eng::Sprites::Load("Sprites/Board/path_arrow", kTilePixelsPerUnit);
    for (const Mark& m : lsMarks_) {
      eng::GameObject* go = eng::GameObject::Create("pathArrow", gameObject());
      go->transform().SetPosition(board->GetPoints(m.x, m.y));
      go->transform().SetLocalEulerAngles({0, 0, static_cast<float>(m.angle)});
      AddSprite(*go, art, "Game", m.blEnd ? kEndOrder : kOrder);
      lsArrows.push_back(go);
    }
  }

  std::vector<eng::Ref<eng::GameObject>> lsArrows;

 private:
  std::vector<Mark> lsMarks_;
  float tile_ = 0;
  uint64_t print_ = 0;
};

constexpr const char* kTutorialRuleText = "Tap two matching tiles that a line with at most two turns can join";

}  // namespace

void BuildTutorial(Board& board) {
  eng::GameObject* tutorial = eng::GameObject::Create("objTutorial");
  eng::GameObject* frame = eng::GameObject::Create("objTutorialBlock", tutorial);
  AddSprite(*frame, eng::Sprites::Load("Sprites/Board/select", kTilePixelsPerUnit), "UI", kEffectOrder + 10);
  eng::GameObject* hand = eng::GameObject::Create("objHand", tutorial);
  eng::GameObject* picture = eng::GameObject::Create("spHand", hand);
  AddSprite(*picture, eng::Sprites::Load("Sprites/UI/hand", kTilePixelsPerUnit), "UI", kEffectOrder + 11);
  hand->AddComponent<Hand>();
  tutorial->SetActive(false);
  board.objTutorial = tutorial;
  board.objTutorialBlock = frame;
  board.objHand = hand;

  eng::GameObject::Create("objPathArrows")->AddComponent<PathArrows>();

  // The rule line lives on the HUD's canvas, under the dialogs.
  eng::GameObject* canvas = eng::GameObject::FindByName("Canvas");
  if (!canvas) return;
  eng::GameObject* line = eng::GameObject::Create("objTutorialRule", canvas);
  eng::RectTransform* rt = eng::RectTransform::Of(line);
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->sizeDelta = TutorialRule::kAbove;
  auto* text = line->AddComponent<eng::Text>();
  text->text = kTutorialRuleText;
  text->fontSize = 42;
  text->bestFit = true;  // two rows of the one sentence; smaller only in a window too narrow
  text->minSize = 28;
  text->maxSize = 42;
  text->alignment = eng::Text::Anchor::MiddleCenter;
  text->raycastTarget = false;
  text->outlineWidth = 2;
  text->outlineColor = {0.1f, 0.12f, 0.2f, 1};
  line->SetActive(false);
  canvas->AddComponent<TutorialRule>()->objLine = line;
}

}  // namespace game
