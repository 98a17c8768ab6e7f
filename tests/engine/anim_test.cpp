// Skeleton data, keyframe sampling, the animation state's tracks and events, the component
// that poses bone objects, and the gift box skeleton.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/GiftBox.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// In frames, 0.5 s is 32, 0.25 s is 16 and 0.125 s is 8, and adding the step up brings no rounding
// error. With a step such as 1/60 the sum could fall just short of a key and move an expected
// event by a frame.
constexpr float kFrame = 1.f / 64;  // exact in binary: keyframe times below fall on frames

// body (setup at x = 1, scale 2) carries arm (setup rotation 10).
//   move   0.5 s: body slides 0 -> +2 in x and widens 1 -> 1.5 times; arm holds 0 then jumps to
//          +90 at 0.25 (stepped)
//   spin   0.25 s: arm turns 0 -> 360
//   fade   0.125 s: body alpha 1 -> 0, body pushed up by 5
std::shared_ptr<SkeletonData> TestSkeleton() {
  // Keyed values are relative to the setup pose: positions and rotations are added to it, scales
  // multiply it. At the end of "move" the body is at x = 1 + 2 = 3 with x scale 2 * 1.5 = 3, and
  // the arm is at 10 + 90 = 100 degrees.
  auto d = std::make_shared<SkeletonData>();
  d->name = "test";
  d->AddBone({.name = "body", .position = {1, 0}, .scale = {2, 2}});
  d->AddBone({.name = "arm", .rotation = 10}, "body");
  d->AddAnimation("move", 0.5f)
      .Move("body", {{0, Vec2{0, 0}}, {0.5f, Vec2{2, 0}}})
      .Scale("body", {{0, Vec2{1, 1}}, {0.5f, Vec2{1.5f, 1}}})
      .Rotate("arm", {{0, 0.f, Curve::Stepped()}, {0.25f, 90.f}});
  // The angles are blended as plain numbers, so 0 to 360 is a full turn and not a standstill: 180
  // after 8 frames.
  d->AddAnimation("spin", 0.25f).Rotate("arm", {{0, 0.f}, {0.25f, 360.f}});
  // The single position key holds for the whole animation. It sets x as well as y, so on a higher
  // track it also cancels the x slide of "move".
  d->AddAnimation("fade", 0.125f).Alpha("body", {{0, 1.f}, {0.125f, 0.f}}).Move("body", {{0, Vec2{0, 5}}});
  return d;
}

// What the events of a state looked like, with the frame each came on.
struct Recorder {
  struct Ev {
    std::string kind;
    int track;
    std::string anim;
    int64_t frame;
    bool operator==(const Ev&) const = default;
  };
  std::vector<Ev> events;
  // The handlers keep `this`, so the recorder must stay at its address for as long as the state
  // can raise events.
  void Attach(AnimationState& s) {
    s.Start.Add([this](TrackEntry& e) { Note("start", e); });
    s.Complete.Add([this](TrackEntry& e) { Note("complete", e); });
    s.End.Add([this](TrackEntry& e) { Note("end", e); });
  }
  // The frame is the global count, not one relative to the animation. Tests note the count when
  // they begin and subtract it.
  void Note(const char* kind, const TrackEntry& e) {
    events.push_back({kind, e.trackIndex, e.animationName, Time::frameCount()});
  }
  std::vector<int64_t> Frames(const std::string& kind) const {
    std::vector<int64_t> f;
    for (const Ev& e : events)
      if (e.kind == kind) f.push_back(e.frame);
    return f;
  }
};

class AnimTest : public ::testing::Test {
 protected:
  // The recorder is attached before an animation is set, so the first "start" is caught as well.
  // Objects spawned in one test share `rec`, which is why the table tests clear it and destroy the
  // object between cases.
  SkeletonAnimation* Spawn() {
    GameObject* go = GameObject::Create("skel");
    auto* a = go->AddComponent<SkeletonAnimation>(TestSkeleton());
    rec.Attach(a->state());
    return a;
  }
  static float X(GameObject* bone) { return bone->transform().localPosition().x; }
  static float Rot(GameObject* bone) { return bone->transform().localEulerAngles().z; }

  // One world.Frame() moves the clock on by kFrame, and Frame(n) does so n times.
  TestWorld world{kFrame};
  Recorder rec;
};

}  // namespace

