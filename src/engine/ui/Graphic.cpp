/*
 * Appends triangles to one shared vertex list in which each batch marks a range, and links a
 * graphic to its rect and canvas. Begin has to come before Quad or Triangle, because vertices are
 * counted into the newest batch.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void UiMesh::Begin(TextureId texture, const std::string& label) {
  Batch b;
  b.texture = texture;
  b.first = static_cast<uint32_t>(verts.size());
  b.label = &label;
  batches.push_back(b);
}

void UiMesh::Quad(const Rect& r, const Rect& uv, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  const Vert tl{{r.x, r.y + r.h}, {uv.x, uv.y}, c};
  const Vert tr{{r.x + r.w, r.y + r.h}, {uv.x + uv.w, uv.y}, c};
  const Vert br{{r.x + r.w, r.y}, {uv.x + uv.w, uv.y + uv.h}, c};
  const Vert bl{{r.x, r.y}, {uv.x, uv.y + uv.h}, c};
  Triangle(tl, tr, br);
  Triangle(tl, br, bl);
}

void UiMesh::Triangle(const Vert& a, const Vert& b, const Vert& c) {
  // Without a batch there is no texture or range to count into, so the triangle is dropped.
  if (batches.empty()) return;
  verts.push_back(a);
  verts.push_back(b);
  verts.push_back(c);
  batches.back().count += 3;
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  // Starts at the graphic's own object, so the nearest canvas wins when canvases are nested.
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (Canvas* c = g->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool IPointerHandler::AcceptsPointer() const {
  const auto* self = dynamic_cast<const Component*>(this);
  return self && self->isActiveAndEnabled();
}

}  // namespace eng
