#pragma once
// The base of everything an interface draws (Image, Text). A graphic covers its object's rect,
// is tinted by its colour (alpha fades it), and, when raycastTarget is on, takes presses that
// land on it so nothing beneath (another widget, the board) gets them. A graphic that ends up
// fully transparent is not drawn but still takes presses, which makes invisible blockers.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas;
class RectTransform;

// Triangles a graphic builds in its own units (origin at the pivot, y up); the canvas moves
// them to the screen. Each batch is one texture and becomes one draw item.
class UiMesh {
 public:
  struct Vert {
    Vec2 pos;
    Vec2 uv;
    Color color;
  };
  struct Batch {
    TextureId texture = 0;
    uint32_t first = 0, count = 0;
    const std::string* label = nullptr;
  };

  void Clear() {
    verts.clear();
    batches.clear();
  }
  // Starts a batch; the label must outlive the mesh's use (the graphic's own string).
  void Begin(TextureId texture, const std::string& label);
  // An axis-aligned quad: `local` with x, y its lower-left corner; `uv` with x, y the texture's
  // top-left (the texture's rows run top to bottom).
  void Quad(const Rect& local, const Rect& uv, Color color);
  void Triangle(const Vert& a, const Vert& b, const Vert& c);

  std::vector<Vert> verts;
  std::vector<Batch> batches;
};

struct UiDrawArgs {
  Rect rect;                // the graphic's rect in its own units
  Color tint;               // state tint and group alpha, to multiply the graphic's colours by
  float pixelsPerUnit = 1;  // window pixels per canvas unit
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void Awake() override;  // gives the object a RectTransform when it has none

  RectTransform* rectTransform() const;
  // The canvas drawing this graphic (nullptr when it is not under one).
  Canvas* canvas() const;

  virtual void Populate(UiMesh& mesh, const UiDrawArgs& args) = 0;
  // Whether a point in the graphic's own units hits it.
  virtual bool Raycast(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

  // The multiplier a button puts on its target graphic for its state (pressed, disabled).
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }

 private:
  Color stateTint_ = Color::White();
};

}  // namespace eng
