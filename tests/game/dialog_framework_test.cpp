// The dialog framework: the slides in and out with their eases and clocks, the order and timing
// of the four hooks, the registry's current kind, the requests it refuses, and the native-ad
// anchor. The dialogs here are the tests' own: a backdrop with a panel that records its hooks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/PopDlgBase.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "platform/OrvanAdSDK.h"
#include "support/LogCapture.h"

using game::DlgManage;
using game::DlgType;
using game::PopDlgBase;

namespace {

// Frames of 1/64 s, so a 0.25 s slide is exactly 16 frames.
constexpr float kFrame = 1.f / 64;
// Tied to kFrame: 0.25 * 64 = 16. A step of 1/64 is exact in binary, so sixteen of them add up to
// 0.25 without rounding, and a hook can be expected on one exact frame.
constexpr int kSlideFrames = 16;
constexpr float kWidth = 1080;  // the backdrop fills the canvas
constexpr float kPanelY = 120;  // the panel rests at (0, 120)

// One hook run, with the frame it ran in, so a test can measure the distance between two hooks as
// well as their order.
struct HookCall {
  std::string hook;
  int64_t frame;
};

class HookDialog : public PopDlgBase {
 public:
  // Points at the fixture's list and is not owned. It has to be set before the first request,
  // because Note() uses it without a null check.
  std::vector<HookCall>* calls = nullptr;
  int nAwake = 0;

  void Awake() override { ++nAwake; }
  void PopBegin() override { Note("PopBegin"); }
  void PopEnd() override { Note("PopEnd"); }
  void PushBegin() override { Note("PushBegin"); }
  void PushEnd() override { Note("PushEnd"); }

 private:
  // Both dialogs write to one list, so the object's name goes in front to keep "Pause.PopEnd" and
  // "Win.PopEnd" apart.
  void Note(const char* hook) { calls->push_back({name() + "." + hook, eng::Time::frameCount()}); }
};

class DialogFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadScene("DialogScene", [this](eng::Scene&) {
      eng::CreateStandardCameras();
      eng::GameObject* canvas = eng::ui::CreateCanvas("Canvas")->gameObject();
      pause = MakeDialog("Pause", canvas);
      win = MakeDialog("Win", canvas);
      eng::GameObject* bare = eng::ui::CreateRect("Bare", canvas)->gameObject();
      bare->SetActive(false);
      registry = eng::GameObject::Create("DlgManage")->AddComponent<DlgManage>();
      registry->dlgPause = pause->gameObject();
      registry->dlgWin = win->gameObject();
      registry->dlgShop = bare;  // a dialog object without the dialog base
    });
    world.Frame();  // the registry's start-up
  }

  // Builds a hidden dialog: a backdrop stretched over the canvas, and in it a panel that PanelX()
  // later finds by the name "obj".
  HookDialog* MakeDialog(const std::string& dlgName, eng::GameObject* canvas) {
    eng::RectTransform* root = eng::ui::CreateRect(dlgName, canvas);
    // The slide distance is the backdrop's width, so stretching it is what makes kWidth the
    // expected starting offset.
    root->Stretch();
    eng::RectTransform* panel = eng::ui::CreateRect("obj", root->gameObject(), {900, 600});
    panel->anchoredPosition = {0, kPanelY};
    panel->gameObject()->transform().SetLocalPosition({0, kPanelY, 0});
    // Hidden before the component is added, so Awake() waits for the first opening. Added to an
    // active root, it would run here and the nAwake checks would no longer prove anything about
    // opening.
    root->gameObject()->SetActive(false);
    auto* dlg = root->gameObject()->AddComponent<HookDialog>();
    dlg->calls = &calls;
    return dlg;
  }

  static float PanelX(PopDlgBase* dlg) {
    return dlg->gameObject()->Find("obj")->transform().localPosition().x;
  }
  // Drops the frame numbers, so the order of the hooks can be compared on its own.
  std::vector<std::string> Hooks() const {
    std::vector<std::string> out;
    for (const HookCall& c : calls) out.push_back(c.hook);
    return out;
  }
  // Both trailing flags are true here and in Close(), which gives the slide. Tests that want none
  // clear the fourth argument when opening and the third when closing.
  void Open(DlgType type) { registry->ShowDlg(type, true, true, true); }
  void Close(DlgType type) { registry->ShowDlg(type, false, true, true); }

  eng::TestWorld world{kFrame};
  eng::RecordingRenderer renderer{world.engine(), 540, 960};
  eng::InputSystem input{world.engine()};
  std::vector<HookCall> calls;
  HookDialog* pause = nullptr;
  HookDialog* win = nullptr;
  DlgManage* registry = nullptr;
};

}  // namespace

