// The board's feedback: the link line (glowing segments along the route of a matched pair,
// under a solid stroke that keeps inside the board's free area, clear of the HUD), the praise of
// a combo at the pair and the flourish of a three-star win.

#include "board/Board.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScene.h"
#include "game/GameSceneParts.h"
#include "hud/GameUI.h"
#include "screens/GameWH.h"
#include "tiles/BoardPraise.h"
#include "tiles/DrawLine.h"

namespace game {
namespace {

// The fit's free area (between the HUD's rows and its buttons) in world units, as the game
// camera shows it now.
eng::Rect FreeAreaInWorld() {
  GameWH* fit = GameWH::Instance();
  if (!fit || !fit->gameCamera) return {};
  const eng::Camera& cam = *fit->gameCamera;
  const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
  const float w = canvas.x, h = canvas.y;
  const float k = eng::RenderSystem::kReferenceHeight / (2 * cam.orthographicSize);  // canvas units per world unit
  const eng::Vec3 eye = cam.transform().position();
  const eng::Rect area = fit->FreeArea();
  return {eye.x + (area.x - w / 2) / k, eye.y + (area.y - h / 2) / k, area.w / k, area.h / k};
}

}  // namespace

void BuildLinkLine(Board& board) {
  eng::GameObject* lineGo = eng::GameObject::Create("DrawLineManager");
  DrawLine* line = lineGo->AddComponent<DrawLine>();
  line->m_board = &board;
  // Sparks around the stroke, lighter than before: the stroke now carries the path.
  const BurstLook segment{.count = 50,
                          .lifetime = 0.7f,
                          .speedMin = 0.05f,
                          .speedMax = 0.3f,
                          .size = 0.1f,
                          .start = {1, 1, 0.8f, 0.9f},
                          .end = {1, 0.75f, 0.3f, 0},
                          .gravity = {0, 0}};
  line->objLineHeng = BurstTemplate("objLineHeng", segment);
  BurstLook upright = segment;
  upright.euler = {0, 0, 90};  // the emission box's x runs up the screen
  line->objLineShu = BurstTemplate("objLineShu", upright);
  line->objDot = BurstTemplate("objDot", {.count = 8, .size = 0.1f, .gravity = {0, 0}});
  line->spStroke = eng::Sprites::Load("Sprites/Board/link_stroke", kTilePixelsPerUnit);
  line->spJoint = eng::Sprites::Load("Sprites/Board/link_joint", kTilePixelsPerUnit);
  line->strokeLayer = "UI";
  line->strokeOrder = kEffectOrder - 2;  // under the sparks, over every tile
  line->clearArea = FreeAreaInWorld;

  eng::GameObject* canvas = eng::GameObject::FindByName("Canvas");
  if (!canvas) return;
  eng::GameObject* praiseGo = eng::GameObject::Create("BoardPraise", canvas);
  eng::RectTransform::Of(praiseGo)->Stretch();
  BoardPraise* praise = praiseGo->AddComponent<BoardPraise>();
  praise->m_board = &board;
  praise->spStar = eng::Sprites::Load("Sprites/UI/star_gold");
  praise->spGlow = eng::Sprites::Load("Sprites/UI/giftbox_glow");
  praise->starCount = [] { return GameUI::Instance() ? GameUI::Instance()->GetStartCount() : 0; };
  const eng::Ref<Board> owner = &board;
  const eng::Ref<BoardPraise> shown = praise;
  line->linked = [owner, shown](const std::vector<Point>& path) {
    if (!owner || !shown || path.size() < 2) return;
    // The line is drawn as the pair links, just before the board counts the link in its combo.
    const int combo = owner->nComboCount + 1;
    const Point a = path.front(), b = path.back();
    const eng::Vec3 mid = (owner->GetPoints(a._x, a._y) + owner->GetPoints(b._x, b._y)) * 0.5f;
    const eng::Vec2 tap = GameWH::TapPoint(mid);  // canvas, origin top-left
    shown->ShowCombo(combo, {tap.x, eng::RenderSystem::Viewport().CanvasSize().y - tap.y});
  };
}

}  // namespace game
