// The campaign map scene "BigLevelScene": the map picture with its winding road, the six
// chapter stops on it, the home button and the banner of a finished campaign.

#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/GameScene.h"
#include "game/MenuScene.h"
#include "platform/EventManage.h"
#include "platform/LevelNumber.h"
#include "screens/BigLevelMap.h"
#include "screens/MenuKit.h"

namespace game {

void BuildBigLevelScene(eng::Scene&) {
  using namespace menukit;
  EnsureManagers();
  EventManage::Ensure();
  eng::CreateStandardCameras();
  eng::Canvas* canvas = eng::ui::CreateCanvas("Canvas");
  eng::GameObject* root = canvas->gameObject();
  MakeBackdrop(root, MenuArt("background_map"));
  auto* map = root->AddComponent<BigLevelMap>();
  MakeRibbon(root, "title", "Map", {0, 820}, 560);
  map->btHome = MakePictureButton(root, "btHome", MenuArt("home"), {-430, 820}, {146, 152});

  // The stops follow the road of the map picture (drawn at half size), bottom to top.
  static constexpr eng::Vec2 kStops[] = {{-240, -760}, {240, -520}, {-220, -260}, {240, 0}, {-220, 260}, {200, 460}};
  for (int i = 0; i < 6; ++i) {
    const eng::Vec2 at = kStops[i];
    eng::Button* node = MakePictureButton(root, "chapter" + std::to_string(i + 1), MenuArt("map_node"), at, {200, 205});
    eng::GameObject* go = node->gameObject();
    MakeText(go, "Text", std::to_string(i + 1), {0, 6}, {160, 120}, 96)->outlineColor = {0.54f, 0.29f, 0.02f, 1};
    eng::Image* lock = MakeImage(go, "lock", MenuArt("map_node_locked"), {0, 0}, {200, 205});
    lock->gameObject()->SetActive(false);
    const float side = at.x < 0 ? 230.f : -230.f;
    eng::Image* card = MakeImage(go, "stats", UiArt("panel_dark"), {side, 0}, {250, 150});
    card->type = eng::Image::Type::Sliced;
    card->border = {48, 48, 48, 48};
    MakeText(card->gameObject(), "txtName", "Chapter " + std::to_string(i + 1), {0, 44}, {230, 50}, 34,
             {1, 0.9f, 0.55f, 1});
    MakeImage(card->gameObject(), "iconLevel", UiArt("level_button"), {-85, 0}, {42, 42});
    MakeText(card->gameObject(), "txtLevel", "0/" + std::to_string(kLevelsPerChapter), {20, 0}, {170, 46},
             36);
    MakeImage(card->gameObject(), "iconStar", UiArt("star_gold"), {-85, -44}, {46, 46});
    MakeText(card->gameObject(), "txtStar", "0/360", {20, -44}, {170, 46}, 36);
    map->lsBtnBigLevel.push_back(node);
  }

  eng::GameObject* banner = MakeNode(root, "objBanner", {0, 640}, {1000, 240});
  MakeRibbon(banner, "ribbon", "Campaign complete!", {0, 0}, 980);
  MakeText(banner, "txtBanner", "All 720 levels won", {0, -110}, {900, 70}, 46, {1, 0.95f, 0.6f, 1});
  banner->SetActive(false);
  map->objBanner = banner;
}

}  // namespace game
