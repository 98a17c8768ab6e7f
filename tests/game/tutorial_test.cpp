// The guided first level: the marker's place and bobbing hand, the pause after each guided pair,
// and the guidance on a replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/SceneNames.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"
#include "screens/GameWH.h"
#include "dialogs/DlgManage.h"
#include "dialogs/PauseDlg.h"
#include "game/endlevel_fixture.h"
#include "hud/GameUI.h"
#include "tiles/Hand.h"

using leveltext::Cell;
using leveltext::Record;

namespace {

// Plays the guided first level by tapping cells in a fixed order and checks where the marker and
// hand stand. The table index is the tutorial step, and each two entries form a pair, so the
// level's tiles and the expected marker places both come from it. The first three pairs are
// guided; the fourth is left to the player.
constexpr int kCells[8][2] = {{5, 7}, {6, 7}, {4, 6}, {7, 6}, {4, 5}, {5, 4}, {7, 5}, {6, 4}};

GameWorld FirstLevel() {
  std::vector<std::string> rec;
  for (const auto& c : kCells) rec.push_back(Cell(c[0], c[1], 1));
  return GameWorld::WithRecord(Record(rec, 60, 3), {.level = 1});
}

void ExpectMarkerOn(const game::Board& b, int step) {
  const eng::Vec3 at = b.GetPoints(kCells[step][0], kCells[step][1]);
  EXPECT_TRUE(b.objTutorial->activeSelf()) << "step " << step;
  EXPECT_NEAR(b.objTutorialBlock->transform().position().x, at.x - 0.03f, 1e-5) << "step " << step;
  EXPECT_NEAR(b.objTutorialBlock->transform().position().y, at.y + 0.05f, 1e-5) << "step " << step;
  // Only x is checked for the hand, because its height changes as it bobs.
  EXPECT_NEAR(b.objHand->transform().position().x, at.x - 0.02f, 1e-5) << "step " << step;
}

}  // namespace

TEST(Tutorial, EachGuidedPairHidesTheMarkerForOnePointTwoSecondsThenShowsTheNextStep) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  ExpectMarkerOn(b, 0);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    const int first = 2 * pair;
    w.Tap(kCells[first][0], kCells[first][1]);
    EXPECT_EQ(b.nTutorialStep, first + 1);
    ExpectMarkerOn(b, first + 1);
    w.Tap(kCells[first + 1][0], kCells[first + 1][1]);
    EXPECT_FALSE(b.objTutorial->activeSelf());
    w.Step(1.15f);
    EXPECT_FALSE(b.objTutorial->activeSelf()) << "still waiting";
    // This cell belongs to the fourth pair, so its tile is still there and the empty selection
    // comes from the tap being ignored.
    w.Tap(kCells[6][0], kCells[6][1]);
    EXPECT_FALSE(b.currentBlock) << "every tap is ignored meanwhile";
    // 1.15 s and 0.06 s add up to 1.21 s, just past the pause of 1.2 s.
    w.Step(0.06f);
    if (pair < 2) {
      EXPECT_EQ(b.nTutorialStep, first + 2);
      ExpectMarkerOn(b, first + 2);
    }
  }
  EXPECT_FALSE(b.blTutorial);
  EXPECT_FALSE(b.objTutorial->activeSelf()) << "the marker stays hidden after the third pair";
  w.Tap(6, 4);
  w.Tap(7, 5);
  w.Step(0.3f);
  EXPECT_EQ(b._GameType, game::GameType::Win) << "the fourth pair, in either order";
}

TEST(Tutorial, TheHandBobsUpAndBackAtTheMarkedCell) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  const game::Board& b = *w.board();
  ASSERT_TRUE(b.objHand->GetComponent<game::Hand>());
  const float rest = b.GetPoints(5, 7).y + 0.04f;
  // low starts above the whole swing of 0.3, so the value it ends with is a height the hand really
  // had.
  float top = rest, low = rest + 1;
  for (int i = 0; i < 72; ++i) {  // 1.2 s: one rise and one fall
    w.Frame();
    top = std::max(top, b.objHand->transform().position().y);
    low = std::min(low, b.objHand->transform().position().y);
  }
  EXPECT_NEAR(top, rest + 0.3f, 0.01f);
  EXPECT_NEAR(low, rest, 0.01f);
  w.Tap(5, 7);
  const float next = b.GetPoints(6, 7).y + 0.04f;
  EXPECT_NEAR(b.objHand->transform().position().y, next, 0.005f) << "moved, the bob restarts there";
  w.Step(0.6f);
  EXPECT_NEAR(b.objHand->transform().position().y, next + 0.3f, 0.02f);
}

