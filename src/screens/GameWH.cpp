#include "screens/GameWH.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "level/BoardData.h"
#include "screens/SafeAreaManager.h"

namespace game {
namespace {

constexpr float kCanvasH = eng::RenderSystem::kReferenceHeight;

// Canvas units per world unit for a camera of this orthographic size.
float CanvasPerUnit(float size) { return kCanvasH / (2 * size); }

eng::Vec2 CanvasNow() { return eng::RenderSystem::Viewport().CanvasSize(); }

}  // namespace

void GameWH::Awake() {
  _instance = this;
  if (objPanel) SafeAreaManager::ApplySafeArea(objPanel.Get());
}

void GameWH::Start() { Measure(); }

void GameWH::LateUpdate() {
  if (!fitted_) return;
  const eng::Vec2 c = CanvasNow();
  if (c.x != fittedCanvas_.x || c.y != fittedCanvas_.y) FitScreen();
}

eng::Rect GameWH::FreeArea() {
  eng::GameObject* left = gameObject()->Find("Panel/objLeft");
  eng::GameObject* right = gameObject()->Find("Panel/objRight");
  if (!left || !right) {
    const eng::Vec2 c = CanvasNow();
    return {0, 0, c.x, c.y};
  }
  const eng::Vec2 a = eng::RectTransform::Of(left)->position();
  const eng::Vec2 b = eng::RectTransform::Of(right)->position();
  return {a.x, a.y, std::max(0.f, b.x - a.x), std::max(0.f, b.y - a.y)};
}

void GameWH::Measure() {
  const eng::Rect area = FreeArea();
  const float k = CanvasPerUnit(gameCamera ? gameCamera->orthographicSize : kStartSize);
  flWidth = area.w / k;
  flHeight = area.h / k;
}

GameWH::CameraFit GameWH::Fit(const eng::Rect& board, const eng::Rect& freeArea, float margin, eng::Vec2 canvas) {
  CameraFit fit;
  const float w = freeArea.w - 2 * margin, h = freeArea.h - 2 * margin;
  if (board.w <= 0 || board.h <= 0 || w <= 0 || h <= 0) return fit;
  const float k = std::min(w / board.w, h / board.h);  // canvas units per world unit
  fit.size = kCanvasH / (2 * k);
  // The board's centre lands on the free area's centre.
  const eng::Vec2 centre{board.x + board.w / 2, board.y + board.h / 2};
  const eng::Vec2 target{freeArea.x + freeArea.w / 2, freeArea.y + freeArea.h / 2};
  fit.eye = {centre.x - (target.x - canvas.x / 2) / k, centre.y - (target.y - canvas.y / 2) / k};
  return fit;
}

void GameWH::FitScreen() {
  const BoardData* data = BoardData::Instance();
  if (!data) return;
  const eng::Rect board = data->GetPlacedBoardRect();
  if (board.w <= 0 || board.h <= 0) return;
  const eng::Vec2 canvas = CanvasNow();
  fitted_ = true;
  fittedCanvas_ = canvas;
  const CameraFit fit = Fit(board, FreeArea(), kMargin, canvas);
  for (eng::Camera* cam : {gameCamera.Get(), effectCamera.Get()}) {
    if (!cam) continue;
    cam->orthographicSize = fit.size;
    const eng::Vec3 p = cam->transform().position();
    cam->transform().SetPosition({fit.eye.x, fit.eye.y, p.z});
  }
  if (eng::GameObject* back = objBackdrop.Get()) {
    // The backdrop is 5.4 x 9.6 world units at scale 1; it covers the view along its longer side.
    const float s = 2 * fit.size / 9.6f * std::max(canvas.x / 1080, canvas.y / kCanvasH);
    const eng::Vec3 p = back->transform().position();
    back->transform().SetPosition({fit.eye.x, fit.eye.y, p.z});
    back->transform().SetLocalScale({s, s, 1});
  }
  Measure();
}

eng::Vec2 GameWH::TapPoint(eng::Vec3 world) {
  const eng::Camera* cam = Instance() && Instance()->gameCamera ? Instance()->gameCamera.Get() : eng::Camera::main();
  if (!cam) return {};
  const float k = CanvasPerUnit(cam->orthographicSize);
  const eng::Vec3 eye = cam->transform().position();
  const eng::Vec2 canvas = CanvasNow();
  return {canvas.x / 2 + (world.x - eye.x) * k, canvas.y / 2 - (world.y - eye.y) * k};
}

}  // namespace game
