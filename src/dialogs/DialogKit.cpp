#include "dialogs/DialogKit.h"

#include <cstdio>
#include <utility>

#include "dialogs/PopDlgBase.h"
#include "engine/render/Sprites.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "player/DataManage.h"

namespace game::dlgkit {
namespace {

using eng::GameObject;
using eng::Vec2;

// The panel art's 9-slice border, and the buttons' (see tools/README.md).
constexpr eng::Image::Border kPanelBorder{48, 48, 48, 48};
// Keeps the ribbon's two ends unstretched, so a title can be given other widths.
constexpr eng::Image::Border kRibbonBorder{112, 0, 112, 0};

const eng::Color kOutline{0.25f, 0.12f, 0.04f, 1};

}  // namespace
}  // namespace game::dlgkit

namespace game {

void SlideGuard::Update() {
  // Looked up each frame because MakeDialog adds this guard before its caller adds the dialog
  // component; until then the group stays interactable.
  const auto* pop = gameObject()->GetComponent<PopDlgBase>();
  if (auto* group = gameObject()->GetComponent<eng::CanvasGroup>()) group->interactable = !pop || !pop->IsMoving();
}

// blOn is the wish and tween the motion: turned on while disabled, the button starts to pulse in
// OnEnable.
void IdlePulse::SetOn(bool on) {
  if (blOn == on) return;
  blOn = on;
  tween.Kill();
  if (on && isActiveAndEnabled()) Begin();
}

void IdlePulse::OnEnable() {
  if (blOn && !tween.IsActive()) Begin();
}

// blOn is kept, so the pulse returns when the object is enabled again.
void IdlePulse::OnDisable() { tween.Kill(); }

void IdlePulse::Begin() {
  // A killed tween can leave a scale such as 1.03, and the next pulse would then swing from there
  // instead of from 1.
  gameObject()->transform().SetLocalScale({1, 1, 1});
  tween = eng::Tweens::Scale(*gameObject(), eng::Vec3{1.06f, 1.06f, 1}, 0.7f)
              .SetEase(eng::Ease::InOutSine)
              .SetLoops(-1, eng::LoopType::Yoyo);
}

std::string TimesFace::Shown() const {
  const eng::Text* from = source.Get();
  if (!from || from->text.empty()) return "";
  return prefix + dlgkit::Times(from->text) + suffix;
}

void TimesFace::LateUpdate() {
  eng::Text* to = face.Get();
  if (!to) return;
  if (const eng::Text* from = source.Get()) to->color = from->color;  // fades with its value
  std::string shown = Shown();
  if (to->text != shown) to->text = std::move(shown);
}

}  // namespace game

