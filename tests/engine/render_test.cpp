// Sprites, cameras, letterboxing, particle bursts and the draw list the render system collects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

using Labels = std::vector<std::string>;

// Fixture for a world without a real window: tests create objects, run a frame and read back the
// draw list that the recorder kept.
class RenderTest : public ::testing::Test {
 protected:
  // 540x960 is exactly 9:16, so the game rectangle is the whole window.
  TestWorld world;
  // Built from the world's engine, so it has to stay declared after the world; members are
  // constructed in declaration order.
  RecordingRenderer rec{world.engine(), 540, 960};

  // The size is half the visible height in world units, so the default 5 shows 10 units from top
  // to bottom.
  static Camera* MakeCamera(const char* name, int depth, std::vector<std::string> layers, float size = 5) {
    Camera* c = GameObject::Create(name)->AddComponent<Camera>();
    c->depth = depth;
    c->layers = std::move(layers);
    c->orthographicSize = size;
    return c;
  }
  // A 1x1 world unit solid square (100 px at 100 px per unit) named `label`.
  static SpriteRenderer* MakeSprite(const std::string& label, const char* layer = "Game", int order = 0,
                                    GameObject* parent = nullptr) {
    SpriteRenderer* r = GameObject::Create(label, parent)->AddComponent<SpriteRenderer>(Sprites::Solid(100));
    // The sprite's name is what the recorder reports as the label, so a test can find its item by
    // it.
    r->sprite.name = label;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
  static void ExpectRect(const ScreenRect& got, ScreenRect want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
  }
};

}  // namespace

TEST_F(RenderTest, DrawOrderIsCameraThenLayerThenOrderThenCreation) {
  struct Case {
    const char* name;
    bool uiCameraOn;
    int uiCameraDepth;
    std::vector<std::string> mainLayers;
    Labels expected;
  };
  // Expected labels run from the first drawn to the last, which ends up on top. "ui" is created
  // first and has order -100, yet its layer or its camera decides before either counts. The two
  // zero sprites tie on everything else and so keep their creation order.
  const std::vector<Case> cases = {
      {"ui camera above", true, 1, {"Game"}, {"minus", "zeroFirst", "zeroSecond", "five", "ui"}},
      // A camera of lower depth draws everything it has first, whatever the layers.
      {"ui camera below", true, -1, {"Game"}, {"ui", "minus", "zeroFirst", "zeroSecond", "five"}},
      // Within one camera the higher layer is on top, whatever the order.
      {"one camera, both layers",
       false,
       0,
       {"UI", "Game"},
       {"minus", "zeroFirst", "zeroSecond", "five", "ui"}},
  };
  Camera* game = MakeCamera("Main Camera", 0, {"Game"});
  Camera* ui = MakeCamera("UI Camera", 1, {"UI"});
  MakeSprite("ui", "UI", -100);
  MakeSprite("five", "Game", 5);
  MakeSprite("zeroFirst");
  MakeSprite("zeroSecond");
  MakeSprite("minus", "Game", -1);
  for (const Case& c : cases) {
    // The sprites are shared by the cases, so the settings that vary are all written again each
    // time. In the last case the camera names "UI" before "Game", and "Game" is still drawn first:
    // the order of a camera's list does not matter.
    ui->SetEnabled(c.uiCameraOn);
    ui->depth = c.uiCameraDepth;
    game->layers = c.mainLayers;
    world.Frame();
    EXPECT_EQ(rec.Labels(), c.expected) << c.name;
  }
}

TEST_F(RenderTest, OnlyActiveEnabledRenderersOnADrawnLayerAppear) {
  MakeCamera("Main Camera", 0, {"Game"});
  GameObject* parent = GameObject::Create("parent");
  SpriteRenderer* child = MakeSprite("child", "Game", 0, parent);
  SpriteRenderer* self = MakeSprite("self");
  SpriteRenderer* off = MakeSprite("off");
  SpriteRenderer* uiOnly = MakeSprite("uiOnly", "UI");
  SpriteRenderer* clear = MakeSprite("clear");
  MakeSprite("shown");
  // Four ways to hide a sprite: an inactive parent, its own inactive object, a disabled component
  // and a fully transparent colour.
  parent->SetActive(false);
  self->gameObject()->SetActive(false);
  off->SetEnabled(false);
  clear->color.a = 0;
  (void)uiOnly;  // no camera draws "UI"
  world.Frame();
  EXPECT_EQ(rec.Labels(), (Labels{"shown"}));

  // What comes back keeps its place by creation: "child" and "off" are drawn before "shown"
  // although they reappear later. "clear" stays hidden because its alpha is still 0.
  parent->SetActive(true);
  off->SetEnabled(true);
  Destroy(self->gameObject());
  world.Frame();
  EXPECT_EQ(rec.Labels(), (Labels{"child", "off", "shown"}));
  // The item carries the component's id, which leads from something drawn back to the renderer
  // behind it.
  EXPECT_EQ(rec.FindByLabel("child")->source, child->Id());
}

