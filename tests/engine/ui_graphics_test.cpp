// What the interface draws: canvas and hierarchy order above the world, groups and masks,
// image geometry (simple, sliced, filled) and text (measuring, sharpness, caching, fallback
// fonts, outline, alignment).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Widgets.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Each test hangs graphics under a fresh canvas, runs world.Frame() so the renderer records a draw
// list, and then finds its items in that list by component id. A changed property shows only after
// another frame, and the item pointers lead into the last recorded list, so tests look items up
// again after each frame. The shared window draws canvas units at half scale, which is why
// expected pixel sizes carry Canvas::scaleFactor(). Tests that want one unit to equal one pixel
// enlarge the window to 1080 x 1920 first.
class UiGraphicsTest : public UiTest {
 protected:
  // The base SetUp goes first because it may redirect the resource root, which has to be settled
  // before anything loads a font.
  void SetUp() override {
    UiTest::SetUp();
    canvas = ui::CreateCanvas("Canvas");
  }
  GameObject* root() const { return canvas->gameObject(); }

  // Every byte is 255, so the picture is opaque white and only geometry and texture coordinates
  // can differ between results. The cast comes first so that the product is computed in size_t.
  static Sprite MakeSprite(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    return Sprites::FromTexture(Textures::Create(w, h, std::move(px)), name);
  }
  // Where an item lies in this frame's drawing order (-1: not drawn).
  int IndexOf(const Component* c) const {
    // A component that produced several items, such as an outlined text, is reported at the
    // position of its first one.
    const auto& items = rec.Last().items;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].source == c->Id()) return static_cast<int>(i);
    return -1;
  }
  // The items keep their drawing order, which lets the text tests tell shadow, outline and fill
  // apart by index alone.
  std::vector<const DrawItem*> ItemsOf(const Component* c) const {
    std::vector<const DrawItem*> out;
    for (const DrawItem& i : rec.Last().items)
      if (i.source == c->Id()) out.push_back(&i);
    return out;
  }
  // An item's bounds as fractions of a canvas rect (x right, y up).
  Rect Fraction(const DrawItem& item, RectTransform* of) const {
    // Bounds and corners are in window pixels with y growing downwards, so the vertical part is
    // flipped by measuring up from the bottom edge. With a rect from y 100 to 200 and an item from
    // 100 to 120, y becomes (200 - 120) / 100 = 0.8 and the height 0.2. The rect must have a
    // non-zero width and height.
    const ScreenRect b = rec.BoundsOf(item);
    Vec2 c[4];
    of->GetScreenCorners(c);  // bottom-left, top-left, top-right, bottom-right
    const float w = c[2].x - c[0].x, h = c[0].y - c[2].y;
    return {(b.x - c[0].x) / w, (c[0].y - (b.y + b.h)) / h, b.w / w, b.h / h};
  }
  static Vec2 URange(const DrawList& list, const DrawItem& item) {
    // The range starts inverted so the first vertex sets both ends; an item without vertices would
    // return it unchanged.
    Vec2 r{1e9f, -1e9f};
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
      const float u = list.vertices[item.firstVertex + i].uv.x;
      r = {std::min(r.x, u), std::max(r.y, u)};
    }
    return r;
  }

  Canvas* canvas = nullptr;
};

}  // namespace

