// The game scene's HUD: level, score and clock texts, the clock and combo bars and the stars;
// and the game scene's dialogs on their own canvas above it.

#include <string>

#include "dialogs/GameDialogs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSceneParts.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Vec2;

eng::Text* AddText(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, float fontSize,
                   eng::Text::Anchor align) {
  GameObject* go = GameObject::Create(name, parent);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->SetAnchors(anchor, anchor);
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  auto* t = go->AddComponent<eng::Text>();
  t->fontSize = fontSize;
  t->alignment = align;
  t->raycastTarget = false;
  t->outlineWidth = 2;
  t->outlineColor = {0.1f, 0.12f, 0.2f, 1};
  return t;
}

ProgressBar* AddBar(GameObject* parent, const char* name, Vec2 at, Vec2 size, eng::Color fill) {
  GameObject* frame = GameObject::Create(std::string(name) + "Frame", parent);
  eng::RectTransform* frt = eng::RectTransform::Of(frame);
  frt->SetAnchors({0.5f, 1}, {0.5f, 1});
  frt->anchoredPosition = at;
  frt->sizeDelta = size;
  auto* back = frame->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/bar_frame"));
  back->raycastTarget = false;
  GameObject* go = GameObject::Create(name, frame);
  eng::RectTransform::Of(go)->Stretch(6, 6, 6, 6);
  auto* img = go->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/bar_fill"));
  img->type = eng::Image::Type::Filled;
  img->fillMethod = eng::Image::FillMethod::Horizontal;
  img->color = fill;
  img->raycastTarget = false;
  return go->AddComponent<ProgressBar>();
}

}  // namespace

GameHud BuildGameHud(GameObject* canvas) {
  GameObject* uiGo = GameObject::Create("GameUI", canvas);
  eng::RectTransform::Of(uiGo)->Stretch();
  GameUI* ui = uiGo->AddComponent<GameUI>();
  const Vec2 top{0.5f, 1};
  using A = eng::Text::Anchor;
  ui->txtLevel = AddText(uiGo, "txtLevel", {0, 1}, {150, -60}, {260, 70}, 50, A::MiddleLeft);
  ui->txtScore = AddText(uiGo, "txtScore", top, {0, -60}, {400, 70}, 56, A::MiddleCenter);
  ui->txtTime = AddText(uiGo, "txtTime", {1, 1}, {-150, -60}, {260, 70}, 50, A::MiddleRight);
  ProgressBar* clock = AddBar(uiGo, "timeProgressBar", {0, -120}, {900, 32}, {0.35f, 0.8f, 0.4f, 1});
  ui->txtCanClearBlock = AddText(uiGo, "txtCanClearBlock", {0, 1}, {150, -175}, {260, 56}, 42, A::MiddleLeft);
  ui->txtComboCount = AddText(uiGo, "txtComboCount", {1, 1}, {-150, -175}, {260, 56}, 42, A::MiddleRight);
  ui->comboProgressBar = AddBar(uiGo, "comboProgressBar", {0, -175}, {360, 28}, {1, 0.55f, 0.2f, 1});
  // The stars sit on the clock bar: the second and third where the fill greys them, the first,
  // never lost, at the bar's empty end.
  const eng::Sprite gold = eng::Sprites::Load("Sprites/UI/star_gold");
  ui->spHuiStar = eng::Sprites::Load("Sprites/UI/star_grey");
  const float barLeft = -450, barWidth = 900;  // the clock bar's frame
  const float starFill[3] = {0.03f, 0.215f, 0.44f};
  eng::Ref<GameObject>* stars[3] = {&ui->objStar1, &ui->objStar2, &ui->objStar3};
  for (int i = 0; i < 3; ++i) {
    GameObject* star = GameObject::Create("objStar" + std::to_string(i + 1), uiGo);
    eng::RectTransform* rt = eng::RectTransform::Of(star);
    rt->SetAnchors(top, top);
    rt->anchoredPosition = {barLeft + starFill[i] * barWidth, -120};
    rt->sizeDelta = {84, 84};
    star->AddComponent<eng::Image>(gold)->raycastTarget = false;
    *stars[i] = star;
  }

  BuildGameDialogs(ui);
  return {ui, clock};
}

}  // namespace game