TEST_F(RenderTest, CameraProjectsWorldIntoTheGameRectangle) {
  Camera* cam = MakeCamera("Main Camera", 0, {"Game"}, 5);
  // The camera is moved off the origin so that an offset left out or applied twice would show. Its
  // z of -10 does not affect the projected x and y.
  cam->transform().SetLocalPosition({1, 2, -10});
  // 540x960: 960 pixels show 10 world units, 96 pixels per unit, centre (270, 480).
  struct Case {
    Vec3 world;
    Vec2 screen;
  };
  for (const Case& c :
       std::vector<Case>{{{1, 2, 0}, {270, 480}}, {{3.5f, 7, 0}, {510, 0}}, {{-1.8125f, -3, 0}, {0, 960}}}) {
    // For (3.5, 7) the offset from the camera is (2.5, 5) units, or (240, 480) pixels. Screen y
    // grows downwards, so the result is (270 + 240, 480 - 480) = (510, 0).
    const Vec2 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
    // The inverse has to undo the projection, so the round trip returns the starting x and y.
    const Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }

  // A wide window: the same view fills a centred 9:16 rectangle (608x1080 at x 656).
  rec.SetWindowSize(1920, 1080);
  // The camera follows the new window size without a frame in between. The point it looks at lands
  // in the middle of the game rectangle, which is also the middle of the window at x 960.
  const Vec2 centre = cam->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(centre.x, 656 + 304, 1e-3);
  EXPECT_NEAR(centre.y, 540, 1e-3);
  // 1080 pixels now show 10 units, 108 each, so 5 units above the camera is 540 - 5 * 108 = 0, the
  // top edge.
  const Vec2 top = cam->WorldToScreenPoint({1, 7, 0});
  EXPECT_NEAR(top.y, 0, 1e-3);
}

TEST_F(RenderTest, SpriteQuadFollowsPositionRotationScaleAndPivot) {
  MakeCamera("Main Camera", 0, {"Game"}, 5);  // 96 px per unit, origin at (270, 480)
  SpriteRenderer* r = MakeSprite("s");
  r->sprite.pivot = {0, 0};  // bottom-left corner at the position
  Transform& t = r->transform();
  t.SetLocalPosition({1, 1, 0});
  world.Frame();
  // The corner at (1, 1) is at pixel (366, 384); the rectangle is named by its top, 96 pixels
  // higher at 288.
  ExpectRect(rec.BoundsOf(*rec.FindByLabel("s")), {366, 288, 96, 96});

  t.SetLocalScale({2, 1, 1});
  t.SetLocalEulerAngles({0, 0, 90});  // counter-clockwise: the 2 units of width now point up
  world.Frame();
  // Turned about its corner, the sprite covers world x 0 to 1 and y 1 to 3. In pixels that is x
  // 270 to 366 and y 192 to 384.
  ExpectRect(rec.BoundsOf(*rec.FindByLabel("s")), {270, 192, 96, 192});
  // The component's own bounds are in world units, not pixels, and include the rotation: left edge
  // 0, height 2.
  EXPECT_NEAR(r->bounds().x, 0, 1e-4);
  EXPECT_NEAR(r->bounds().h, 2, 1e-4);

  // A parent's transform carries the child.
  GameObject* holder = GameObject::Create("holder");
  // The child has no offset of its own, so its centre is at (-2, 0), pixel (78, 480). Half scale
  // makes it 48 pixels wide, reaching 24 to each side of the centred default pivot.
  holder->transform().SetLocalPosition({-2, 0, 0});
  holder->transform().SetLocalScale({0.5f, 0.5f, 1});
  SpriteRenderer* child = MakeSprite("child", "Game", 0, holder);
  (void)child;
  world.Frame();
  ExpectRect(rec.BoundsOf(*rec.FindByLabel("child")), {270 - 192 - 24, 480 - 24, 48, 48});
}

TEST_F(RenderTest, FlipMirrorsAroundThePivotAndReadsTheTextureBackwards) {
  MakeCamera("Main Camera", 0, {"Game"}, 5);
  SpriteRenderer* r = MakeSprite("s");
  r->sprite.pivot = {0, 0};
  r->flipX = true;
  world.Frame();
  const DrawItem* item = rec.FindByLabel("s");
  ASSERT_NE(item, nullptr);
  // With the pivot in the bottom-left corner, mirroring swings the quad to the left of its
  // position: x 174 to 270 instead of 270 to 366.
  ExpectRect(rec.BoundsOf(*item), {270 - 96, 480 - 96, 96, 96});
  // An item refers to its vertices by index into the frame's shared list; the first one is the
  // top-left corner on screen.
  const Vertex& topLeft = rec.Last().vertices[item->firstVertex];
  EXPECT_FLOAT_EQ(topLeft.pos.x, 270 - 96);
  EXPECT_FLOAT_EQ(topLeft.uv.x, 1) << "the left edge shows the texture's right edge";
}