// The canvases are deliberately created out of drawing order, so the result can't come from
// creation order alone. The sprite's high sortingOrder shows that order within the world never
// lifts it over the interface.
TEST_F(UiGraphicsTest, DrawsAboveTheWorldByCanvasOrderThenHierarchy) {
  const StandardCameras cams = CreateStandardCameras();
  GameObject* tile = GameObject::Create("tile");
  tile->AddComponent<SpriteRenderer>(Sprites::Solid(100))->sortingOrder = 500;

  Canvas* dialog = ui::CreateCanvas("Dialog", 10);  // made first, drawn last: higher order
  Image* panel = ui::CreateImage("panel", dialog->gameObject());
  Image* bg = ui::CreateImage("bg", root());
  Image* icon = ui::CreateImage("icon", bg->gameObject());
  Text* label = ui::CreateText("label", root(), "12");
  Canvas* later = ui::CreateCanvas("Later", 10);  // same order as the dialog: creation decides
  Image* laterImage = ui::CreateImage("later", later->gameObject());
  GameObject* badgeHolder = ui::CreateRect("badgeHolder", icon->gameObject())->gameObject();
  // With overrideSorting the nested canvas leaves its parent's sequence and sorts by its own
  // order, so the badge lands after both canvases of order 10 although it sits deep inside the
  // first one drawn.
  Canvas* nested = badgeHolder->AddComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 20;
  Image* badge = ui::CreateImage("badge", badgeHolder);
  Image* inNested = ui::CreateImage("inNestedWithoutOverride", icon->gameObject());
  // Without overrideSorting a nested canvas changes nothing about the order: the image stays at
  // its place in the hierarchy, after icon and before label.
  inNested->gameObject()->AddComponent<Canvas>();  // belongs to the HUD canvas
  world.Frame();

  const int tileIndex = IndexOf(tile->GetComponent<SpriteRenderer>());
  // The root canvas comes first, parents before children and siblings in creation order. Then come
  // the two canvases of order 10 in creation order, and last the override with order 20.
  const std::vector<const Component*> expected = {bg, icon, inNested, label, panel, laterImage, badge};
  int prev = tileIndex;
  // Each index must exceed the previous one. A graphic that was not drawn has index -1 and so
  // fails here too.
  for (const Component* c : expected) {
    const int i = IndexOf(c);
    EXPECT_GT(i, prev) << c->name() << " draws after the one before it";
    prev = i;
  }
  const DrawItem* item = ItemOf(panel);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->layer, 1);
  EXPECT_EQ(item->camera, RenderSystem::kOverlayDepth);
  EXPECT_EQ(ItemOf(label)->label, "12");
  (void)cams;
}

// There are four separate reasons for drawing nothing: an inactive object, a disabled component,
// zero alpha and a disabled canvas above. In each case the item is absent, not merely invisible.
TEST_F(UiGraphicsTest, HiddenDisabledAndTransparentGraphicsAreNotDrawnAndGroupsFade) {
  Image* hidden = ui::CreateImage("hidden", root());
  hidden->gameObject()->SetActive(false);
  Image* off = ui::CreateImage("off", root());
  off->SetEnabled(false);
  Image* clear = ui::CreateImage("clear", root());
  clear->color.a = 0;
  RectTransform* group = ui::CreateRect("group", root());
  group->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* faded = ui::CreateImage("faded", group->gameObject());
  faded->color = {1, 0, 0, 0.8f};
  Canvas* other = ui::CreateCanvas("Other");
  Image* underDisabledCanvas = ui::CreateImage("x", other->gameObject());
  other->SetEnabled(false);
  world.Frame();

  EXPECT_EQ(ItemOf(hidden), nullptr);
  EXPECT_EQ(ItemOf(off), nullptr);
  EXPECT_EQ(ItemOf(clear), nullptr);
  EXPECT_EQ(ItemOf(underDisabledCanvas), nullptr);
  const DrawItem* item = ItemOf(faded);
  ASSERT_NE(item, nullptr);
  // The group multiplies into the image's own alpha, 0.8 * 0.5 = 0.4, while red stays at 1: the
  // colour channels are not scaled by alpha.
  EXPECT_NEAR(rec.Last().vertices[item->firstVertex].color.a, 0.4f, 1e-5);
  EXPECT_NEAR(rec.Last().vertices[item->firstVertex].color.r, 1, 1e-5);

  // A group alpha of 0 removes the item altogether, just as an image's own zero alpha does.
  group->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
  world.Frame();
  EXPECT_EQ(ItemOf(faded), nullptr);
}

