/*
 * Turns the platform's reported area into anchors and HUD offsets. GetSafeArea is the single
 * source: it cuts the stored area to the current screen size, and both panel fitting and Start
 * read it. Results are taken once, so an area has to be reported before the panels and the manager
 * start.
 */
#include "screens/SafeAreaManager.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

eng::Vec2 SafeAreaManager::ScreenSize() {
  const eng::ScreenRect& g = eng::RenderSystem::Viewport().game;
  // Callers divide by this size, so an empty viewport must not get through.
  if (g.w > 0 && g.h > 0) return {static_cast<float>(g.w), static_cast<float>(g.h)};
  return {eng::RenderSystem::kReferenceWidth, eng::RenderSystem::kReferenceHeight};
}

eng::Rect SafeAreaManager::GetSafeArea() {
  const eng::Vec2 screen = ScreenSize();
  if (!deviceArea_) return {0, 0, screen.x, screen.y};
  // Kept inside the screen, whatever the platform said.
  const float x0 = std::clamp(deviceArea_->x, 0.f, screen.x), y0 = std::clamp(deviceArea_->y, 0.f, screen.y);
  // The lower bound is x0, so the width cannot turn negative.
  const float x1 = std::clamp(deviceArea_->x + deviceArea_->w, x0, screen.x);
  const float y1 = std::clamp(deviceArea_->y + deviceArea_->h, y0, screen.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

void SafeAreaManager::SetDeviceSafeArea(std::optional<eng::Rect> area) { deviceArea_ = area; }

void SafeAreaManager::ApplySafeArea(eng::RectTransform& panel) {
  const eng::Rect area = GetSafeArea();
  const eng::Vec2 screen = ScreenSize();
  panel.anchorMin = {area.x / screen.x, area.y / screen.y};
  panel.anchorMax = {(area.x + area.w) / screen.x, (area.y + area.h) / screen.y};
}

void SafeAreaManager::ApplySafeArea(eng::GameObject* panel) {
  if (panel) ApplySafeArea(*eng::RectTransform::Of(panel));
}

float SafeAreaManager::GetTopOffset() const {
  const eng::Vec2 screen = ScreenSize();
  // Keeps 0.64 of the top inset: with size and screen both 1920 high and 100 hidden at the top,
  // the offset is 64. Before Start mSize is 0, and so is the result.
  return mSize.y * (1 - (mSafeArea.y + mSafeArea.h) / screen.y) * 0.64f;
}

float SafeAreaManager::GetBottomOffset() const {
  const eng::Vec2 screen = ScreenSize();
  return mSize.y * (mSafeArea.y / screen.y) * 0.49f;
}

void SafeAreaManager::Start() {
  mInstance = this;  // a later instance replaces an earlier one
  if (eng::RectTransform* rt = gameObject()->GetComponent<eng::RectTransform>()) mSize = rt->size();
  mSafeArea = GetSafeArea();
}

void SafeAreaManager::OnDestroy() {
  if (mInstance.Get() == this) mInstance = nullptr;
}

void FitPanel::Start() { SafeAreaManager::ApplySafeArea(*eng::RectTransform::Of(gameObject())); }

}  // namespace game
