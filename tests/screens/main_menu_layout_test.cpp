// The main menu's buttons keep clear of the title and of each other, in the 9:16 canvas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuWorld.h"

namespace {

// The widget's box in the canvas, from its corners.
eng::Rect CanvasRect(MenuWorld& w, const std::string& path) {
  eng::GameObject* go = w.FindPath(path);
  EXPECT_TRUE(go) << path;
  if (!go) return {};
  eng::Vec2 c[4];
  eng::RectTransform::Of(go)->GetCanvasCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(MainMenu, ButtonsAndTheirLabelsKeepClearOfTheTitleAndEachOther) {
  MenuWorld w;
  w.Load();
  const std::string layer = "Canvas/LayerMenu/";
  const eng::Rect title = CanvasRect(w, layer + "imgTitle");
  std::vector<std::pair<std::string, eng::Rect>> parts;
  for (const char* bt : {"btGift", "btRate", "btRank"}) {
    parts.emplace_back(bt, CanvasRect(w, layer + bt));
    // A label by the width of its words, centred in its box.
    const std::string label = layer + bt + "/Text";
    eng::Rect words = CanvasRect(w, label);
    auto* text = w.FindPath(label)->GetComponent<eng::Text>();
    const float width = text->preferredWidth();
    words.x += (words.w - width) / 2;
    words.w = width;
    parts.emplace_back(std::string(bt) + "/Text", words);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_FALSE(Overlap(parts[i].second, title)) << parts[i].first << " over the title";
    for (size_t k = i + 1; k < parts.size(); ++k)
      if (parts[i].first.substr(0, 6) != parts[k].first.substr(0, 6)) {
        EXPECT_FALSE(Overlap(parts[i].second, parts[k].second)) << parts[i].first << " over " << parts[k].first;
      }
  }
}
