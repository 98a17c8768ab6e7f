// The screen fit: the game fills every window shape (the canvas keeps 1080 units across a tall
// window and 1920 up a wide one); the board fills the free area between the HUD's markers with
// equal margins whatever its extent, never touching the HUD and never leaving the window; the
// safe-area fitting of panels, on a plain and on a notched screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameWH.h"
#include "screens/SafeAreaManager.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::RandomBlock;
using leveltext::Record;

namespace {

struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  void Add(float x0, float y0, float x1, float y1) {
    left = std::min(left, x0), bottom = std::min(bottom, y0);
    right = std::max(right, x1), top = std::max(top, y1);
  }
};

// What the window showed of the tiles, in canvas units (origin bottom-left, y up): the drawn
// back faces less the transparent frame they are padded with (136 x 160 art in 180 x 216).
Box DrawnTiles(GameWorld& w) {
  const eng::ScreenViewport& v = eng::RenderSystem::Viewport();
  const float s = v.canvasScale();
  Box box;
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y) {
      const game::Block* b = w.TileAt(x, y);
      if (!b || !b->transBack) continue;
      const auto* r = b->transBack->GetComponent<eng::SpriteRenderer>();
      const eng::DrawItem* item = r ? w.renderer().FindBySource(r->Id()) : nullptr;
      if (!item) continue;
      const eng::ScreenRect q = w.renderer().BoundsOf(*item);
      const float padX = q.w * 22 / 180, padY = q.h * 28 / 216;
      const float height = v.CanvasSize().y;
      box.Add((q.x + padX - v.game.x) / s, height - (q.y + q.h - padY - v.game.y) / s, (q.x + q.w - padX - v.game.x) / s,
              height - (q.y + padY - v.game.y) / s);
    }
  return box;
}

// The HUD's widgets, split at the canvas's middle: the lowest edge of those along the top and
// the highest edge of those along the bottom (whole-screen layers are left out).
void HudBands(float& topBandBottom, float& bottomBandTop) {
  const float height = eng::RenderSystem::Viewport().CanvasSize().y;
  topBandBottom = height;
  bottomBandTop = 0;
  std::vector<eng::GameObject*> todo{eng::GameObject::FindByName("GameUI")};
  ASSERT_TRUE(todo[0]);
  while (!todo.empty()) {
    eng::GameObject* go = todo.back();
    todo.pop_back();
    for (const auto& c : go->children())
      if (c->activeInHierarchy()) todo.push_back(c.get());
    if (go->name == "GameUI") continue;
    auto* rt = go->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    eng::Vec2 c[4];
    rt->GetCanvasCorners(c);
    const float lo = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), hi = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (hi - lo > height / 2) continue;
    if ((lo + hi) / 2 > height / 2)
      topBandBottom = std::min(topBandBottom, lo);
    else
      bottomBandTop = std::max(bottomBandTop, hi);
  }
}

struct Extent {
  const char* name;
  int x0, y0, x1, y1;  // grid cells of a block of random tiles
};

const Extent kExtents[] = {
    {"OnePair", 5, 6, 6, 6},   {"SmallSquare", 4, 4, 7, 7},  {"WideStrip", 1, 6, 11, 7},
    {"TallStrip", 6, 1, 7, 12}, {"FullBoard", 1, 1, 11, 12},
};

struct Window {
  int w, h;
};
const Window kWindows[] = {{1080, 1920}, {720, 1600}, {1600, 900}, {1000, 1000}, {540, 1170}, {1280, 720}};

GameWorld Level(const Extent& e) {
  return GameWorld::WithRecord(Record(RandomBlock(e.x0, e.y0, e.x1, e.y1)), {.start = false});
}

// The window takes its shape before the board lays out.
void Start(GameWorld& w, Window win) {
  w.renderer().SetWindowSize(win.w, win.h);
  w.Frame(3);
}

}  // namespace