TEST(Tutorial, ReplayingTheFirstLevelGuidesAgainFromTheFirstStep) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  w.Tap(5, 7);
  w.Tap(6, 7);
  w.Step(1.3f);
  ASSERT_EQ(w.board()->nTutorialStep, 2);
  eng::SceneManager::LoadScene(game::kGameSceneName);
  w.Frame(3);
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  EXPECT_TRUE(b.blTutorial);
  EXPECT_EQ(b.nTutorialStep, 0);
  ExpectMarkerOn(b, 0);
  w.Tap(6, 7);
  EXPECT_FALSE(b.currentBlock);
}

TEST(Tutorial, APauseBetweenTheTwoTapsOfAGuidedPairStartsThatPairOver) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  w.Tap(kCells[0][0], kCells[0][1]);
  ASSERT_EQ(b.nTutorialStep, 1);
  ASSERT_TRUE(b.OnPause());
  w.Step(0.5f);
  b.OnResume();
  w.Step(0.5f);
  EXPECT_FALSE(b.currentBlock) << "the pause put the tile down";
  EXPECT_EQ(b.nTutorialStep, 0);
  ExpectMarkerOn(b, 0);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    ExpectMarkerOn(b, 2 * pair);
    w.Tap(kCells[2 * pair][0], kCells[2 * pair][1]);
    w.Tap(kCells[2 * pair + 1][0], kCells[2 * pair + 1][1]);
    EXPECT_FALSE(w.TileAt(kCells[2 * pair][0], kCells[2 * pair][1])) << "the guided pair links";
    w.Step(1.3f);
  }
  EXPECT_FALSE(b.blTutorial) << "all three pairs were guided";
}

namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b, float slack) {
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

// The drawn box of the hand's picture, wherever in the hand object it is drawn.
eng::Rect HandBox(const game::Board& b) {
  std::vector<eng::GameObject*> todo{b.objHand.Get()};
  while (!todo.empty()) {
    eng::GameObject* go = todo.back();
    todo.pop_back();
    if (const auto* r = go->GetComponent<eng::SpriteRenderer>()) return r->bounds();
    for (const auto& child : go->children()) todo.push_back(child.get());
  }
  return {};
}

eng::Rect TileBox(const game::Board& b, int x, int y) {
  const eng::Vec3 c = b.GetPoints(x, y);
  return {c.x - b.tile_width / 2, c.y - b.tile_height / 2, b.tile_width, b.tile_height};
}

// Where the tile at (x, y) is drawn: its two faces' box. Shorter than the row pitch, so a hand
// placed by the cell's box stops short of the tile.
eng::Rect DrawnTile(const GameWorld& w, int x, int y) {
  eng::GameObject* tile = w.TileObjectAt(x, y);
  EXPECT_TRUE(tile) << x << "," << y;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const char* face : {"FrontSprite", "BackSprite"})
    if (const eng::GameObject* go = tile ? tile->Find(face) : nullptr)
      if (const auto* r = go->GetComponent<eng::SpriteRenderer>()) {
        const eng::Rect b = r->bounds();
        if (b.w <= 0 || b.h <= 0) continue;
        x0 = std::min(x0, b.x), x1 = std::max(x1, b.x + b.w);
        y0 = std::min(y0, b.y), y1 = std::max(y1, b.y + b.h);
      }
  return x1 > x0 ? eng::Rect{x0, y0, x1 - x0, y1 - y0} : TileBox(*w.board(), x, y);
}

// The fingertip, where the picture is drawn: Sprites/UI/hand.png points up with the tip of its
// finger at column 46 of its 128, on its first drawn row, 4; turned half round when it points down.
eng::Vec2 Fingertip(const game::Board& b) {
  const eng::Rect box = HandBox(b);
  const bool down = b.objHand->GetComponent<game::Hand>()->PointsDown();
  const float across = 46.f / 128 * box.w, in = 4.f / 128 * box.h;
  return down ? eng::Vec2{box.x + box.w - across, box.y + in} : eng::Vec2{box.x + across, box.y + box.h - in};
}