TEST_F(UiGraphicsTest, SimpleAndFilledImagesCoverTheirShareOfTheRect) {
  using Type = Image::Type;
  using Method = Image::FillMethod;
  using Origin = Image::Origin;
  // Area and box are both needed, because either alone can miss a wrong shape. The five-eighths
  // sweep already touches all four sides, so its box equals the full rect and only the area
  // reveals the missing part.
  struct Case {
    std::string name;
    Type type;
    Method method;
    Origin origin;
    float amount;
    bool clockwise;
    bool preserveAspect;
    double area;  // share of the rect
    Rect box;     // bounds as fractions of the rect, y up
  };
  // Radial sweeps follow the rect's proportions, not true angles. Five eighths clockwise from the
  // top covers the right half (0.5) plus half of the bottom-left quarter (0.125), and its edge
  // runs into the bottom-left corner. A true 225 degrees in this 400 x 200 rect would cover only
  // 0.5625. For the preserved aspect, a square sprite becomes 200 x 200 in the middle, hence half
  // the area starting at x = 0.25.
  const std::vector<Case> cases = {
      {"simple", Type::Simple, Method::Horizontal, Origin::Left, 1, true, false, 1, {0, 0, 1, 1}},
      {"square sprite kept square",
       Type::Simple,
       Method::Horizontal,
       Origin::Left,
       1,
       true,
       true,
       0.5,
       {0.25f, 0, 0.5f, 1}},
      {"half from the left",
       Type::Filled,
       Method::Horizontal,
       Origin::Left,
       0.5f,
       true,
       false,
       0.5,
       {0, 0, 0.5f, 1}},
      {"quarter from the right",
       Type::Filled,
       Method::Horizontal,
       Origin::Right,
       0.25f,
       true,
       false,
       0.25,
       {0.75f, 0, 0.25f, 1}},
      {"half from the bottom",
       Type::Filled,
       Method::Vertical,
       Origin::Bottom,
       0.5f,
       true,
       false,
       0.5,
       {0, 0, 1, 0.5f}},
      {"a fifth from the top",
       Type::Filled,
       Method::Vertical,
       Origin::Top,
       0.2f,
       true,
       false,
       0.2,
       {0, 0.8f, 1, 0.2f}},
      {"radial quarter clockwise from the top",
       Type::Filled,
       Method::Radial360,
       Origin::Top,
       0.25f,
       true,
       false,
       0.25,
       {0.5f, 0.5f, 0.5f, 0.5f}},
      {"radial quarter counter-clockwise",
       Type::Filled,
       Method::Radial360,
       Origin::Top,
       0.25f,
       false,
       false,
       0.25,
       {0, 0.5f, 0.5f, 0.5f}},
      {"radial half clockwise from the bottom",
       Type::Filled,
       Method::Radial360,
       Origin::Bottom,
       0.5f,
       true,
       false,
       0.5,
       {0, 0, 0.5f, 1}},
      {"radial five eighths",
       Type::Filled,
       Method::Radial360,
       Origin::Top,
       0.625f,
       true,
       false,
       0.625,
       {0, 0, 1, 1}},
      {"radial full", Type::Filled, Method::Radial360, Origin::Left, 1, true, false, 1, {0, 0, 1, 1}},
  };
  const Sprite sprite = MakeSprite("bar", 64, 64);
  for (const Case& c : cases) {
    Image* img = ui::CreateImage(c.name, root(), sprite, {400, 200});
    img->type = c.type;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    img->fillClockwise = c.clockwise;
    img->preserveAspect = c.preserveAspect;
    world.Frame();
    const DrawItem* item = ItemOf(img);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->label, "bar");
    // Area() counts pixels, so the canvas area is scaled in both directions: at half scale 400 x
    // 200 units are 200 x 100 = 20000 pixels.
    const double full = 400 * 200 * Canvas::scaleFactor() * Canvas::scaleFactor();
    EXPECT_NEAR(Area(*item) / full, c.area, 1e-3) << c.name;
    const Rect f = Fraction(*item, img->rectTransform());
    EXPECT_NEAR(f.x, c.box.x, 1e-3) << c.name;
    EXPECT_NEAR(f.y, c.box.y, 1e-3) << c.name;
    EXPECT_NEAR(f.w, c.box.w, 1e-3) << c.name;
    EXPECT_NEAR(f.h, c.box.h, 1e-3) << c.name;
    // The sprite spans its whole texture, so a quarter fill must use a quarter of the u range. A
    // squeezed picture would have the right area and box but still span the full range.
    if (c.method == Method::Horizontal && c.type == Type::Filled) {
      const Vec2 u = URange(rec.Last(), *item);
      EXPECT_NEAR(u.y - u.x, c.amount, 1e-4) << c.name << ": the texture is cut, not squeezed";
    }
    // The image is removed so that the next case starts without it.
    Destroy(img->gameObject());
  }

  // An empty fill must yield no item at all, not an item without area.
  Image* empty = ui::CreateImage("empty", root(), sprite);
  empty->type = Type::Filled;
  empty->fillAmount = 0;
  world.Frame();
  EXPECT_EQ(ItemOf(empty), nullptr);
}

