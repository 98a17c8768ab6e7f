#include "engine/render/DrawList.h"

#include <algorithm>

namespace eng {

void DrawList::Clear() {
  vertices.clear();
  // Items move to the recycled pile (their label buffers with them) instead of being freed.
  for (DrawItem& item : items) recycled_.push_back(std::move(item));
  items.clear();
}

void DrawList::PushQuad(const Vec2 (&c)[4], Rect uv, Color color) {
  const Vec2 tl{uv.x, uv.y}, tr{uv.x + uv.w, uv.y}, br{uv.x + uv.w, uv.y + uv.h}, bl{uv.x, uv.y + uv.h};
  const size_t n = vertices.size();
  vertices.resize(n + 6);
  Vertex* v = vertices.data() + n;
  v[0] = {c[0], tl, color};
  v[1] = {c[1], tr, color};
  v[2] = {c[2], br, color};
  v[3] = {c[0], tl, color};
  v[4] = {c[2], br, color};
  v[5] = {c[3], bl, color};
}

DrawItem& DrawList::AddItem(TextureId tex, uint32_t firstVertex, uint32_t vertexCount) {
  if (recycled_.empty()) {
    items.emplace_back();
  } else {
    items.push_back(std::move(recycled_.back()));
    recycled_.pop_back();
  }
  DrawItem& item = items.back();
  item.texture = tex;
  item.firstVertex = firstVertex;
  item.vertexCount = vertexCount;
  item.camera = 0;
  item.layer = 0;
  item.order = 0;
  item.sequence = 0;
  item.source = {};
  item.label.clear();
  item.submitted = static_cast<uint32_t>(items.size() - 1);
  return item;
}

DrawItem& DrawList::AddQuad(TextureId tex, const Vec2 (&c)[4], Rect uv, Color color) {
  const auto first = static_cast<uint32_t>(vertices.size());
  PushQuad(c, uv, color);
  return AddItem(tex, first, 6);
}

void DrawList::Sort() {
  // Sorting small keys and then moving each item once is much cheaper than sorting the items
  // themselves; numbering the keys makes the plain sort as stable as std::stable_sort without
  // the buffer that one allocates on every call.
  keys_.clear();
  bool sorted = true;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    keys_.push_back({it.camera, it.layer, it.order, it.sequence, static_cast<uint32_t>(i)});
    if (i > 0 && keys_[i] < keys_[i - 1]) sorted = false;
  }
  if (!sorted) {
    std::sort(keys_.begin(), keys_.end());
    sorting_.clear();
    for (const SortKey& k : keys_) sorting_.push_back(std::move(items[k.index]));
    items.swap(sorting_);
    sorting_.clear();
  }
  for (size_t i = 0; i < items.size(); ++i) items[i].submitted = static_cast<uint32_t>(i);
}

}  // namespace eng
