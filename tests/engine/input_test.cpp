// Pointer and key input, presses on world colliders, and scripted input.

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/ScriptPlayer.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

using Events = std::vector<std::string>;
// Listeners have no link to the fixture, so they write through this pointer. It is set only while
// an InputTest runs; a press delivered to a listener at another time would dereference null.
Events* gHeard = nullptr;

// Records the order of calls by object name, so a test can compare one list and catch missing,
// extra and misplaced events alike.
struct Listener : Component, PointerTarget {
  void OnMouseDown() override { gHeard->push_back(name() + ".Down"); }
  void OnMouseUp() override { gHeard->push_back(name() + ".Up"); }
  void OnMouseUpAsButton() override { gHeard->push_back(name() + ".Click"); }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gHeard = &heard;
    cameras = CreateStandardCameras();  // 100 px per unit at 1080x1920; (0, 0) at (540, 960)
  }
  void TearDown() override { gHeard = nullptr; }

  // A 1x1 unit tile with a collider taken from its sprite.
  static GameObject* Tile(const std::string& name, Vec2 at, const char* layer = "Game", int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>(Sprites::Solid(100));
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<Listener>();
    return go;
  }
  // Tests speak in world units, but queued events carry screen positions, so every point goes
  // through the main camera first.
  Vec2 Screen(Vec2 world) const { return cameras.main->WorldToScreenPoint(world); }
  void Press(Vec2 world) {
    Input::QueuePointer(PointerEvent::Type::Down, Screen(world));
    // The parameter hides the member of the same name, hence this->. Running a frame here means
    // the event has been handled when the call returns.
    this->world.Frame();
  }
  void Release(Vec2 world) {
    Input::QueuePointer(PointerEvent::Type::Up, Screen(world));
    this->world.Frame();
  }

  Events heard;
  // Declared before the renderer and the input system, which take its engine, so it is built first
  // and destroyed after them.
  TestWorld world;
  RecordingRenderer rec{world.engine()};
  InputSystem input{world.engine()};
  StandardCameras cameras{};
};

}  // namespace

TEST_F(InputTest, PressAndReleaseReachThePressedObject) {
  Tile("a", {0, 0});
  Tile("b", {3, 0});
  // The tile reaches half a unit from its centre, so this point and the release at (-0.3, 0.1) are
  // both on it. A click needs only the same object, not the same point.
  Press({0.2f, 0.2f});
  EXPECT_EQ(heard, (Events{"a.Down"}));
  Release({-0.3f, 0.1f});
  EXPECT_EQ(heard, (Events{"a.Down", "a.Up", "a.Click"}));

  heard.clear();
  Press({0, 0});
  Release({3, 0});  // over another tile
  EXPECT_EQ(heard, (Events{"a.Down", "a.Up"})) << "the release goes to the pressed tile, as no click";

  heard.clear();
  Press({5, 5});  // empty space
  // With no object pressed, a release over a tile tells it nothing.
  Release({0, 0});
  EXPECT_TRUE(heard.empty());
}

TEST_F(InputTest, ATapClicksTheObjectUnderItWithinOneFrame) {
  struct Watcher : Component {
    int downs = 0, ups = 0;
    bool held = false;
    void Update() override {
      downs += Input::GetMouseButtonDown(0);
      ups += Input::GetMouseButtonUp(0);
      held = held || Input::GetMouseButton(0);
    }
  };
  Tile("a", {0, 0});
  auto* w = GameObject::Create("watcher")->AddComponent<Watcher>();
  Input::QueueTap(Screen({0.2f, -0.1f}));
  world.Frame();
  EXPECT_EQ(heard, (Events{"a.Down", "a.Up", "a.Click"}));
  EXPECT_EQ(w->downs, 1);
  EXPECT_EQ(w->ups, 1);
  EXPECT_FALSE(w->held) << "the button is up again by the frame's end";
  EXPECT_EQ(Input::mousePosition(), Screen({0.2f, -0.1f}));
  world.Frame();
  EXPECT_EQ(heard.size(), 3u) << "one tap, one click";
}

