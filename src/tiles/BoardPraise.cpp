#include "tiles/BoardPraise.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// 0 → 1 with a small overshoot near the end, for a pop.
float BackOut(float t) { return eng::EaseValue(eng::Ease::OutBack, t, 1.9f); }
using eng::ease::SmoothStep;

eng::Color Mix(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::string BoardPraise::ComboText(int n) { return "Combo \u00d7" + std::to_string(n); }

float BoardPraise::ComboFontSize(int n) { return 64 + 12 * static_cast<float>(std::clamp(n, 2, 8) - 2); }

eng::Color BoardPraise::ComboColour(int n) {
  // Gold for a short run, warming to orange and then to hot pink for long ones.
  const eng::Color gold{1, 0.88f, 0.3f, 1}, orange{1, 0.6f, 0.15f, 1}, pink{1, 0.35f, 0.6f, 1};
  const float t = static_cast<float>(std::clamp(n, 2, 8) - 2) / 6;
  return t < 0.5f ? Mix(gold, orange, t * 2) : Mix(orange, pink, t * 2 - 1);
}

eng::GameObject* MakeBoardWord(eng::GameObject* parent, const char* name, const std::string& s, float fontSize,
                               eng::Color colour, const BoardWordLook& look) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->sizeDelta = {look.width, fontSize * 1.6f};
  auto* t = go->AddComponent<eng::Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->fontStyle = eng::Text::FontStyle::Bold;
  t->alignment = eng::Text::Anchor::MiddleCenter;
  t->horizontalOverflow = eng::Text::HorizontalOverflow::Overflow;
  t->raycastTarget = false;
  t->color = colour;
  t->outlineWidth = look.outlineWidth;
  t->outlineColor = look.outline;
  t->shadowOffset = {0, -look.shadowDrop};
  t->shadowColor = {0, 0, 0, look.shadowAlpha};
  return go;
}

eng::GameObject* BoardPraise::MakeText(const char* name, const std::string& s, float fontSize, eng::Color colour,
                                       eng::Vec2 at) {
  eng::GameObject* go = MakeBoardWord(gameObject(), name, s, fontSize, colour);
  eng::RectTransform::Of(go)->anchoredPosition = at;
  return go;
}

void BoardPraise::ShowCombo(int n, eng::Vec2 canvasAt) {
  if (n < 2) return;
  // Kept on screen whatever the pair's place; a new combo takes the place of the last one.
  for (Item& item : items_)
    if (item.kind == Kind::Combo && item.go) item.age = std::max(item.age, item.life);
  const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
  const eng::Vec2 at{std::clamp(canvasAt.x, 260.f, std::max(260.f, canvas.x - 260)),
                     std::clamp(canvasAt.y, 300.f, std::max(300.f, canvas.y - 320))};
  Item item;
  item.go = MakeText("Praise", ComboText(n), ComboFontSize(n), ComboColour(n), at);
  item.kind = Kind::Combo;
  item.life = kComboSeconds;
  item.from = at;
  item.to = at + eng::Vec2{0, 90};
  Lay(item);
  items_.push_back(std::move(item));
}