TEST_F(DialogFramework, OpeningSlidesThePanelInFromTheRightWithASmallOvershoot) {
  // Taken before the request, to show that PopBegin does not wait for the next frame.
  const int64_t asked = eng::Time::frameCount();
  EXPECT_EQ(registry->ShowDlg(DlgType::PAUSE, true, true, true), pause);
  EXPECT_EQ(Hooks(), std::vector<std::string>{"Pause.PopBegin"});
  EXPECT_EQ(calls[0].frame, asked) << "PopBegin runs within the request";
  EXPECT_EQ(pause->nAwake, 1) << "the dialog's own start-up ran when its root first became active";
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_TRUE(pause->IsActive());
  EXPECT_TRUE(pause->IsMoving());
  EXPECT_FLOAT_EQ(PanelX(pause), kWidth) << "one backdrop width to the right";

  // Covers frames 1 to 15. The sixteenth is stepped separately, because it ends the movement and
  // brings PopEnd.
  for (int f = 1; f < kSlideFrames; ++f) {
    world.Frame();
    const float t = static_cast<float>(f) / kSlideFrames;
    // The ease runs from 0 to 1 while x runs from 1080 to 0. Where the ease goes above 1, x turns
    // negative: the panel passes its resting place to the left and comes back.
    EXPECT_NEAR(PanelX(pause), kWidth * (1 - eng::ease::OutBack(t, 1.03f)), 0.05f) << "frame " << f;
    EXPECT_TRUE(pause->IsMoving());
  }
  EXPECT_EQ(calls.size(), 1u) << "PopEnd waits for the whole slide";
  world.Frame();
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Pause.PopBegin", "Pause.PopEnd"}));
  EXPECT_EQ(calls[1].frame - calls[0].frame, kSlideFrames) << "0.25 s after PopBegin";
  EXPECT_FALSE(pause->IsMoving());
  EXPECT_FLOAT_EQ(PanelX(pause), 0);
  // The slide moves the panel along x only; its resting height has to survive it.
  EXPECT_FLOAT_EQ(pause->gameObject()->Find("obj")->transform().localPosition().y, kPanelY);
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::PAUSE);
}

TEST_F(DialogFramework, ClosingSlidesThePanelOutToTheLeftOnRealTime) {
  Open(DlgType::PAUSE);
  world.Frame(kSlideFrames);
  calls.clear();
  eng::Time::SetTimeScale(0);  // the game is frozen; the dialog still leaves

  EXPECT_EQ(registry->ShowDlg(DlgType::PAUSE, false, true, true), pause);
  EXPECT_EQ(Hooks(), std::vector<std::string>{"Pause.PushBegin"});
  EXPECT_FALSE(pause->IsActive()) << "cleared by the request";
  EXPECT_TRUE(pause->IsMoving());
  // The kind is given up with the request, not at the end of the slide, so for sixteen frames a
  // dialog is still visible while the registry already says NONE.
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::NONE);
  for (int f = 1; f < kSlideFrames; ++f) {
    world.Frame();
    const float t = static_cast<float>(f) / kSlideFrames;
    // This ease dips below 0 first, so the panel backs up to the right before it leaves. At frame
    // 4, t is 0.25 and the ease about -0.064, which puts x near +69.
    EXPECT_NEAR(PanelX(pause), -kWidth * eng::ease::InBack(t, 1.70158f), 0.05f) << "frame " << f;
  }
  EXPECT_TRUE(pause->gameObject()->activeSelf()) << "the backdrop stays until the slide ends";
  world.Frame();
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Pause.PushBegin", "Pause.PushEnd"}));
  EXPECT_EQ(calls[1].frame - calls[0].frame, kSlideFrames);
  EXPECT_FLOAT_EQ(PanelX(pause), -kWidth);
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_FALSE(pause->IsMoving());
  // The time scale is static, so it is put back here rather than left frozen for whatever runs
  // next.
  eng::Time::SetTimeScale(1);
}