TEST_F(UiGraphicsTest, SlicedImagesKeepTheirBorders) {
  const Sprite sprite = MakeSprite("panel", 64, 64);
  Image* img = ui::CreateImage("panel", root(), sprite, {400, 200});
  img->type = Image::Type::Sliced;
  img->border = {16, 16, 16, 16};
  world.Frame();
  const float k = Canvas::scaleFactor();
  const DrawItem* item = ItemOf(img);
  ASSERT_NE(item, nullptr);
  // Three columns by three rows give nine pieces, each made of two triangles with three vertices
  // apiece, 54 in all.
  EXPECT_EQ(item->vertexCount, 9u * 6);
  EXPECT_NEAR(Area(*item), 400 * 200 * k * k, 0.5);
  // The first piece is the bottom-left corner: 16 units square, the sprite's corner texels.
  const auto& v = rec.Last().vertices;
  // Only the first six vertices are scanned, which is one piece. Its width shows that the border
  // isn't stretched along with the 400 unit wide image.
  float x0 = 1e9f, x1 = -1e9f, u1 = -1e9f;
  for (uint32_t i = 0; i < 6; ++i) {
    x0 = std::min(x0, v[item->firstVertex + i].pos.x);
    x1 = std::max(x1, v[item->firstVertex + i].pos.x);
    u1 = std::max(u1, v[item->firstVertex + i].uv.x);
  }
  EXPECT_NEAR(x1 - x0, 16 * k, 1e-3);
  // The border takes 16 of the sprite's 64 texels, and 16 / 64 = 0.25.
  EXPECT_NEAR(u1, 0.25f, 1e-5);

  img->fillCenter = false;
  world.Frame();
  EXPECT_EQ(ItemOf(img)->vertexCount, 8u * 6);
  // Without the centre, the hole is the rect less a border on both sides: 400 - 32 = 368 by 200 -
  // 32 = 168. That leaves 80000 - 61824 = 18176 square units, or 4544 pixels at half scale.
  EXPECT_NEAR(Area(*ItemOf(img)), (400 * 200 - 368 * 168) * k * k, 0.5);

  img->fillCenter = true;
  img->rectTransform()->sizeDelta = {20, 20};  // smaller than both borders: they shrink to 10
  world.Frame();
  // Two borders of 10 use up the whole 20 units, so edges and centre have no extent and are left
  // out instead of being emitted as empty triangles.
  EXPECT_EQ(ItemOf(img)->vertexCount, 4u * 6) << "only the four corners are left";
  EXPECT_NEAR(Area(*ItemOf(img)), 20 * 20 * k * k, 1e-2);
}

