// The desktop plug-in's leaderboard: opened by the bridge's leaderboard call, it lists what the
// player record holds, chapter by chapter, and the best of the recent level results it keeps
// in a small file of its own; its own button and the back key close it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "engine/render/RenderSystem.h"
#include "hud/LifeAndCoin.h"
#include "platform/DesktopPlugin.h"
#include "platform/PluginOverlay.h"
#include "player/DataManage.h"

using game::DataManage;
using game::DesktopRuns;
using game::OrvanAdSDK;
using game::PluginOverlay;

namespace {

struct BackCounter : eng::Component {
  int nBack = 0;
  void Update() override { nBack += eng::Input::GetKeyDown(eng::Key::Back); }
};

class RanksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bridgetest::UseFreshStore();
    std::error_code ec;
    std::filesystem::remove(DesktopRuns::File(), ec);
    eng::Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
    game::PluginHost::SetLogFolder({});
    game::InstallPlatform(true);
    record = DataManage::Create();
    ASSERT_TRUE(record);
  }
  void TearDown() override { game::PluginHost::UnregisterAll(); }

  // A level won with `stars` and `best` as its best score.
  void Won(int nLev, int stars, int best) {
    record->SetLevelState(nLev, stars);
    eng::PlayerPrefs::SetInt(DataManage::LevelBestScoreKey(nLev), best);
  }
  void Tap(const eng::Ref<eng::Button>& bt) {
    ASSERT_TRUE(bt);
    eng::Vec2 c[4];
    bt->GetComponent<eng::RectTransform>()->GetScreenCorners(c);
    const eng::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    eng::Input::QueueTap(mid);
    world.Frame();
  }
  PluginOverlay* overlay() const { return PluginOverlay::Instance(); }
  // The lines of the page shown, as "label|gold stars|score" ("-" where a line has no stars).
  std::vector<std::string> PageLines() const {
    std::vector<std::string> out;
    for (const PluginOverlay::RankSlot& slot : overlay()->lsRankSlots) {
      if (!slot.obj->activeSelf()) continue;
      std::string stars = "-";
      if (slot.imgStars[0]->gameObject()->activeSelf()) {
        int gold = 0;
        for (const auto& star : slot.imgStars)
          gold += star->sprite.name.find("star_gold") != std::string::npos;
        stars = std::to_string(gold);
      }
      out.push_back(slot.txtLabel->text + "|" + stars + "|" + slot.txtScore->text);
    }
    return out;
  }
  // Every page's lines, turning the pages with the next button.
  std::vector<std::string> AllLines() {
    std::vector<std::string> all;
    for (int page = 0;; ++page) {
      EXPECT_EQ(overlay()->RanksPage(), page);
      const auto lines = PageLines();
      EXPECT_LE(lines.size(), static_cast<size_t>(PluginOverlay::kRankRowsPerPage));
      all.insert(all.end(), lines.begin(), lines.end());
      if (page + 1 >= overlay()->RanksPageCount()) break;
      Tap(overlay()->btRanksNext);
    }
    return all;
  }

  eng::TestWorld world;
  eng::RecordingRenderer rec{world.engine(), 540, 960};
  eng::InputSystem input{world.engine()};
  DataManage* record = nullptr;
};

}  // namespace

TEST_F(RanksTest, TheBridgeCallShowsWhatTheRecordHoldsAndBackClosesIt) {
  Won(1, 3, 2370);
  Won(2, 1, 150);
  record->SetLevelState(3, 0);  // open, not won: not listed
  Won(121, 2, 900);
  BackCounter* beneath = nullptr;
  eng::Instantiate(
      {"Beneath", [&beneath](eng::GameObject& go) { beneath = go.AddComponent<BackCounter>(); }});
  world.Frame();

  OrvanAdSDK::onRank();
  ASSERT_TRUE(overlay() && overlay()->RanksShown());
  world.Frame();
  EXPECT_EQ(overlay()->txtRanksTotal->text, "Total stars: 6 / 2160");
  const std::vector<std::string> want = {"Chapter 1|-|4 / 360",
                                         "Level 1-1|3|2370",
                                         "Level 1-2|1|150",
                                         "Chapter 2|-|2 / 360",
                                         "Level 2-1|2|900",
                                         "Chapter 3|-|0 / 360",
                                         "Locked|-|",
                                         "Chapter 4|-|0 / 360",
                                         "Locked|-|",
                                         "Chapter 5|-|0 / 360",
                                         "Locked|-|",
                                         "Chapter 6|-|0 / 360",
                                         "Locked|-|"};
  EXPECT_EQ(AllLines(), want);
  EXPECT_FALSE(overlay()->btRanksNext->interactable()) << "on the last page";
  Tap(overlay()->btRanksPrev);
  EXPECT_EQ(overlay()->RanksPage(), 0);

  eng::Input::QueueKey(eng::Key::Back);
  world.Frame();
  EXPECT_FALSE(overlay()->RanksShown()) << "back closes it";
  EXPECT_EQ(beneath->nBack, 0) << "and never reaches the screen beneath";

  OrvanAdSDK::onRank();
  EXPECT_EQ(overlay()->RanksPage(), 0) << "it opens on its first page";
  Tap(overlay()->btRanksClose);
  EXPECT_FALSE(overlay()->RanksShown());
}

