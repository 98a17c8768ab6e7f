#include "platform/PluginOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "platform/DesktopPlugin.h"
#include "platform/PlatformPlugin.h"

namespace game {

using eng::Button;
using eng::GameObject;
using eng::Image;
using eng::Text;
using eng::Vec2;

namespace {

eng::Sprite Art(const char* name) { return eng::Sprites::Load(std::string("Sprites/UI/") + name); }

// A full-screen layer that catches every press, so nothing below reacts while it shows.
GameObject* MakeLayer(GameObject* parent, const char* name, eng::Color shade) {
  Image* bg = eng::ui::CreateImage(name, parent, {}, {1080, 1920});
  bg->rectTransform()->Stretch();
  bg->color = shade;
  // Layers must start hidden: flVideoLeft begins at 0, so a video layer left active would finish
  // in the first Update and report a completed video.
  bg->gameObject()->SetActive(false);
  return bg->gameObject();
}

Image* MakePanel(GameObject* parent, const char* name, const char* art, Vec2 size, Vec2 at) {
  Image* panel = eng::ui::CreateImage(name, parent, Art(art), size);
  panel->type = Image::Type::Sliced;
  // Nine-slice margins: the corners keep their shape while the middle stretches to the panel's
  // size.
  panel->border = {48, 48, 48, 48};
  panel->rectTransform()->anchoredPosition = at;
  return panel;
}

Text* MakeLabel(GameObject* parent, const char* name, std::string text, float size, Vec2 at, Vec2 box,
                eng::Color color = eng::Color::White(), bool bold = false) {
  Text* t = eng::ui::CreateText(name, parent, std::move(text), size, box);
  t->rectTransform()->anchoredPosition = at;
  t->alignment = Text::Anchor::MiddleCenter;
  t->color = color;
  // Labels take no presses, so they never block a control beneath them.
  t->raycastTarget = false;
  if (bold) t->fontStyle = Text::FontStyle::Bold;
  return t;
}

Button* MakeWideButton(GameObject* parent, const char* name, const char* art, std::string label, Vec2 at,
                       Vec2 size = {560, 140}) {
  Button* b = eng::ui::CreateButton(name, parent, Art(art), std::move(label), size);
  Image* face = b->GetComponent<Image>();
  face->type = Image::Type::Sliced;
  face->border = {52, 52, 52, 48};
  face->rectTransform()->anchoredPosition = at;
  GameObject* caption = b->gameObject()->Find("Text");
  // The caption is looked up by its child name; if it is not found, the button still works and
  // only the caption styling is skipped.
  if (Text* t = caption ? caption->GetComponent<Text>() : nullptr) {
    t->fontStyle = Text::FontStyle::Bold;
    t->fontSize = 58;
    t->outlineWidth = 3;
    t->outlineColor = {0.1f, 0.1f, 0.15f, 0.6f};
    // The picture's label band sits a little above its middle (its bottom is shadow).
    t->rectTransform()->Stretch(0, 10, 0, 0);
  }
  return b;
}

Text* MakeRibbon(GameObject* parent, const std::string& title, float y) {
  Image* ribbon = eng::ui::CreateImage("ribbon", parent, Art("ribbon"), {760, 128});
  ribbon->type = Image::Type::Sliced;
  ribbon->border = {112, 0, 112, 0};
  ribbon->rectTransform()->anchoredPosition = {0, y};
  ribbon->raycastTarget = false;
  Text* t =
      MakeLabel(ribbon->gameObject(), "txtTitle", title, 56, {0, 10}, {600, 80}, eng::Color::White(), true);
  t->outlineWidth = 4;
  t->outlineColor = {0.45f, 0.12f, 0.1f, 1};
  return t;
}

}  // namespace

PluginOverlay* PluginOverlay::Ensure() {
  if (PluginOverlay* o = Instance()) return o;
  eng::Canvas* canvas = eng::ui::CreateCanvas("PluginOverlay", kCanvasOrder);
  return canvas->gameObject()->AddComponent<PluginOverlay>();
}

void PluginOverlay::Awake() {
  if (!eng::ClaimSingleton(_instance, this, true)) return;
  Build();
  nKeyTaker = eng::Input::AddKeyTaker([this](eng::Key key) {
    if (key != eng::Key::Back || !AnyShown()) return false;
    blBackTaken = true;
    return true;
  });
}

void PluginOverlay::OnDestroy() {
  // The registered lambda holds this object's pointer, so it must be removed before the component
  // is gone.
  if (nKeyTaker) eng::Input::RemoveKeyTaker(nKeyTaker);
  nKeyTaker = 0;
  // A destroyed duplicate must not clear the reference to the overlay still in use.
  if (_instance.Get() == this) _instance = nullptr;
}

// Back closes the screen on top (the exit prompt is above the purchase panel, which is above
// the video, which is above the leaderboard) the way its own close, cancel or no button does.
void PluginOverlay::OnBack() {
  const eng::Ref<eng::Button> bt = QuitShown()       ? btQuitNo
                                   : PurchaseShown() ? btCancel
                                   : VideoShown()    ? btVideoClose
                                                     : btRanksClose;
  if (bt) bt->onClick.Invoke();
}

void PluginOverlay::Build() {
  GameObject* root = gameObject();
  BuildRanks(root);  // first, so every other screen draws above it

  // ---- Rewarded video: a dark screen with an advert card, the countdown and a close button.
  GameObject* video = MakeLayer(root, "Video", {0.04f, 0.05f, 0.09f, 1});
  objVideo = video;
  MakeLabel(video, "txtAd", "Advertisement", 40, {0, 860}, {900, 60}, {0.7f, 0.75f, 0.85f, 1});
  Image* card = MakePanel(video, "card", "panel_dark", {900, 1000}, {0, 60});
  GameObject* cardGo = card->gameObject();
  MakeRibbon(cardGo, "Rewarded video", 470);
  Image* glow = eng::ui::CreateImage("glow", cardGo, Art("giftbox_glow"), {460, 460});
  glow->rectTransform()->anchoredPosition = {0, 150};
  glow->raycastTarget = false;
  Image* gift = eng::ui::CreateImage("gift", cardGo, Art("giftbox"), {300, 300});
  gift->rectTransform()->anchoredPosition = {0, 150};
  gift->raycastTarget = false;
  imgVideoGlow = glow;
  imgVideoGift = gift;
  Text* count = MakeLabel(cardGo, "txtCount", "", 72, {0, -150}, {800, 100}, {1, 0.9f, 0.45f, 1}, true);
  count->outlineWidth = 4;
  count->outlineColor = {0.3f, 0.15f, 0.05f, 1};
  txtVideoCount = count;
  Image* frame = eng::ui::CreateImage("barFrame", cardGo, Art("bar_frame"), {760, 48});
  frame->type = Image::Type::Sliced;
  frame->border = {24, 24, 24, 24};
  frame->rectTransform()->anchoredPosition = {0, -260};
  frame->raycastTarget = false;
  Image* fill = eng::ui::CreateImage("barFill", frame->gameObject(), Art("bar_fill"), {748, 36});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = Image::Origin::Left;
  fill->raycastTarget = false;
  imgVideoBar = fill;
  MakeLabel(cardGo, "txtHint", "Watch to the end to earn the reward.\nClosing early gives nothing.", 38,
            {0, -390}, {800, 120}, {0.85f, 0.88f, 0.95f, 1});
  Button* close = eng::ui::CreateButton("btClose", video, Art("button_close"), {}, {112, 117});
  eng::RectTransform* rt = close->GetComponent<eng::RectTransform>();
  rt->SetAnchors({1, 1}, {1, 1});
  rt->anchoredPosition = {-110, -130};
  btVideoClose = close;
  close->onClick.AddListener([this] {
    eng::Log("desktop plug-in: video closed early, no reward");
    if (objVideo) objVideo->SetActive(false);
    flVideoLeft = 0;
  });

  // ---- Purchase: the product and how the store should answer.
  GameObject* buy = MakeLayer(root, "Purchase", {0, 0, 0, 0.62f});
  objPurchase = buy;
  Image* panel = MakePanel(buy, "obj", "panel", {920, 1060}, {0, 30});
  GameObject* p = panel->gameObject();
  MakeRibbon(p, "Confirm purchase", 510);
  Image* coin = eng::ui::CreateImage("coin", p, Art("coin"), {150, 150});
  coin->rectTransform()->anchoredPosition = {0, 320};
  coin->raycastTarget = false;
  txtProduct = MakeLabel(p, "txtProduct", "", 64, {0, 190}, {820, 90}, {0.35f, 0.2f, 0.1f, 1}, true);
  MakeLabel(p, "txtInfo", "Choose how the store answers.", 38, {0, 105}, {820, 60}, {0.45f, 0.32f, 0.22f, 1});
  btBuy = MakeWideButton(p, "btBuy", "button_green", "Buy", {0, -40});
  btCancel = MakeWideButton(p, "btCancel", "button_grey", "Cancel", {0, -210});
  btFail = MakeWideButton(p, "btFail", "button_orange", "Fail", {0, -380});
  btBuy->onClick.AddListener([this] { EndPurchase("onBuyComplete"); });
  btCancel->onClick.AddListener([this] { EndPurchase("BuyCoinsCancel"); });
  btFail->onClick.AddListener([this] { EndPurchase("BuyCoinsByInvalid"); });

  // ---- Exit prompt.
  GameObject* quit = MakeLayer(root, "Quit", {0, 0, 0, 0.62f});
  objQuit = quit;
  Image* qpanel = MakePanel(quit, "obj", "panel", {880, 560}, {0, 0});
  GameObject* q = qpanel->gameObject();
  MakeLabel(q, "txtQuestion", "Quit the game?", 68, {0, 110}, {780, 110}, {0.35f, 0.2f, 0.1f, 1}, true);
  btQuitYes = MakeWideButton(q, "btYes", "button_green", "Yes", {-190, -110}, {340, 140});
  btQuitNo = MakeWideButton(q, "btNo", "button_grey", "No", {190, -110}, {340, 140});
  btQuitYes->onClick.AddListener([this] {
    if (objQuit) objQuit->SetActive(false);
    eng::Log("desktop plug-in: quitting on the player's yes");
    eng::Engine::Get().RequestQuit();
  });
  btQuitNo->onClick.AddListener([this] {
    if (objQuit) objQuit->SetActive(false);
  });
}

namespace {

const eng::Color kRankInk{0.35f, 0.2f, 0.1f, 1};
const eng::Color kRankHeadingInk{0.55f, 0.16f, 0.08f, 1};
const eng::Color kRankHeadingBand{0.93f, 0.8f, 0.6f, 1};

}  // namespace

void PluginOverlay::BuildRanks(GameObject* root) {
  GameObject* layer = MakeLayer(root, "Ranks", {0, 0, 0, 0.62f});
  objRanks = layer;
  // Low enough that the ribbon on its top edge stays under the lives and coins header of the
  // screen beneath (the canvas's top 155 units), with the close button still clear of the bottom.
  Image* panel = MakePanel(layer, "obj", "panel", {960, 1600}, {0, -70});
  GameObject* p = panel->gameObject();
  MakeRibbon(p, "Leaderboard", 780);
  txtRanksTotal = MakeLabel(p, "txtTotal", "", 52, {0, 665}, {840, 80}, kRankInk, true);

  constexpr float kTop = 560, kRowHeight = 92, kRowWidth = 840;
  for (int i = 0; i < kRankRowsPerPage; ++i) {
    RankSlot slot;
    // The band shows only behind a chapter's heading.
    Image* row = eng::ui::CreateImage("row" + std::to_string(i), p, {}, {kRowWidth, kRowHeight - 8});
    row->rectTransform()->anchoredPosition = {0, kTop - kRowHeight * static_cast<float>(i)};
    row->raycastTarget = false;
    slot.obj = row->gameObject();
    Text* label = MakeLabel(row->gameObject(), "txtLabel", "", 42, {-170, 0}, {460, 80}, kRankInk);
    label->alignment = eng::TextAnchor::MiddleLeft;
    slot.txtLabel = label;
    for (int k = 0; k < 3; ++k) {
      Image* star = eng::ui::CreateImage("star" + std::to_string(k), row->gameObject(), {}, {56, 56});
      star->rectTransform()->anchoredPosition = {90 + 60.0f * static_cast<float>(k), 0};
      star->raycastTarget = false;
      slot.imgStars[k] = star;
    }
    Text* score = MakeLabel(row->gameObject(), "txtScore", "", 42, {320, 0}, {200, 80}, kRankInk, true);
    score->alignment = eng::TextAnchor::MiddleRight;
    slot.txtScore = score;
    lsRankSlots.push_back(slot);
  }

  Button* prev = eng::ui::CreateButton("btPrev", p, Art("arrow_left"), {}, {120, 125});
  prev->GetComponent<eng::RectTransform>()->anchoredPosition = {-300, -500};
  btRanksPrev = prev;
  Button* next = eng::ui::CreateButton("btNext", p, Art("arrow_right"), {}, {120, 125});
  next->GetComponent<eng::RectTransform>()->anchoredPosition = {300, -500};
  btRanksNext = next;
  txtRanksPage = MakeLabel(p, "txtPage", "", 44, {0, -500}, {400, 80}, kRankInk, true);
  btRanksPrev->onClick.AddListener([this] { ShowRanksPage(nRanksPage - 1); });
  btRanksNext->onClick.AddListener([this] { ShowRanksPage(nRanksPage + 1); });
  btRanksClose = MakeWideButton(p, "btClose", "button_grey", "Close", {0, -680}, {420, 140});
  btRanksClose->onClick.AddListener([this] {
    if (objRanks) objRanks->SetActive(false);
  });
}

void PluginOverlay::ShowRanks() {
  const RankBoard board = BuildRankBoard();
  lsRankRows = board.rows;
  if (txtRanksTotal)
    txtRanksTotal->text =
        "Total stars: " + std::to_string(board.nStars) + " / " + std::to_string(board.nMaxStars);
  // A page never ends on a heading: the heading moves on with its first line.
  lsPageStarts.assign(1, 0);
  int used = 0;
  for (size_t i = 0; i < lsRankRows.size(); ++i) {
    const bool heading = lsRankRows[i].kind == RankRow::Kind::Heading;
    if (used == kRankRowsPerPage || (heading && used == kRankRowsPerPage - 1 && used > 0)) {
      lsPageStarts.push_back(static_cast<int>(i));
      used = 0;
    }
    ++used;
  }
  ShowRanksPage(0);
  if (objRanks) objRanks->SetActive(true);
}

int PluginOverlay::RanksPageCount() const { return static_cast<int>(lsPageStarts.size()); }

void PluginOverlay::ShowRanksPage(int nPage) {
  const int pages = std::max(RanksPageCount(), 1);
  nRanksPage = std::clamp(nPage, 0, pages - 1);
  const size_t from =
      lsPageStarts.empty() ? 0 : static_cast<size_t>(lsPageStarts[static_cast<size_t>(nRanksPage)]);
  const size_t to = nRanksPage + 1 < RanksPageCount()
                        ? static_cast<size_t>(lsPageStarts[static_cast<size_t>(nRanksPage) + 1])
                        : lsRankRows.size();
  for (size_t i = 0; i < lsRankSlots.size(); ++i) {
    RankSlot& slot = lsRankSlots[i];
    const size_t r = from + i;
    const bool shown = r < to;
    if (slot.obj) slot.obj->SetActive(shown);
    if (!shown) continue;
    const RankRow& row = lsRankRows[r];
    const bool heading = row.kind == RankRow::Kind::Heading;
    if (Image* band = slot.obj->GetComponent<Image>())
      band->color = heading ? kRankHeadingBand : eng::Color{1, 1, 1, 0};
    slot.txtLabel->text = row.strLabel;
    slot.txtLabel->fontStyle = heading ? Text::FontStyle::Bold : Text::FontStyle::Normal;
    slot.txtLabel->color = heading ? kRankHeadingInk : kRankInk;
    slot.txtScore->text = row.strScore;
    slot.txtScore->color = heading ? kRankHeadingInk : kRankInk;
    for (int k = 0; k < 3; ++k) {
      Image* star = slot.imgStars[k].Get();
      if (!star) continue;
      star->gameObject()->SetActive(row.nStars >= 0);
      star->sprite = Art(k < row.nStars ? "star_gold" : "star_grey");
    }
  }
  if (txtRanksPage)
    txtRanksPage->text = "Page " + std::to_string(nRanksPage + 1) + " / " + std::to_string(pages);
  if (btRanksPrev) btRanksPrev->SetInteractable(nRanksPage > 0);
  if (btRanksNext) btRanksNext->SetInteractable(nRanksPage + 1 < pages);
}

bool PluginOverlay::RanksShown() const { return objRanks && objRanks->activeSelf(); }
bool PluginOverlay::VideoShown() const { return objVideo && objVideo->activeSelf(); }
bool PluginOverlay::PurchaseShown() const { return objPurchase && objPurchase->activeSelf(); }
bool PluginOverlay::QuitShown() const { return objQuit && objQuit->activeSelf(); }

void PluginOverlay::ShowVideo() {
  // A call while a video is already showing starts the countdown again from the full time.
  flVideoLeft = kVideoSeconds;
  // Refreshed before the layer appears, so the text and bar left from the previous video are not
  // shown first.
  RefreshCountdown();
  if (objVideo) objVideo->SetActive(true);
}

void PluginOverlay::ShowPurchase(int nIndex) {
  // Kept until a button is pressed, because EndPurchase sends it with the answer. A second call
  // while the panel is open replaces the product.
  nProductIndex = nIndex;
  if (txtProduct) txtProduct->text = "Product " + std::to_string(nIndex);
  if (objPurchase) objPurchase->SetActive(true);
}

void PluginOverlay::ShowQuit() {
  if (objQuit) objQuit->SetActive(true);
}

void PluginOverlay::EndPurchase(const char* method) {
  if (objPurchase) objPurchase->SetActive(false);
  if (std::string_view(method) == "onBuyComplete")
    DesktopOrders::Complete(nProductIndex);  // a paid order, kept until the game confirms it
  else
    PluginHost::SendBack(method, std::to_string(nProductIndex));
}

void PluginOverlay::RefreshCountdown() {
  // Rounded up, so the text never says 0 while time is left: 4.2 shows 5 and 0.3 shows 1.
  const int seconds = static_cast<int>(std::ceil(flVideoLeft));
  if (txtVideoCount) {
    std::string text = "Reward in " + std::to_string(seconds) + " s";
    // Assigned only when the whole second changes, not on every frame.
    if (txtVideoCount->text != text) txtVideoCount->text = std::move(text);
  }
  // The bar shows the part already played: 5 seconds left gives 0, 2 seconds left gives 1 - 2/5 =
  // 0.6.
  if (imgVideoBar) imgVideoBar->fillAmount = 1 - flVideoLeft / kVideoSeconds;
}

void PluginOverlay::Update() {
  // Back is handled before the countdown, so if it closes the video in the frame where time would
  // run out, the test below returns and no reward is sent.
  if (blBackTaken) {
    blBackTaken = false;
    OnBack();
  }
  if (!VideoShown()) return;
  flVideoLeft -= eng::Time::unscaledDeltaTime();
  if (flVideoLeft > 0) {
    RefreshCountdown();
    // The "advert" moves a little, so a frozen screen is told from a running one.
    const float played = kVideoSeconds - flVideoLeft;
    if (imgVideoGift) {
      // The scale swings between 0.94 and 1.06, about once every 1.26 seconds (2 pi / 5).
      const float s = 1 + 0.06f * std::sin(played * 5);
      imgVideoGift->transform().SetLocalScale({s, s, 1});
    }
    // Turns 40 degrees a second, which makes 200 degrees over a full video.
    if (imgVideoGlow) imgVideoGlow->transform().SetLocalEulerAngles({0, 0, played * 40});
    return;
  }
  // The last step usually overshoots below zero, so the time is set to exactly 0 for
  // VideoSecondsLeft.
  flVideoLeft = 0;
  // Hidden before the message goes out: the next Update then returns early, so one viewing reports
  // completion once. VideoShown has already proved that objVideo is set.
  objVideo->SetActive(false);
  eng::Log("desktop plug-in: video watched to the end");
  PluginHost::SendBack("PlayVideoComplete", "");
}

}  // namespace game
