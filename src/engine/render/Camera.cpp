#include "engine/render/Camera.h"

#include <algorithm>
#include <tuple>

#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

std::vector<Camera*>& Registry() {
  static std::vector<Camera*> r;
  return r;
}

constexpr float kMinSize = 1e-4f;

}  // namespace

Camera::Camera() : sequence_(RenderSystem::NextSequence()), slot_(Registry().size()) {
  Registry().push_back(this);
}

// The last camera moves into the freed slot and learns its new index, so removal takes constant
// time but changes the list's order.
Camera::~Camera() {
  auto& r = Registry();
  r[slot_] = r.back();
  r[slot_]->slot_ = slot_;
  r.pop_back();
}

const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->name == "Main Camera") return c;
    // Equal depths go to the camera created first, so this fallback does not depend on the list's
    // order.
    if (!best || std::tie(c->depth, c->sequence_) < std::tie(best->depth, best->sequence_)) best = c;
  }
  return best;
}

uint32_t Camera::layerMask() const {
  // `layers` is public and can change without notice, so the names themselves are compared;
  // lookups run only after a change.
  if (layers != cachedNames_) {
    cachedNames_ = layers;
    cachedMask_ = 0;
    for (const std::string& name : layers) cachedMask_ |= SortingLayers::Bit(SortingLayers::IndexOf(name));
  }
  return cachedMask_;
}

float Camera::PixelsPerUnit(const ScreenRect& game) const {
  return RenderSystem::CanvasScale(game) * RenderSystem::kReferenceHeight / (2 * std::max(orthographicSize, kMinSize));
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, const ScreenRect& game) const {
  const Vec3 eye = transform().position();
  const float ppu = PixelsPerUnit(game);
  // With a 1080x1920 rectangle at the origin and size 9.6, ppu is 100: a point 1 right and 2 up of
  // the eye lands at (640, 760).
  return {game.x + game.w / 2 + (world.x - eye.x) * ppu, game.y + game.h / 2 - (world.y - eye.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, const ScreenRect& game) const {
  const Vec3 eye = transform().position();
  const float ppu = PixelsPerUnit(game);
  // A game rectangle without height gives no scale to divide by, so the eye's own position is
  // returned.
  if (ppu <= 0) return {eye.x, eye.y, 0};
  return {eye.x + (screen.x - game.x - game.w / 2) / ppu, eye.y - (screen.y - game.y - game.h / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreenPoint(world, RenderSystem::Viewport().game);
}
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  return ScreenToWorldPoint(screen, RenderSystem::Viewport().game);
}

Rect Camera::WorldView() const {
  const Vec3 eye = transform().position();
  // The canvas's shape: 1920 units span 2 x orthographicSize.
  const Vec2 canvas = RenderSystem::Viewport().CanvasSize();
  const float perUnit = RenderSystem::kReferenceHeight / (2 * std::max(orthographicSize, kMinSize));
  const float h = canvas.y / perUnit, w = canvas.x / perUnit;
  return {eye.x - w / 2, eye.y - h / 2, w, h};
}

StandardCameras CreateStandardCameras(float orthographicSize) {
  GameObject* m = GameObject::Create("Main Camera");
  Camera* mc = m->AddComponent<Camera>();
  mc->orthographicSize = orthographicSize;
  mc->depth = 0;
  mc->layers = {"Game"};
  GameObject* u = GameObject::Create("UI Camera");
  Camera* uc = u->AddComponent<Camera>();
  uc->orthographicSize = orthographicSize;
  uc->depth = 1;
  uc->layers = {"UI"};
  uc->clearFlags = Camera::Clear::Nothing;
  return {mc, uc};
}

}  // namespace eng
