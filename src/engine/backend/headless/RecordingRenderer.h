#pragma once
// The headless stand-in for the window's renderer: each frame's render step collects the
// DrawList (RenderSystem::Collect) for a window of a given size and keeps it, so tests can ask
// what was drawn, where and in which order. Make one after the engine and drop it before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/DrawList.h"

namespace eng {

class RecordingRenderer {
 public:
  // The reference canvas size by default, so canvas units are window pixels.
  explicit RecordingRenderer(Engine& engine, int width = 1080, int height = 1920);
  ~RecordingRenderer();
  RecordingRenderer(const RecordingRenderer&) = delete;
  RecordingRenderer& operator=(const RecordingRenderer&) = delete;

  void SetWindowSize(int width, int height);

  // The list of the last frame rendered.
  const DrawList& Last() const { return list_; }
  int64_t framesRecorded() const { return frames_; }

  // Labels of the last frame's items, in drawing order.
  std::vector<std::string> Labels() const;
  // The first item drawn from this source (a component's id), or nullptr.
  const DrawItem* FindBySource(ObjectId source) const;
  const DrawItem* FindByLabel(std::string_view label) const;
  // The screen box around an item's vertices: x, y top-left.
  ScreenRect BoundsOf(const DrawItem& item) const;

 private:
  Engine* engine_;
  int hook_ = 0;
  int width_, height_;
  DrawList list_;
  int64_t frames_ = 0;
};

}  // namespace eng