TEST_F(InputTest, TheTopmostOfOverlappingCollidersGetsThePress) {
  struct Case {
    const char* name;
    const char* lowerLayer;
    int lowerOrder;
    const char* upperLayer;
    int upperOrder;
  };
  // "lower" is always created first, so without other differences "upper" wins by creation.
  const std::vector<Case> cases = {
      {"higher order", "Game", 5, "Game", 6},
      {"creation breaks a tie", "Game", 0, "Game", 0},
      {"the interface layer over the board whatever the order", "Game", 100, "UI", -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* lower = Tile("lower", {0, 0}, c.lowerLayer, c.lowerOrder);
    // Shifted by half a unit, it shares x from 0 to 0.5 with the lower tile: a press at 0.25 is on
    // both, one at -0.25 on the lower alone.
    GameObject* upper = Tile("upper", {0.5f, 0}, c.upperLayer, c.upperOrder);
    heard.clear();
    Press({0.25f, 0});
    Release({0.25f, 0});
    EXPECT_EQ(heard, (Events{"upper.Down", "upper.Up", "upper.Click"}));
    heard.clear();
    Press({-0.25f, 0});  // only the lower one is here
    EXPECT_EQ(heard, (Events{"lower.Down"}));
    Release({-0.25f, 0});
    // Both tiles must be gone before the next case, or its presses would meet leftovers in the
    // same places.
    Destroy(lower);
    Destroy(upper);
    world.Frame();
  }
}

TEST_F(InputTest, ACameraOfHigherDepthIsOnTop) {
  cameras.ui->depth = -1;  // now below the main camera: its layer no longer wins
  Tile("game", {0, 0}, "Game", 0);
  // Created second and on the UI layer, this tile would win by both other rules, so only the
  // camera's depth can give the press to the other one.
  Tile("ui", {0, 0}, "UI", 0);
  Press({0, 0});
  EXPECT_EQ(heard, (Events{"game.Down"}));
}

TEST_F(InputTest, EventsTheInterfaceTookDoNotReachTheWorld) {
  Tile("a", {0, 0});
  // The hook holds this by reference, so the test can switch between frames whether the interface
  // takes events.
  bool take = true;
  world.engine().AddHook(Engine::Hook::Ui, [&] {
    // The loop takes each event by reference because the mark must be set on the frame's own
    // events; a marked copy would change nothing.
    for (PointerEvent& e : Input::FrameEvents()) e.consumed = take;
  });
  Press({0, 0});
  Release({0, 0});
  EXPECT_TRUE(heard.empty());

  take = false;
  Press({0, 0});
  take = true;  // a dialog opened under the finger: the release still ends the press
  Release({0, 0});
  // The taken release still sends Up, so the tile is not left pressed, but it makes no click.
  EXPECT_EQ(heard, (Events{"a.Down", "a.Up"}));
}

TEST_F(InputTest, ReleaseAfterThePressedObjectIsDestroyedIsSafe) {
  GameObject* a = Tile("a", {0, 0});
  Press({0, 0});
  EXPECT_EQ(input.pressed(), a);
  Destroy(a);
  // The object goes away between press and release, so the input system must not keep using its
  // old pointer: the release then reaches nobody and pressed() reads null.
  world.Frame();
  Release({0, 0});
  EXPECT_EQ(heard, (Events{"a.Down"}));
  EXPECT_EQ(input.pressed(), nullptr);
}

TEST_F(InputTest, InactiveDisabledAndOffViewCollidersAreNotHit) {
  GameObject* hidden = Tile("hidden", {0, 0});
  hidden->SetActive(false);
  GameObject* off = Tile("off", {2, 0});
  off->GetComponent<BoxCollider2D>()->SetEnabled(false);
  GameObject* deaf = Tile("deaf", {-2, 0});
  deaf->GetComponent<Listener>()->SetEnabled(false);
  for (Vec2 p : {Vec2{0, 0}, Vec2{2, 0}, Vec2{-2, 0}}) {
    Press(p);
    Release(p);
  }
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(InputSystem::PickAt(Screen({-2, 0})), deaf) << "a disabled listener does not hide the collider";

  // In a wide window the view widens (3413 canvas units, 17.07 world units each side); a tile
  // drawn past the window's edge cannot be pressed beyond it.
  Tile("edge", {16.9f, 0});
  rec.SetWindowSize(1920, 1080);
  world.Frame();
  const Vec2 inGame = cameras.main->WorldToScreenPoint({17.0f, 0});
  const Vec2 inBar = cameras.main->WorldToScreenPoint({17.3f, 0});
  EXPECT_NE(InputSystem::PickAt(inGame), nullptr);
  EXPECT_EQ(InputSystem::PickAt(inBar), nullptr);
}

TEST_F(InputTest, CollidersTurnAndScaleWithTheirObjectOrUseAnExplicitBox) {
  GameObject* a = Tile("a", {0, 0});
  a->transform().SetLocalEulerAngles({0, 0, 45});  // a diamond reaching 0.707 along the axes
  // Half the diagonal of a unit square is 0.707, so 0.65 along the axis is inside. At (0.45, 0.45)
  // the coordinates add up to 0.9, more than 0.707, so that point is outside.
  EXPECT_EQ(InputSystem::PickAt(Screen({0.65f, 0})), a);
  EXPECT_EQ(InputSystem::PickAt(Screen({0.45f, 0.45f})), nullptr)
      << "inside the square's box, outside the diamond";
  a->transform().SetLocalScale({2, 2, 1});
  // Doubling the scale moves the tip to 1.414, so 1.3 now hits.
  EXPECT_EQ(InputSystem::PickAt(Screen({1.3f, 0})), a);

  GameObject* b = GameObject::Create("b");
  b->transform().SetLocalPosition({3, 3, 0});
  // The offset moves the centre from (3, 3) to (4, 3), so the box covers y from 2.5 to 3.5 and its
  // left edge lies on the object's own position.
  b->AddComponent<BoxCollider2D>(Vec2{2, 1})->offset = {1, 0};  // no sprite: x from 3 to 5
  EXPECT_EQ(InputSystem::PickAt(Screen({4.9f, 3.4f})), b);
  EXPECT_EQ(InputSystem::PickAt(Screen({2.9f, 3})), nullptr);
}

TEST_F(InputTest, FrameStateButtonsAndTheBackKey) {
  struct Watcher : Component {
    int backs = 0, downs = 0, ups = 0;
    bool held = false;
    void Update() override {
      // Adding the bool counts the frames in which the key reads as down, so a press that lasted
      // too long would show as 2 or more. The held flag is overwritten instead and shows the
      // latest frame.
      backs += Input::GetKeyDown(Key::Back);
      downs += Input::GetMouseButtonDown(0);
      ups += Input::GetMouseButtonUp(0);
      held = Input::GetMouseButton(0);
    }
  };
  auto* w = GameObject::Create("watcher")->AddComponent<Watcher>();
  Input::QueueKey(Key::Back);
  Input::QueuePointer(PointerEvent::Type::Down, {10, 20});
  world.Frame();
  EXPECT_EQ(w->backs, 1);
  EXPECT_TRUE(w->held);
  EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
  world.Frame(2);
  EXPECT_EQ(w->backs, 1) << "a key is down for one frame";
  EXPECT_EQ(w->downs, 1);
  EXPECT_TRUE(w->held);
  // Both events fall in one frame: the button reads as released, and the position is that of the
  // last event, not of the move.
  Input::QueuePointer(PointerEvent::Type::Move, {30, 40});
  Input::QueuePointer(PointerEvent::Type::Up, {35, 45});
  world.Frame();
  EXPECT_EQ(w->ups, 1);
  EXPECT_FALSE(w->held);
  EXPECT_EQ(Input::mousePosition(), (Vec2{35, 45}));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "out-of-range buttons read as up";
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Recording from a hook inside the frame is needed because key presses last one frame only.
    world.engine().AddHook(Engine::Hook::World, [this] { Record(); });
  }
  void Record() {
    for (const PointerEvent& e : Input::FrameEvents()) {
      const char* kind = e.type == PointerEvent::Type::Down ? "down"
                         : e.type == PointerEvent::Type::Up ? "up"
                                                            : "move";
      seen.push_back(std::to_string(Time::frameCount()) + " " + kind + " " + std::to_string(int(e.screen.x)) +
                     "," + std::to_string(int(e.screen.y)));
    }
    // Keys of one frame are recorded in the order of this table, not of the script: left, backtab,
    // enter in the script is seen as backtab, enter, left.
    const std::pair<Key, const char*> keys[] = {{Key::Back, "back"}, {Key::Tab, "tab"},     {Key::BackTab, "backtab"},
                                                {Key::Enter, "enter"}, {Key::Space, "space"}, {Key::Left, "left"},
                                                {Key::Right, "right"}, {Key::Up, "up"},       {Key::Down, "down"}};
    for (const auto& [key, name] : keys)
      if (Input::GetKeyDown(key)) seen.push_back(std::to_string(Time::frameCount()) + " " + name);
    // Focus is noted only when it changes, and after the pointer and key events of the same frame.
    if (Input::hasFocus() != focused) {
      focused = Input::hasFocus();
      seen.push_back(std::to_string(Time::frameCount()) + (focused ? " focus gained" : " focus lost"));
    }
  }
  // Steps frames as the program does: the script first gets the clock the frame will have.
  void Run(ScriptPlayer& s, int frames) {
    for (int i = 0; i < frames && !s.Finished(); ++i) {
      // The script gets the time at which the coming frame will stand, so with frames of 0.1
      // seconds an event at 0.1 arrives in frame 1.
      s.Pump(Time::unscaledTime() + world.backend().frameSeconds());
      world.Frame();
    }
  }
  TestWorld world{0.1f};
  RecordingRenderer rec{world.engine(), 540, 1200};  // game rectangle 540x960 at y 120, scale 0.5
  InputSystem input{world.engine()};
  std::vector<std::string> seen;
  bool focused = true;
};

}  // namespace

