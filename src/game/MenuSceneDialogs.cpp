#include "game/MenuSceneDialogs.h"

#include <string>

#include "dialogs/DailyGiftDlg.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "dialogs/GiftBoxView.h"
#include "dialogs/LiveDlg.h"
#include "dialogs/ShopDialogs.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "screens/MenuKit.h"
#include "screens/MenuSceneUI.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Vec2;
using namespace menukit;

// The hidden full-screen backdrop, dimmed and catching every press, with its panel "obj".
GameObject* Dialog(GameObject* parent, const std::string& name, Vec2 panelSize, GameObject** panel) {
  // Hands back two objects: the root as the result and the panel through the pointer. Content goes
  // on the panel, while showing or hiding the root takes the backdrop and all panels with it.
  GameObject* root = GameObject::Create(name, parent);
  eng::RectTransform::Of(root)->Stretch();
  auto* dim = root->AddComponent<eng::Image>();
  dim->color = {0.05f, 0.07f, 0.15f, 0.62f};
  *panel = MakeNode(root, "obj", {0, 0}, panelSize);
  eng::Image* back = MakeImage(*panel, "panel", UiArt("panel"), {0, 0}, panelSize, true);
  back->type = eng::Image::Type::Sliced;
  back->border = {48, 48, 48, 48};
  root->SetActive(false);
  return root;
}

void BuildDailyGift(GameObject* canvas, DlgManage* registry, MenuSceneUI* menu) {
  GameObject* panel = nullptr;
  GameObject* root = Dialog(canvas, "dlgDailyBounds", {1000, 1240}, &panel);
  auto* dlg = root->AddComponent<GifDlg>();
  dlg->menuSceneUI = menu;
  dlg->spCurrentDay = MenuArt("day_title_today");
  dlg->spOtherDay = MenuArt("day_title");
  MakeRibbon(panel, "title", "Daily Gift", {0, 600}, 760);
  MakeText(panel, "txtInfo", "Come back every day for a bigger gift", {0, 440}, {900, 70}, 36,
           {0.55f, 0.27f, 0.06f, 1})
      ->outlineWidth = 0;
  dlg->btClose = MakePictureButton(panel, "btClose", UiArt("button_close"), {440, 560}, {134, 140});

  const eng::Sprite icons[7] = {UiArt("coin"), UiArt("coin"), UiArt("coin"), UiArt("prop_shuffle"),
                                UiArt("prop_find"), UiArt("coin"), UiArt("coin")};
  for (int i = 0; i < 7; ++i) {
    dlg->lsPropIcon[static_cast<size_t>(i)] = icons[i];
    const bool top = i < 4;
    const float x = top ? -345.f + 230.f * static_cast<float>(i) : -230.f + 230.f * static_cast<float>(i - 4);
    const float y = top ? 210.f : -100.f;
    eng::Image* card = MakeImage(panel, "day" + std::to_string(i + 1), MenuArt("day_card"), {x, y}, {210, 280});
    card->type = eng::Image::Type::Sliced;
    card->border = {40, 40, 40, 40};
    GameObject* slot = card->gameObject();
    eng::Image* title = MakeImage(slot, "spTitle", MenuArt("day_title"), {0, 112}, {190, 60});
    MakeText(title->gameObject(), "txtDay", "Day " + std::to_string(i + 1), {0, 3}, {180, 50}, 34);
    MakeImage(slot, "gift", UiArt("giftbox"), {0, -4}, {150, 150});
    MakeImage(slot, "icon", icons[i], {0, 0}, {110, 110});
    dlgkit::ShowTimes(MakeText(slot, "txtCount", "", {0, -96}, {190, 60}, 42));  // "*50" reads "×50"
    dlg->lsDayTransform.push_back(slot);
  }
  dlg->btGetGif = MakeButton(panel, "btGetGif", "button_green", "Open", {0, -440}, {520, 180});

  // The opened gift.
  GameObject* obj2 = MakeNode(root, "obj2", {0, 0}, {1000, 1240});
  eng::Image* back2 = MakeImage(obj2, "panel", UiArt("panel"), {0, 0}, {1000, 1240}, true);
  back2->type = eng::Image::Type::Sliced;
  back2->border = {48, 48, 48, 48};
  MakeRibbon(obj2, "title", "Your Gift", {0, 600}, 760);
  // The box first, so the prop rising out of it and its count draw over the box's glow.
  GameObject* box = MakeGiftBox(obj2, "objGifBox", {0, -40}, 340)->gameObject();
  box->SetActive(false);
  dlg->objGifBox = box;
  eng::Image* icon = MakeImage(obj2, "icon", icons[0], {0, 200}, {240, 240});
  // White on the pale glow: a thick dark outline and a drop shadow keep it readable.
  eng::Text* count = MakeText(icon->gameObject(), "txtCount", "", {0, -165}, {320, 90}, 70);
  count->outlineWidth = 6;
  count->shadowOffset = {0, -6};
  count->shadowColor = {0.2f, 0.08f, 0.02f, 0.6f};
  dlgkit::ShowTimes(count);
  dlg->btClaim = MakeButton(obj2, "btClaim", "button_green", "Claim", {-220, -430}, {400, 170});
  dlg->btVideo = MakeButton(obj2, "btVideo", "button_orange", "Double", {220, -430}, {400, 170});
  obj2->SetActive(false);

  // The animated gift box ("idle", "open", "open_idle"): a small one idles in today's slot.
  dlg->tmplGifBox = [](GameObject* parent) { return MakeGiftBox(parent, "objGifBox", {0, 0}, 150)->gameObject(); };
  dlg->objOpenGif = {"objOpenGif", [](GameObject& go) {
                       Place(&go, {0, 0}, {10, 10});
                       auto* p = go.AddComponent<eng::ParticleBurst>();
                       p->burstCount = 40;
                       p->playOnAwake = true;
                       p->lifetime = 0.9f;
                       p->speedMin = 3;
                       p->speedMax = 7;
                       p->startColor = {1, 0.9f, 0.4f, 1};
                       p->endColor = {1, 0.4f, 0.7f, 0};
                       p->sortingLayerName = "UI";
                       p->sortingOrder = 9000;
                     }};
  registry->dlgDailyBounds = root;
}

}  // namespace

void BuildMenuDialogs(DlgManage* registry, MenuSceneUI* menu) {
  // The order of 100 places this canvas above the menu's own, so a dialog covers the screens.
  eng::Canvas* canvas = eng::ui::CreateCanvas("DialogCanvas", 100);
  BuildDailyGift(canvas->gameObject(), registry, menu);
  registry->dlgLive = BuildLiveDlg(canvas->gameObject())->gameObject();
  // The shop builder's result enters its own dialogs in the registry, while the two dialogs above
  // are assigned by hand.
  BuildShopDialogs(canvas->gameObject(), false)->FillRegistry(*registry);
}

}  // namespace game
