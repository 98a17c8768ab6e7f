#pragma once
// The running engine the interface tests share: a headless world, a recording renderer for a
// 540 x 960 window (half the reference size, so canvas units and pixels differ) and the input
// system, with helpers that press at canvas points and read back what was drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"

namespace uitest {

using namespace eng;

inline void UseSourceResources() {
  if (!std::filesystem::exists(Resources::Root() / "Fonts" / "DejaVuSans.ttf"))
    Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
}

class UiTest : public ::testing::Test {
 protected:
  static constexpr int kWindowW = 540, kWindowH = 960;

  void SetUp() override { UseSourceResources(); }

  Vec2 Screen(Vec2 canvas) const { return Canvas::CanvasToScreenPoint(canvas); }
  void Down(Vec2 canvas) { Input::QueuePointer(PointerEvent::Type::Down, Screen(canvas)); }
  void Move(Vec2 canvas) { Input::QueuePointer(PointerEvent::Type::Move, Screen(canvas)); }
  void Up(Vec2 canvas) { Input::QueuePointer(PointerEvent::Type::Up, Screen(canvas)); }
  void Tap(Vec2 canvas) {
    Input::QueueTap(Screen(canvas));
    world.Frame();
  }

  const DrawItem* ItemOf(const Component* c) const { return rec.FindBySource(c->Id()); }
  // Pixels covered by an item's triangles.
  double Area(const DrawItem& item) const {
    const auto& v = rec.Last().vertices;
    double sum = 0;
    for (uint32_t i = item.firstVertex; i + 2 < item.firstVertex + item.vertexCount; i += 3) {
      const Vec2 a = v[i].pos, b = v[i + 1].pos, c = v[i + 2].pos;
      sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
  }

  TestWorld world;
  RecordingRenderer rec{world.engine(), kWindowW, kWindowH};
  InputSystem input{world.engine()};
};

}  // namespace uitest