// The keys are 10 at 1 s and 20 at 2 s, with the curve under test on the first. Half way, InQuad
// gives 0.5 * 0.5 = 0.25 and so 12.5, while OutQuad gives 0.75 and so 17.5. Outside the keys the
// nearest key's value holds.
TEST(AnimCurveTest, TimelinesSampleBetweenKeysByTheirCurves) {
  struct Case {
    const char* name;
    Curve curve;
    float time;
    float expected;
  };
  const Case cases[] = {
      {"linear middle", Curve{}, 1.5f, 15},
      {"before the first key", Curve{}, 0.f, 10},
      {"after the last key", Curve{}, 9.f, 20},
      {"on the first key", Curve{}, 1.f, 10},
      {"stepped holds", Curve::Stepped(), 1.99f, 10},
      {"stepped lands on the next key", Curve::Stepped(), 2.f, 20},
      {"ease in: a quarter at half time", Ease::InQuad, 1.5f, 12.5f},
      {"ease out: three quarters at half time", Ease::OutQuad, 1.5f, 17.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Timeline t{0, BoneProperty::Rotation, {{1, 10.f, c.curve}, {2, 20.f}}};
    float v[4] = {};
    t.Sample(c.time, v);
    EXPECT_FLOAT_EQ(v[0], c.expected);
  }
  // Keys given out of order are sorted, and a timeline's curve belongs to the key it leaves.
  SkeletonData d;
  d.AddBone({.name = "b"});
  // The key at 1 s is given first. Once sorted, the InQuad of the key at 0 s shapes the segment,
  // so at 0.5 s a quarter of (4, 8) is reached: (1, 2).
  d.AddAnimation("a", 1).Move("b", {{1, Vec2{4, 8}}, {0, Vec2{0, 0}, Ease::InQuad}});
  float v[4] = {};
  d.FindAnimation("a")->timelines[0].Sample(0.5f, v);
  EXPECT_FLOAT_EQ(v[0], 1);
  EXPECT_FLOAT_EQ(v[1], 2);
}

TEST(AnimDataTest, BadBonesAndAnimationsAreSkippedWithALogLine) {
  SkeletonData d;
  d.name = "bad";
  LogCapture log;
  // AddBone returns the new bone's index, or -1 when it refuses one.
  EXPECT_EQ(d.AddBone({.name = "a"}), 0);
  EXPECT_EQ(d.AddBone({.name = "a"}), -1);
  EXPECT_EQ(d.AddBone({.name = "b"}, "nobody"), -1);
  EXPECT_EQ(d.AddBone({.name = ""}), -1);
  // The negative duration, the unknown bone and the empty key list log one line each. With the
  // duplicate name, the unknown parent and the empty name above, that makes the six lines expected
  // below.
  d.AddAnimation("x", -1).Move("ghost", {{0, Vec2{1, 1}}}).Move("a", {});
  EXPECT_EQ(log.lines.size(), 6u);
  EXPECT_EQ(d.bones().size(), 1u);
  ASSERT_NE(d.FindAnimation("x"), nullptr);
  // The animation itself is kept, with its duration raised to 0 and without the two bad timelines,
  // so a lookup by name still works.
  EXPECT_EQ(d.FindAnimation("x")->duration, 0);
  EXPECT_TRUE(d.FindAnimation("x")->timelines.empty());

  AnimationState s(std::make_shared<SkeletonData>(d));
  // Cleared after the state is built, so that the count below covers just the two refused calls.
  log.lines.clear();
  // A refused call returns null, so a caller that uses the returned entry directly must be sure of
  // the name and the track.
  EXPECT_EQ(s.SetAnimation(0, "missing", false), nullptr);
  EXPECT_EQ(s.AddAnimation(-1, "x", false), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(log.Contains("no animation 'missing'"));
  EXPECT_TRUE(log.Contains("negative track"));
}

TEST_F(AnimTest, BoneObjectsFollowKeyframesAtKnownTimes) {
  SkeletonAnimation* a = Spawn();
  GameObject* body = a->FindBone("body");
  GameObject* arm = a->FindBone("arm");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(body->parent(), a->gameObject());
  EXPECT_EQ(arm->parent(), body) << "bones nest as the skeleton does";
  EXPECT_FLOAT_EQ(X(body), 1) << "built in the setup pose";
  EXPECT_FLOAT_EQ(Rot(arm), 10);

  a->state().SetAnimation(0, "move", false);
  struct At {
    int frame;  // frames since SetAnimation
    float bodyX, bodyScaleX, armRot;
  };
  int done = 0;
  // At frame 8 a quarter of "move" has passed: x = 1 + 0.25 * 2 = 1.5 and x scale = 2 * 1.125 =
  // 2.25. Frame 15 is the last before the arm's stepped key at 0.25 s, and frame 16 lands on it.
  // Frame 50 lies past the end at 32 and shows that the last pose is held.
  for (const At& at : {At{8, 1.5f, 2.25f, 10}, At{15, 1 + 2 * 15 / 32.f, 2 + 15 / 32.f, 10},
                       At{16, 2, 2.5f, 100}, At{32, 3, 3, 100}, At{50, 3, 3, 100}}) {
    // The table counts frames from SetAnimation, so the world advances by the difference to the
    // row before.
    world.Frame(at.frame - done);
    done = at.frame;
    SCOPED_TRACE(at.frame);
    EXPECT_FLOAT_EQ(X(body), at.bodyX);
    EXPECT_FLOAT_EQ(body->transform().localScale().x, at.bodyScaleX) << "keyed scale times setup scale";
    EXPECT_FLOAT_EQ(body->transform().localScale().y, 2);
    EXPECT_FLOAT_EQ(Rot(arm), at.armRot);
  }
}

TEST_F(AnimTest, CompleteFiresAtTheEndOnceOrOncePerLoopWithItsTrack) {
  struct Case {
    int track;
    const char* anim;
    bool loop;
    std::vector<int64_t> completeFrames;  // frames since SetAnimation, over 70 frames
  };
  // In 70 frames the looping "spin" of 16 frames ends four times, and its fifth end would come at
  // 80. Track 3 is used with nothing on the tracks below it, and must behave as track 0 does.
  const Case cases[] = {
      {0, "move", false, {32}},
      {3, "move", false, {32}},
      {0, "spin", true, {16, 32, 48, 64}},
      {1, "fade", false, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.anim) + " on track " + std::to_string(c.track));
    SkeletonAnimation* a = Spawn();
    rec.events.clear();
    const int64_t start = Time::frameCount();
    std::shared_ptr<TrackEntry> e = a->state().SetAnimation(c.track, c.anim, c.loop);
    int own = 0;
    // Setting the entry's listener after SetAnimation is early enough for completion, since time
    // moves on only in world.Frame.
    e->onComplete = [&own](TrackEntry&) { ++own; };
    world.Frame(70);
    std::vector<int64_t> got = rec.Frames("complete");
    for (int64_t& f : got) f -= start;
    EXPECT_EQ(got, c.completeFrames);
    EXPECT_EQ(own, static_cast<int>(c.completeFrames.size())) << "the entry's own listener too";
    for (const Recorder::Ev& ev : rec.events) EXPECT_EQ(ev.track, c.track);
    // The old object has to go before the next case, or its looping animation would go on adding
    // events to the shared recorder.
    Destroy(a->gameObject());
    world.Frame();
  }
}

TEST_F(AnimTest, QueuedAnimationFollowsAtTheRightTime) {
  struct Case {
    const char* name;
    const char* first;
    bool firstLoops;
    int framesBeforeAdd;
    float delay;
    // The delay counts from the end of the entry before: 32 + 16 = 48 for 0.25 s and 32 - 8 = 24
    // for -0.125 s. For a loop it counts from the end of the pass in progress, so "fade" added at
    // frame 20 of the 16-frame "spin" starts at 32.
    int64_t startFrame;  // frame (since the first SetAnimation) on which "fade" becomes current
  };
  const Case cases[] = {
      {"after a single play", "move", false, 0, 0, 32},
      {"after a delay past the end", "move", false, 0, 0.25f, 48},
      {"a negative delay cuts the end", "move", false, 0, -0.125f, 24},
      {"after the loop in progress", "spin", true, 20, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkeletonAnimation* a = Spawn();
    rec.events.clear();
    const int64_t start = Time::frameCount();
    a->state().SetAnimation(0, c.first, c.firstLoops);
    world.Frame(c.framesBeforeAdd);
    a->state().AddAnimation(0, "fade", false, c.delay);
    int64_t startedAt = -1;
    // The limit of 80 frames lies beyond the latest expected start, so a handover that never
    // happens leaves -1 and fails instead of looping for ever.
    for (int i = 0; i < 80 && startedAt < 0; ++i) {
      world.Frame();
      if (a->state().GetCurrent(0)->animationName == "fade") startedAt = Time::frameCount() - start;
    }
    EXPECT_EQ(startedAt, c.startFrame);
    // The one before ends on the same frame the queued one starts.
    std::vector<std::string> order;
    // "complete" is left out because it depends on the case: with no delay it falls on this same
    // frame, while a negative delay cuts the first animation before it completes.
    for (const Recorder::Ev& e : rec.events)
      if (e.frame - start == c.startFrame && e.kind != "complete") order.push_back(e.kind + " " + e.anim);
    EXPECT_EQ(order, (std::vector<std::string>{"end " + std::string(c.first), "start fade"}));
    Destroy(a->gameObject());
    world.Frame();
  }
}

// Works on a bare state and skeleton, with no component, so that one large step can be given. Of
// the 0.5625 s, "move" uses 0.5 and "spin" gets 0.0625, a quarter of its length. If the rest were
// dropped, chained animations would fall behind the clock by up to a frame at each switch.
TEST_F(AnimTest, HandoverCarriesTheRestOfTheFrameIntoTheNextEntry) {
  AnimationState s(TestSkeleton());
  s.SetAnimation(0, "move", false);
  s.AddAnimation(0, "spin", true);
  s.Update(0.5f + 0.0625f);  // one step across the end of "move"
  ASSERT_EQ(s.GetCurrent(0)->animationName, "spin");
  EXPECT_FLOAT_EQ(s.GetCurrent(0)->trackTime, 0.0625f);
  Skeleton sk(TestSkeleton());
  s.Apply(sk);
  EXPECT_FLOAT_EQ(sk.Find("arm")->rotation, 10 + 90) << "a quarter turn into spin";
  EXPECT_FLOAT_EQ(sk.Find("body")->position.x, 1) << "spin does not key the body: setup pose";
}

// Layering replaces values and does not add them up. For each bone property the highest track that
// keys it wins, and a property keyed by no track returns to the setup pose.
TEST_F(AnimTest, TracksLayerInIndexOrderAndClearingReturnsToSetup) {
  SkeletonAnimation* a = Spawn();
  a->state().SetAnimation(0, "move", false);
  a->state().SetAnimation(1, "spin", true);
  world.Frame(8);
  EXPECT_FLOAT_EQ(X(a->FindBone("body")), 1.5f) << "track 0 moves the body";
  // Track 0 keys the arm too, still at its first value, so 190 degrees shows that track 1 is
  // applied after it. Eight frames are half of the 16 of "spin".
  EXPECT_FLOAT_EQ(Rot(a->FindBone("arm")), 10 + 180) << "track 1 overrides the arm";
  a->state().SetAnimation(2, "fade", false);
  world.Frame();
  EXPECT_FLOAT_EQ(a->FindBone("body")->transform().localPosition().y, 5) << "track 2 keys body position too";
  EXPECT_FLOAT_EQ(X(a->FindBone("body")), 1) << "and replaces all of it";

  rec.events.clear();
  a->state().ClearTrack(1);
  a->state().ClearTrack(2);
  a->state().ClearTrack(7);  // nothing there: harmless
  // Clearing a track raises "end" at once, without waiting for a frame. The two events belong to
  // tracks 1 and 2; the empty track 7 raises none.
  EXPECT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0].kind, "end");
  world.Frame();
  EXPECT_EQ(a->state().GetCurrent(1), nullptr);
  EXPECT_FLOAT_EQ(a->FindBone("body")->transform().localPosition().y, 0) << "track 0 shows again";
  // Track 0 kept running while it was covered: 8 + 1 + 1 = 10 frames of its 32 have passed.
  EXPECT_FLOAT_EQ(X(a->FindBone("body")), 1 + 2 * 10 / 32.f);
  a->state().ClearTracks();
  world.Frame();
  EXPECT_FLOAT_EQ(X(a->FindBone("body")), 1) << "no track: setup pose";
  EXPECT_FLOAT_EQ(Rot(a->FindBone("arm")), 10);
}