TEST_F(UiGraphicsTest, ImagesWithoutASpriteAreSolidAndNativeSizeFollowsTheSprite) {
  Image* solid = ui::CreateImage("solid", root(), {}, {100, 50});
  solid->color = {0, 1, 0, 1};
  Image* icon = ui::CreateImage("icon", root(), MakeSprite("icon", 48, 32));
  // The native size is one canvas unit per sprite pixel. It stays 48 x 32 even though the window
  // shows canvas units at half scale.
  icon->SetNativeSize();
  world.Frame();
  const DrawItem* item = ItemOf(solid);
  ASSERT_NE(item, nullptr);
  // Texture 0 marks an item without a picture; the colour then comes from the vertices alone.
  EXPECT_EQ(item->texture, 0u);
  EXPECT_EQ(rec.Last().vertices[item->firstVertex].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(icon->rectTransform()->size(), (Vec2{48, 32}));
}

TEST_F(UiGraphicsTest, MasksClipWhatIsBelowThem) {
  RectTransform* view = ui::CreateRect("view", root(), {200, 200});
  view->gameObject()->AddComponent<RectMask2D>();
  Image* wide = ui::CreateImage("wide", view->gameObject(), MakeSprite("strip", 64, 8), {400, 100});
  world.Frame();
  const float k = Canvas::scaleFactor();
  const DrawItem* item = ItemOf(wide);
  ASSERT_NE(item, nullptr);
  // Masking changes the geometry itself: the recorded triangles cover only the 200 x 100 units
  // inside the view, where the image alone is 400 wide.
  EXPECT_NEAR(Area(*item), 200 * 100 * k * k, 0.5);
  Vec2 c[4];
  view->GetScreenCorners(c);
  const ScreenRect b = rec.BoundsOf(*item);
  EXPECT_NEAR(b.x, c[0].x, 1e-3);
  EXPECT_NEAR(b.x + b.w, c[2].x, 1e-3);
  const Vec2 u = URange(rec.Last(), *item);
  // The image is centred in the view, so 100 of its 400 units are cut on each side and u runs from
  // 100 / 400 = 0.25 to 300 / 400 = 0.75.
  EXPECT_NEAR(u.x, 0.25f, 1e-4) << "the texture is cut where the picture is";
  EXPECT_NEAR(u.y, 0.75f, 1e-4);

  // Shifted by 400, the image spans 200 to 600 from the view's centre, while the view ends at 100.
  wide->rectTransform()->anchoredPosition = {400, 0};  // entirely outside
  world.Frame();
  EXPECT_EQ(ItemOf(wide), nullptr);
}

TEST_F(UiGraphicsTest, TextMeasuresWithTheFontAndRendersAtScreenScale) {
  Fonts::Clear();  // renderings are shared across the program; count from an empty cache
  const Vec2 hello = Fonts::Measure(Fonts::kDefault, 40, "Hello");
  // The limits are loose on purpose: they catch a wrong unit or scale without depending on exact
  // glyph widths.
  EXPECT_GT(hello.x, 60);
  EXPECT_LT(hello.x, 160);
  EXPECT_GT(hello.y, 40);
  EXPECT_LT(hello.y, 60);
  Text* t = ui::CreateText("hello", root(), "Hello", 40);
  EXPECT_FLOAT_EQ(t->preferredWidth(), hello.x);

  world.Frame();
  const DrawItem* item = ItemOf(t);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->label, "Hello");
  const TextureData* tex = Textures::Get(item->texture);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(static_cast<float>(tex->height), Fonts::Measure(Fonts::kDefault, 20, "Hello").y)
      << "at half scale, 40 units of font are 20 pixels";
  EXPECT_NEAR(rec.BoundsOf(*item).w, static_cast<float>(tex->width), 1e-3) << "one texel per pixel";

  // The counts below are relative to this value, so each step shows exactly how many renderings it
  // caused.
  const uint64_t renders = Fonts::renderCount();
  world.Frame(3);
  EXPECT_EQ(Fonts::renderCount(), renders) << "unchanged text is not rendered again";
  // Doubling the window brings the scale to 1. The text now needs 40 pixel glyphs, which costs one
  // new rendering instead of stretching the old one.
  rec.SetWindowSize(1080, 1920);
  world.Frame();
  EXPECT_EQ(Fonts::renderCount(), renders + 1);
  EXPECT_EQ(static_cast<float>(Textures::Get(ItemOf(t)->texture)->height), hello.y);
  t->text = "World";
  world.Frame();
  EXPECT_EQ(Fonts::renderCount(), renders + 2);
  EXPECT_EQ(ItemOf(t)->label, "World");

  Text* same = ui::CreateText("same", root(), "World", 40);
  world.Frame();
  EXPECT_EQ(Fonts::renderCount(), renders + 2) << "texts showing the same thing share one rendering";
  EXPECT_EQ(ItemOf(same)->texture, ItemOf(t)->texture);

  Textures::Clear();  // the store forgets every texture: the text is rendered again, not lost
  // This texture may receive an id that the cleared store had given out before. A text that
  // trusted its remembered id would then show this single pixel.
  const TextureId reused = Textures::Create(1, 1, {0, 0, 0, 0});
  world.Frame();
  // Both texts show "World" in the same style, so recovering them costs one rendering, not two.
  EXPECT_EQ(Fonts::renderCount(), renders + 3);
  EXPECT_NE(ItemOf(t)->texture, reused);
  ASSERT_NE(Textures::Get(ItemOf(t)->texture), nullptr);
  EXPECT_EQ(static_cast<float>(Textures::Get(ItemOf(t)->texture)->height), hello.y);
}