TEST_F(ScriptTest, EventsArriveAtTheirTimesInTheGameRectangle) {
  ScriptPlayer s;
  std::string error;
  ASSERT_TRUE(
      s.Parse("# demo\n"
              "0.1 down 0 0\n"
              "0.3 move 1080 1920   # corner\n"
              "0.3 up 1080 1920\n"
              "\n"
              "0.5 tap 540 960\n"
              "0.5 key back\n"
              "0.7 key left\n"
              "0.7 key backtab\n"
              "0.7 key enter\n"
              "0.7 focus lost\n"
              "0.75 focus gained\n"
              "0.8 end\n",
              error))
      << error;
  Run(s, 50);
  EXPECT_TRUE(s.Finished());
  EXPECT_FALSE(s.QuitRequested());
  // The 540 x 1200 window shows a 1080 x 2400 canvas from its top-left corner.
  EXPECT_EQ(seen, (std::vector<std::string>{"1 down 0,0", "3 move 540,960", "3 up 540,960",
                                            "5 down 270,480", "6 up 270,480", "6 back", "7 backtab", "7 enter",
                                            "7 left", "7 focus lost", "8 focus gained"}))
      << "a tap's release comes a frame later, and holds back what follows it";
  EXPECT_EQ(Time::frameCount(), 8) << "the script ends on the frame of its end line";
}