TEST_F(AnimTest, ListenersMayChainAnimationsFromACompleteEvent) {
  SkeletonAnimation* a = Spawn();
  AnimationState& s = a->state();
  // The listener replaces the entry whose event is being raised, so the state has to allow its
  // tracks to change in the middle of an update. It checks the name because the looping "spin"
  // completes as well and would otherwise restart itself.
  s.Complete.Add([&s](TrackEntry& e) {
    if (e.animationName == "move") s.SetAnimation(e.trackIndex, "spin", true);
  });
  s.SetAnimation(0, "move", false);
  world.Frame(32);
  EXPECT_EQ(s.GetCurrent(0)->animationName, "spin");
  world.Frame(8);
  // Eight frames after the switch "spin" stands at half a turn, so it began from time 0 on the
  // frame where "move" completed.
  EXPECT_FLOAT_EQ(Rot(a->FindBone("arm")), 10 + 180);
  std::vector<std::string> kinds;
  for (const Recorder::Ev& e : rec.events) kinds.push_back(e.kind + " " + e.anim);
  EXPECT_EQ(kinds, (std::vector<std::string>{"start move", "complete move", "end move", "start spin"}));
}

// With nothing to follow, the delay counts from the call: 0.125 s is 8 frames of setup pose. After
// 8 more, "move" is a quarter through and x is 1.5.
TEST_F(AnimTest, EmptyTrackWaitsForTheDelayInSetupPose) {
  SkeletonAnimation* a = Spawn();
  a->state().AddAnimation(0, "move", false, 0.125f);
  world.Frame(8);
  EXPECT_FLOAT_EQ(X(a->FindBone("body")), 1);
  world.Frame(8);
  EXPECT_FLOAT_EQ(X(a->FindBone("body")), 1.5f);
}