// How far the fingertip is outside the drawn tile towards the side it comes from: negative when
// it reaches into the tile.
float TipGap(const game::Board& b, const eng::Rect& tile) {
  const eng::Vec2 tip = Fingertip(b);
  return b.objHand->GetComponent<game::Hand>()->PointsDown() ? tip.y - (tile.y + tile.h) : tile.y - tip.y;
}

// Over one whole bob (rise and fall) the fingertip never reaches into the tile drawn at (x, y),
// at its closest it meets the tile's edge, and it stays over the tile's middle; the picture's box
// overlaps the tile by no more than the clear rows above the fingertip.
void ExpectHandBesideTile(GameWorld& w, int x, int y) {
  const game::Board& b = *w.board();
  const eng::Rect tile = DrawnTile(w, x, y);
  float closest = 1e9f;
  for (int i = 0; i < 73; ++i) {
    const eng::Rect hand = HandBox(b);
    ASSERT_GT(hand.w, 0);
    const float gap = TipGap(b, tile);
    EXPECT_GT(gap, -0.005f) << "cell " << x << "," << y << " frame " << i;
    EXPECT_FALSE(Overlap(hand, tile, 4.f / 128 * hand.h + 0.005f)) << "cell " << x << "," << y << " frame " << i;
    EXPECT_NEAR(Fingertip(b).x, tile.x + tile.w / 2, tile.w * 0.1f) << "cell " << x << "," << y << " frame " << i;
    closest = std::min(closest, gap);
    w.Frame();
  }
  EXPECT_LT(closest, 0.01f) << "the fingertip reaches the edge of " << x << "," << y;
}

}  // namespace

TEST(Tutorial, TheHandNeverCoversTheTileItPointsAtAndItsTipTouchesTheEdge) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    ExpectHandBesideTile(w, kCells[step][0], kCells[step][1]);
    w.Tap(kCells[step][0], kCells[step][1]);
    if (step % 2 == 1) w.Step(1.25f);
  }
}

TEST(Tutorial, TheHandStandsBesideATileInEveryPartOfAFullBoard) {
  // The full board: every cell taken, so the hand comes from below and stays off the tile it
  // points at, whichever corner, edge or middle tile that is.
  GameWorld w = GameWorld::WithRecord(Record(leveltext::RandomBlock(1, 1, 11, 12), 60, 500), {.level = 2});
  w.PlayUntilStarted();
  game::Board& b = *w.board();
  b.objTutorial->SetActive(true);
  game::Hand* hand = b.objHand->GetComponent<game::Hand>();
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {11, 1}, {1, 12}, {11, 12}, {6, 6}, {1, 6}, {11, 7}, {6, 1}, {6, 12}}) {
    hand->SetPostion(b.GetPoints(x, y) + eng::Vec3(-0.02f, 0.04f, 0));
    ExpectHandBesideTile(w, x, y);
  }
}

TEST(Tutorial, TheHandPointsDownFromAboveWhenTheCellBelowIsTaken) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  const game::Board& b = *w.board();
  const game::Hand* hand = b.objHand->GetComponent<game::Hand>();
  // Step 0 is (5, 7) with (5, 6) free below; step 2 is (4, 6) with the tile (4, 5) below.
  EXPECT_FALSE(hand->PointsDown());
  EXPECT_LT(Fingertip(b).y, DrawnTile(w, 5, 7).y + 1e-4f);
  w.Tap(5, 7);
  w.Tap(6, 7);
  w.Step(1.25f);
  EXPECT_TRUE(hand->PointsDown());
  EXPECT_GT(Fingertip(b).y, DrawnTile(w, 4, 6).y + DrawnTile(w, 4, 6).h - 1e-4f);
}