TEST(ScreenFit, EveryExtentFillsTheFreeAreaWithEqualMarginsOnEveryWindowShape) {
  for (const Extent& e : kExtents) {
    for (size_t k = 0; k < std::size(kWindows); ++k) {
      GameWorld w = Level(e);
      Start(w, kWindows[k]);
      const std::string where = std::string(e.name) + " in " + std::to_string(kWindows[k].w) + "x" +
                                std::to_string(kWindows[k].h);
      game::GameWH* fit = game::GameWH::Instance();
      ASSERT_TRUE(fit) << where;
      const eng::Rect area = fit->FreeArea();
      // The board's extent as the cameras show it.
      const eng::Rect r = w.data()->GetPlacedBoardRect();
      const eng::Vec2 a = game::GameWH::TapPoint({r.x, r.y, 0}), b = game::GameWH::TapPoint({r.x + r.w, r.y + r.h, 0});
      const float left = a.x - area.x, right = area.x + area.w - b.x;
      const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
      const float bottom = (canvas.y - a.y) - area.y;
      const float top = area.y + area.h - (canvas.y - b.y);
      EXPECT_NEAR(left, right, 0.05f) << where << ": centred across";
      EXPECT_NEAR(bottom, top, 0.05f) << where << ": centred up and down";
      EXPECT_NEAR(std::min(left, bottom), game::GameWH::kMargin, 0.05f) << where << ": as large as the margin allows";
      EXPECT_GE(std::min(left, bottom), game::GameWH::kMargin - 0.05f) << where;
      // The free area spans the whole canvas less the HUD's bands, so it follows the window.
      EXPECT_NEAR(area.w, canvas.x - 2 * game::GameWH::kSide, 0.05f) << where;
      EXPECT_NEAR(area.h, canvas.y - game::GameWH::kHudTop - game::GameWH::kHudBottom, 0.05f) << where;
      // Both cameras share the view, and the backdrop still covers it.
      const eng::Camera* game = w.FindPath("Main Camera")->GetComponent<eng::Camera>();
      const eng::Camera* effects = w.FindPath("UI Camera")->GetComponent<eng::Camera>();
      EXPECT_FLOAT_EQ(game->orthographicSize, effects->orthographicSize) << where;
      EXPECT_EQ(game->transform().position(), effects->transform().position()) << where;
      const eng::Rect view = game->WorldView();
      const eng::Rect back = w.Find("Background")->GetComponent<eng::SpriteRenderer>()->bounds();
      EXPECT_LE(back.x, view.x + 1e-3f) << where;
      EXPECT_GE(back.x + back.w, view.x + view.w - 1e-3f) << where;
      EXPECT_LE(back.y, view.y + 1e-3f) << where;
      EXPECT_GE(back.y + back.h, view.y + view.h - 1e-3f) << where;
      EXPECT_NEAR(fit->GetWidth() * (960 / game->orthographicSize), area.w, 0.5f) << where << ": free width in world units";
    }
  }
}

TEST(ScreenFit, SmallBoardsGrowAndTheFullBoardFitsWithoutTouchingTheHud) {
  float pairScale = 0, fullScale = 0;
  for (const Extent& e : {kExtents[0], kExtents[4]}) {
    for (const Window win : kWindows) {
      GameWorld w = Level(e);
      Start(w, win);
      w.Frame();  // one frame drawn at this window size
      const Box tiles = DrawnTiles(w);
      float topBandBottom = 0, bottomBandTop = 0;
      HudBands(topBandBottom, bottomBandTop);
      const std::string where = std::string(e.name) + " in " + std::to_string(win.w) + "x" + std::to_string(win.h);
      EXPECT_LT(tiles.top, topBandBottom) << where << ": the tiles stay below the HUD's texts and bars";
      EXPECT_GT(tiles.bottom, bottomBandTop) << where << ": and above its buttons";
      EXPECT_GT(tiles.left, 0) << where;
      EXPECT_LT(tiles.right, eng::RenderSystem::Viewport().CanvasSize().x) << where << ": nothing leaves the window";
      (e.x1 == 11 ? fullScale : pairScale) = 960 / eng::Camera::main()->orthographicSize;
    }
  }
  // Canvas units per world unit: the pair is drawn much larger than tiles of the full board,
  // and larger than the fixed scale the game used to have (960 / 8.4).
  EXPECT_GT(pairScale, 2.5f * fullScale);
  EXPECT_GT(pairScale, 960 / 8.4f * 2);
  EXPECT_GT(fullScale, 960 / 8.4f) << "the full board is drawn larger than it used to be, yet fits";
}

