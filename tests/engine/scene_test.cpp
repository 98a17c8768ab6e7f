// Objects, components and their lifecycle, Ref<T>, templates, scenes and singletons.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/TestWorld.h"
#include "support/LogCapture.h"
#include "engine/scene/Template.h"

using namespace eng;

namespace {

// Drives engine objects through a headless world frame by frame and checks what becomes of them.
// Probe components report their lifecycle calls as "tag.Method" strings to the vector gEvents
// points at. The SceneTest fixture lends its own events member for the span of one test, so a test
// can compare whole call sequences and clear them between phases. Structural changes are made
// directly on objects, and world.Frame or world.Step then runs whatever the engine puts off, such
// as Start, Update, destruction and scene loads.
std::vector<std::string>* gEvents = nullptr;

struct Probe : Component {
  std::string tag = "probe";
  static void Note(const std::string& e) {
    // With no fixture active gEvents is null and the event is dropped. That also covers Probes
    // still alive when the world member is destroyed, since TearDown has run by then.
    if (gEvents) gEvents->push_back(e);
  }
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override { Note(tag + ".Start"); }
  void Update() override { Note(tag + ".Update"); }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
  std::vector<std::string> events;
  // Declared after events, so it is destroyed first, while the vector still exists.
  TestWorld world;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(SceneTest, LifecycleRunsInOrderAndStartComesBeforeFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  // Awake and OnEnable run inside AddComponent on an active object; Start is held back until the
  // first frame.
  EXPECT_EQ(events, (Events{"probe.Awake", "probe.OnEnable"}));
  world.Frame(2);
  EXPECT_EQ(events, (Events{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update", "probe.Update"}));
  events.clear();
  Destroy(go);
  EXPECT_TRUE(Object::Alive(go->Id())) << "destroy is carried out at the end of the frame";
  world.Frame();
  // Destroy was called before this frame, yet the Probe still gets one Update, because removal
  // comes at the frame's end, with OnDisable ahead of OnDestroy.
  EXPECT_EQ(events, (Events{"probe.Update", "probe.OnDisable", "probe.OnDestroy"}));
}

TEST_F(SceneTest, ActiveFlagDrivesEnableDisableAndInactiveObjectsAwakeLate) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  parent->SetActive(false);
  child->AddComponent<Probe>();
  EXPECT_TRUE(events.empty()) << "an inactive object's components wait for activation";
  world.Frame();
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  // Activating the parent reaches the child at once, without a frame in between. The Awake that
  // was held back at AddComponent now runs just before OnEnable.
  EXPECT_EQ(events, (Events{"probe.Awake", "probe.OnEnable"}));
  events.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by the parent's; activeInHierarchy is the one that takes
  // ancestors into account.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(events, (Events{"probe.OnDisable"}));
}

TEST_F(SceneTest, RefReadsNoneAfterDestroyEvenWhenTheSlotIsReused) {
  GameObject* go = GameObject::Create("a");
  Probe* p = go->AddComponent<Probe>();
  Ref<GameObject> rgo = go;
  Ref<Probe> rp = p;
  Destroy(go);
  world.Frame();
  EXPECT_FALSE(rgo);
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.Get(), nullptr);
  GameObject* again = GameObject::Create("b");  // may take the freed slot
  // If "b" did take the freed slot, the old Ref must still read as none rather than resolve to the
  // new object.
  EXPECT_FALSE(rgo);
  EXPECT_EQ(Ref<GameObject>(again).Get(), again);
}

TEST_F(SceneTest, DelayedDestroyRunsOnScaledTime) {
  GameObject* go = GameObject::Create("fx");
  Ref<GameObject> r = go;
  Destroy(go, 0.5f);
  // 0.45 s falls short of the 0.5 s delay; the next 0.05 s reaches it, and the object is gone by
  // the end of that step.
  world.Step(0.45f);
  EXPECT_TRUE(r);
  world.Step(0.05f);
  EXPECT_FALSE(r);
}

TEST_F(SceneTest, FindByChildNameAndPath) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel", root);
  GameObject* left = GameObject::Create("objLeft", panel);
  EXPECT_EQ(root->Find("Panel"), panel);
  EXPECT_EQ(root->Find("Panel/objLeft"), left);
  EXPECT_EQ(root->Find("Panel/missing"), nullptr);
  EXPECT_EQ(root->Find("objLeft"), nullptr) << "a name finds direct children only";
  EXPECT_EQ(GameObject::FindByName("objLeft"), left);
  panel->SetActive(false);
  EXPECT_EQ(GameObject::FindByName("objLeft"), nullptr) << "global lookup sees active objects only";
}

TEST_F(SceneTest, WorldAndLocalTransformsCompose) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  GameObject* child = GameObject::Create("c", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  const Vec3 w = child->transform().position();
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90 degrees to
  // (0,2,0) and moves to (10,2,0).
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  child->transform().SetPosition({0, 0, 0});
  // The inverse path: world zero lies at (-10,0,0) from the parent, turns back to (0,10,0) and
  // halves to (0,5,0).
  EXPECT_NEAR(child->transform().localPosition().y, 5, 1e-4);
  EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
  child->SetParent(nullptr);  // keeps its world position
  EXPECT_NEAR(child->transform().localPosition().x, 0, 1e-4);
  // The parent's scale of 2 is carried over to the child when it is detached, so its world size
  // stays as it was.
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-4);
}

TEST_F(SceneTest, TemplateBuildsAFreshTreeAndAwakeSeesRecipeFields) {
  // Here Awake must wait until the build function has set its fields, unlike a plain AddComponent
  // on an active object. Were it run inside AddComponent, the log would show "probe.Awake" instead
  // of "tile.Awake".
  Template t{"Tile", [](GameObject& root) {
               auto* p = root.AddComponent<Probe>();
               p->tag = "tile";  // set after AddComponent, as a recipe does
               GameObject::Create("Front", &root);
             }};
  GameObject* parent = GameObject::Create("Board");
  GameObject* a = Instantiate(t, Vec3{1, 2, 0}, parent);
  GameObject* b = Instantiate(t, parent);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_NE(a->Find("Front"), nullptr);
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(events, (Events{"tile.Awake", "tile.OnEnable", "tile.Awake", "tile.OnEnable"}));
}

namespace {
struct Keeper : Component {
  // Static, so it outlives any one test's world. Being a Ref, it reads as none once the Keeper it
  // names is destroyed.
  static inline Ref<Keeper> _instance;
  static Keeper* Instance() { return _instance.Get(); }
  void Awake() override { ClaimSingleton(_instance, this, true); }
};
// Registered under both scene names, so loading the second scene builds a second Keeper that has
// to give way to the first.
void BuildWithKeeper(Scene&) {
  GameObject::Create("Keeper")->AddComponent<Keeper>();
  GameObject::Create("Local")->AddComponent<Probe>();
}
}  // namespace

TEST_F(SceneTest, SceneLoadEndsOldObjectsButKeepsPersistentSingleton) {
  SceneManager::Register("Menu", BuildWithKeeper);
  SceneManager::Register("Game", BuildWithKeeper);
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  world.Frame();
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  // Held as a Ref, not a pointer, because it is read again after the object has ended.
  Ref<GameObject> local = world.Find("Local");
  ASSERT_TRUE(local);
  SceneManager::LoadScene("Game");
  world.Frame(2);
  EXPECT_FALSE(local) << "the old scene's objects end";
  EXPECT_EQ(Keeper::Instance(), first) << "the second copy destroyed itself";
  EXPECT_EQ(SceneManager::ActiveScene()->name(), "Game");
  int keepers = 0;
  // Both scenes are searched, as the surviving Keeper may be a root of either; a total of 1 also
  // rules out a leftover copy.
  for (Scene* s : {SceneManager::ActiveScene(), SceneManager::PersistentScene()})
    for (auto& r : s->roots()) keepers += r->name == "Keeper";
  EXPECT_EQ(keepers, 1);
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
  LogCapture log;
  SceneManager::Register("Menu", [](Scene&) {});
  SceneManager::LoadScene("Menu");
  world.Frame();
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  world.Frame();
  EXPECT_EQ(SceneManager::ActiveScene()->name(), "Menu");
  // The capture began before "Menu" was loaded, so one line in all means the good load logged
  // nothing. ASSERT stops the test before lines[0] would index an empty list.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Nowhere"), std::string::npos);
}

TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
  SceneManager::Register("Game", [](Scene&) { GameObject::Create("GameRoot"); });
  auto op = SceneManager::LoadSceneAsync("Game");
  ASSERT_TRUE(op);
  // Cleared before the first frame runs, so loading stops at 0.9 and the scene's build function is
  // not run until the flag is set again.
  op->allowSceneActivation = false;
  world.Frame(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.Find("GameRoot"), nullptr);
  op->allowSceneActivation = true;
  world.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(world.Find("GameRoot"), nullptr);
}

