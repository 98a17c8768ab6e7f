#pragma once
// The pieces the game scene is built from, one function per job; BuildGameScene calls them in
// order (the order matters: objects start in the order they were made).

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace eng {
class Camera;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Board;
class GameReady;
class GameUI;
class GameWH;
class ProgressBar;

inline constexpr int kEffectOrder = 9000;  // bursts and the link line draw over every tile

eng::SpriteRenderer* AddSprite(eng::GameObject& go, const eng::Sprite& s, const char* layer, int order);

// How one particle burst template looks.
struct BurstLook {
  int count = 24;
  float lifetime = 0.5f;
  float speedMin = 1.5f, speedMax = 3.5f;
  float size = 0.14f;
  eng::Color start{1, 0.92f, 0.55f, 1};
  eng::Color end{1, 0.6f, 0.2f, 0};
  eng::Vec2 gravity{0, -3};
  eng::Vec2 box{0.3f, 0.3f};
  eng::Vec3 euler{};
  bool hidden = false;
  eng::Sprite sprite{};
};

eng::Template BurstTemplate(const std::string& name, BurstLook look);

// The HUD under `canvas`: level, score and clock texts, the clock and combo bars, the stars.
struct GameHud {
  GameUI* ui = nullptr;
  ProgressBar* clock = nullptr;
};
GameHud BuildGameHud(eng::GameObject* canvas);

// The safe-area manager on `canvas` and the screen fit under it, with the markers of the board's
// free area; it fits both cameras and the backdrop to the board.
GameWH* BuildScreenFit(eng::GameObject* canvas, eng::Camera* game, eng::Camera* effects, eng::GameObject* backdrop);

// The board's seven tile templates, the ice template and its bursts. `tileBack` and `cardBack`
// are the padded back pictures of a face-up and a face-down tile.
void BuildBoardTemplates(Board& board, const eng::Sprite& tileBack, const eng::Sprite& cardBack);

// The ready sign under `canvas`, over the board and the HUD.
GameReady* BuildReadySign(eng::GameObject* canvas);

// The tutorial's frame and hand, hidden until a tutorial level shows them.
void BuildTutorial(Board& board);

// The link line with its segment templates.
void BuildLinkLine(Board& board);

}  // namespace game