TEST_F(DialogFramework, WithoutTheSlideBothHooksOfAPairRunWithinTheRequest) {
  EXPECT_EQ(registry->ShowDlg(DlgType::WIN, true, true, false), win);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Win.PopBegin", "Win.PopEnd"}));
  EXPECT_FLOAT_EQ(PanelX(win), 0);
  EXPECT_FALSE(win->IsMoving());
  EXPECT_TRUE(win->IsActive());

  calls.clear();
  // The third argument is the one that switches the slide off for a closing; the fourth stays true
  // and makes no difference here.
  EXPECT_EQ(registry->ShowDlg(DlgType::WIN, false, false, true), win);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Win.PushBegin", "Win.PushEnd"}));
  EXPECT_FALSE(win->gameObject()->activeSelf());
  EXPECT_FALSE(win->IsMoving()) << "left as it was";
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::NONE);
  // Twice the length of a slide, so a hook that had been put off by one would show up in the
  // count.
  world.Frame(2 * kSlideFrames);
  EXPECT_EQ(calls.size(), 2u) << "nothing runs later";
}

TEST_F(DialogFramework, TheHooksOfAFullOpenAndCloseComeInOrderASlideApart) {
  Open(DlgType::PAUSE);
  // Sixteen frames of slide and ten at rest, which is the gap of 10 expected between PopEnd and
  // PushBegin.
  world.Frame(kSlideFrames + 10);
  Close(DlgType::PAUSE);
  world.Frame(kSlideFrames);
  ASSERT_EQ(Hooks(),
            (std::vector<std::string>{"Pause.PopBegin", "Pause.PopEnd", "Pause.PushBegin", "Pause.PushEnd"}));
  EXPECT_EQ(calls[1].frame - calls[0].frame, kSlideFrames);
  EXPECT_EQ(calls[2].frame - calls[1].frame, 10);
  EXPECT_EQ(calls[3].frame - calls[2].frame, kSlideFrames);

  calls.clear();
  Open(DlgType::PAUSE);
  // The closing left the panel at -1080. The opening has to place it at +1080 itself rather than
  // go on from there.
  EXPECT_FLOAT_EQ(PanelX(pause), kWidth) << "a second opening starts from the right again";
  world.Frame(kSlideFrames);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Pause.PopBegin", "Pause.PopEnd"}));
  EXPECT_EQ(pause->nAwake, 1);
}

TEST_F(DialogFramework, RequestsThatChangeNothingReturnNothingAndRunNoHook) {
  Open(DlgType::PAUSE);
  world.Frame(kSlideFrames);
  calls.clear();
  LogCapture log;

  struct Case {
    std::string name;
    DlgType type;
    bool blShow;
  };
  const std::vector<Case> cases = {
      {"opening an open dialog", DlgType::PAUSE, true},
      {"closing a hidden dialog", DlgType::WIN, false},
      {"a kind the scene lacks", DlgType::GAMEOVER, true},
      {"NONE", DlgType::NONE, true},
      {"a value past the kinds", static_cast<DlgType>(17), true},
      {"a negative value", static_cast<DlgType>(-1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(registry->ShowDlg(c.type, c.blShow, true, true), nullptr) << c.name;
    EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::PAUSE) << c.name << ": still the dialog on top";
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.lines.empty()) << "refusals are ordinary: " << log.lines.front();
  EXPECT_TRUE(pause->IsActive());
  EXPECT_FALSE(win->gameObject()->activeSelf());

  EXPECT_EQ(registry->ShowDlg(DlgType::SHOP, true, true, true), nullptr);
  EXPECT_TRUE(log.Contains("'Bare' (kind 5) carries no PopDlgBase"));
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::PAUSE);
}

TEST_F(DialogFramework, ClosingADialogOverAnotherLeavesTheFirstOpenAndNamedOnTop) {
  Open(DlgType::PAUSE);
  world.Frame(kSlideFrames);
  Open(DlgType::WIN);
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::WIN);
  world.Frame(kSlideFrames);
  Close(DlgType::WIN);
  world.Frame(kSlideFrames);
  EXPECT_FALSE(win->gameObject()->activeSelf());
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_TRUE(pause->IsActive());
  EXPECT_FLOAT_EQ(PanelX(pause), 0);
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::PAUSE);
  Close(DlgType::PAUSE);
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::NONE) << "from the close request on";
}