TEST_F(RenderTest, QuadsEntirelyOutsideTheViewAreCulled) {
  MakeCamera("Main Camera", 0, {"Game"}, 5);  // shows x in [-2.8125, 2.8125], y in [-5, 5]
  // The sprites are 1 unit wide around their centre. At x 3 the left edge is 2.5, inside the limit
  // of 2.8125; at 3.5 it is 3.0 and out. At y -5.6 the top edge is -5.1, just under the view.
  MakeSprite("inside");
  MakeSprite("straddling")->transform().SetLocalPosition({3, 0, 0});
  MakeSprite("right")->transform().SetLocalPosition({3.5f, 0, 0});
  MakeSprite("below")->transform().SetLocalPosition({0, -5.6f, 0});
  world.Frame();
  EXPECT_EQ(rec.Labels(), (Labels{"inside", "straddling"}));
}

TEST_F(RenderTest, LetterboxKeepsNineBySixteenCentred) {
  struct Case {
    int w, h;
    ScreenRect game;
  };
  const std::vector<Case> cases = {
      {1080, 1920, {0, 0, 1080, 1920}},
      {1920, 1080, {656, 0, 608, 1080}},  // wide: bars left and right
      {540, 1200, {0, 120, 540, 960}},    // tall: bars above and below
      {1000, 1000, {218, 0, 563, 1000}},  // odd leftovers: whole pixels, the extra one on the right
      {0, 600, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ExpectRect(RenderSystem::Letterbox(c.w, c.h), c.game);
  }
  // The game itself fills the window: a taller one lengthens the canvas instead of showing bars.
  rec.SetWindowSize(540, 1200);
  const ScreenViewport& v = RenderSystem::Viewport();
  EXPECT_FLOAT_EQ(v.canvasScale(), 0.5f);
  const Vec2 corner = v.CanvasToScreen({1080, 2400});
  EXPECT_FLOAT_EQ(corner.x, 540);
  EXPECT_FLOAT_EQ(corner.y, 1200);
  EXPECT_EQ(v.ScreenToCanvas({270, 600}), (Vec2{540, 1200}));
  EXPECT_EQ(v.CanvasSize(), (Vec2{1080, 2400}));
  world.Frame();
  EXPECT_EQ(rec.Last().game, (ScreenRect{0, 0, 540, 1200})) << "no bars: the list covers the window";
}

TEST_F(RenderTest, SourcesRunAfterTheWorldAndSortWithIt) {
  MakeCamera("Main Camera", 0, {"Game"});
  MakeSprite("world", "Game", 0);
  int calls = 0;
  // The source adds its quads after the world's, the overlay before the underlay. The camera value
  // then sorts them like camera depths, so -5 goes below the world camera at 0 and the overlay
  // depth above it.
  const int id = RenderSystem::AddSource([&](DrawList& out) {
    ++calls;
    EXPECT_EQ(out.items.size(), 1u) << "the world's items are already collected";
    const Vec2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    DrawItem& item = out.AddQuad(0, c, {0, 0, 1, 1}, Color::White());
    item.camera = RenderSystem::kOverlayDepth;
    item.label = "overlay";
    DrawItem& under = out.AddQuad(0, c, {0, 0, 1, 1}, Color::White());
    under.camera = -5;
    under.label = "underlay";
  });
  world.Frame();
  EXPECT_EQ(rec.Labels(), (Labels{"underlay", "world", "overlay"}));
  // The source refers to the local counter, so it has to be removed before the test returns.
  RenderSystem::RemoveSource(id);
  world.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rec.Labels(), (Labels{"world"}));
}

TEST_F(RenderTest, ASourceMayRemoveItselfOrAddAnotherWhileCollecting) {
  int selfId = 0, added = 0, addedCalls = 0;
  // The id is known only after AddSource returns, so the source captures the variable by reference
  // and reads it when it runs. The closure still uses its captures after removing itself, so the
  // collector has to keep it alive until the call ends.
  selfId = RenderSystem::AddSource([&](DrawList&) {
    RenderSystem::RemoveSource(selfId);
    added = RenderSystem::AddSource([&](DrawList&) { ++addedCalls; });
  });
  // Frame one runs the first source, which replaces itself; frames two and three run the added
  // one, giving 2 calls.
  world.Frame(3);
  EXPECT_EQ(addedCalls, 2) << "a source added during a frame runs from the next one";
  RenderSystem::RemoveSource(added);
  world.Frame();
  EXPECT_EQ(addedCalls, 2);
}

