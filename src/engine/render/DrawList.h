#pragma once
// What one frame draws: textured triangles in screen pixels (origin top-left, y down), sorted
// by camera, sorting layer, order within the layer, then creation. Components never draw;
// the render system collects this list from their state and the backend presents it. The
// headless backend keeps the list so tests can assert what is drawn and in which order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace eng {

using TextureId = uint32_t;  // 0: no texture (solid colour)

struct Vertex {
  Vec2 pos;    // screen pixels
  Vec2 uv;     // 0..1 across the texture
  Color color;
};

struct DrawItem {
  TextureId texture = 0;
  uint32_t firstVertex = 0;  // into DrawList::vertices; triangles, 3 vertices each
  uint32_t vertexCount = 0;
  int camera = 0;            // camera depth: lower draws first
  int layer = 0;             // sorting layer index: "Game" 0 below "UI" 1
  int order = 0;             // order within the layer
  uint64_t sequence = 0;     // creation order of the source, the last tie-break
  ObjectId source;           // the component that produced it
  std::string label;         // sprite or text name, for tests and debugging
};

struct DrawList {
  std::vector<Vertex> vertices;
  std::vector<DrawItem> items;
  Color clearColor{0.08f, 0.09f, 0.12f, 1};
  int width = 0, height = 0;  // the target in pixels

  void Clear() {
    vertices.clear();
    items.clear();
  }
  // Adds a textured quad given its four screen corners (top-left, top-right, bottom-right,
  // bottom-left) and the texture rectangle in 0..1 uv space.
  DrawItem& AddQuad(TextureId tex, const Vec2 (&corners)[4], Rect uv, Color color);
  // Sorts items into drawing order (stable).
  void Sort();
};

}  // namespace eng
