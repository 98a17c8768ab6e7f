// The ready sign, over the board and the HUD; it grows from nothing.

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSceneParts.h"
#include "tiles/GameReady.h"

namespace game {

// The component sits on a stretched root and drives a separate child, so scaling the sign leaves
// the root alone.
GameReady* BuildReadySign(eng::GameObject* canvas) {
  eng::GameObject* readyGo = eng::GameObject::Create("GameReady", canvas);
  eng::RectTransform::Of(readyGo)->Stretch();
  GameReady* ready = readyGo->AddComponent<GameReady>();
  eng::GameObject* sign = eng::GameObject::Create("transReady", readyGo);
  eng::RectTransform* signRect = eng::RectTransform::Of(sign);
  signRect->anchoredPosition = {0, 120};
  signRect->sizeDelta = {630, 270};
  sign->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/ready"))->raycastTarget = false;
  // Zero width and height keep the sign unseen while its object stays active.
  sign->transform().SetLocalScale({0, 0, 1});
  ready->transReady = sign;
  // The first picture matches the one the sign already carries; the go picture follows it.
  ready->ls = {eng::Sprites::Load("Sprites/UI/ready"), eng::Sprites::Load("Sprites/UI/go")};
  return ready;
}

}  // namespace game
