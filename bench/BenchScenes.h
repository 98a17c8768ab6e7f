#pragma once
// Scenes shared by the benchmarks: a board of tile sprites and a screen of 50 widgets.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace bench {
using namespace eng;

// A board-sized scene: `count` tile sprites on a few textures in a grid, plus a particle burst.
inline void BuildBoard(int count) {
  CreateStandardCameras();
  std::vector<Sprite> pictures;
  for (int t = 0; t < 8; ++t) {
    std::vector<uint8_t> px(64 * 64 * 4, static_cast<uint8_t>(40 + t * 25));
    pictures.push_back(
        Sprites::FromTexture(Textures::Create(64, 64, std::move(px)), "tile" + std::to_string(t)));
  }
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("tile");
    go->transform().SetLocalPosition(
        {-4.5f + static_cast<float>(i % 15) * 0.64f, -7 + static_cast<float>(i / 15) * 0.7f, 0});
    auto* r = go->AddComponent<SpriteRenderer>(pictures[static_cast<size_t>(i) % pictures.size()]);
    r->sortingOrder = i % 3;
  }
  auto* burst = GameObject::Create("fx")->AddComponent<ParticleBurst>();
  burst->lifetime = 1e6f;
  burst->speedMin = burst->speedMax = 0;
  burst->Emit(50);
}

// The fonts come from the resources folder: $TILELINK_RESOURCES, one next to the program, or
// the source tree's when the build says where that is.
inline void UseSourceResources() {
#ifdef TILELINK_SOURCE_DIR
  if (!std::filesystem::exists(Resources::Root() / "Fonts" / "DejaVuSans.ttf"))
    Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
#endif
}

inline Sprite Panel() {
  std::vector<uint8_t> px(64 * 64 * 4, 255);
  return Sprites::FromTexture(Textures::Create(64, 64, std::move(px)), "panel");
}

// 10 sliced panels, 10 filled bars, 15 labels and 15 buttons with labels.
inline Canvas* BuildScreen() {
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

}  // namespace bench
