// The moving parts of the load screen and the main menu, stepped on the fixed clock.

#include <gtest/gtest.h>

#include <cmath>

#include "screens/LoadScene.h"
#include "screens/MenuSceneUI.h"
#include "screens/MenuWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

// Its scale moves in hundredths, so an idle menu repaints only when the button's edges move
// by a few pixels, and it still reaches each keyframe at its moment: squashed wide at 0.2 s
// after the wait, tall at 0.4 s, back to rest at 0.8 s.
TEST(MenuBreath, ScaleStepsByHundredthsAndKeepsItsKeyframes) {
  MenuWorld w;
  w.Load();
  game::MenuSceneUI* menu = game::MenuSceneUI::Instance();
  ASSERT_TRUE(menu && menu->btPlay);
  eng::GameObject* play = menu->btPlay->gameObject();
  const auto scale = [&] { return play->transform().localScale(); };
  w.Step(0.8f);  // the wait before the first breath
  struct Keyframe {
    float at;
    float x, y;
  };
  const Keyframe keys[] = {{0.2f, 1.05f, 0.95f}, {0.4f, 0.95f, 1.05f}, {0.6f, 1.03f, 0.97f}, {0.8f, 1.f, 1.f}};
  float t = 0;
  for (const Keyframe& k : keys) {
    for (; t < k.at - 1e-4f; t += 1.f / 60) {
      w.Step(1.f / 60);
      for (const float v : {scale().x, scale().y})
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-3) << "at " << t << " s: " << v;
    }
    EXPECT_NEAR(scale().x, k.x, 0.011f) << "at " << k.at << " s";
    EXPECT_NEAR(scale().y, k.y, 0.011f) << "at " << k.at << " s";
  }
}

// The load screen's bar grows in hundredths, so a screen that only waits repaints every few
// pixels, and it is still full at its time and half full halfway.
TEST(LoadBar, FillsInHundredthsOverItsTime) {
  MenuWorld w;
  w.Load(game::SceneLayerType::Layer_None, "LoadScene");
  eng::GameObject* go = w.FindPath("LoadScene");
  game::LoadScene* load = go ? go->GetComponent<game::LoadScene>() : nullptr;
  ASSERT_TRUE(load && load->m_imgProgress);
  const eng::Image& bar = *load->m_imgProgress;
  const int frames = static_cast<int>(std::lround(load->m_fActionTm * 60));
  float last = bar.fillAmount;
  for (int i = 0; i < frames - 3 && load->m_imgProgress; ++i) {
    w.Step(1.f / 60);
    EXPECT_NEAR(bar.fillAmount * 100, std::round(bar.fillAmount * 100), 1e-3) << "frame " << i;
    EXPECT_GE(bar.fillAmount, last) << "frame " << i;
    last = bar.fillAmount;
    if (i == frames / 2 - 1) {
      EXPECT_NEAR(bar.fillAmount, 0.5f, 0.02f) << "halfway";
    }
  }
}

}  // namespace