// Whatever order stacked dialogs open and close in, and whichever way (with the slide, at once,
// or by the dialog itself without the registry), the current kind is the one on top.
TEST_F(DialogFramework, TheCurrentKindIsAlwaysTheDialogOnTop) {
  HookDialog* extra = MakeDialog("Extra", pause->gameObject()->parent());
  registry->dlgRating = extra->gameObject();
  struct Step {
    const char* what;
    std::function<void()> act;
    DlgType top;
  };
  const Step steps[] = {
      {"pause", [this] { Open(DlgType::PAUSE); }, DlgType::PAUSE},
      {"win over it", [this] { Open(DlgType::WIN); }, DlgType::WIN},
      {"rating at once over both", [this] { registry->ShowDlg(DlgType::RATING, true, true, false); },
       DlgType::RATING},
      {"the middle one closes", [this] { Close(DlgType::WIN); }, DlgType::RATING},
      {"the top one closes at once", [this] { registry->ShowDlg(DlgType::RATING, false, false, true); },
       DlgType::PAUSE},
      {"win again", [this] { Open(DlgType::WIN); }, DlgType::WIN},
      {"win closes itself", [this] { win->HidePop(false); }, DlgType::PAUSE},
      {"a refused request", [this] { Close(DlgType::RATING); }, DlgType::PAUSE},
      {"the last one closes", [this] { Close(DlgType::PAUSE); }, DlgType::NONE},
  };
  for (const Step& st : steps) {
    st.act();
    EXPECT_EQ(registry->GetCurrentDlgType(), st.top) << st.what;
    world.Frame(kSlideFrames + 1);
    EXPECT_EQ(registry->GetCurrentDlgType(), st.top) << st.what << ", once the slides are over";
  }
}

// The back key belongs to the dialog on top: it closes that one (or presses its close button)
// and nothing beneath sees the key; with no dialog open the key reaches the screen.
TEST_F(DialogFramework, TheBackKeyClosesTheTopDialogFirstAndOnlyThen) {
  int nScreenBack = 0;
  struct Screen : eng::Component {
    int* n = nullptr;
    void Update() override {
      if (eng::Input::GetKeyDown(eng::Key::Back)) ++*n;
    }
  };
  eng::GameObject::Create("Screen")->AddComponent<Screen>()->n = &nScreenBack;
  // The win dialog has a close button of its own; the pause dialog has none.
  eng::GameObject* closeGo = eng::ui::CreateRect("btClose", win->gameObject()->Find("obj"), {100, 100})->gameObject();
  auto* btClose = closeGo->AddComponent<eng::Button>();
  int nClosePressed = 0;
  btClose->onClick.AddListener([&] {
    ++nClosePressed;
    Close(DlgType::WIN);
  });
  auto back = [&] {
    eng::Input::QueueKey(eng::Key::Back);
    world.Frame();
  };
  Open(DlgType::PAUSE);
  Open(DlgType::WIN);
  world.Frame(kSlideFrames);
  back();
  EXPECT_EQ(nClosePressed, 1) << "the top dialog's close button";
  EXPECT_FALSE(win->IsActive());
  EXPECT_TRUE(pause->IsActive());
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::PAUSE);
  back();  // during the win dialog's closing slide: the pause dialog is on top
  EXPECT_FALSE(pause->IsActive()) << "without a close button the dialog is closed";
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::NONE);
  EXPECT_EQ(nScreenBack, 0) << "the screen beneath never saw the key";
  world.Frame(kSlideFrames);
  back();
  EXPECT_EQ(nScreenBack, 1);
  EXPECT_EQ(nClosePressed, 1);

  // A close button that takes no presses now keeps the dialog: the key does nothing.
  Open(DlgType::WIN);
  world.Frame(kSlideFrames);
  btClose->SetInteractable(false);
  back();
  EXPECT_TRUE(win->IsActive());
  EXPECT_EQ(nScreenBack, 1);
}

TEST_F(DialogFramework, AClosingAskedForDuringTheOpeningSlideLeavesFromWhereThePanelIs) {
  Open(DlgType::PAUSE);
  // Six of sixteen frames: the panel is still about 101 units right of its resting place, before
  // the overshoot, so the check for a positive x holds.
  world.Frame(6);
  const float x = PanelX(pause);
  ASSERT_GT(x, 0);
  Close(DlgType::PAUSE);
  EXPECT_FLOAT_EQ(PanelX(pause), x) << "stopped where it was";
  world.Frame(1);
  // The closing takes its full sixteen frames from wherever it starts, so the path is x plus the
  // eased share of the distance from x to -1080, not the usual path from 0.
  EXPECT_NEAR(PanelX(pause), x + (-kWidth - x) * eng::ease::InBack(1.f / kSlideFrames), 0.05f);
  world.Frame(kSlideFrames - 1);
  EXPECT_FLOAT_EQ(PanelX(pause), -kWidth);
  // Long enough for the interrupted opening to have reached its end, had it still been running.
  world.Frame(2 * kSlideFrames);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Pause.PopBegin", "Pause.PushBegin", "Pause.PushEnd"}))
      << "the interrupted opening never reaches PopEnd";
  EXPECT_FALSE(pause->IsMoving());
}

