#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

namespace eng {

DrawItem& DrawList::AddQuad(TextureId tex, const Vec2 (&c)[4], Rect uv, Color color) {
  const Vec2 tl{uv.x, uv.y}, tr{uv.x + uv.w, uv.y}, br{uv.x + uv.w, uv.y + uv.h}, bl{uv.x, uv.y + uv.h};
  DrawItem item;
  item.texture = tex;
  item.firstVertex = static_cast<uint32_t>(vertices.size());
  item.vertexCount = 6;
  vertices.push_back({c[0], tl, color});
  vertices.push_back({c[1], tr, color});
  vertices.push_back({c[2], br, color});
  vertices.push_back({c[0], tl, color});
  vertices.push_back({c[2], br, color});
  vertices.push_back({c[3], bl, color});
  items.push_back(std::move(item));
  return items.back();
}

void DrawList::Sort() {
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::tie(a.camera, a.layer, a.order, a.sequence) < std::tie(b.camera, b.layer, b.order, b.sequence);
  });
}

}  // namespace eng
