// The keyboard focus ring: it follows the focused button, hugs the visible edge of the button's
// picture (transparent margins and round corners read from its pixels), and never takes a
// press of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::UiTest;

namespace {

// A picture of w x h pixels, opaque inside a rounded rectangle `margin` pixels in from every
// side with corners of `radius`, transparent elsewhere.
Sprite RoundedPicture(int w, int h, int margin, float radius) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  const float hx = w / 2.f - margin, hy = h / 2.f - margin;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float qx = std::abs(x + 0.5f - w / 2.f) - (hx - radius);
      const float qy = std::abs(y + 0.5f - h / 2.f) - (hy - radius);
      const float d =
          std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
      if (d <= 0) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
    }
  return Sprites::FromTexture(Textures::Create(w, h, std::move(px)), "rounded", 1);
}

class FocusRingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = ui::CreateCanvas("Canvas");
  }
  Button* MakeButton(const std::string& name, Vec2 at, Sprite sprite, Vec2 size) {
    Button* b = ui::CreateButton(name, canvas->gameObject(), std::move(sprite), {}, size);
    RectTransform* rt = b->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetPosition(at);
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Key(eng::Key k) {
    Input::QueueKey(k);
    world.Frame();
  }
  GameObject* RingOf(Button* b) const {
    GameObject* r = b->gameObject()->Find("FocusRing");
    return r && r->activeInHierarchy() ? r : nullptr;
  }

  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(FocusRingTest, TheRingFollowsTheFocusAndTakesNoPress) {
  Button* a = MakeButton("a", {300, 1000}, {}, {200, 100});
  Button* b = MakeButton("b", {700, 1000}, {}, {200, 100});
  world.Frame();
  EXPECT_FALSE(RingOf(a));
  Key(Key::Tab);
  ASSERT_TRUE(RingOf(a));
  EXPECT_FALSE(RingOf(b));
  const DrawItem* drawn = ItemOf(RingOf(a)->GetComponent<Image>());
  ASSERT_TRUE(drawn) << "the ring is drawn";
  // The window is half the canvas: the ring reaches kRingReach canvas units past each side.
  const ScreenRect box = rec.BoundsOf(*drawn);
  const float k = static_cast<float>(kWindowW) / 1080, grown = 1.06f;  // the focused button is drawn larger
  EXPECT_NEAR(box.w, (200 + 2 * kRingReach) * grown * k, 2);
  EXPECT_NEAR(box.h, (100 + 2 * kRingReach) * grown * k, 2);

  Tap({300, 1000 + 50 + kRingReach / 2});  // on the ring, outside the button
  EXPECT_TRUE(clicks.empty()) << "the ring is not part of the button";
  Key(Key::Tab);
  EXPECT_FALSE(RingOf(a)) << "the focus moved on";
  EXPECT_TRUE(RingOf(b));
  EventSystem::SetFocusedButton(nullptr);
  world.Frame();
  EXPECT_FALSE(RingOf(b));
}

TEST_F(FocusRingTest, TheEdgeIsReadFromThePicturesPixels) {
  struct Case {
    const char* name;
    int margin;
    float radius;
  };
  for (const Case c : {Case{"a plain rectangle", 0, 0}, Case{"rounded, with margins", 10, 24},
                       Case{"a round button", 4, 46}}) {
    Image* img = ui::CreateImage(c.name, canvas->gameObject(), RoundedPicture(100, 100, c.margin, c.radius),
                                 {200, 200});
    // Drawn at twice the picture's size, so every measure doubles.
    const ShapeEdge e = MeasureEdge(img, {0, 0, 200, 200});
    EXPECT_NEAR(e.left, 2 * c.margin, 2.5) << c.name;
    EXPECT_NEAR(e.right, 2 * c.margin, 2.5) << c.name;
    EXPECT_NEAR(e.top, 2 * c.margin, 2.5) << c.name;
    EXPECT_NEAR(e.bottom, 2 * c.margin, 2.5) << c.name;
    EXPECT_NEAR(e.radius, 2 * c.radius, 2 * 3.5) << c.name;
  }
  EXPECT_EQ(MeasureEdge(nullptr, {0, 0, 10, 10}).radius, 0) << "no picture: square corners";
}

}  // namespace