TEST(Tutorial, OnTheShippedFirstLevelTheFingertipMeetsEachGuidedTileInEverySkinAndWindow) {
  // The level as packaged, measured in canvas units (what the player sees), in each skin and in
  // the phone-shaped windows: the camera zooms the small board in, so a world-unit slip shows big.
  std::ifstream in(std::string(TILELINK_SOURCE_DIR) + "/Resources/LevelData/section.json");
  std::stringstream file;
  file << in.rdbuf();
  struct Case {
    int skin, w, h;
  };
  for (const Case c : {Case{0, 540, 960}, Case{1, 540, 960}, Case{0, 540, 1170}, Case{1, 1080, 1920}}) {
    const std::string where = "skin " + std::to_string(c.skin) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(where);
    GameWorld w = GameWorld::WithLevel(file.str(), {.chapter = 0, .level = 1, .seed = 3, .start = false});
    eng::PlayerPrefs::SetInt("game_skin_key", c.skin);
    w.renderer().SetWindowSize(c.w, c.h);
    eng::SceneManager::LoadScene(game::kGameSceneName);
    w.Frame(3);
    w.PlayUntilStarted();
    const game::Board& b = *w.board();
    ASSERT_TRUE(b.blTutorial);
    const eng::Camera* cam = eng::Camera::main();
    auto canvasY = [&](float y) { return eng::Canvas::WorldToCanvasPoint(*cam, {0, y, 0}).y; };
    auto canvasX = [&](float x) { return eng::Canvas::WorldToCanvasPoint(*cam, {x, 0, 0}).x; };
    for (int step = 0; step < 6; ++step) {
      const int x = b.TutorialIndex[step][0], y = b.TutorialIndex[step][1];
      const eng::Rect tile = DrawnTile(w, x, y);
      const bool down = b.objHand->GetComponent<game::Hand>()->PointsDown();
      const float edge = canvasY(down ? tile.y + tile.h : tile.y);
      float nearest = 1e9f, farthest = 0;
      for (int i = 0; i < 73; ++i) {  // one rise and one fall
        const eng::Vec2 tip = Fingertip(b);
        const float gap = down ? canvasY(tip.y) - edge : edge - canvasY(tip.y);
        EXPECT_GT(gap, -1.f) << "step " << step << " frame " << i << ": the fingertip over the tile";
        EXPECT_NEAR(canvasX(tip.x), canvasX(tile.x + tile.w / 2), 20.f) << "step " << step << " frame " << i;
        nearest = std::min(nearest, gap);
        farthest = std::max(farthest, gap);
        w.Frame();
      }
      EXPECT_LT(nearest, 3.f) << "step " << step << ": the fingertip meets the tile's edge";
      EXPECT_LT(farthest, canvasY(game::Hand::kRise) - canvasY(0) + 3.f) << "step " << step << ": no more than the bob away";
      w.Tap(x, y);
      if (step % 2 == 1) w.Step(1.25f);
    }
  }
}

// Above the board where the window leaves room under the HUD, beside it where it does not (a
// window wider than tall, whose board fills the height): inside the free area, off every tile.
// The pause dialog over the guided board holds the hand's bob with the clock: nothing moves
// under it, so a still screen draws nothing.
TEST(Tutorial, TheHandWaitsWhileTheBoardIsCovered) {
  GameWorld w = FirstLevel();
  w.PlayUntilStarted();
  eng::GameObject* hand = w.board()->objHand.Get();
  ASSERT_TRUE(hand && hand->activeInHierarchy());
  w.Step(0.3f);  // mid-bob
  endlevel::Press(w, w.ui()->btPause);
  w.Step(0.5f);  // the dialog has slid in
  const float held = hand->transform().position().y;
  w.Step(1.0f);
  EXPECT_FLOAT_EQ(hand->transform().position().y, held) << "held where it stood";
  eng::GameObject* pause = game::DlgManage::Instance()->Field(game::DlgType::PAUSE)->Get();
  ASSERT_TRUE(pause);
  endlevel::Press(w, pause->GetComponent<game::PauseDlg>()->btResume);
  w.Step(0.5f);
  EXPECT_NE(hand->transform().position().y, held) << "bobs on once uncovered";
}