namespace game::dlgkit {

eng::Sprite UiArt(const std::string& name) { return eng::Sprites::Load("Sprites/UI/" + name); }

eng::Sprite GameArt(const std::string& name) { return eng::Sprites::Load("Sprites/Game/" + name); }

eng::Text* Ink(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
               float fontSize) {
  eng::Text* t = MakeText(parent, name, text, at, size, fontSize, kInk);
  t->outlineColor = {1, 0.97f, 0.9f, 1};
  t->outlineWidth = 2;
  return t;
}

eng::Button* CloseButton(GameObject* panel) {
  const Vec2 size = eng::RectTransform::Of(panel)->sizeDelta;
  // An 880 by 820 panel puts the button at (400, 370), 40 in from both edges of its top right
  // corner.
  return MakeRoundButton(panel, "btClose", UiArt("button_close"), {size.x / 2 - 40, size.y / 2 - 40}, 1);
}

eng::Button* MarkedButton(GameObject* parent, const std::string& name, const std::string& art,
                          const std::string& label, const eng::Sprite& mark, Vec2 markSize, Vec2 at, Vec2 size) {
  eng::Button* bt = MakeButton(parent, name, art, "", at, size);
  // The mark's left edge lies 30 in from the button's. On a 380 wide button an 80 wide mark is
  // centred at -120 and ends at -80; the label, 230 wide and centred at 50, begins at -65, so the
  // two stay 15 apart.
  MakeImage(bt->gameObject(), "mark", mark, {-size.x / 2 + 30 + markSize.x / 2, 6}, markSize);
  eng::Text* t = MakeText(bt->gameObject(), "Text", label, {markSize.x / 2 + 10, 6},
                          {size.x - markSize.x - 70, size.y - 40}, size.y * 0.34f);
  t->outlineColor = art == "button_orange" ? eng::Color{0.5f, 0.2f, 0.02f, 1} : eng::Color{0.08f, 0.2f, 0.05f, 1};
  return bt;
}

eng::Button* Pulsing(eng::Button* bt) {
  bt->gameObject()->AddComponent<IdlePulse>();
  return bt;
}

eng::RectTransform* Place(GameObject* go, Vec2 at, Vec2 size) {
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  // With both anchors at the centre, sizeDelta is the true size, which CloseButton and MakeTitle
  // rely on when they read it from the panel.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  rt->WriteTransform(at);  // centred in a centred parent, the local position is the offset itself
  return rt;
}

DialogParts MakeDialog(GameObject* parent, const std::string& name, Vec2 size, float panelY) {
  GameObject* root = GameObject::Create(name, parent);
  eng::RectTransform::Of(root)->Stretch();
  auto* dim = root->AddComponent<eng::Image>();
  dim->color = {0.02f, 0.03f, 0.08f, 0.62f};  // catches every press behind the dialog
  // SlideGuard switches this group, so both must sit on the root, where the caller also adds the
  // dialog component.
  root->AddComponent<eng::CanvasGroup>();
  root->AddComponent<SlideGuard>();
  GameObject* panel = GameObject::Create("obj", root);
  Place(panel, {0, panelY}, size);
  // One dialog look for both skins, a touch warmer over the fruit board.
  auto* art = panel->AddComponent<eng::Image>(UiArt("panel"));
  art->type = eng::Image::Type::Sliced;
  art->border = kPanelBorder;
  const DataManage* record = DataManage::Instance();
  if (record && record->GetSkinName() == "fruit") art->color = {1, 0.97f, 0.93f, 1};
  root->SetActive(false);
  return {root, panel};
}

eng::Text* MakeTitle(GameObject* panel, const std::string& title, float width) {
  // The ribbon rides over the top edge: on an 820 high panel it is centred at 400 and spans 325 to
  // 475, with the edge at 410.
  const float top = eng::RectTransform::Of(panel)->sizeDelta.y / 2;
  eng::Image* ribbon = MakeImage(panel, "title", UiArt("ribbon"), {0, top - 10}, {width, 150});
  ribbon->type = eng::Image::Type::Sliced;
  ribbon->border = kRibbonBorder;
  eng::Text* t = MakeText(ribbon->gameObject(), "txtTitle", title, {0, 14}, {width - 200, 100}, 60);
  t->outlineColor = {0.45f, 0.05f, 0.05f, 1};
  t->horizontalOverflow = eng::Text::HorizontalOverflow::Overflow;
  return t;
}

eng::Image* MakeImage(GameObject* parent, const std::string& name, const eng::Sprite& sprite, Vec2 at,
                      Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  Place(go, at, size);
  auto* img = go->AddComponent<eng::Image>(sprite);
  // Pictures let presses through, so a mark or coin on a button does not block it.
  img->raycastTarget = false;
  return img;
}

eng::Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                    float fontSize, eng::Color color) {
  GameObject* go = GameObject::Create(name, parent);
  Place(go, at, size);
  auto* t = go->AddComponent<eng::Text>(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = eng::Text::Anchor::MiddleCenter;
  t->fontStyle = eng::Text::FontStyle::Bold;
  t->raycastTarget = false;
  t->outlineWidth = 3;
  t->outlineColor = kOutline;
  return t;
}

eng::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& art,
                        const std::string& label, Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  // Drawn whole at the picture's own proportions: a stretched middle would show its seams.
  const eng::Sprite face = UiArt(art);
  // A 400 by 160 picture drawn 380 wide becomes 152 high, whatever height was asked for. Without a
  // picture width the asked height stays and nothing is divided by zero.
  if (const Vec2 px = face.pixelSize(); px.x > 0) size.y = size.x * px.y / px.x;
  Place(go, at, size);
  auto* img = go->AddComponent<eng::Image>(face);
  auto* bt = go->AddComponent<eng::Button>();
  bt->targetGraphic = img;
  bt->disabledColor = bt->normalColor;  // no grey flash while the dialog slides
  if (!label.empty()) {
    eng::Text* t = MakeText(go, "Text", label, {0, 6}, {size.x - 40, size.y - 30}, size.y * 0.38f);
    t->outlineColor = {0.08f, 0.2f, 0.05f, 1};
  }
  return bt;
}