TEST_F(AnimTest, TimeScalesAndTheUnscaledClock) {
  struct Case {
    const char* name;
    float stateScale, entryScale, gameScale;
    bool unscaled;
    int64_t completeFrame;  // -1: never within 200 frames
  };
  // The scales multiply, so the 32 frames of "move" become 32 / 2 = 16 at double speed and 32 /
  // 0.5 = 64 when the entry or the game is slowed. The unscaled clock leaves out the game's scale,
  // so a paused game still completes at 32.
  const Case cases[] = {
      {"double speed", 2, 1, 1, false, 16},   {"entry at half speed", 1, 0.5f, 1, false, 64},
      {"game paused", 1, 1, 0, false, -1},    {"game paused, real time", 1, 1, 0, true, 32},
      {"slowed game", 1, 1, 0.5f, false, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkeletonAnimation* a = Spawn();
    rec.events.clear();
    a->useUnscaledTime = c.unscaled;
    a->state().timeScale = c.stateScale;
    Time::SetTimeScale(c.gameScale);
    const int64_t start = Time::frameCount();
    // The entry's own scale is set before the first frame, so it holds for the whole play.
    a->state().SetAnimation(0, "move", false)->timeScale = c.entryScale;
    world.Frame(200);
    const std::vector<int64_t> f = rec.Frames("complete");
    EXPECT_EQ(f.empty() ? -1 : f[0] - start, c.completeFrame);
    // The game's time scale is global. It is put back before the next case, whose object would
    // otherwise run at this one's speed.
    Time::SetTimeScale(1);
    Destroy(a->gameObject());
    world.Frame();
  }
}

namespace {

// The pose of `anim` at `time`, played once (so the end time shows the last keys).
Skeleton PoseAt(const std::shared_ptr<const SkeletonData>& d, const char* anim, float time) {
  // Uses a fresh state and skeleton, so no pose leaks into the next. Were the animation looped,
  // its end time would wrap round to its start, and the loop check in the gift box test would
  // compare a pose with itself.
  AnimationState s(d);
  s.SetAnimation(0, anim, false);
  s.Update(time);
  Skeleton sk(d);
  s.Apply(sk);
  return sk;
}

// Whether two poses look alike: invisible bones match whatever their transform, and the
// glow's rays repeat every 45 degrees.
void ExpectLooksAlike(const SkeletonData& d, const Skeleton& a, const Skeleton& b) {
  for (size_t i = 0; i < d.bones().size(); ++i) {
    SCOPED_TRACE(d.bones()[i].name);
    const BonePose &p = a.pose()[i], &q = b.pose()[i];
    EXPECT_NEAR(p.color.a, q.color.a, 1e-4);
    // The transform is skipped only for a bone that has a sprite. One without a sprite draws
    // nothing itself but still moves its children, so it must match whatever its alpha.
    if (p.color.a <= 0 && q.color.a <= 0 && !d.bones()[i].sprite.empty()) continue;
    EXPECT_NEAR(p.position.x, q.position.x, 1e-4);
    EXPECT_NEAR(p.position.y, q.position.y, 1e-4);
    EXPECT_NEAR(p.scale.x, q.scale.x, 1e-4);
    EXPECT_NEAR(p.scale.y, q.scale.y, 1e-4);
    const float period = d.bones()[i].name == "glow" ? 45.f : 360.f;
    // The remainder measures to the nearest multiple of the period, so 359.9999 and 0 count as
    // equal, and so do glow angles of 0 and 90.
    EXPECT_NEAR(std::remainder(p.rotation - q.rotation, period), 0, 1e-3);
  }
}

}  // namespace

TEST_F(AnimTest, GiftBoxOpensOnceAndRunsOnIntoItsLoopsWithoutAJump) {
  const std::shared_ptr<const SkeletonData> d = MakeGiftBoxSkeleton();
  for (const char* bone : {"base", "lid", "glow", "sparkle1", "sparkle4", "box"})
    EXPECT_GE(d->FindBone(bone), 0) << bone;
  for (const char* anim : {"idle", "open", "idle_open"}) EXPECT_NE(d->FindAnimation(anim), nullptr) << anim;
  EXPECT_NEAR(d->FindAnimation("open")->duration, 0.8f, 0.05f);

  // Loops end where they begin, and "open" ends where "idle_open" begins.
  for (const char* loop : {"idle", "idle_open"}) {
    SCOPED_TRACE(loop);
    // A loop whose last pose differs from its first would show a jump at each pass.
    ExpectLooksAlike(*d, PoseAt(d, loop, 0), PoseAt(d, loop, d->FindAnimation(loop)->duration));
  }
  SCOPED_TRACE("open into idle_open");
  ExpectLooksAlike(*d, PoseAt(d, "open", d->FindAnimation("open")->duration), PoseAt(d, "idle_open", 0));

  const Skeleton closed = PoseAt(d, "idle", 0);
  // The times are picked inside the phases of "open": at 0.12 s the box is squashed, at 0.34 s the
  // lid is up and the glow bright. Retiming the animation means moving these as well.
  const Skeleton popped = PoseAt(d, "open", 0.34f);
  EXPECT_GT(popped.Find("lid")->position.y, closed.Find("lid")->position.y + 1) << "the lid pops up";
  EXPECT_LT(popped.Find("lid")->rotation, -10) << "and tilts";
  EXPECT_LT(PoseAt(d, "open", 0.12f).Find("box")->scale.y, 0.9f) << "the base squashes first";
  EXPECT_GT(popped.Find("glow")->color.a, 0.8f) << "the glow flashes";
  EXPECT_EQ(closed.Find("glow")->color.a, 0) << "no glow while closed";
  EXPECT_EQ(PoseAt(d, "idle_open", 0.3f).Find("lid")->color.a, 0) << "the lid is gone once open";
}

TEST_F(AnimTest, GiftBoxComponentDrawsItsBonesAndCompletesOpenOnTime) {
  GameObject* go = GameObject::Create("gift");
  auto* a = go->AddComponent<SkeletonAnimation>(MakeGiftBoxSkeleton());
  rec.Attach(a->state());
  std::vector<SpriteRenderer*> renderers;
  go->GetComponentsInChildren(renderers);
  EXPECT_EQ(renderers.size(), 7u) << "every bone but the pivot shows a sprite";
  EXPECT_EQ(a->FindBone("lid")->parent(), a->FindBone("box"));
  EXPECT_LT(a->FindBone("glow")->GetComponent<SpriteRenderer>()->sortingOrder,
            a->FindBone("base")->GetComponent<SpriteRenderer>()->sortingOrder)
      << "the glow shines from behind the box";

  a->state().SetAnimation(0, "idle", true);
  world.Frame(10);
  const int64_t start = Time::frameCount();
  // "idle" is still running here, so "open" cuts into a loop. `start` is taken after those ten
  // frames, so the completion time is measured from the call.
  a->state().SetAnimation(0, "open", false);
  a->state().AddAnimation(0, "idle_open", true);
  world.Frame(60);
  const std::vector<int64_t> completes = rec.Frames("complete");
  ASSERT_FALSE(completes.empty());
  const float openEnd = a->skeletonData()->FindAnimation("open")->duration;
  // The end of "open" need not fall on a frame, so completion comes on the first frame at or past
  // it: 0.8 s would be 51.2 frames and complete on frame 52. Taking the last "complete" relies on
  // "idle_open" not finishing a pass within the 60 frames.
  EXPECT_EQ(completes.back() - start, static_cast<int64_t>(std::ceil(openEnd / kFrame)));
  EXPECT_EQ(a->state().GetCurrent(0)->animationName, "idle_open");
  EXPECT_EQ(a->FindBone("lid")->GetComponent<SpriteRenderer>()->color.a, 0);
}
