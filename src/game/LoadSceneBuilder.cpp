// The loading scene: the backdrop, the title, a row of tiles of the chosen skin, and the
// progress bar that fills while the menu scene loads behind it.

#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/GameScene.h"
#include "game/MenuScene.h"
#include "screens/LoadScene.h"
#include "screens/MenuKit.h"

namespace game {

void BuildLoadScene(eng::Scene&) {
  using namespace menukit;
  EnsureManagers();
  eng::CreateStandardCameras();
  eng::Canvas* canvas = eng::ui::CreateCanvas("Canvas");
  eng::GameObject* panel = eng::GameObject::Create("m_panel", canvas->gameObject());
  eng::RectTransform::Of(panel)->Stretch();
  MakeBackdrop(panel, UiArt("background_menu"));
  MakeImage(panel, "imgTitle", UiArt("title"), {0, 420}, {820, 384});
  static constexpr int kTiles[] = {7, 16, 25, 30, 37};
  for (int i = 0; i < 5; ++i)
    MakeSkinTile(panel, "tile" + std::to_string(i + 1), kTiles[i], {-360.f + 180.f * static_cast<float>(i), 60},
                 1.1f);
  MakeText(panel, "txtLoading", "Loading...", {0, -430}, {600, 80}, 54);
  eng::Image* frame = MakeImage(panel, "barFrame", UiArt("bar_frame"), {0, -520}, {820, 64});
  frame->type = eng::Image::Type::Sliced;
  // The art is 48 pixels high: caps of 20 leave it a middle band to stretch to the bar's height.
  frame->border = {24, 20, 24, 20};
  eng::GameObject* fillGo = eng::GameObject::Create("m_imgProgress", frame->gameObject());
  eng::RectTransform::Of(fillGo)->Stretch(8, 8, 8, 8);
  auto* fill = fillGo->AddComponent<eng::Image>(UiArt("bar_fill"));
  fill->type = eng::Image::Type::Filled;
  fill->fillMethod = eng::Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  fill->raycastTarget = false;

  eng::GameObject* go = eng::GameObject::Create("LoadScene");
  auto* load = go->AddComponent<LoadScene>();
  load->m_panel = panel;
  load->m_imgProgress = fill;
  load->strNextScene = kMenuSceneName;
  load->lsLoadStep = DefaultLoadSteps();
}

}  // namespace game