eng::Button* MakeRoundButton(GameObject* parent, const std::string& name, const eng::Sprite& s, Vec2 at,
                             float scale) {
  GameObject* go = GameObject::Create(name, parent);
  const Vec2 px = s.pixelSize();
  Place(go, at, {px.x * scale, px.y * scale});
  auto* img = go->AddComponent<eng::Image>(s);
  auto* bt = go->AddComponent<eng::Button>();
  bt->targetGraphic = img;
  bt->disabledColor = bt->normalColor;
  return bt;
}

eng::Button* MakeCoinButton(GameObject* parent, const std::string& name, Vec2 at) {
  eng::Button* bt = MakeButton(parent, name, "button_blue", "", at, {300, 110});
  GameObject* go = bt->gameObject();
  MakeImage(go, "coin", UiArt("coin"), {-112, 4}, {78, 78});
  // CoinBalance finds this text by the name "txtGold", so the two must agree; "0" stands until its
  // first Show.
  eng::Text* gold = MakeText(go, "txtGold", "0", {0, 6}, {170, 70}, 44);
  gold->outlineColor = {0.05f, 0.15f, 0.35f, 1};
  MakeImage(go, "plus", UiArt("plus"), {118, 4}, {54, 54});
  return bt;
}

void Wire(eng::Button* bt, std::function<void()> fn) {
  // Adds a listener and removes none, so callers wire each button once.
  if (bt) bt->onClick.AddListener(std::move(fn));
}

void Wire(const eng::Ref<eng::Button>& bt, std::function<void()> fn) { Wire(bt.Get(), std::move(fn)); }

void SetText(const eng::Ref<eng::Text>& txt, const std::string& text) {
  if (eng::Text* t = txt.Get()) t->text = text;
}

void SetShown(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetShown(const eng::Ref<eng::Button>& bt, bool on) {
  if (eng::Button* b = bt.Get()) b->gameObject()->SetActive(on);
}

eng::Text* FindText(GameObject* go, const std::string& name) {
  GameObject* child = go ? go->Find(name) : nullptr;
  return child ? child->GetComponent<eng::Text>() : nullptr;
}

void Play(eAudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type);
}

void ResumeMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->ResumeMusic();
}

std::string Count(int n) { return "*" + std::to_string(n); }

std::string Times(const std::string& kept) {
  if (kept.empty() || kept[0] != '*') return kept;
  return "\u00D7" + kept.substr(1);
}

eng::Text* ShowTimes(eng::Text* value, const std::string& suffix, const std::string& prefix) {
  if (!value) return nullptr;
  GameObject* go = value->gameObject();
  if (auto* done = go->GetComponent<TimesFace>()) return done->face.Get();
  GameObject* child = GameObject::Create("times", go);
  eng::RectTransform::Of(child)->Stretch();
  auto* face = child->AddComponent<eng::Text>();
  face->font = value->font;
  face->boldFont = value->boldFont;
  face->fontStyle = value->fontStyle;
  face->fontSize = value->fontSize;
  face->color = value->color;
  face->alignment = value->alignment;
  face->horizontalOverflow = value->horizontalOverflow;
  face->verticalOverflow = value->verticalOverflow;
  face->bestFit = value->bestFit;
  face->minSize = value->minSize;
  face->maxSize = value->maxSize;
  face->outlineWidth = value->outlineWidth;
  face->outlineColor = value->outlineColor;
  face->shadowOffset = value->shadowOffset;
  face->shadowColor = value->shadowColor;
  face->raycastTarget = false;
  value->SetEnabled(false);
  auto* mirror = go->AddComponent<TimesFace>();
  mirror->source = value;
  mirror->face = face;
  mirror->prefix = prefix;
  mirror->suffix = suffix;
  face->text = mirror->Shown();
  return face;
}

eng::Image* CountIcon(eng::Text* value, const eng::Sprite& icon, Vec2 size, float gap) {
  if (!value) return nullptr;
  GameObject* pic = GameObject::Create("icon", value->gameObject());
  eng::RectTransform* rt = eng::RectTransform::Of(pic);
  rt->SetAnchors({0, 0.5f}, {0, 0.5f});
  rt->anchoredPosition = {-gap - size.x / 2, 0};
  rt->sizeDelta = size;
  auto* img = pic->AddComponent<eng::Image>(icon);
  img->raycastTarget = false;
  return img;
}

// Minutes are not wrapped into hours: 125 gives "02:05" and 3600 gives "60:00". A negative count
// shows as zero.
std::string MinSec(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

// 3725 gives "01:02:05"; past 99 hours the first field simply grows.
std::string HourMinSec(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return text;
}

}  // namespace game::dlgkit
