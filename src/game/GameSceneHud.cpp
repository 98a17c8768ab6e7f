// The game scene's HUD: level, score and clock texts, the clock and combo bars and the stars
// along the top; the pause button, the three prop buttons with their badges, the video gift
// and the editor button along the bottom; the floating "+11s" and the prop press burst; and the
// game scene's dialogs on their own canvas above it.

#include <string>

#include "dialogs/DialogKit.h"
#include "dialogs/GameDialogs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSceneParts.h"
#include "hud/GameUI.h"
#include "hud/PropClickEffect.h"
#include "hud/ProgressBar.h"
#include "player/DataManage.h"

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

eng::RectTransform* PlaceAt(GameObject* go, Vec2 anchor, Vec2 at, Vec2 size) {
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->SetAnchors(anchor, anchor);
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return rt;
}

eng::Image* AddImage(GameObject* parent, const char* name, const char* art, Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  PlaceAt(go, {0.5f, 0.5f}, at, size);
  auto* img = go->AddComponent<eng::Image>(eng::Sprites::Load(std::string("Sprites/") + art));
  img->raycastTarget = false;
  return img;
}

eng::Button* AddButton(GameObject* parent, const char* name, const char* art, Vec2 anchor, Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  PlaceAt(go, anchor, at, size);
  auto* img = go->AddComponent<eng::Image>(eng::Sprites::Load(std::string("Sprites/") + art));
  auto* bt = go->AddComponent<eng::Button>();
  bt->targetGraphic = img;
  return bt;
}

// The bottom row, in canvas units from the bottom edge's middle.
constexpr float kRowY = 120;
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kPropSize{150, 157};  // the round button at 1.34 times its picture

// A prop button under its own node, with the badges the HUD finds by name: the count badge
// "dot" (count "lbCount", unlimited sign "wuxian"), the buy badge "plus" (a button of its
// own) and the lock "suo" in the button's place.
struct PropParts {
  eng::Button* bt = nullptr;
  eng::Button* plus = nullptr;
};
PropParts AddProp(GameObject* hud, const char* name, const char* icon, float x) {
  GameObject* node = GameObject::Create(name, hud);
  PlaceAt(node, kBottom, {x, kRowY}, kPropSize);
  eng::Button* bt = AddButton(node, "bt", "UI/button_round", {0.5f, 0.5f}, {0, 0}, kPropSize);
  AddImage(bt->gameObject(), "icon", (std::string("UI/") + icon).c_str(), {0, 6}, {112, 112});
  GameObject* suo = GameObject::Create("suo", node);
  PlaceAt(suo, {0.5f, 0.5f}, {0, 0}, kPropSize);
  suo->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/Game/prop_locked"))->raycastTarget = false;
  suo->SetActive(false);
  GameObject* dot = GameObject::Create("dot", node);
  PlaceAt(dot, {0.5f, 0.5f}, {52, 52}, {64, 64});
  dot->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/badge"))->raycastTarget = false;
  eng::Text* count = AddText(dot, "lbCount", {0.5f, 0.5f}, {0, 2}, {64, 56}, 38, eng::Text::Anchor::MiddleCenter);
  count->text = "0";
  count->fontStyle = eng::Text::FontStyle::Bold;
  count->outlineColor = {0.45f, 0.05f, 0.05f, 1};
  GameObject* wuxian = GameObject::Create("wuxian", dot);
  PlaceAt(wuxian, {0.5f, 0.5f}, {0, 0}, {54, 54});
  wuxian->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/Game/wuxian"))->raycastTarget = false;
  wuxian->SetActive(false);
  eng::Button* plus = AddButton(node, "plus", "UI/plus", {0.5f, 0.5f}, {52, 52}, {64, 64});
  plus->gameObject()->SetActive(false);
  return {bt, plus};
}

// "+11s" rising from the add-time button when time is added.
eng::Template Add10sTemplate() {
  return {"objAdd10s", [](GameObject& root) {
            PlaceAt(&root, kBottom, {145, 250}, {220, 110})->WriteTransform({145, 250 - 960});
            root.AddComponent<eng::Image>(eng::Sprites::Load("Sprites/Game/add11s"))->raycastTarget = false;
          }};
}

eng::Template PropClickTemplate() {
  return {"objPropClickEffect", [](GameObject& root) {
            eng::RectTransform::Of(&root)->sizeDelta = {0, 0};
            root.AddComponent<PropClickEffect>();
          }};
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
  // Under the clock bar: the tiles left behind a tile of the player's skin, and the combo bar
  // with its word and its count, each count read as "×N".
  ui->txtCanClearBlock = AddText(uiGo, "txtCanClearBlock", {0, 1}, {190, -175}, {220, 56}, 42, A::MiddleLeft);
  const DataManage* record = DataManage::Instance();
  const std::string skin = record ? record->GetSkinName() : "mahjong";
  // The tile is over twice the height of the count's capitals, so it reads as a tile; it stands
  // in the corner left of the first star, its foot a little above the count's foot, clear of the
  // guided level's rule line below it and of the level's number above it.
  if (eng::Image* tile = dlgkit::CountIcon(dlgkit::ShowTimes(ui->txtCanClearBlock.Get()),
                                           eng::Sprites::Load("Symbol/" + skin + "/mahjong_kong"), {62, 73}, 6))
    tile->rectTransform()->anchoredPosition.y = 19;
  ui->txtComboCount = AddText(uiGo, "txtComboCount", {1, 1}, {-90, -175}, {140, 56}, 42, A::MiddleLeft);
  dlgkit::ShowTimes(ui->txtComboCount.Get());
  AddText(uiGo, "lbCombo", {1, 1}, {-250, -175}, {170, 56}, 34, A::MiddleRight)->text = "Combo";
  ui->comboProgressBar = AddBar(uiGo, "comboProgressBar", {-40, -175}, {330, 28}, {1, 0.55f, 0.2f, 1});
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

  // The bottom row: pause, the three props, the video gift and the developers' editor button.
  ui->btPause = AddButton(uiGo, "btPause", "UI/pause", kBottom, {-440, kRowY}, {120, 125});
  const PropParts find = AddProp(uiGo, "propFind", "prop_find", -235);
  const PropParts shuffle = AddProp(uiGo, "propShuffle", "prop_shuffle", -45);
  const PropParts time = AddProp(uiGo, "propTime", "prop_time", 145);
  ui->btFind = find.bt;
  ui->btFindPlus = find.plus;
  ui->btShuffa = shuffle.bt;
  ui->btShuffaPlus = shuffle.plus;
  ui->btTime = time.bt;
  ui->btTimePlus = time.plus;
  eng::Button* video = AddButton(uiGo, "btVideo", "Game/button_video", kBottom, {320, kRowY}, {130, 136});
  video->gameObject()->SetActive(false);  // offered at start when a video is ready
  ui->btVideo = video;
  eng::Button* editor = AddButton(uiGo, "btEditor", "Game/button_editor", kBottom, {460, kRowY}, {100, 104});
  editor->gameObject()->SetActive(false);
  ui->btEditor = editor;
  ui->objAdd10s = Add10sTemplate();
  ui->objPropClickEffect = PropClickTemplate();

  BuildGameDialogs(ui);
  return {ui, clock};
}

}  // namespace game
