// Sliced pictures on the start-up screens: a rect taller (or wider) than the picture's two
// borders stretches the band between them, so the borders must leave the picture such a band.
// Borders that take the whole picture leave nothing to stretch and draw a stripe of no colour
// (the loading bar showed a white one across its middle).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Every sliced picture of the active scene that its rect stretches, with what it lacks.
std::vector<std::string> SlicedWithoutABand() {
  std::vector<std::string> bad;
  const eng::Scene* scene = eng::SceneManager::ActiveScene();
  if (!scene) return {"no scene"};
  for (const auto& root : scene->roots()) {
    std::vector<eng::Image*> images;
    root->GetComponentsInChildren<eng::Image>(images, true);
    for (const eng::Image* im : images) {
      if (im->type != eng::Image::Type::Sliced) continue;
      const float k = im->pixelsPerUnitMultiplier > 0 ? im->pixelsPerUnitMultiplier : 1;
      const eng::Rect r = eng::RectTransform::Of(im->gameObject())->rect();
      const auto& b = im->border;
      const std::string name = im->gameObject()->name;
      if (r.h > (b.bottom + b.top) / k && b.bottom + b.top >= im->sprite.rect.h) bad.push_back(name + " (height)");
      if (r.w > (b.left + b.right) / k && b.left + b.right >= im->sprite.rect.w) bad.push_back(name + " (width)");
    }
  }
  return bad;
}

}  // namespace

TEST(SlicedArt, EveryStretchedPictureOnTheStartScreensHasABandToStretch) {
  for (const char* scene : {"LoadScene", "MenuScene"}) {
    SCOPED_TRACE(scene);
    MenuWorld w;
    w.Load(game::SceneLayerType::Layer_None, scene);
    ASSERT_EQ(w.SceneName(), scene);
    EXPECT_EQ(SlicedWithoutABand(), std::vector<std::string>{});
  }
}