TEST_F(UiGraphicsTest, TextWrapsInItsRectAndDropsLinesBelowIt) {
  rec.SetWindowSize(1080, 1920);
  const std::string sentence = "Tap two equal tiles to link them with a path of at most two turns";
  Text* wrapped = ui::CreateText("wrapped", root(), sentence, 40, {300, 600});
  // A height of 60 has room for one line of this font but not for two, so everything after the
  // first line is dropped.
  Text* truncated = ui::CreateText("truncated", root(), sentence, 40, {300, 60});
  Text* oneLine = ui::CreateText("oneLine", root(), sentence, 40, {300, 600});
  // Overflow turns wrapping off: the sentence stays on one line and runs past the 300 unit width.
  oneLine->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  world.Frame();
  const float line = Fonts::Measure(Fonts::kDefault, 40, "Tap").y;
  const Vec2 w = wrapped->renderedSize();
  EXPECT_LE(w.x, 300);
  EXPECT_GT(w.y, 3 * line) << "the sentence takes several lines";
  EXPECT_FLOAT_EQ(truncated->renderedSize().y, line);
  EXPECT_GT(oneLine->renderedSize().x, 300);
  EXPECT_FLOAT_EQ(oneLine->renderedSize().y, line);
  EXPECT_NEAR(wrapped->preferredHeight(), w.y, 1);
}

TEST_F(UiGraphicsTest, TextAlignsInItsRect) {
  rec.SetWindowSize(1080, 1920);
  struct Case {
    Text::Anchor anchor;
    int col, row;  // 0 left/top .. 2 right/bottom
  };
  // One corner, the centre and the opposite corner are enough to exercise each column and each row
  // once.
  for (const Case& c : {Case{Text::Anchor::UpperLeft, 0, 0}, Case{Text::Anchor::MiddleCenter, 1, 1},
                        Case{Text::Anchor::LowerRight, 2, 2}}) {
    Text* t = ui::CreateText("t", root(), "Go", 40, {400, 300});
    t->alignment = c.anchor;
    world.Frame();
    const ScreenRect b = rec.BoundsOf(*ItemOf(t));
    Vec2 r[4];
    t->rectTransform()->GetScreenCorners(r);  // window pixels: r[1] top-left, r[3] bottom-right
    // Slack is the room the text leaves free in its rect, and the anchor decides how much of it
    // lies before the text: none, half or all. With 350 pixels of slack a centred text starts 175
    // pixels in. One pixel of tolerance is allowed for rounding.
    const float slackX = (r[3].x - r[1].x) - b.w, slackY = (r[3].y - r[1].y) - b.h;
    EXPECT_NEAR(b.x - r[1].x, slackX * c.col / 2, 1) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.y - r[1].y, slackY * c.row / 2, 1) << static_cast<int>(c.anchor);
    Destroy(t->gameObject());
  }
}

TEST_F(UiGraphicsTest, CharactersMissingFromTheFontComeFromTheFallbacks) {
  // These two checks guard the premise: if the default font gained this character, the rest would
  // pass without using a fallback.
  ASSERT_FALSE(Fonts::HasGlyph(Fonts::kDefault, U'关'));
  ASSERT_TRUE(Fonts::HasGlyph(Fonts::kCjkFallback, U'关'));
  EXPECT_EQ(Fonts::Measure(Fonts::kDefault, 40, "关卡"), Fonts::Measure(Fonts::kCjkFallback, 40, "关卡"))
      << "the ideographs are set in the fallback font";
  const std::string level = "关卡 5";
  // The mixed line should be about as wide as its two runs measured separately, each in its own
  // font.
  EXPECT_NEAR(Fonts::Measure(Fonts::kDefault, 40, level).x,
              Fonts::Measure(Fonts::kCjkFallback, 40, "关卡").x + Fonts::Measure(Fonts::kDefault, 40, " 5").x,
              4)
      << "mixed text is set run by run";

  rec.SetWindowSize(1080, 1920);
  Text* cjk = ui::CreateText("cjk", root(), level, 40);
  Text* emoji = ui::CreateText("emoji", root(), "\xF0\x9F\x98\x80", 40);  // a grinning face
  world.Frame();
  const TextureData* tc = Textures::Get(ItemOf(cjk)->texture);
  ASSERT_NE(tc, nullptr);
  int inked = 0;
  // Index 3 is the first alpha byte and each pixel takes four, so this counts pixels that are more
  // than half opaque. A blank picture would leave the count at zero.
  for (size_t i = 3; i < tc->rgba.size(); i += 4) inked += tc->rgba[i] > 128;
  EXPECT_GT(inked, 200) << "the ideographs are drawn";

  const TextureData* te = Textures::Get(ItemOf(emoji)->texture);
  ASSERT_NE(te, nullptr);
  EXPECT_EQ(static_cast<float>(te->height), Fonts::Measure(Fonts::kDefault, 40, "x").y)
      << "the emoji's bitmap is scaled down to the line";
  bool coloured = false;
  // One nearly opaque pixel with unequal red, green and blue is enough, and the search stops
  // there. A glyph drawn in plain white or grey would have equal channels everywhere.
  for (size_t i = 0; i + 3 < te->rgba.size() && !coloured; i += 4)
    coloured =
        te->rgba[i + 3] > 200 && (te->rgba[i] != te->rgba[i + 1] || te->rgba[i + 1] != te->rgba[i + 2]);
  EXPECT_TRUE(coloured) << "colour emoji keep their colours";
}

