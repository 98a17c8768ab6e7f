// The immediate-mode debug label: shown on the frame it is drawn, gone on the next, with
// glyphs laid out inside its rectangle above everything else.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/DebugLabel.h"

using namespace eng;

namespace {

// Draws its label anew in every Update while show is true, so clearing show gives the test a frame
// in which nobody calls Draw.
struct FpsOverlay : Component {
  bool show = true;
  void Update() override {
    if (show) DebugLabel::Draw({10, 20, 300, 32}, "FPS 60.0");
  }
};

// Labels sit behind static DebugLabel calls, so they are cleared before and after each test;
// otherwise one test's labels could turn up in the next one's list.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { DebugLabel::Clear(); }
  void TearDown() override { DebugLabel::Clear(); }

  // The glyph quads of the text item labelled `text` in `list`: one rectangle per glyph.
  static std::vector<ScreenRect> Glyphs(const DrawList& list, const std::string& text) {
    std::vector<ScreenRect> out;
    for (const DrawItem& it : list.items) {
      if (it.label != text || it.texture == 0) continue;
      // A glyph takes six vertices, of which the first and third are opposite corners. With
      // firstVertex 6 and vertexCount 18, v takes 6, 12 and 18 and three rectangles come out; the
      // v + 5 bound keeps an incomplete group from being read.
      for (uint32_t v = it.firstVertex; v + 5 < it.firstVertex + it.vertexCount; v += 6) {
        const Vec2 a = list.vertices[v].pos, c = list.vertices[v + 2].pos;
        out.push_back({a.x, a.y, c.x - a.x, c.y - a.y});
      }
    }
    return out;
  }
  // The texture coordinate of a glyph's first vertex stands for its cell in the atlas, so two
  // equal pairs mean the same picture was drawn.
  static std::vector<std::pair<float, float>> Uvs(const DrawList& list, const std::string& text) {
    std::vector<std::pair<float, float>> out;
    for (const DrawItem& it : list.items)
      if (it.label == text && it.texture != 0)
        for (uint32_t v = it.firstVertex; v < it.firstVertex + it.vertexCount; v += 6)
          out.emplace_back(list.vertices[v].uv.x, list.vertices[v].uv.y);
    return out;
  }
  // Collects into a fresh list without running a frame, so a test sees just what the labels add.
  static DrawList CollectNow() {
    DrawList l;
    DebugLabel::Collect(l);
    return l;
  }

  TestWorld world;
};

}  // namespace

TEST_F(LabelTest, ShowsOnTheFrameItIsDrawnAndIsGoneOnTheNext) {
  RecordingRenderer renderer(world.engine());
  auto* fps = GameObject::Create("fps")->AddComponent<FpsOverlay>();
  world.Frame();
  const DrawItem* text = renderer.FindByLabel("FPS 60.0");
  ASSERT_NE(text, nullptr) << "collected by the render system";
  EXPECT_GT(text->camera, RenderSystem::kOverlayDepth);
  const std::vector<std::string> labels = renderer.Labels();
  // Stops on a short list, since labels.size() - 2 below would wrap around with a single entry.
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels.back(), "FPS 60.0") << "drawn last, over everything";
  EXPECT_EQ(labels[labels.size() - 2], "DebugLabel backdrop") << "just under its backdrop";
  // The backdrop and the text are two draw items but count as one label.
  EXPECT_EQ(DebugLabel::Count(), 1u);

  world.Frame();
  EXPECT_NE(renderer.FindByLabel("FPS 60.0"), nullptr) << "drawn again this frame";
  fps->show = false;
  world.Frame();
  EXPECT_EQ(renderer.FindByLabel("FPS 60.0"), nullptr);
  EXPECT_EQ(renderer.FindByLabel("DebugLabel backdrop"), nullptr);
  EXPECT_EQ(DebugLabel::Count(), 0u);
  EXPECT_TRUE(CollectNow().items.empty());
}

