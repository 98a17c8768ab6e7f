#pragma once
// What one frame draws: textured triangles in screen pixels (origin top-left, y down), sorted
// by camera, sorting layer, order within the layer, then creation. Components never draw;
// the render system collects this list from their state and the backend presents it. The
// headless backend keeps the list so tests can assert what is drawn and in which order.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace eng {

using TextureId = uint32_t;  // 0: no texture (solid colour)

// A rectangle in screen pixels: x, y is the top-left corner, y grows downwards.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool Overlaps(float minX, float minY, float maxX, float maxY) const {
    return maxX >= x && minX <= x + w && maxY >= y && minY <= y + h;
  }
  constexpr bool operator==(const ScreenRect&) const = default;
};

struct Vertex {
  Vec2 pos;  // screen pixels
  Vec2 uv;   // 0..1 across the texture
  Color color;
};

struct DrawItem {
  TextureId texture = 0;
  uint32_t firstVertex = 0;  // into DrawList::vertices; triangles, 3 vertices each
  uint32_t vertexCount = 0;
  int camera = 0;          // camera depth: lower draws first
  int layer = 0;           // sorting layer index: "Game" 0 below "UI" 1
  int order = 0;           // order within the layer
  uint64_t sequence = 0;   // creation order of the source, the last tie-break
  ObjectId source;         // the component that produced it
  std::string label;       // sprite or text name, for tests and debugging
  uint32_t submitted = 0;  // position when added; Sort keeps equal keys in this order
};

struct DrawList {
  std::vector<Vertex> vertices;
  std::vector<DrawItem> items;
  Color clearColor{0.08f, 0.09f, 0.12f, 1};  // inside the game rectangle
  Color barColor{0, 0, 0, 1};                // outside it (letterbox bars)
  int width = 0, height = 0;                 // the target in pixels
  ScreenRect game;  // the letterboxed 9:16 rectangle cameras and the canvas draw into

  // Empties the list but keeps every buffer, label strings included, so a frame that draws
  // what the last one drew allocates nothing.
  void Clear();
  // Adds a textured quad given its four screen corners (top-left, top-right, bottom-right,
  // bottom-left) and the texture rectangle in 0..1 uv space.
  DrawItem& AddQuad(TextureId tex, const Vec2 (&corners)[4], Rect uv, Color color);
  // For items made of many quads (a particle burst, a line of text): push the vertices with
  // PushQuad, then add one item covering them with AddItem(tex, first, vertices.size() - first).
  void PushQuad(const Vec2 (&corners)[4], Rect uv, Color color);
  DrawItem& AddItem(TextureId tex, uint32_t firstVertex, uint32_t vertexCount);
  // Sorts items into drawing order; items with equal keys keep the order they were added in.
  void Sort();

 private:
  struct SortKey {
    int camera, layer, order;
    uint64_t sequence;
    uint32_t index;
    auto operator<=>(const SortKey&) const = default;
  };
  std::vector<DrawItem> recycled_;
  std::vector<DrawItem> sorting_;
  std::vector<SortKey> keys_;
};

}  // namespace eng
