// The tutorial's marker: a frame over the tile to tap and a hand pointing at it, and the rule of
// the game in one line above the board for as long as the guided level is played.

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/GameSceneParts.h"
#include "tiles/Hand.h"

namespace game {
namespace {

// Shows the rule line while the guided level is played, in the gap between the HUD's top rows
// and the board's top edge, so it never lies over a tile.
class TutorialRule : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objLine;
  static constexpr float kGap = 6;  // canvas units between the line's box and the board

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
    // The board's top edge as dealt: the line stays put while the top rows empty, so the hand
    // pointing down at the new top row stays clear of it.
    if (flTop_ < -1e8f)
      for (int x = 0; x < board->Heng; ++x)
        for (int y = 0; y < board->Shu; ++y)
          if (board->GetTile(x, y)) flTop_ = std::max(flTop_, board->GetPoints(x, y).y + board->tile_height / 2);
    if (flTop_ < -1e8f) return;
    const eng::Vec2 edge = eng::Canvas::WorldToCanvasPoint(*cam, {0, flTop_, 0});
    eng::RectTransform* rt = eng::RectTransform::Of(line);
    rt->anchoredPosition = {0, edge.y + kGap + rt->sizeDelta.y / 2};
  }

 private:
  bool blGuided_ = false;
  float flTop_ = -1e9f;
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

  // The rule line lives on the HUD's canvas, under the dialogs.
  eng::GameObject* canvas = eng::GameObject::FindByName("Canvas");
  if (!canvas) return;
  eng::GameObject* line = eng::GameObject::Create("objTutorialRule", canvas);
  eng::RectTransform* rt = eng::RectTransform::Of(line);
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->sizeDelta = {1000, 104};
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
