/*
 * Keeps the draw list of the latest rendered frame for inspection. A render hook sets the window
 * size and collects into list_, and the queries search that list in drawing order. The item
 * pointers they return point into list_, so use them before the next frame is rendered.
 */
#include "engine/backend/headless/RecordingRenderer.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace eng {

RecordingRenderer::RecordingRenderer(Engine& engine, int width, int height)
    : engine_(&engine), width_(width), height_(height) {
  RenderSystem::SetWindowSize(width_, height_);
  // The hook captures `this`, so it must be removed before the recorder goes. It sets the size
  // again each frame, so a size set elsewhere does not last into the recording.
  hook_ = engine.AddHook(Engine::Hook::Render, [this] {
    RenderSystem::SetWindowSize(width_, height_);
    RenderSystem::Collect(list_);
    ++frames_;
  });
}

RecordingRenderer::~RecordingRenderer() {
  // Compares addresses before using engine_, so a recorder left after its engine stopped does not
  // call into it.
  if (Engine::Running() && &Engine::Get() == engine_) engine_->RemoveHook(hook_);
  // The next test starts from the reference size, not from whatever this one chose.
  RenderSystem::SetWindowSize(static_cast<int>(RenderSystem::kReferenceWidth),
                              static_cast<int>(RenderSystem::kReferenceHeight));
}

void RecordingRenderer::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
  RenderSystem::SetWindowSize(width, height);
}

std::vector<std::string> RecordingRenderer::Labels() const {
  std::vector<std::string> out;
  out.reserve(list_.items.size());
  for (const DrawItem& i : list_.items) out.push_back(i.label);
  return out;
}

const DrawItem* RecordingRenderer::FindBySource(ObjectId source) const {
  for (const DrawItem& i : list_.items)
    if (i.source == source) return &i;
  return nullptr;
}

const DrawItem* RecordingRenderer::FindByLabel(std::string_view label) const {
  for (const DrawItem& i : list_.items)
    if (i.label == label) return &i;
  return nullptr;
}

// Corners (10,20) and (110,70) give {10, 20, 100, 50}; an item without vertices gives an empty
// rectangle.
ScreenRect RecordingRenderer::BoundsOf(const DrawItem& item) const {
  if (item.vertexCount == 0 || item.firstVertex + item.vertexCount > list_.vertices.size()) return {};
  // Starting from a real vertex, not zero, keeps the origin out of the box.
  const Vec2 p0 = list_.vertices[item.firstVertex].pos;
  float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
  for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
    const Vec2 p = list_.vertices[v].pos;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