TEST_F(RenderTest, SortingLayersResolveNamesAndUnknownOnesLogOnce) {
  LogCapture log;
  EXPECT_EQ(SortingLayers::IndexOf("Game"), 0);
  EXPECT_EQ(SortingLayers::IndexOf("UI"), 1);
  // An unknown name falls back to index 0, the same as "Game", so only the log line tells them
  // apart. Asking again gives the same answer without a second line.
  EXPECT_EQ(SortingLayers::IndexOf("Nope"), 0);
  EXPECT_EQ(SortingLayers::IndexOf("Nope"), 0);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(RenderTest, SpritesLoadFromTheResourcesFolderOnce) {
  Resources::SetRoot(TILELINK_SOURCE_DIR "/Resources");
  // Resource names have no extension, and the name is kept as the sprite's own.
  const Sprite a = Sprites::Load("Sprites/Board/hint");
  ASSERT_TRUE(a);
  const TextureData* t = Textures::Get(a.texture);
  ASSERT_NE(t, nullptr);
  // A loaded sprite covers its whole picture, so its size in pixels equals the texture's.
  EXPECT_EQ(a.pixelSize(), (Vec2{static_cast<float>(t->width), static_cast<float>(t->height)}));
  EXPECT_FLOAT_EQ(a.pixelsPerUnit, 100);
  EXPECT_EQ(a.name, "Sprites/Board/hint");
  // The same texture id shows that the second load shares the first one's picture.
  EXPECT_EQ(Sprites::Load("Sprites/Board/hint").texture, a.texture);

  // Capturing starts only now, so the count covers the two failed loads alone.
  LogCapture log;
  EXPECT_FALSE(Sprites::Load("Sprites/Board/missing"));
  EXPECT_FALSE(Sprites::Load("Sprites/Board/missing"));
  EXPECT_EQ(log.lines.size(), 1u) << "a missing picture is reported once";
}

namespace {

// Adds a camera and one burst with a fixed seed and a lifetime of half a second; tests change the
// settings they need before emitting.
class ParticleTest : public RenderTest {
 protected:
  void SetUp() override {
    MakeCamera("Main Camera", 0, {"Game"}, 5);
    burst = GameObject::Create("fx")->AddComponent<ParticleBurst>();
    burst->Seed(7);
    burst->lifetime = 0.5f;
    burst->sprite = Sprites::Solid();
  }
  ParticleBurst* burst = nullptr;
};

}  // namespace

TEST_F(ParticleTest, EmitsNAndTheyDieAfterTheirLifetime) {
  burst->Emit(12);
  EXPECT_EQ(burst->aliveCount(), 12u);
  world.Frame();
  const DrawItem* item = rec.FindBySource(burst->Id());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->vertexCount, 12u * 6) << "one item, one quad per particle";
  // 0.4 s is still short of the 0.5 s lifetime; the further 0.1 s reaches it. With no particle
  // left, the burst adds no item at all.
  world.Step(0.4f);
  EXPECT_EQ(burst->aliveCount(), 12u);
  world.Step(0.1f);
  EXPECT_EQ(burst->aliveCount(), 0u);
  EXPECT_EQ(rec.FindBySource(burst->Id()), nullptr);
}

TEST_F(ParticleTest, TimeScaleZeroHoldsParticlesAndACapLimitsABurst) {
  burst->maxParticles = 5;
  // Nine are asked for but the cap is 5, so the other four are dropped.
  burst->Emit(9);
  EXPECT_EQ(burst->aliveCount(), 5u);
  Time::SetTimeScale(0);
  // Two seconds is four lifetimes, but at time scale 0 none of it counts towards the particles'
  // age.
  world.Step(2);
  EXPECT_EQ(burst->aliveCount(), 5u);
  Time::SetTimeScale(1);
  world.Step(0.6f);
  EXPECT_EQ(burst->aliveCount(), 0u);
}

TEST_F(ParticleTest, MotionColourAndEmissionBoxFollowTheSettings) {
  // Equal speed limits and no spread take the chance out of the motion, so the position can be
  // worked out by hand.
  burst->speedMin = burst->speedMax = 2;
  burst->direction = 0;
  burst->spread = 0;
  burst->gravity = {0, -4};
  burst->startColor = {1, 0, 0, 1};
  burst->endColor = {0, 0, 1, 0};
  burst->lifetime = 1;
  burst->Emit(1);
  world.Step(0.5f);
  ASSERT_EQ(burst->aliveCount(), 1u);
  const ParticleBurst::Particle& p = burst->particles()[0];
  EXPECT_NEAR(p.position.x, 1, 0.02);     // 2 units/s to the right for half a second
  EXPECT_NEAR(p.position.y, -0.5, 0.05);  // pulled down by gravity: -4 * 0.5^2 / 2
  // Half of the 1 s lifetime has passed, so each changing channel is midway between its start and
  // end: red and alpha fall from 1 to 0.5, blue rises from 0 to 0.5.
  const Color c = rec.Last().vertices[rec.FindBySource(burst->Id())->firstVertex].color;
  EXPECT_NEAR(c.r, 0.5, 0.02);
  EXPECT_NEAR(c.b, 0.5, 0.02);
  EXPECT_NEAR(c.a, 0.5, 0.02);

  burst->Clear();
  // Without speed, and with no step between emitting and reading, the positions are the points of
  // emission.
  burst->speedMin = burst->speedMax = 0;
  burst->boxSize = {2, 2};
  burst->transform().SetLocalScale({3, 3, 1});
  burst->Emit(200);
  float widest = 0;
  // The box reaches 1 unit to each side of the centre, 3 after scaling. Anything beyond 2 shows
  // that the scale was applied, as an unscaled box would stop at 1.
  for (const auto& q : burst->particles()) widest = std::max(widest, std::abs(q.position.x));
  EXPECT_LE(widest, 3.f);
  EXPECT_GT(widest, 2.f) << "the box is 2 units scaled by 3";
}

