// The cost of the interface in one frame: collecting the draw items of a screen of 50 widgets
// (panels, fills, labels, buttons), and a whole headless frame with the pointer moving over
// them, and of a counter label whose text changes every frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/ui/Widgets.h"

using namespace eng;

namespace {

// The fonts come from the resources folder: $TILELINK_RESOURCES, one next to the program, or
// the source tree's when the build says where that is.
void UseSourceResources() {
#ifdef TILELINK_SOURCE_DIR
  if (!std::filesystem::exists(Resources::Root() / "Fonts" / "DejaVuSans.ttf"))
    Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
#endif
}

Sprite Panel() {
  std::vector<uint8_t> px(64 * 64 * 4, 255);
  return Sprites::FromTexture(Textures::Create(64, 64, std::move(px)), "panel");
}

// 10 sliced panels, 10 filled bars, 15 labels and 15 buttons with labels.
Canvas* BuildScreen() {
  UseSourceResources();
  Canvas* canvas = ui::CreateCanvas("HUD");
  const Sprite sprite = Panel();
  for (int i = 0; i < 10; ++i) {
    Image* p = ui::CreateImage("panel" + std::to_string(i), canvas->gameObject(), sprite, {300, 200});
    p->type = Image::Type::Sliced;
    p->border = {16, 16, 16, 16};
    p->rectTransform()->anchoredPosition = {-300.f + 60 * i, 700.f - 50 * i};
    Image* bar = ui::CreateImage("bar" + std::to_string(i), p->gameObject(), sprite, {200, 40});
    bar->type = Image::Type::Filled;
    bar->fillMethod = i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
    bar->fillAmount = 0.1f * static_cast<float>(i);
  }
  for (int i = 0; i < 15; ++i) {
    Text* t = ui::CreateText("label" + std::to_string(i), canvas->gameObject(),
                             "Level " + std::to_string(i + 1), 36);
    t->rectTransform()->anchoredPosition = {-400, -200.f + 40 * i};
    t->outlineWidth = i % 3 == 0 ? 2.f : 0.f;
  }
  for (int i = 0; i < 15; ++i) {
    Button* b = ui::CreateButton("btn" + std::to_string(i), canvas->gameObject(), sprite, "Play", {240, 100});
    b->GetComponent<RectTransform>()->anchoredPosition = {300, -700.f + 110 * i};
    b->onClick.AddListener([] {});
  }
  return canvas;
}

void BM_CollectFiftyWidgets(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine(), 1080, 1920);
  BuildScreen();
  world.Frame(2);  // texts render once
  DrawList list;
  const ScreenRect game = RenderSystem::Viewport().game;
  Canvas::CollectAll(list, game);
  list.Clear();
  Canvas::CollectAll(list, game);
  for (auto _ : state) {
    list.Clear();
    Canvas::CollectAll(list, game);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_CollectFiftyWidgets);

void BM_FrameWithPointerOverFiftyWidgets(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine(), 1080, 1920);
  InputSystem input(world.engine());
  BuildScreen();
  world.Frame(3);
  float x = 100;
  for (auto _ : state) {
    x = x > 1000 ? 100 : x + 7;
    Input::QueuePointer(PointerEvent::Type::Move, {x, 960});
    world.Frame();
  }
}
BENCHMARK(BM_FrameWithPointerOverFiftyWidgets);

void BM_RenderChangingText(benchmark::State& state) {
  TestWorld world;
  RecordingRenderer rec(world.engine(), 1080, 1920);
  Canvas* canvas = ui::CreateCanvas("HUD");
  UseSourceResources();
  Text* score = ui::CreateText("score", canvas->gameObject(), "0", 60);
  int n = 0;
  for (auto _ : state) {
    score->text = std::to_string(++n);  // a counter ticking: a new string every frame
    world.Frame();
  }
}
BENCHMARK(BM_RenderChangingText);

}  // namespace