TEST_F(UiGraphicsTest, OutlineAndShadowDrawBeneathTheText) {
  rec.SetWindowSize(1080, 1920);
  Text* t = ui::CreateText("score", root(), "1250", 60);
  t->outlineWidth = 3;
  t->outlineColor = {0.2f, 0.1f, 0, 1};
  t->shadowOffset = {4, -4};
  world.Frame();
  const std::vector<const DrawItem*> items = ItemsOf(t);
  // The back-to-front order is shadow, outline, fill, and the references below rely on it.
  ASSERT_EQ(items.size(), 3u);
  const DrawItem& shadow = *items[0];
  const DrawItem& outline = *items[1];
  const DrawItem& fill = *items[2];
  // The shadow is the fill's picture drawn again at an offset, while the outline needs a wider
  // picture of its own.
  EXPECT_EQ(shadow.texture, fill.texture);
  EXPECT_NE(outline.texture, fill.texture);
  for (const DrawItem* i : items) EXPECT_EQ(i->label, "1250");
  const ScreenRect fb = rec.BoundsOf(fill), ob = rec.BoundsOf(outline), sb = rec.BoundsOf(shadow);
  // A width of 3 adds 3 pixels on both sides, so the outline is 6 wider and starts 3 further left.
  EXPECT_NEAR(ob.w, fb.w + 6, 1e-3);
  EXPECT_NEAR(ob.x, fb.x - 3, 1e-3);
  EXPECT_NEAR(sb.x, fb.x + 4, 1e-3);
  EXPECT_NEAR(sb.y, fb.y + 4, 1e-3) << "y up in canvas space is down on the screen";
  EXPECT_EQ(rec.Last().vertices[outline.firstVertex].color, t->outlineColor);
}

TEST_F(UiGraphicsTest, AMissingFontLogsOnceAndDrawsNothing) {
  Fonts::Clear();  // a font is reported once per program run; start over
  // The capture has to exist before the first frame, since that is when the missing font is
  // reported.
  LogCapture log;
  Text* t = ui::CreateText("t", root(), "Hi", 40);
  t->font = "Fonts/NoSuchFont.ttf";
  // Several frames are run because the text looks for its font again and again, yet only one line
  // may name it.
  world.Frame(3);
  EXPECT_EQ(ItemOf(t), nullptr);
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("NoSuchFont") != std::string::npos; }),
            1);
  EXPECT_EQ(t->preferredWidth(), 0);
}