TEST_F(ParticleTest, PlayOnAwakeBurstsAtStartAndDestroyWithDelayEndsTheEffect) {
  GameObject* fx = GameObject::Create("spark");
  auto* b = fx->AddComponent<ParticleBurst>();
  // Set after the component is added but before the first frame, which is when the burst goes off.
  b->playOnAwake = true;
  b->burstCount = 8;
  b->lifetime = 0.3f;
  Ref<GameObject> ref = fx;
  // The delayed destroy is already pending when the effect starts, and the component stays
  // readable until the delay has passed. After that only the reference may be asked, not the raw
  // pointers.
  Destroy(fx, 0.5f);
  world.Frame();
  EXPECT_EQ(b->aliveCount(), 8u);
  world.Step(0.5f);
  EXPECT_FALSE(ref);
}

// The window's renderer, on the offscreen video driver: what reaches the pixels, and when
// textures go to the card.
TEST(SdlWindowTest, DrawsBarsBackgroundAndSpritesAndReuploadsChangedTextures) {
  // The last argument 0 keeps a driver already chosen in the environment. It has to be set before
  // the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlWindow window;
  SdlWindowOptions o;
  o.width = 160;
  o.height = 90;  // wide: a 51x90 game rectangle at x 54
  o.hidden = true;
  ASSERT_TRUE(window.Open(o));
  int w = 0, h = 0;
  // The pixel lookups below rely on 160 pixels per row, so a scaled window has to stop the test
  // here.
  window.PixelSize(w, h);
  ASSERT_EQ(w, 160);

  std::vector<uint8_t> red(2 * 2 * 4, 0);
  // Four bytes per pixel: red and alpha are set to full, green and blue stay 0.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  const TextureId tex = Textures::Create(2, 2, red);
  DrawList list;
  list.width = 160;
  list.height = 90;
  list.game = RenderSystem::Letterbox(160, 90);
  list.clearColor = {0, 1, 0, 1};
  // Corners are in window pixels, clockwise from the top left.
  const Vec2 quad[4] = {{60, 10}, {70, 10}, {70, 20}, {60, 20}};
  list.AddQuad(tex, quad, {0, 0, 1, 1}, Color::White());
  const Vec2 spill[4] = {{0, 50}, {200, 50}, {200, 60}, {0, 60}};  // reaches into the bars
  list.AddQuad(0, spill, {0, 0, 1, 1}, {0, 0, 1, 1});

  // Two frames, one upload; the second quad uses texture 0, the solid fill, which is not counted
  // as an upload.
  window.Draw(list);
  window.Draw(list);
  EXPECT_EQ(window.uploads(), 1) << "an unchanged texture is sent once";
  const std::string png = ::testing::TempDir() + "sdl_window_test.png";
  ASSERT_TRUE(window.SavePng(png));

  // The saved picture is read back through the texture loader, so the checks see what was really
  // drawn.
  const TextureId shot = Textures::Load(png);
  const TextureData* px = Textures::Get(shot);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(px->width, 160);
  // Pixels are stored row by row, so (65, 15) starts at byte (15 * 160 + 65) * 4. Alpha is left
  // out of the comparison.
  auto at = [&](int x, int y) {
    const uint8_t* p = &px->rgba[(static_cast<size_t>(y) * 160 + static_cast<size_t>(x)) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(5, 5), (std::vector<int>{0, 0, 0})) << "bar";
  EXPECT_EQ(at(100, 80), (std::vector<int>{0, 255, 0})) << "game background";
  EXPECT_EQ(at(65, 15), (std::vector<int>{255, 0, 0})) << "sprite";
  EXPECT_EQ(at(80, 55), (std::vector<int>{0, 0, 255})) << "solid quad inside the game rectangle";
  EXPECT_EQ(at(5, 55), (std::vector<int>{0, 0, 0})) << "clipped out of the bar";

  std::vector<uint8_t> blue(red.size(), 0);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  // The id stays the same, so the list needs no change to pick up the new pixels.
  Textures::Update(tex, 2, 2, blue);
  window.Draw(list);
  EXPECT_EQ(window.uploads(), 2) << "a new version is sent again";
  Textures::Release(shot);
}

// The loop skips a frame whose picture would not change: the same list, and every texture it
// uses at the version drawn.
TEST(SdlWindowTest, TellsAnUnchangedFrameFromAChangedOne) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlWindow window;
  SdlWindowOptions o;
  o.width = 90;
  o.height = 160;
  o.hidden = true;
  ASSERT_TRUE(window.Open(o));
  std::vector<uint8_t> px(2 * 2 * 4, 255);
  const TextureId tex = Textures::Create(2, 2, px);
  // Collects the frame afresh, as the loop would, with only the quad's x as a parameter.
  auto build = [&](DrawList& list, float x) {
    list.Clear();
    list.width = 90;
    list.height = 160;
    list.game = RenderSystem::Letterbox(90, 160);
    const Vec2 quad[4] = {{x, 10}, {x + 10, 10}, {x + 10, 20}, {x, 20}};
    list.AddQuad(tex, quad, {0, 0, 1, 1}, Color::White());
  };
  DrawList list;
  build(list, 10);
  EXPECT_FALSE(window.SameAsDrawn(list)) << "nothing drawn yet";
  window.Draw(list);
  EXPECT_TRUE(window.SameAsDrawn(list));
  build(list, 10);
  EXPECT_TRUE(window.SameAsDrawn(list)) << "the same frame collected again";
  build(list, 11);
  EXPECT_FALSE(window.SameAsDrawn(list)) << "a quad moved";
  build(list, 10);
  list.clearColor = {1, 0, 0, 1};
  EXPECT_FALSE(window.SameAsDrawn(list)) << "another background";
  build(list, 10);
  list.width = 91;
  EXPECT_FALSE(window.SameAsDrawn(list)) << "another window size";
  build(list, 10);
  // The list is the same as the drawn one's; only the texture's version differs, so comparing
  // lists alone would miss it.
  Textures::Update(tex, 2, 2, std::vector<uint8_t>(2 * 2 * 4, 0));
  EXPECT_FALSE(window.SameAsDrawn(list)) << "new pixels in a texture it uses";
  window.Draw(list);
  EXPECT_TRUE(window.SameAsDrawn(list));
  // Comparing never draws: only the two explicit calls count.
  EXPECT_EQ(window.draws(), 2);
  Textures::Release(tex);
  EXPECT_FALSE(window.SameAsDrawn(list)) << "a texture it uses is gone";
}