TEST(ScreenFit, AWindowResizedInPlayIsFittedAgainAndKeepsTheHudInsideIt) {
  for (const Window win : kWindows) {
    GameWorld w = Level(kExtents[4]);
    Start(w, {1080, 1920});
    w.renderer().SetWindowSize(win.w, win.h);
    w.Frame(2);
    const std::string where = std::to_string(win.w) + "x" + std::to_string(win.h);
    // The cameras as a game started in this window would have them.
    const eng::Rect r = w.data()->GetPlacedBoardRect();
    const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
    const game::GameWH::CameraFit fit = game::GameWH::Fit(r, game::GameWH::Instance()->FreeArea(), game::GameWH::kMargin, canvas);
    const eng::Camera* cam = eng::Camera::main();
    EXPECT_NEAR(cam->orthographicSize, fit.size, 1e-4f) << where;
    EXPECT_NEAR(cam->transform().position().x, fit.eye.x, 1e-4f) << where;
    EXPECT_NEAR(cam->transform().position().y, fit.eye.y, 1e-4f) << where;
    // Every HUD widget lies inside the window's canvas.
    std::vector<eng::GameObject*> todo{eng::GameObject::FindByName("GameUI")};
    ASSERT_TRUE(todo[0]);
    while (!todo.empty()) {
      eng::GameObject* go = todo.back();
      todo.pop_back();
      for (const auto& c : go->children())
        if (c->activeInHierarchy()) todo.push_back(c.get());
      auto* rt = go->GetComponent<eng::RectTransform>();
      if (!rt || go->name == "GameUI") continue;
      eng::Vec2 c[4];
      rt->GetCanvasCorners(c);
      for (const eng::Vec2 p : c) {
        EXPECT_GE(p.x, -0.5f) << where << ": " << go->name;
        EXPECT_LE(p.x, canvas.x + 0.5f) << where << ": " << go->name;
        EXPECT_GE(p.y, -0.5f) << where << ": " << go->name;
        EXPECT_LE(p.y, canvas.y + 0.5f) << where << ": " << go->name;
      }
    }
  }
}

TEST(ScreenFit, FitTableOfExtentsAndAreas) {
  struct Case {
    eng::Rect board, area;
    float size;
    eng::Vec2 eye;
  };
  // Canvas height 1920 = 2 x size x (canvas units per world unit).
  const Case cases[] = {
      // A 2 x 1 board in a 1000 x 1400 area at the canvas centre: width-bound, 952 / 2 per unit.
      {{-1, -0.5f, 2, 1}, {40, 260, 1000, 1400}, 1920 / (2 * 476.f), {0, 0}},
      // Height-bound: 10 units high in 1400 less two margins.
      {{0, 0, 2, 10}, {40, 260, 1000, 1400}, 1920 / (2 * 135.2f), {1, 5}},
      // An area above the middle: the eye moves down so the board's centre lands on the area's.
      {{0, 0, 4, 4}, {40, 1000, 1000, 800}, 1920 / (2 * 188.f), {2, 2 - (1400.f - 960) / 188}},
  };
  for (const Case& c : cases) {
    const game::GameWH::CameraFit f = game::GameWH::Fit(c.board, c.area);
    EXPECT_NEAR(f.size, c.size, 1e-4f);
    EXPECT_NEAR(f.eye.x, c.eye.x, 1e-4f);
    EXPECT_NEAR(f.eye.y, c.eye.y, 1e-4f);
  }
  const game::GameWH::CameraFit none = game::GameWH::Fit({0, 0, 0, 0}, {0, 0, 1080, 1920});
  EXPECT_EQ(none.size, game::GameWH::kStartSize) << "an empty extent keeps the start size";
}

