#include "tiles/LevelEndBanner.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "screens/GameWH.h"
#include "tiles/Block.h"
#include "tiles/BoardPraise.h"

namespace game {
namespace {

// The ribbon picture is 512 x 128 with 112-pixel ends; it is laid out at this width and grown
// by kRibbonScale, so its ends keep their shape.
constexpr eng::Vec2 kRibbonSize{620, 128};
constexpr float kRibbonScale = 1.5f;
// The band sits 10 picture pixels above the picture's middle; the title is centred on it.
constexpr float kBandLift = 10 * kRibbonScale;
constexpr float kLineBelow = 150;
constexpr int kSparks = 20;
constexpr float kSparkSeconds = 0.75f;

// 0 → 1 with a small overshoot near the end, for a pop.
float BackOut(float t) { return eng::EaseValue(eng::Ease::OutBack, t, 1.9f); }
using eng::ease::SmoothStep;

float OutCubic(float t) { return eng::EaseValue(eng::Ease::OutCubic, t); }

}  // namespace

std::string LevelEndBanner::TimeLeftText(float seconds) {
  const int s = static_cast<int>(std::max(0.f, seconds));  // truncated, as the clock reads
  if (s == 0) return "Just in time!";
  if (s == 1) return "1 second to spare";
  return std::to_string(s) + " seconds to spare";
}

std::string LevelEndBanner::ShownTitle() const {
  for (const Item& item : items_)
    if (item.kind == Kind::Title && item.go && item.go->activeSelf())
      if (const auto* t = item.go->GetComponent<eng::Text>()) return t->text;
  return {};
}

eng::GameObject* LevelEndBanner::MakeText(const char* name, const std::string& s, float fontSize,
                                          eng::Color colour, eng::Color outline) {
  return MakeBoardWord(gameObject(), name, s, fontSize, colour,
                       {.width = 1000, .outlineWidth = 5, .outline = outline, .shadowDrop = 6, .shadowAlpha = 0.4f});
}

eng::Vec2 LevelEndBanner::PlaceFor(bool blWin) const {
  const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
  const eng::Rect area = freeArea ? freeArea() : eng::Rect{0, 0, canvas.x, canvas.y};
  const float x = area.x + area.w / 2;
  // A little above the middle: the line under the ribbon then sits near the middle.
  const float middle = area.y + area.h * 0.55f;
  const Board* board = m_board.Get();
  if (blWin || !board || !toCanvas || board->lsHintBlock.empty()) return {x, middle};
  // The loss keeps clear of the pair it shows: of three heights, the one farthest from it.
  std::vector<float> hints;
  for (const eng::Ref<Block>& b : board->lsHintBlock)
    if (const Block* block = b.Get()) hints.push_back(toCanvas(block->transform().position()).y);
  float best = middle, bestGap = -1;
  for (const float share : {0.72f, 0.55f, 0.3f}) {
    const float y = area.y + area.h * share;
    float gap = 1e9f;
    for (const float h : hints) gap = std::min(gap, std::abs(h - y));
    if (gap > bestGap + 1) {
      best = y;
      bestGap = gap;
    }
  }
  return {x, best};
}

void LevelEndBanner::Show(bool blWin) {
  Clear();
  if (BoardPraise* praise = BoardPraise::Instance()) praise->EndCombos();
  blWin_ = blWin;
  at_ = PlaceFor(blWin);
  const Board* board = m_board.Get();
  const ProgressBar* clock = board ? board->timeProgressBar.Get() : nullptr;
  const bool blClockOut = !clock || clock->GetValue() <= 0.001f;

  auto add = [this](eng::GameObject* go, Kind kind, float delay) {
    Item item;
    item.go = go;
    item.kind = kind;
    item.delay = delay;
    items_.push_back(std::move(item));
    return &items_.back();
  };

  // The sparks first, so they fly out from behind the ribbon.
  if (blWin && spSpark) {
    const eng::Color tints[3] = {{1, 0.88f, 0.3f, 1}, {1, 0.45f, 0.65f, 1}, {0.55f, 0.9f, 1, 1}};
    for (int i = 0; i < kSparks; ++i) {
      eng::GameObject* go = eng::GameObject::Create("BannerSpark", gameObject());
      eng::RectTransform* rt = eng::RectTransform::Of(go);
      rt->SetAnchors({0, 0}, {0, 0});
      const float size = 64 + 22 * static_cast<float>(i % 3);
      rt->sizeDelta = {size, size};
      auto* img = go->AddComponent<eng::Image>(spSpark);
      img->raycastTarget = false;
      img->color = tints[i % 3];
      const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kSparks;
      const float reach = 400 + 110 * static_cast<float>((i * 7) % 3);
      Item* item = add(go, Kind::Spark, 0.04f + 0.03f * static_cast<float>(i % 3));
      item->from = at_;
      item->to = at_ + eng::Vec2{std::cos(a) * reach * 1.25f, std::sin(a) * reach * 0.8f};
      item->size = size;
    }
  }
  const eng::Sprite& ribbon = blWin ? spRibbonWin : spRibbonLoss;
  if (ribbon) {
    eng::GameObject* go = eng::GameObject::Create("BannerRibbon", gameObject());
    eng::RectTransform* rt = eng::RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->sizeDelta = kRibbonSize;
    auto* img = go->AddComponent<eng::Image>(ribbon);
    img->type = eng::Image::Type::Sliced;
    img->border = {112, 0, 112, 0};
    img->raycastTarget = false;
    add(go, Kind::Ribbon, 0);
  }
  const std::string title = blWin ? kWinText : blClockOut ? kTimeOutText : kNoMoveText;
  const eng::Color outline = blWin ? eng::Color{0.45f, 0.08f, 0.04f, 1} : eng::Color{0.1f, 0.1f, 0.25f, 1};
  add(MakeText("BannerTitle", title, 90, {1, 0.97f, 0.86f, 1}, outline), Kind::Title, 0.06f);
  std::string line;
  if (blWin)
    line = TimeLeftText(board ? board->flMaxTime : 0);
  else if (board && !board->lsHintBlock.empty())
    line = kHintText;
  if (!line.empty()) {
    // Over the tiles of a lost board the line gets a card of its own, or it would not read.
    eng::GameObject* card = nullptr;
    if (!blWin && spCard) {
      card = eng::GameObject::Create("BannerCard", gameObject());
      eng::RectTransform* rt = eng::RectTransform::Of(card);
      rt->SetAnchors({0, 0}, {0, 0});
      auto* img = card->AddComponent<eng::Image>(spCard);
      img->type = eng::Image::Type::Sliced;
      img->border = {48, 48, 48, 48};
      img->raycastTarget = false;
      add(card, Kind::Line, 0.3f);
    }
    eng::GameObject* text =
        MakeText("BannerLine", line, blWin ? 56 : 44, {1, 1, 1, 1}, {0.12f, 0.1f, 0.2f, 1});
    if (card)
      eng::RectTransform::Of(card)->sizeDelta = {text->GetComponent<eng::Text>()->preferredWidth() + 90, 100};
    add(text, Kind::Line, 0.3f);
  }
  for (Item& item : items_) Lay(item);
}

void LevelEndBanner::Lay(Item& item) const {
  eng::GameObject* go = item.go.Get();
  if (!go) return;
  const float t = flAge_ - item.delay;
  go->SetActive(t >= 0);
  if (t < 0) return;
  // The whole banner fades and swells a little as it leaves.
  const float out = SmoothStep((flAge_ - (flLeave_ - kFadeSeconds)) / kFadeSeconds);
  float sx = 1, sy = 1, alpha = 1;
  eng::Vec2 at = at_;
  switch (item.kind) {
    case Kind::Ribbon: {
      const float pop = BackOut(t / 0.28f);
      sx = kRibbonScale * (0.3f + 0.7f * pop);
      sy = kRibbonScale * (0.7f + 0.3f * pop);
      alpha = std::min(1.f, t / 0.08f);
      break;
    }
    case Kind::Title:
      // Slams down from twice its size, with a small bounce under it.
      sx = sy = 1.9f - 0.9f * BackOut(t / 0.26f);
      alpha = std::min(1.f, t / 0.1f);
      at = at_ + eng::Vec2{0, kBandLift};
      break;
    case Kind::Line:
      alpha = SmoothStep(t / 0.22f);
      at = at_ + eng::Vec2{0, -kLineBelow - 24 * (1 - SmoothStep(t / 0.3f))};
      break;
    case Kind::Spark: {
      const float u = t / kSparkSeconds;
      at = item.from + (item.to - item.from) * OutCubic(u);
      sx = sy = 1 - 0.6f * SmoothStep(u);
      alpha = 1 - SmoothStep((u - 0.45f) / 0.55f);
      go->SetActive(u < 1);
      break;
    }
  }
  const float swell = 1 + 0.08f * out;
  alpha *= 1 - out;
  eng::RectTransform::Of(go)->anchoredPosition = at;
  go->transform().SetLocalScale({sx * swell, sy * swell, 1});
  if (auto* text = go->GetComponent<eng::Text>()) {
    text->color.a = alpha;
    text->outlineColor.a = alpha;
    text->shadowColor.a = 0.4f * alpha;
  }
  if (auto* image = go->GetComponent<eng::Image>()) image->color.a = alpha;
}

void LevelEndBanner::Clear() {
  for (Item& item : items_)
    if (item.go) eng::Destroy(item.go.Get());
  items_.clear();
}

void LevelEndBanner::Update() {
  const Board* board = m_board.Get();
  if (!board) return;
  if (!blSeen_ && (board->_GameType == GameType::Win || board->_GameType == GameType::GameOver)) {
    blSeen_ = true;
    const bool blWin = board->_GameType == GameType::Win;
    flAge_ = 0;
    flLeave_ = !blWin ? kLossLeave : starCount && starCount() >= 3 ? kWinLeaveForFlourish : kWinLeave;
    Show(blWin);
    return;
  }
  if (flAge_ < 0 || items_.empty()) return;
  flAge_ += eng::Time::deltaTime();
  if (flAge_ >= flLeave_) {
    Clear();
    return;
  }
  for (Item& item : items_) Lay(item);
}

LevelEndBanner* BuildLevelEndBanner(Board& board) {
  eng::GameObject* canvas = eng::GameObject::FindByName("Canvas");
  if (!canvas) return nullptr;
  eng::GameObject* go = eng::GameObject::Create("LevelEndBanner", canvas);
  eng::RectTransform::Of(go)->Stretch();
  auto* banner = go->AddComponent<LevelEndBanner>();
  banner->m_board = &board;
  banner->spRibbonWin = eng::Sprites::Load("Sprites/UI/ribbon");
  banner->spRibbonLoss = eng::Sprites::Load("Sprites/UI/ribbon_dusk");
  banner->spSpark = eng::Sprites::Load("Sprites/UI/particle");
  banner->spCard = eng::Sprites::Load("Sprites/UI/panel_dark");
  banner->starCount = [] { return GameUI::Instance() ? GameUI::Instance()->GetStartCount() : 0; };
  banner->toCanvas = [](eng::Vec3 world) {
    const eng::Vec2 tap = GameWH::TapPoint(world);  // origin top-left
    return eng::Vec2{tap.x, eng::RenderSystem::Viewport().CanvasSize().y - tap.y};
  };
  banner->freeArea = [] {
    GameWH* fit = GameWH::Instance();
    const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
    return fit ? fit->FreeArea() : eng::Rect{0, 0, canvas.x, canvas.y};
  };
  return banner;
}

}  // namespace game