TEST_F(LabelTest, GlyphsScaleByWholePixelsToTheHeightAndStayInsideTheRect) {
  struct Case {
    const char* name;
    ScreenRect rect;
    std::string text;
    size_t glyphs;  // quads drawn (spaces draw none)
    float glyphH;   // on-screen glyph height
  };
  // The scale is a whole number: 20 px gives the same 14 px glyphs as 16 px, and two lines sharing
  // 16 px get 7 px glyphs. A 3 px rectangle is too low for even the smallest glyph, so none is
  // drawn. Of eight letters in 40 px, the five that do not fit are left out rather than narrowed.
  const Case cases[] = {
      {"one line, 16 px: twice the font", {5, 5, 400, 16}, "AB 1", 3, 14},
      {"one line, 20 px rounds down", {5, 5, 400, 20}, "AB", 2, 14},
      {"two lines share the height", {0, 0, 400, 16}, "AB\nCD", 4, 7},
      {"tiny rect: one pixel a dot", {0, 0, 400, 3}, "X", 0, 0},
      {"cut at the right edge", {0, 0, 40, 16}, "ABCDEFGH", 3, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Labels add up over Draw calls, so each case has to start from an empty list.
    DebugLabel::Clear();
    DebugLabel::Draw(c.rect, c.text);
    const DrawList list = CollectNow();
    const std::vector<ScreenRect> g = Glyphs(list, c.text);
    ASSERT_EQ(g.size(), c.glyphs);
    for (const ScreenRect& q : g) {
      EXPECT_FLOAT_EQ(q.h, c.glyphH);
      EXPECT_FLOAT_EQ(q.w, c.glyphH * DebugLabel::kGlyphWidth / DebugLabel::kGlyphHeight);
      EXPECT_GE(q.x, c.rect.x);
      EXPECT_GE(q.y, c.rect.y);
      EXPECT_LE(q.x + q.w, c.rect.x + c.rect.w);
      EXPECT_LE(q.y + q.h, c.rect.y + c.rect.h);
    }
    // The newline makes no quad, so the quads are A, B, C, D and g[2] is the C that opens the
    // second line.
    if (c.text == "AB\nCD") {
      EXPECT_FLOAT_EQ(g[2].x, g[0].x) << "a new line starts at the left";
      EXPECT_GT(g[2].y, g[0].y + g[0].h);
    }
  }
}

TEST_F(LabelTest, LowerCaseShowsAsCapitalsAndUnknownCharactersAsOneBoxEach) {
  DebugLabel::Draw({0, 0, 500, 16}, "fps");
  DebugLabel::Draw({0, 20, 500, 16}, "FPS");
  // Six bytes but three quads: a two-byte and a three-byte UTF-8 character give one box each, then
  // comes the exclamation mark.
  DebugLabel::Draw({0, 40, 500, 16}, "\xC3\xA9\xE2\x82\xAC!");  // two characters the font lacks
  const DrawList list = CollectNow();
  const std::vector<std::pair<float, float>> caps = Uvs(list, "FPS");
  EXPECT_EQ(Uvs(list, "fps"), caps);
  const std::vector<std::pair<float, float>> odd = Uvs(list, "\xC3\xA9\xE2\x82\xAC!");
  ASSERT_EQ(odd.size(), 3u);
  EXPECT_EQ(odd[0], odd[1]) << "the same box for both";
  EXPECT_NE(odd[0], odd[2]);
  const std::set<std::pair<float, float>> distinct(caps.begin(), caps.end());
  EXPECT_EQ(distinct.size(), 3u) << "each letter has its own glyph";
}

TEST_F(LabelTest, GlyphPixelsComeFromTheFontAtlas) {
  DebugLabel::Draw({0, 0, 100, 8}, "I");
  const DrawList list = CollectNow();
  // The text goes after its backdrop, so the last item is the one that holds the glyph.
  const DrawItem& item = list.items.back();
  const TextureData* atlas = Textures::Get(item.texture);
  ASSERT_NE(atlas, nullptr);
  // 'I' is a bar with serifs: the middle column is lit on every row, the edges only at the top
  // and bottom.
  const Vec2 uv = list.vertices[item.firstVertex].uv;
  // Turns the texture coordinate back into a pixel position; adding 0.5 rounds to the nearest
  // pixel, where plain truncation could land one too low.
  const int x0 = static_cast<int>(uv.x * atlas->width + 0.5f),
            y0 = static_cast<int>(uv.y * atlas->height + 0.5f);
  // A pixel is four bytes with alpha last, hence the factor 4 and the + 3.
  auto lit = [&](int x, int y) { return atlas->rgba[((y0 + y) * atlas->width + x0 + x) * 4 + 3] > 0; };
  for (int y = 0; y < DebugLabel::kGlyphHeight; ++y) {
    EXPECT_TRUE(lit(2, y)) << y;
    EXPECT_FALSE(lit(0, y)) << y;
    EXPECT_EQ(lit(1, y), y == 0 || y == DebugLabel::kGlyphHeight - 1) << y;
  }
  Textures::Clear();  // the overlay makes its atlas again when the store is emptied
  DebugLabel::Draw({0, 0, 100, 8}, "I");
  const DrawList again = CollectNow();
  ASSERT_NE(Textures::Get(again.items.back().texture), nullptr);
}

TEST_F(LabelTest, DegenerateRectsAndEmptyTextDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const ScreenRect& r : {ScreenRect{0, 0, 0, 10}, ScreenRect{0, 0, 10, -5}, ScreenRect{nan, 0, 10, 10},
                              ScreenRect{0, 0, inf, 10}, ScreenRect{0, 0, 10, inf}})
    DebugLabel::Draw(r, "X");
  DebugLabel::Draw({0, 0, 100, 16}, "");
  // An empty list means that not even a backdrop was drawn.
  EXPECT_TRUE(CollectNow().items.empty());
}