// A frame whose quads moved by less than a pixel, or whose colours changed by less than one
// 8-bit step, shows the same pixels: the loop need not draw it (a clock bar shrinks that way
// every frame).
TEST(SdlWindowTest, ChangesTooSmallForAPixelAreTheSameFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlWindow window;
  SdlWindowOptions o;
  o.width = 90;
  o.height = 160;
  o.hidden = true;
  ASSERT_TRUE(window.Open(o));
  const TextureId tex = Textures::Create(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
  auto build = [&](DrawList& list, float x, float u, float alpha) {
    list.Clear();
    list.width = 90;
    list.height = 160;
    list.game = RenderSystem::Letterbox(90, 160);
    const Vec2 quad[4] = {{10, 10}, {x, 10}, {x, 20}, {10, 20}};
    list.AddQuad(tex, quad, {0, 0, u, 1}, {1, 1, 1, alpha});
  };
  DrawList list;
  build(list, 20, 1, 1);
  window.Draw(list);
  struct Case {
    const char* what;
    float x, u, alpha;
    bool same;
  };
  for (const Case c : {Case{"the edge moved a third of a pixel", 20.3f, 1, 1, true},
                       Case{"the edge moved past a pixel centre", 20.6f, 1, 1, false},
                       Case{"the edge moved a whole pixel", 21, 1, 1, false},
                       Case{"the texture moved a fifth of a texel", 20, 0.975f, 1, true},
                       Case{"the texture moved a texel", 20, 0.875f, 1, false},
                       Case{"less than an 8-bit step of alpha", 20, 1, 0.999f, true},
                       Case{"a visible fade", 20, 1, 0.9f, false}}) {
    build(list, c.x, c.u, c.alpha);
    EXPECT_EQ(window.SameAsDrawn(list), c.same) << c.what;
  }
  Textures::Release(tex);
}

// An opaque picture drawn at full alpha is copied instead of blended, in the software
// renderer from a texture kept in the window's own format: the pixels must be the ones blending
// gives, whether the picture is drawn at its size, scaled, tinted, faded or under a translucent
// one, and after its pixels change to translucent ones.
TEST(SdlWindowTest, CopyingOpaquePicturesGivesThePixelsBlendingGives) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::vector<uint8_t> opaque(7 * 5 * 4), glass(4 * 4 * 4);
  for (size_t i = 0; i < opaque.size(); i += 4) {
    opaque[i] = static_cast<uint8_t>(i * 37 % 256);
    opaque[i + 1] = static_cast<uint8_t>(i * 91 % 256);
    opaque[i + 2] = static_cast<uint8_t>(255 - i * 13 % 256);
    opaque[i + 3] = 255;
  }
  for (size_t i = 0; i < glass.size(); i += 4) glass[i] = glass[i + 1] = 200, glass[i + 3] = static_cast<uint8_t>(i * 5);
  const TextureId picture = Textures::Create(7, 5, opaque), pane = Textures::Create(4, 4, glass);
  DrawList list;
  list.width = 90;
  list.height = 160;
  list.game = RenderSystem::Letterbox(90, 160);
  list.clearColor = {0.2f, 0.4f, 0.6f, 1};
  // The backdrop covers the game rectangle, so the background need not be filled under it;
  // moved a pixel aside it does not.
  float backdropX = 0;
  auto quad = [&](TextureId t, float x, float y, float w, float h, Color c) {
    const Vec2 q[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    list.AddQuad(t, q, {0, 0, 1, 1}, c);
  };
  quad(picture, backdropX, 0, 90, 160, Color::White());  // a backdrop, scaled up
  quad(picture, 10, 10, 7, 5, Color::White());           // at its own size
  quad(picture, 20, 30, 23.5f, 17.25f, Color::White());  // scaled by a fraction
  quad(picture, 30, 60, 40, 30, {1, 0.5f, 0.25f, 1});    // tinted
  quad(picture, 15, 100, 50, 40, {1, 1, 1, 0.5f});       // faded
  quad(pane, 25, 35, 30, 30, Color::White());            // translucent over them
  const DrawList covering = list;
  list.vertices[0].pos.x = list.vertices[3].pos.x = list.vertices[5].pos.x = backdropX = 1;
  const DrawList aside = list;
  auto shot = [&](bool copyOpaque, const char* name, const DrawList& drawn) {
    SdlWindow window;
    SdlWindowOptions o;
    o.width = 90;
    o.height = 160;
    o.hidden = true;
    o.copyOpaque = copyOpaque;
    EXPECT_TRUE(window.Open(o));
    window.Draw(drawn);
    const std::string png = ::testing::TempDir() + name;
    EXPECT_TRUE(window.SavePng(png));
    const TextureId id = Textures::Load(png);
    std::vector<uint8_t> px = Textures::Get(id)->rgba;
    Textures::Release(id);
    return px;
  };
  // The largest difference of a colour channel, outside and inside the faded picture: SDL
  // rounds a faded opaque-format picture's blend its own way, by at most one 8-bit step.
  auto differences = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::pair<int, int> most{0, 0};
    for (size_t i = 0; i < a.size() && a.size() == b.size(); ++i) {
      const int x = static_cast<int>(i / 4 % 90), y = static_cast<int>(i / 4 / 90);
      int& m = x >= 15 && x < 65 && y >= 100 && y < 140 ? most.second : most.first;
      if (i % 4 != 3) m = std::max(m, std::abs(a[i] - b[i]));
    }
    return most;
  };
  for (const DrawList* drawn : {&covering, &aside}) {
    const char* what = drawn == &covering ? "a covering backdrop" : "a backdrop a pixel aside";
    const std::vector<uint8_t> blended = shot(false, "blended.png", *drawn);
    ASSERT_EQ(blended.size(), 90u * 160u * 4u);
    const std::vector<uint8_t> copied = shot(true, "copied.png", *drawn);
    ASSERT_EQ(copied.size(), blended.size());
    EXPECT_EQ(differences(copied, blended).first, 0) << what << ", drawn at full alpha: the same pixels";
    EXPECT_LE(differences(copied, blended).second, 1) << what << ", faded: within one step";
  }
  // The same picture made translucent in one pixel is blended again, like any other.
  const std::vector<uint8_t> before = shot(false, "blended.png", covering);
  opaque[3] = 100;
  Textures::Update(picture, 7, 5, opaque);
  const std::vector<uint8_t> again = shot(false, "blended2.png", covering);
  EXPECT_NE(again, before);
  EXPECT_EQ(shot(true, "copied2.png", covering), again);
  Textures::Release(picture);
  Textures::Release(pane);
}