TEST(Tutorial, TheRuleLineKeepsInsideTheFreeAreaAndOffTheTilesOnEveryWindowShape) {
  struct Window {
    int w, h;
  };
  for (const Window win : {Window{1080, 1920}, Window{540, 1170}, Window{1280, 720}, Window{1600, 900}}) {
    const std::string where = std::to_string(win.w) + "x" + std::to_string(win.h);
    std::vector<std::string> rec;
    for (const auto& c : kCells) rec.push_back(Cell(c[0], c[1], 1));
    GameWorld w = GameWorld::WithRecord(Record(rec, 60, 3), {.level = 1, .start = false});
    w.renderer().SetWindowSize(win.w, win.h);
    w.Frame(3);
    w.PlayUntilStarted();
    w.Frame(2);
    eng::GameObject* line = eng::GameObject::FindByName("objTutorialRule");
    ASSERT_TRUE(line && line->activeInHierarchy()) << where;
    const eng::RectTransform* rt = eng::RectTransform::Of(line);
    const eng::Vec3 c = line->transform().position();
    const eng::Rect box{c.x - rt->sizeDelta.x / 2, c.y - rt->sizeDelta.y / 2, rt->sizeDelta.x, rt->sizeDelta.y};
    const eng::Rect area = game::GameWH::Instance()->FreeArea();
    EXPECT_GE(box.x, area.x - 0.5f) << where;
    EXPECT_LE(box.x + box.w, area.x + area.w + 0.5f) << where;
    EXPECT_GE(box.y, area.y - 0.5f) << where;
    EXPECT_LE(box.y + box.h, area.y + area.h + 0.5f) << where << ": under the HUD's rows";
    const eng::Camera* cam = eng::Camera::main();
    for (const auto& cell : kCells) {
      const eng::Rect t = TileBox(*w.board(), cell[0], cell[1]);
      const eng::Vec2 lo = eng::Canvas::WorldToCanvasPoint(*cam, {t.x, t.y, 0});
      const eng::Vec2 hi = eng::Canvas::WorldToCanvasPoint(*cam, {t.x + t.w, t.y + t.h, 0});
      EXPECT_FALSE(Overlap(box, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, 0)) << where;
    }
  }
}

TEST(Tutorial, TheRuleLineShowsAboveTheBoardOnTheGuidedLevelOnly) {
  {
    GameWorld w = FirstLevel();
    w.PlayUntilStarted();
    eng::GameObject* line = eng::GameObject::FindByName("objTutorialRule");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->activeInHierarchy());
    const auto* text = line->GetComponent<eng::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Tap two matching tiles that a line with at most two turns can join");
    EXPECT_GE(text->fontSize, 28) << "readable";
    // Its canvas box against every guided tile's, through the whole guided play.
    const eng::Camera* cam = eng::Camera::main();
    const eng::RectTransform* rt = eng::RectTransform::Of(line);
    auto lineBox = [&] {
      const eng::Vec3 c = line->transform().position();
      return eng::Rect{c.x - rt->sizeDelta.x / 2, c.y - rt->sizeDelta.y / 2, rt->sizeDelta.x, rt->sizeDelta.y};
    };
    auto canvasBox = [&](const eng::Rect& r) {
      const eng::Vec2 lo = eng::Canvas::WorldToCanvasPoint(*cam, {r.x, r.y, 0});
      const eng::Vec2 hi = eng::Canvas::WorldToCanvasPoint(*cam, {r.x + r.w, r.y + r.h, 0});
      return eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    };
    auto tileBox = [&](int x, int y) { return canvasBox(TileBox(*w.board(), x, y)); };
    for (int step = 0; step < 6; ++step) {
      for (const auto& c : kCells) EXPECT_FALSE(Overlap(lineBox(), tileBox(c[0], c[1]), 0)) << step;
      EXPECT_FALSE(Overlap(lineBox(), canvasBox(HandBox(*w.board())), 0)) << "the hand stays off it";
      w.Tap(kCells[step][0], kCells[step][1]);
      if (step % 2 == 1) w.Step(1.25f);
    }
    EXPECT_TRUE(line->activeInHierarchy()) << "stays for the free fourth pair";
  }
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 7), Cell(6, 5, 7)}));
  w.PlayUntilStarted();
  eng::GameObject* line = eng::GameObject::FindByName("objTutorialRule");
  EXPECT_TRUE(!line || !line->activeInHierarchy()) << "not on other levels";
}

