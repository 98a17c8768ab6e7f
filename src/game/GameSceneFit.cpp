// The screen fit: the panel with the two markers of the board's free area, and the cameras and
// backdrop it fits to the board once the board knows its extent.

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSceneParts.h"
#include "screens/GameWH.h"
#include "screens/SafeAreaManager.h"

namespace game {

GameWH* BuildScreenFit(eng::GameObject* canvas, eng::Camera* game, eng::Camera* effects, eng::GameObject* backdrop) {
  canvas->AddComponent<SafeAreaManager>();
  eng::GameObject* root = eng::GameObject::Create("GameWH", canvas);
  eng::RectTransform::Of(root)->Stretch();
  eng::GameObject* panel = eng::GameObject::Create("Panel", root);
  eng::RectTransform::Of(panel)->Stretch();
  eng::GameObject* left = eng::GameObject::Create("objLeft", panel);
  eng::RectTransform* l = eng::RectTransform::Of(left);
  l->SetAnchors({0, 0}, {0, 0});
  l->anchoredPosition = {GameWH::kSide, GameWH::kHudBottom};
  l->sizeDelta = {0, 0};
  eng::GameObject* right = eng::GameObject::Create("objRight", panel);
  eng::RectTransform* r = eng::RectTransform::Of(right);
  r->SetAnchors({1, 1}, {1, 1});
  r->anchoredPosition = {-GameWH::kSide, -GameWH::kHudTop};
  r->sizeDelta = {0, 0};
  GameWH* fit = root->AddComponent<GameWH>();
  fit->gameCamera = game;
  fit->effectCamera = effects;
  fit->objPanel = panel;
  fit->objBackdrop = backdrop;
  return fit;
}

}  // namespace game