TEST_F(RanksTest, ReportedResultsAreKeptAsTheLastTwentyAndTheBestOfThemLeadTheBoard) {
  struct Report {
    int level, result, stars, best;  // stars and best: what the record holds when it is reported
  };
  // 25 results; the first five fall out of the file.
  std::vector<Report> reports;
  for (int i = 0; i < 5; ++i) reports.push_back({40 + i, DesktopRuns::kWon, 3, 99000});
  for (int i = 0; i < 15; ++i) reports.push_back({10 + i, DesktopRuns::kLost, 0, 0});
  const Report tail[] = {{7, DesktopRuns::kWon, 2, 800},
                         {8, DesktopRuns::kWon, 3, 500},
                         {9, DesktopRuns::kLeft, 0, 0},
                         {7, DesktopRuns::kWon, 2, 800},
                         {130, DesktopRuns::kWon, 3, 700}};
  reports.insert(reports.end(), std::begin(tail), std::end(tail));
  for (const Report& r : reports) {
    if (r.result == DesktopRuns::kWon) Won(r.level, r.stars, r.best);
    OrvanAdSDK::SetUmeng(r.level, r.result);
  }

  const std::vector<DesktopRuns::Run> kept = DesktopRuns::Read();
  ASSERT_EQ(kept.size(), DesktopRuns::kKept);
  EXPECT_EQ(kept.front().nLevel, 10) << "the oldest kept is the sixth reported";
  EXPECT_EQ(kept.back().nLevel, 130);
  EXPECT_EQ(kept.back().nStars, 3);
  EXPECT_EQ(kept.back().nBest, 700);
  std::filesystem::path temp = DesktopRuns::File();
  temp += ".new";
  EXPECT_FALSE(std::filesystem::exists(temp)) << "the file is replaced whole, nothing left beside it";

  OrvanAdSDK::onRank();
  const std::vector<std::string> lines = PageLines();
  const std::vector<std::string> want = {"Best recent runs|-|", "2-10  won|3|700", "1-8  won|3|500",
                                         "1-7  won|2|800",      "1-7  won|2|800",  "1-9  left|-|",
                                         "Chapter 1|-|"};
  ASSERT_GE(lines.size(), want.size());
  for (size_t i = 0; i + 1 < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i;
  EXPECT_EQ(lines[want.size() - 1].substr(0, 10), "Chapter 1|");
}

// The board stands below the menus' lives and coins header (dimmed behind it), its ribbon
// included, and keeps its close button on the screen, in a phone's, a tall phone's and a wide
// window.
TEST_F(RanksTest, TheBoardKeepsBelowTheLivesAndCoinsHeaderInEveryWindowShape) {
  struct Window {
    int w, h;
  };
  eng::Canvas* menu = eng::ui::CreateCanvas("Menu", 0);
  game::LifeAndCoin* header = game::BuildLifeAndCoin(menu->gameObject());
  ASSERT_TRUE(header);
  world.Frame();
  OrvanAdSDK::onRank();
  ASSERT_TRUE(overlay() && overlay()->RanksShown());
  auto box = [](eng::GameObject* go) {  // bottom and top in the canvas, y up
    eng::Vec2 c[4];
    eng::RectTransform::Of(go)->GetCanvasCorners(c);
    return std::pair<float, float>{std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
  };
  for (const Window win : {Window{540, 960}, Window{540, 1170}, Window{1280, 720}}) {
    rec.SetWindowSize(win.w, win.h);
    world.Frame();
    const std::string where = std::to_string(win.w) + "x" + std::to_string(win.h);
    eng::GameObject* panel = overlay()->objRanks->Find("obj");
    ASSERT_TRUE(panel);
    const float headerBottom = box(header->gameObject()).first;
    EXPECT_LT(box(panel->Find("ribbon")).second, headerBottom) << where << ": the ribbon under the header";
    EXPECT_LT(box(panel).second, headerBottom) << where;
    EXPECT_GT(box(overlay()->btRanksClose->gameObject()).first, 0.f) << where << ": the close button on the screen";
    EXPECT_GT(eng::RenderSystem::Viewport().CanvasSize().y, 1900.f) << where;
  }
}
