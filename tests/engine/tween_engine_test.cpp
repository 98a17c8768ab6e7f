// Tweens driven by the engine loop on scene objects.

#include <gtest/gtest.h>

#include "engine/backend/headless/TestWorld.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

using namespace eng;

// Starts tweens on objects in a headless world, steps its clock and reads the results back from
// the transforms and render components. world.Step alone drives the tweens; no test updates
// TweenManager by hand. Values in mid-flight are compared with a tolerance, while end values must
// match exactly, because a finished tween has to land on its target. Later tests cover how tweens
// end early: through a kill by target id, or with the object they act on.
TEST(TransformTweens, MoveScaleAndPathRunOnTheEngineClock) {
  TestWorld world;
  GameObject* go = GameObject::Create("tile");
  Tweens::Move(*go, {3, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Tweens::Scale(*go, 2.f, 0.5f).SetEase(Ease::Linear);
  world.Step(0.25f);
  EXPECT_NEAR(go->transform().position().x, 1.5f, 1e-3);
  world.Step(0.25f);
  EXPECT_EQ(go->transform().position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(go->transform().localScale(), (Vec3{2, 2, 2}));
  Tweens::Path(*go, {{3, 1, 0}, {0, 1, 0}}, 0.2f, PathTiming::PerPoint).SetEase(Ease::Linear);
  world.Step(0.2f);
  EXPECT_NEAR(go->transform().position().y, 1, 1e-3);
  world.Step(0.2f);
  EXPECT_EQ(go->transform().position(), (Vec3{0, 1, 0}));
}

TEST(TransformTweens, LocalAxisMovesLeaveTheOtherAxisAlone) {
  TestWorld world;
  GameObject* go = GameObject::Create("panel");
  go->transform().SetLocalPosition({0, 7, 0});
  Tweens::LocalMoveX(*go, 5, 0.1f);
  world.Step(0.1f);
  // The y of 7 was set before the tween and must survive it; the next move likewise has to keep x
  // at 5.
  EXPECT_EQ(go->transform().localPosition(), (Vec3{5, 7, 0}));
  Tweens::LocalMoveY(*go, -1, 0.1f);
  world.Step(0.1f);
  EXPECT_EQ(go->transform().localPosition(), (Vec3{5, -1, 0}));
}

TEST(TransformTweens, DestroyedTargetStopsItsTweensAndKillTargetStopsAll) {
  TestWorld world;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  bool completed = false;
  Tweens::Move(*a, {1, 0, 0}, 1.f).OnComplete([&] { completed = true; });
  Tweens::Move(*b, {1, 0, 0}, 1.f);
  Tweens::Scale(*b, 3.f, 1.f);
  world.Step(0.2f);
  Destroy(a);
  // Counts b's Move and Scale; a's tween is not included, as it has another target.
  EXPECT_EQ(TweenManager::Instance().KillTarget(b->Id()), 2);
  // Long enough to finish a's move, which had 0.8 s left, so completed staying false shows that
  // losing the target does not count as completion.
  world.Step(1.f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST(TransformTweens, UnscaledTweenRunsWhileTheGameIsPaused) {
  TestWorld world;
  GameObject* go = GameObject::Create("dlg");
  // SetUpdate(true) makes this tween ignore the time scale. The y tween keeps the default and
  // stays at 0 while the scale is 0.
  Tweens::LocalMoveX(*go, -10, 0.25f).SetUpdate(true);
  Tweens::LocalMoveY(*go, 10, 0.25f);
  Time::SetTimeScale(0);
  world.Step(0.3f);
  EXPECT_EQ(go->transform().localPosition(), (Vec3{-10, 0, 0}));
}

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/ui/Image.h"

TEST(RenderTweens, FadeAndFillReachTheirEndAndDieWithTheComponent) {
  TestWorld world;
  auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
  auto* img = GameObject::Create("i")->AddComponent<Image>();
  // Gives the tween a known start: from 1 to 0 in 0.3 s, linear, it is at 0.5 after 0.15 s.
  img->fillAmount = 1;
  Tweens::Fade(*sr, 0.f, 0.3f);
  Tweens::FillAmount(*img, 0.f, 0.3f).SetEase(Ease::Linear);
  world.Step(0.15f);
  EXPECT_NEAR(img->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(sr->color.r, 1.f) << "a fade changes only alpha";
  world.Step(0.15f);
  EXPECT_EQ(sr->color.a, 0.f);
  EXPECT_EQ(img->fillAmount, 0.f);
  Tweens::Fade(*sr, 1.f, 1.f);
  Destroy(sr->gameObject());
  world.Step(1.f);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}