TEST_F(ScriptTest, EmptyScriptEndsAfterOneSecondAndQuitAsksToClose) {
  ScriptPlayer empty;
  std::string error;
  ASSERT_TRUE(empty.Parse("# nothing\n\n", error));
  Run(empty, 100);
  // One second at 0.1 seconds a frame is 10 frames, far below the limit of 100 given to Run.
  EXPECT_EQ(Time::frameCount(), 10);
  ScriptPlayer quit;
  ASSERT_TRUE(quit.Parse("0 quit", error));
  // Pumped directly, without a frame: time 0 is enough to reach an event at 0.
  quit.Pump(0);
  EXPECT_TRUE(quit.QuitRequested());
}

TEST(ScriptParse, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;  // a part of the expected message
  };
  const std::vector<Case> cases = {
      {"0 tap 1 1\nsoon tap 1 1\n", "line 2: expected a time"},
      {"-1 tap 1 1", "line 1: expected a time"},
      {"0.5 tap 1 1\n0.4 tap 1 1", "line 2: time 0.4 is earlier"},
      {"# c\n\n1 jump 3 4", "line 3: unknown event 'jump'"},
      {"1 tap 3", "line 1: 'tap' takes two numbers"},
      {"1 down 3 x", "line 1: 'down' takes two numbers"},
      {"1 up 2000 2000", "line 1: position 2000 2000 is outside"},
      {"1 key escape", "line 1: 'key' takes the key's name"},
      {"1 key", "line 1: 'key' takes the key's name"},
      {"1 focus away", "line 1: 'focus' takes lost or gained"},
      {"1", "line 1: expected an event"},
      {"1 end\n2 tap 1 1", "line 2: nothing may follow"},
      {"1 end now", "line 1: 'end' takes nothing"},
  };
  for (const Case& c : cases) {
    ScriptPlayer s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    EXPECT_TRUE(s.events().empty());
  }
  ScriptPlayer s;
  std::string error;
  EXPECT_FALSE(s.LoadFile("/nonexistent/script.txt", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}
