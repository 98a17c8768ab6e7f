#include "screens/MenuKit.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/DlgManage.h"
#include "engine/render/Sprites.h"
#include "hud/AudioManager.h"

namespace game::menukit {

eng::Sprite MenuArt(const std::string& name) { return eng::Sprites::Load("Sprites/Menu/" + name); }
eng::Sprite UiArt(const std::string& name) { return eng::Sprites::Load("Sprites/UI/" + name); }

eng::RectTransform* Place(eng::GameObject* go, eng::Vec2 at, eng::Vec2 size) {
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  // Both anchors meet at the parent's centre, so sizeDelta is the size itself and does not grow
  // with the parent.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return rt;
}

eng::GameObject* MakeNode(eng::GameObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  Place(go, at, size);
  return go;
}

eng::Image* MakeImage(eng::GameObject* parent, const std::string& name, const eng::Sprite& sprite, eng::Vec2 at,
                      eng::Vec2 size, bool blocks) {
  eng::GameObject* go = MakeNode(parent, name, at, size);
  auto* img = go->AddComponent<eng::Image>(sprite);
  // Decoration must not take presses meant for a button under it. The flag also decides whether
  // the screen dump lists the object.
  img->raycastTarget = blocks;
  return img;
}

eng::Text* MakeText(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 at,
                    eng::Vec2 size, float fontSize, eng::Color color) {
  eng::GameObject* go = MakeNode(parent, name, at, size);
  auto* t = go->AddComponent<eng::Text>(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = eng::Text::Anchor::MiddleCenter;
  t->fontStyle = eng::Text::FontStyle::Bold;
  t->raycastTarget = false;
  // The outline steps with the font: a button 100 high gets a 42 point label and outline 4, one 90
  // high gets 37.8 and outline 3.
  t->outlineWidth = fontSize >= 40 ? 4 : 3;
  t->outlineColor = {0.16f, 0.1f, 0.22f, 1};
  return t;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const std::string& art,
                        const std::string& label, eng::Vec2 at, eng::Vec2 size) {
  eng::GameObject* go = MakeNode(parent, name, at, size);
  // Added directly and not through MakeImage, which would switch raycastTarget off by default; the
  // button's picture has to receive the presses.
  auto* img = go->AddComponent<eng::Image>(UiArt(art));
  img->type = eng::Image::Type::Sliced;
  img->border = {52, 52, 52, 48};
  auto* bt = go->AddComponent<eng::Button>();
  bt->targetGraphic = img;
  if (!label.empty()) {
    eng::Text* t = MakeText(go, "Text", label, {0, 4}, size, size.y * 0.42f);
    t->rectTransform()->Stretch(20, 10, 20, 0);
  }
  return bt;
}

eng::Button* MakePictureButton(eng::GameObject* parent, const std::string& name, const eng::Sprite& art,
                               eng::Vec2 at, eng::Vec2 size) {
  eng::GameObject* go = MakeNode(parent, name, at, size);
  auto* img = go->AddComponent<eng::Image>(art);
  auto* bt = go->AddComponent<eng::Button>();
  bt->targetGraphic = img;
  return bt;
}

void Wire(eng::Button* bt, std::function<void()> fn) {
  // Listeners add up, so wiring the same button twice runs both functions on one press.
  if (bt) bt->onClick.AddListener(std::move(fn));
}

bool OpenDialog(DlgType type) {
  DlgManage* dlg = DlgManage::Instance();
  if (!dlg) return false;
  const eng::Ref<eng::GameObject>* field = dlg->Field(type);
  // Two different gaps end here: a kind with no field at all, and a field with no object in it.
  if (!field || !*field) return false;
  return dlg->ShowDlg(type, true, true, true) != nullptr;
}

bool DialogShowing() {
  DlgManage* dlg = DlgManage::Instance();
  if (!dlg || dlg->GetCurrentDlgType() == DlgType::NONE) return false;
  const eng::Ref<eng::GameObject>* field = dlg->Field(dlg->GetCurrentDlgType());
  // The registry can still name a kind whose object is hidden or absent, so the object's own
  // active flag has the last word.
  return field && *field && (*field)->activeSelf();
}

void SetShown(eng::GameObject* go, bool on) {
  // Compares the object's own flag, not its parents', so a child can be set up while its holder is
  // still hidden. An unchanged state causes no SetActive call.
  if (go && go->activeSelf() != on) go->SetActive(on);
}

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(eAudioType::SOUND_BUTTON);
}

void GiftSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(eAudioType::SOUND_GIFT);
}