// Pixels are made when first asked for: a PNG is measured from its header and decoded on the
// first Get; a deferred texture runs its maker once then. Sizes are known before either.
TEST(TexturesTest, PixelsAreMadeOnFirstAccessAndSizesAreKnownBefore) {
  const std::string png = std::string(TILELINK_SOURCE_DIR) + "/Resources/Sprites/Board/select.png";
  const TextureId file = Textures::Load(png);
  ASSERT_NE(file, 0u);
  EXPECT_FALSE(Textures::Made(file));
  // Info gives the size without making the pixels, whereas Get makes them.
  const TextureData* info = Textures::Info(file);
  ASSERT_NE(info, nullptr);
  EXPECT_GT(info->width, 0);
  EXPECT_TRUE(info->rgba.empty());
  EXPECT_EQ(Sprites::FromTexture(file, "f").rect.w, static_cast<float>(info->width)) << "a sprite needs only the size";
  EXPECT_FALSE(Textures::Made(file));
  const TextureData* d = Textures::Get(file);
  EXPECT_EQ(d->rgba.size(), static_cast<size_t>(d->width) * static_cast<size_t>(d->height) * 4);
  EXPECT_TRUE(Textures::Made(file));
  Textures::Release(file);

  int runs = 0;
  // The maker returns 2 * 2 * 4 = 16 bytes, the size a 2x2 picture needs.
  const TextureId deferred = Textures::CreateDeferred(2, 2, [&runs] {
    ++runs;
    return std::vector<uint8_t>(16, 7);
  });
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Textures::Get(deferred)->rgba[0], 7);
  Textures::Get(deferred);
  EXPECT_EQ(runs, 1) << "made once";
  Textures::Release(deferred);

  LogCapture log;
  // Three bytes instead of 16: the result is thrown away, logged and replaced by zeros of the
  // right size.
  const TextureId wrong = Textures::CreateDeferred(2, 2, [] { return std::vector<uint8_t>(3, 9); });
  EXPECT_EQ(Textures::Get(wrong)->rgba, std::vector<uint8_t>(16, 0)) << "the wrong size reads as transparent";
  EXPECT_EQ(log.lines.size(), 1u);
  Textures::Release(wrong);

  EXPECT_EQ(Textures::Load(::testing::TempDir() + "no_such_picture.png"), 0u) << "a missing file still fails at once";
}