TEST_F(DialogFramework, AnOpeningAskedForDuringTheClosingSlideIsRefused) {
  Open(DlgType::PAUSE);
  world.Frame(kSlideFrames);
  Close(DlgType::PAUSE);
  world.Frame(8);
  EXPECT_EQ(registry->ShowDlg(DlgType::PAUSE, true, true, true), nullptr);
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::NONE) << "the leaving dialog is not open";
  world.Frame(8);
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_EQ(registry->ShowDlg(DlgType::PAUSE, true, true, true), pause) << "accepted once it has gone";
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Pause.PopBegin", "Pause.PopEnd", "Pause.PushBegin",
                                               "Pause.PushEnd", "Pause.PopBegin"}));
}

TEST_F(DialogFramework, AClosingAtOnceDuringTheOpeningSlideEndsTheSlideToo) {
  Open(DlgType::PAUSE);
  world.Frame(6);
  // Closing without a slide hides the root within the call. The opening slide has to be stopped
  // with it, or PopEnd would arrive later on a hidden dialog.
  EXPECT_EQ(registry->ShowDlg(DlgType::PAUSE, false, false, true), pause);
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_FALSE(pause->IsMoving()) << "nothing moves any more";
  world.Frame(2 * kSlideFrames);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Pause.PopBegin", "Pause.PushBegin", "Pause.PushEnd"}))
      << "no PopEnd on a hidden dialog";
}

TEST_F(DialogFramework, TheNewestRegistryIsTheLiveOneAndStartsWithNoKind) {
  EXPECT_EQ(DlgManage::Instance(), registry);
  EXPECT_EQ(registry->GetCurrentDlgType(), DlgType::NONE);
  Open(DlgType::PAUSE);

  DlgManage* later = eng::GameObject::Create("DlgManage2")->AddComponent<DlgManage>();
  EXPECT_EQ(DlgManage::Instance(), later);
  // Set before the new registry has had its first frame, to show that its start-up writes NONE
  // over an earlier value.
  later->m_currentDlgType = DlgType::WIN;
  world.Frame();
  EXPECT_EQ(later->GetCurrentDlgType(), DlgType::NONE) << "set again when its start-up finishes";
  // No dialog was assigned to this registry, so it cannot close the pause dialog that was opened
  // through the first one.
  EXPECT_EQ(later->ShowDlg(DlgType::PAUSE, false, true, true), nullptr) << "its fields are its own";
}

// Both cases are chosen to land on the same height: (960 + 300) / 2 = 630 from the canvas, and 480
// + 3 * 50 = 630 from the world.
TEST_F(DialogFramework, TheNativeAdGoesToTheAnchorsHeightInPixelsFromTheBottom) {
  struct Case {
    std::string name;
    bool onCanvas;
    eng::Vec3 at;  // canvas point, or world point seen by the main camera
    float flYPos;  // on the 540 x 960 window
  };
  const std::vector<Case> cases = {
      {"anchor on the backdrop", true, {0, 300, 0}, 630},  // canvas y 960 + 300, at half size
      {"anchor in the world", false, {0, 3, 0}, 630},      // 3 units above the centre at 50 px each
  };
  for (const Case& c : cases) {
    Open(DlgType::PAUSE);
    eng::GameObject* top = nullptr;
    if (c.onCanvas) {
      eng::RectTransform* rect = eng::ui::CreateRect("top", pause->gameObject());
      rect->anchoredPosition = {c.at.x, c.at.y};
      top = rect->gameObject();
    } else {
      top = eng::GameObject::Create("top");
      top->transform().SetPosition(c.at);
      // Set only for the world anchor and not taken back, so a backdrop case placed after this one
      // would run with the camera still set.
      pause->cameraPop = eng::Camera::main();
    }
    pause->transTop = top;
    // The ad record is static and keeps counting across cases, so the check is on the increase and
    // not on a total.
    const int before = game::OrvanAdSDK::LastNativeAd().nCount;
    pause->ShowNativeAd(2, "pause");
    EXPECT_EQ(game::OrvanAdSDK::LastNativeAd().nCount, before + 1) << c.name;
    EXPECT_NEAR(game::OrvanAdSDK::LastNativeAd().flYPos, c.flYPos, 0.5f) << c.name;
    EXPECT_EQ(game::OrvanAdSDK::LastNativeAd().nAdType, 2) << c.name;
    eng::Destroy(top);
    // Closed without a slide, so the dialog is fully gone and the next case's opening is not
    // refused.
    registry->ShowDlg(DlgType::PAUSE, false, false, true);
    world.Frame();
  }
}