std::string Count(int n) { return "*" + std::to_string(n); }

std::string HourMinSec(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  // The divisions run left to right: 3725 seconds give 1 hour, 3725 / 60 % 60 = 2 minutes and 5
  // seconds, "01:02:05". Hours are not wrapped, so 360000 reads "100:00:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

}  // namespace game::menukit

#include "player/DataManage.h"

namespace game::menukit {

eng::GameObject* MakeSkinTile(eng::GameObject* parent, const std::string& name, int id, eng::Vec2 at,
                              float scale) {
  const DataManage* record = DataManage::Instance();
  // Without a player record the tile falls back to this skin.
  const std::string skin = record ? record->GetSkinName() : "mahjong";
  eng::Image* face = MakeImage(parent, name, eng::Sprites::Load("Symbol/" + skin + "/tileface"), at,
                               {136 * scale, 160 * scale});
  // The picture sits on the face at (4, 7) of the block, 9 pixels above the block's centre.
  MakeImage(face->gameObject(), "art", eng::Sprites::Load("Symbol/" + skin + "/" + std::to_string(id)),
            {0, 9 * scale}, {128 * scale, 128 * scale});
  // The art is a child of the face, so moving or hiding the returned object takes both along.
  return face->gameObject();
}

namespace {

// Covers its parent with a picture kept near its own proportions: a window taller or wider than
// the art crops its sides or its sky (at most a quarter of the parent's size) and stretches only
// beyond that, so a landscape window does not blow the ground up; the ground stays on the
// canvas's bottom edge.
class CoverParent : public eng::Component {
 public:
  static constexpr float kCrop = 1.25f;
  eng::Vec2 art{540, 960};
  void LateUpdate() override {
    eng::RectTransform* rt = eng::RectTransform::Of(gameObject());
    const eng::Rect p = rt->parentRect();
    if (p.w <= 0 || p.h <= 0 || art.x <= 0 || art.y <= 0) return;
    const float k = std::max(p.w / art.x, p.h / art.y);
    const eng::Vec2 size{std::min(art.x * k, p.w * kCrop), std::min(art.y * k, p.h * kCrop)};
    if (rt->sizeDelta.x != size.x || rt->sizeDelta.y != size.y) rt->sizeDelta = size;
  }
};

}  // namespace

eng::Image* MakeBackdrop(eng::GameObject* parent, const eng::Sprite& art) {
  eng::GameObject* go = eng::GameObject::Create("Background", parent);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = {0, 0};
  auto* cover = go->AddComponent<CoverParent>();
  if (art.rect.w > 0 && art.rect.h > 0) cover->art = art.pixelSize();
  cover->LateUpdate();
  auto* img = go->AddComponent<eng::Image>(art);
  img->raycastTarget = false;
  return img;
}

eng::Text* ShowToast(eng::GameObject* parent, const std::string& text) {
  if (!parent) return nullptr;
  if (eng::GameObject* old = parent->Find("Toast")) {
    old->name = "ToastGone";
    eng::Destroy(old);
  }
  eng::Image* back = MakeImage(parent, "Toast", {}, {0, -560}, {900, 130});
  back->color = {0.08f, 0.06f, 0.12f, 0.85f};
  eng::Text* t = MakeText(back->gameObject(), "Text", text, {0, 0}, {860, 110}, 50);
  eng::Destroy(back->gameObject(), kToastSeconds);
  return t;
}

eng::Text* MakeRibbon(eng::GameObject* parent, const std::string& name, const std::string& title, eng::Vec2 at,
                      float width) {
  eng::Image* ribbon = MakeImage(parent, name, UiArt("ribbon"), at, {width, 175});
  ribbon->type = eng::Image::Type::Sliced;
  // Only the two 112 wide ends keep their shape; the middle stretches to the width asked for.
  ribbon->border = {112, 0, 112, 0};
  // The label leaves 120 free on each side, just clear of the 112 ends: a ribbon 800 wide has 560
  // for its title.
  eng::Text* t = MakeText(ribbon->gameObject(), "Text", title, {0, 18}, {width - 240, 100}, 62);
  t->outlineColor = {0.42f, 0.07f, 0.03f, 1};
  return t;
}

}  // namespace game::menukit