void BoardPraise::StartFlourish() {
  const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
  const eng::Vec2 centre{canvas.x / 2, canvas.y / 2 + 40};
  // Three stars thrown out in a fan, the middle one highest and biggest, one after another.
  const eng::Vec2 ends[3] = {centre + eng::Vec2{-240, 120}, centre + eng::Vec2{0, 260}, centre + eng::Vec2{240, 120}};
  const float sizes[3] = {210, 270, 210};
  if (spGlow) {
    eng::GameObject* go = eng::GameObject::Create("PraiseGlow", gameObject());
    eng::RectTransform* rt = eng::RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->sizeDelta = {1000, 1000};
    go->AddComponent<eng::Image>(spGlow)->raycastTarget = false;
    Item glow;
    glow.go = go;
    glow.kind = Kind::Glow;
    glow.life = kFlourishSeconds;
    glow.from = glow.to = centre + eng::Vec2{0, 120};
    Lay(glow);
    items_.push_back(std::move(glow));
  }
  for (int i = 0; i < 3 && spStar; ++i) {
    eng::GameObject* go = eng::GameObject::Create("PraiseStar", gameObject());
    eng::RectTransform* rt = eng::RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->sizeDelta = {sizes[i], sizes[i]};
    go->AddComponent<eng::Image>(spStar)->raycastTarget = false;
    Item item;
    item.go = go;
    item.kind = Kind::Star;
    item.delay = 0.1f * static_cast<float>(i);
    item.life = kFlourishSeconds - item.delay;
    item.from = centre;
    item.to = ends[i];
    item.size = sizes[i];
    Lay(item);
    items_.push_back(std::move(item));
  }
  Item word;
  word.go = MakeText("PraiseWord", "Perfect!", 120, {1, 0.9f, 0.35f, 1}, centre);
  word.kind = Kind::Word;
  word.delay = 0.2f;
  word.life = kFlourishSeconds - word.delay;
  word.from = centre + eng::Vec2{0, -40};
  word.to = centre + eng::Vec2{0, -10};
  Lay(word);
  items_.push_back(std::move(word));
}

void BoardPraise::Lay(Item& item) const {
  eng::GameObject* go = item.go.Get();
  if (!go) return;
  const float t = item.age - item.delay;
  go->SetActive(t >= 0);
  if (t < 0) return;
  const float u = std::clamp(t / item.life, 0.f, 1.f);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  float scale = 1, alpha = 1, turn = 0;
  eng::Vec2 at = item.from;
  switch (item.kind) {
    case Kind::Combo:
      scale = 0.4f + 0.6f * BackOut(t / 0.22f);
      at = item.from + (item.to - item.from) * SmoothStep(u);
      alpha = 1 - SmoothStep((u - 0.6f) / 0.4f);
      break;
    case Kind::Star:
      scale = 0.2f + 0.8f * BackOut(t / 0.35f);
      at = item.from + (item.to - item.from) * BackOut(t / 0.4f);
      turn = 360 * (1 - SmoothStep(t / 0.45f)) * 0.5f;
      alpha = 1 - SmoothStep((u - 0.7f) / 0.3f);
      break;
    case Kind::Glow:
      scale = 0.3f + 0.7f * SmoothStep(t / 0.3f);
      turn = -40 * t;
      alpha = 0.85f * (1 - SmoothStep((u - 0.55f) / 0.45f));
      break;
    case Kind::Word:
      scale = 0.3f + 0.7f * BackOut(t / 0.3f);
      at = item.from + (item.to - item.from) * SmoothStep(u);
      alpha = 1 - SmoothStep((u - 0.7f) / 0.3f);
      break;
  }
  rt->anchoredPosition = at;
  go->transform().SetLocalScale({scale, scale, 1});
  go->transform().SetLocalEulerAngles({0, 0, turn});
  if (auto* text = go->GetComponent<eng::Text>()) {
    text->color.a = alpha;
    text->outlineColor.a = alpha;
    text->shadowColor.a = 0.35f * alpha;
  }
  if (auto* image = go->GetComponent<eng::Image>()) image->color.a = alpha;
}

void BoardPraise::Update() {
  const float dt = eng::Time::deltaTime();
  if (const Board* board = m_board.Get()) {
    if (board->_GameType == GameType::Win && !blWinSeen_) {
      blWinSeen_ = true;
      flWinAge_ = 0;
    } else if (flWinAge_ >= 0) {
      flWinAge_ += dt;
    }
    if (flWinAge_ >= kFlourishDelay && flWinAge_ - dt < kFlourishDelay && starCount && starCount() >= 3)
      StartFlourish();
  }
  for (Item& item : items_) {
    item.age += dt;
    Lay(item);
  }
  std::erase_if(items_, [](Item& item) {
    if (item.go && item.age < item.delay + item.life) return false;
    if (item.go) eng::Destroy(item.go.Get());
    return true;
  });
}

}  // namespace game