TEST_F(SceneTest, ComponentsMadeOrDestroyedDuringUpdateAreSafe) {
  struct Spawner : Component {
    int frames = 0;
    // Adds a component and an object and condemns its own object while the engine is going through
    // the updates. Each new Spawner has its own frames count, starting at 0.
    void Update() override {
      if (++frames > 3) return;
      GameObject* g = GameObject::Create("spawned");
      g->AddComponent<Spawner>();
      Destroy(gameObject());
    }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  world.Frame(6);
  int alive = 0;
  for (auto& r : SceneManager::ActiveScene()->roots()) alive += r->name == "spawned";
  // A lower bound, so the test does not depend on whether a spawned component is first updated in
  // the frame that made it or in the next.
  EXPECT_GE(alive, 1);
}

// Update visits only started components that are active and enabled, in creation order
// whatever order they were switched in; one switched on during the pass by a component before
// it still updates in that pass, one switched off is skipped; one that never started while
// inactive starts once its object is activated, also by a move under an active parent.
// A component that switches itself off (or destroys its object) in its Update does not take
// the next component's Update of that frame with it; a component with only a LateUpdate still
// gets it every frame.
TEST_F(SceneTest, AComponentLeavingDuringItsUpdateLeavesTheNextOneItsTurn) {
  struct Quitter : Probe {
    bool destroy = false;
    void Update() override {
      Probe::Update();
      if (destroy)
        Destroy(gameObject());
      else
        SetEnabled(false);
    }
  };
  struct Late : Component {
    void LateUpdate() override { Probe::Note("late.LateUpdate"); }
  };
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    events.clear();
    auto* first = GameObject::Create("first")->AddComponent<Quitter>();
    first->tag = "first";
    first->destroy = destroy;
    GameObject::Create("next")->AddComponent<Probe>()->tag = "next";
    GameObject::Create("late")->AddComponent<Late>();
    world.Frame(2);  // the first frame starts all three and the quitter leaves in its Update
    EXPECT_EQ(std::count(events.begin(), events.end(), "first.Update"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "next.Update"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "late.LateUpdate"), 2);
    for (const char* name : {"first", "next", "late"})
      if (GameObject* go = GameObject::FindByName(name)) Destroy(go);
    world.Frame();
  }
}