TEST(SafeArea, AWholeScreenAreaStretchesPanelsOverEveryWindow) {
  for (const Window win : kWindows) {
    eng::TestWorld tw;
    eng::RecordingRenderer r(tw.engine(), win.w, win.h);
    tw.LoadScene("Safe", [](eng::Scene&) {
      eng::GameObject* canvas = eng::GameObject::Create("Canvas");
      canvas->AddComponent<eng::Canvas>();
      eng::RectTransform::Of(canvas);
      canvas->AddComponent<game::SafeAreaManager>();
      eng::GameObject* panel = eng::GameObject::Create("Panel", canvas);
      eng::RectTransform* rt = eng::RectTransform::Of(panel);
      rt->SetAnchors({0.3f, 0.2f}, {0.4f, 0.5f});
      panel->AddComponent<game::FitPanel>();
    });
    tw.Frame();
    const eng::RectTransform* rt = tw.FindPath("Canvas/Panel")->GetComponent<eng::RectTransform>();
    EXPECT_EQ(rt->anchorMin, eng::Vec2(0, 0));
    EXPECT_EQ(rt->anchorMax, eng::Vec2(1, 1));
    const game::SafeAreaManager* m = game::SafeAreaManager::Instance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetTopOffset(), 0);
    EXPECT_EQ(m->GetBottomOffset(), 0);
    // The panel covers the whole window: 1080 across a tall one, 1920 up a wide one.
    const eng::Vec2 canvas = eng::RenderSystem::Viewport().CanvasSize();
    EXPECT_NEAR(m->mSize.x, canvas.x, 1);
    EXPECT_NEAR(m->mSize.y, canvas.y, 1);
    EXPECT_NEAR(std::min(canvas.x / 1080, canvas.y / 1920), 1, 1e-3) << win.w << "x" << win.h;
    EXPECT_NEAR(canvas.x / canvas.y, float(win.w) / win.h, 1e-3) << win.w << "x" << win.h;
  }
}

TEST(SafeArea, ANotchedScreenKeepsPanelsAndTheBoardOutOfItsInsets) {
  // A phone picture 1080 x 1920 with a notch band of 96 pixels at the top and a gesture bar of
  // 48 at the bottom.
  struct Reset {
    ~Reset() { game::SafeAreaManager::SetDeviceSafeArea(std::nullopt); }
  } reset;
  game::SafeAreaManager::SetDeviceSafeArea(eng::Rect{0, 48, 1080, 1920 - 96 - 48});
  GameWorld w = Level(kExtents[4]);
  Start(w, {1080, 1920});
  const game::SafeAreaManager* m = game::SafeAreaManager::Instance();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->SafeArea().y, 48);
  EXPECT_NEAR(m->GetTopOffset(), 1920 * (96.f / 1920) * 0.64f, 1e-3f);
  EXPECT_NEAR(m->GetBottomOffset(), 1920 * (48.f / 1920) * 0.49f, 1e-3f);

  eng::GameObject* panel = w.FindPath("Canvas/GameWH/Panel");
  ASSERT_TRUE(panel);
  const eng::RectTransform* rt = panel->GetComponent<eng::RectTransform>();
  EXPECT_NEAR(rt->anchorMin.y, 48.f / 1920, 1e-6f);
  EXPECT_NEAR(rt->anchorMax.y, 1 - 96.f / 1920, 1e-6f);
  const eng::Rect area = game::GameWH::Instance()->FreeArea();
  EXPECT_NEAR(area.y, 48 + game::GameWH::kHudBottom, 0.01f);
  EXPECT_NEAR(area.y + area.h, 1920 - 96 - game::GameWH::kHudTop, 0.01f);
  w.Frame();
  const Box tiles = DrawnTiles(w);
  EXPECT_GE(tiles.bottom, area.y) << "the board keeps clear of the inset at the bottom";
  EXPECT_LE(tiles.top, area.y + area.h) << "and of the notch";
}