// The figures the memory log reports: a texture counts as made once its pixels are, with their
// bytes; a released one no longer counts.
// The window decodes a new frame's PNG files side by side: the pixels are the ones a decode
// on first use gives, made pictures and other makers are left alone, and a file that cannot be
// decoded still says so when it is asked for.
TEST(TexturesTest, MakingAheadDecodesPngFilesAsGetWould) {
  const std::string dir = std::string(TILELINK_SOURCE_DIR) + "/Resources/Sprites/";
  const std::vector<std::string> files = {dir + "Board/select.png", dir + "UI/pause.png", dir + "UI/badge.png",
                                          dir + "UI/bar_fill.png"};
  std::vector<std::vector<uint8_t>> expected;
  for (const std::string& f : files) {
    const TextureId id = Textures::Load(f);
    expected.push_back(Textures::Get(id)->rgba);
    Textures::Release(id);
  }
  const std::string broken = ::testing::TempDir() + "broken_picture.png";
  {
    // A PNG header that measures, and no pixels after it.
    std::ofstream out(broken, std::ios::binary);
    const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 4, 0, 0, 0, 4};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
  }
  std::vector<TextureId> ids;
  for (const std::string& f : files) ids.push_back(Textures::Load(f));
  const TextureId bad = Textures::Load(broken);
  ASSERT_NE(bad, 0u);
  int runs = 0;
  const TextureId other = Textures::CreateDeferred(1, 1, [&runs] {
    ++runs;
    return std::vector<uint8_t>(4, 1);
  });
  std::vector<TextureId> asked = ids;
  asked.push_back(ids[0]);  // twice
  asked.push_back(bad);
  asked.push_back(other);
  Textures::MakeAhead(asked);
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_TRUE(Textures::Made(ids[i])) << files[i];
    EXPECT_EQ(Textures::Get(ids[i])->rgba, expected[i]) << files[i];
  }
  EXPECT_EQ(runs, 0) << "a maker of another kind waits for Get";
  EXPECT_FALSE(Textures::Made(other));
  EXPECT_FALSE(Textures::Made(bad));
  LogCapture log;
  EXPECT_EQ(Textures::Get(bad)->rgba, std::vector<uint8_t>(4 * 4 * 4, 0)) << "reads as transparent";
  EXPECT_EQ(log.lines.size(), 1u) << "and says why, once";
  for (const TextureId id : ids) Textures::Release(id);
  Textures::Release(bad);
  Textures::Release(other);
}

// The figures the memory log reports: a texture counts as made once its pixels are, with their
// bytes; a released one no longer counts.
TEST(TexturesTest, CountReportsTexturesTheirMadePixelsAndReleasedOnes) {
  // Textures are shared by the whole process, so the figures are compared with those at the start,
  // not with 0.
  const Textures::Figures before = Textures::Count();
  const TextureId made = Textures::Create(4, 2, std::vector<uint8_t>(4 * 2 * 4, 1));
  const TextureId later = Textures::CreateDeferred(8, 8, [] { return std::vector<uint8_t>(8 * 8 * 4, 2); });
  Textures::Figures f = Textures::Count();
  EXPECT_EQ(f.textures, before.textures + 2);
  EXPECT_EQ(f.made, before.made + 1) << "a deferred texture has no pixels yet";
  // Only the 4x2 texture has pixels so far: 4 * 2 * 4 = 32 bytes. The 8x8 one adds its 256 after
  // the first Get.
  EXPECT_EQ(f.pixelBytes, before.pixelBytes + 32);
  EXPECT_EQ(f.slots, before.slots + 2);

  Textures::Get(later);
  f = Textures::Count();
  EXPECT_EQ(f.made, before.made + 2);
  EXPECT_EQ(f.pixelBytes, before.pixelBytes + 32 + 256);

  Textures::Release(made);
  Textures::Release(later);
  f = Textures::Count();
  EXPECT_EQ(f.textures, before.textures);
  EXPECT_EQ(f.pixelBytes, before.pixelBytes);
}