TEST_F(SceneTest, UpdateFollowsCreationOrderThroughEnablingAndMoves) {
  struct Switcher : Probe {
    Component* target = nullptr;
    bool on = true;
    void Update() override {
      Probe::Update();
      if (target) target->SetEnabled(on);
      target = nullptr;
    }
  };
  GameObject* holder = GameObject::Create("holder");
  holder->SetActive(false);
  auto* a = GameObject::Create("a")->AddComponent<Switcher>();
  a->tag = "a";
  auto* b = GameObject::Create("b")->AddComponent<Probe>();
  b->tag = "b";
  auto* c = GameObject::Create("c")->AddComponent<Probe>();
  c->tag = "c";
  GameObject* later = GameObject::Create("d", holder);
  auto* d = later->AddComponent<Probe>();
  d->tag = "d";
  world.Frame();
  struct Case {
    const char* what;
    std::function<void()> before;
    Events updates;
  };
  const Case cases[] = {
      {"all running", [] {}, {"a", "b", "c"}},
      {"c then b switched off", [&] { c->SetEnabled(false), b->SetEnabled(false); }, {"a"}},
      {"c then b switched on again", [&] { c->SetEnabled(true), b->SetEnabled(true); }, {"a", "b", "c"}},
      {"a switches b off during the pass", [&] { a->target = b, a->on = false; }, {"a", "c"}},
      {"a switches b on during the pass", [&] { a->target = b, a->on = true; }, {"a", "b", "c"}},
      {"d moved under an active parent", [&] { later->SetParent(nullptr); }, {"a", "b", "c", "d"}},
      {"d moved back under the inactive one", [&] { later->SetParent(holder); }, {"a", "b", "c"}},
  };
  for (const Case& k : cases) {
    k.before();
    events.clear();
    world.Frame();
    Events updates;
    for (const std::string& e : events)
      if (e.ends_with(".Update")) updates.push_back(e.substr(0, e.find('.')));
    EXPECT_EQ(updates, k.updates) << k.what;
    EXPECT_EQ(later->activeInHierarchy(), later->parent() == nullptr) << k.what;
  }
}

// An engine kept in a static is destroyed at exit, after statics made later than it; the objects
// it still owns must find the registry of handles alive then.
TEST(SceneExit, EngineInAStaticEndsCleanlyAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing made before the engine
  // The block runs in a child process. std::exit runs the destructors of statics, so a crash while
  // the engine is torn down would change the exit code from 0. The empty pattern accepts any error
  // output.
  EXPECT_EXIT(
      {
        static Engine engine;
        GameObject* root = GameObject::Create("Board");
        for (int i = 0; i < 50; ++i) GameObject::Create("tile", root)->AddComponent<Probe>();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