// A text that keeps changing (a clock) and holds only digits and a few signs is drawn from one
// picture per character once it has shown three contents: a new value then renders nothing,
// and it lies where the whole line lay.
TEST_F(UiGraphicsTest, AChangingNumberIsDrawnFromPicturesOfItsCharacters) {
  rec.SetWindowSize(1080, 1920);
  Text* t = ui::CreateText("clock", root(), "01:29", 60);
  t->alignment = Text::Anchor::MiddleRight;
  t->outlineWidth = 2;
  world.Frame();
  // The last item is the fill. The outline before it is wider and would shift the reference edges.
  const ScreenRect whole = rec.BoundsOf(*ItemsOf(t).back());
  for (const char* s : {"01:28", "01:27"}) {
    t->text = s;
    world.Frame();
  }
  // Two items mean an outline and a fill for the whole line.
  ASSERT_EQ(ItemsOf(t).size(), 2u) << "three contents so far: still one line";
  t->text = "01:26";
  world.Frame();  // the pictures of every character are made now, at once
  // The baseline is taken after the fourth content, so the cost of making the character pictures
  // is not counted. "01:25" below contains a 5 that no earlier value showed, and it must still be
  // free.
  const uint64_t renders = Fonts::renderCount();
  for (const char* s : {"01:25", "00:59", "10:00"}) {
    t->text = s;
    world.Frame();
  }
  EXPECT_EQ(Fonts::renderCount(), renders) << "new values cost no rendering";
  const std::vector<const DrawItem*> items = ItemsOf(t);
  ASSERT_EQ(items.size(), 10u) << "an outline and a letter for each of five characters";
  float left = 1e9f, right = -1e9f;
  // The first five items are the outlines and the next five the letters, so starting at 5 measures
  // the letters alone, comparable with the fill measured at the beginning.
  for (size_t i = 5; i < items.size(); ++i) {
    const ScreenRect b = rec.BoundsOf(*items[i]);
    left = std::min(left, b.x);
    right = std::max(right, b.x + b.w);
    EXPECT_EQ(items[i]->label, "10:00");
  }
  EXPECT_NEAR(right, whole.x + whole.w, 1.0) << "still right-aligned in its rect";
  // The original line read "01:29" and this one "10:00", so the tolerance leaves room for small
  // differences in glyph edges and spacing.
  EXPECT_NEAR(right - left, whole.w, 3.0) << "as wide as the whole line";
  t->text = "Time up";
  world.Frame();
  EXPECT_EQ(ItemsOf(t).size(), 2u) << "letters go back to the whole-line way";
}

// Renderings no text holds any more are dropped least recently drawn first, so a long session
// of ever new texts (scores, level names) holds at most kCacheSize of them and their textures;
// a rendering still held stays valid when the cache lets it go.
TEST_F(UiGraphicsTest, TheTextCacheStaysBoundedWhileNewTextsKeepComing) {
  Fonts::Clear();
  uidetail::TextStyle style;
  style.font = std::string(Fonts::kDefault);
  style.pixelSize = 24;
  style.outline = 2;
  // This pointer keeps the rendering alive outside the cache. It is also the oldest entry, so the
  // loop below pushes it out.
  const std::shared_ptr<const uidetail::RenderedText> held = uidetail::RenderText(style, "Level 1-1");
  ASSERT_NE(held, nullptr);
  // Counted after the held rendering was made, so its textures are part of the baseline and not of
  // the growth allowed below.
  const size_t texturesBefore = Textures::Count().textures;
  size_t mostBytes = 0;
  // Three times the capacity in distinct strings forces the cache to replace its contents
  // repeatedly. The limit is checked after each rendering, so even a brief overshoot fails.
  for (int i = 0; i < 3 * static_cast<int>(Fonts::kCacheSize); ++i) {
    ASSERT_NE(uidetail::RenderText(style, "Score " + std::to_string(1000 + i)), nullptr);
    EXPECT_LE(Fonts::cachedTexts(), Fonts::kCacheSize);
    mostBytes = std::max(mostBytes, Fonts::cachedTextBytes());
  }
  EXPECT_EQ(Fonts::cachedTexts(), Fonts::kCacheSize);
  // Each rendering has two textures, fill and outline, so a full cache may add at most twice its
  // size. Keeping the textures of dropped entries would add about three times that.
  EXPECT_LE(Textures::Count().textures, texturesBefore + 2 * Fonts::kCacheSize)
      << "a dropped rendering releases its fill and outline textures";
  EXPECT_GT(mostBytes, 0u);
  EXPECT_LE(Fonts::cachedTextBytes(), mostBytes);
  EXPECT_TRUE(held->Valid()) << "the held rendering keeps its textures";
  ASSERT_NE(Textures::Get(held->texture), nullptr);
  // The matching width shows that the id still leads to this rendering's own picture and not to a
  // later one's.
  EXPECT_EQ(Textures::Get(held->texture)->width, held->width);
}
