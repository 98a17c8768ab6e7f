// The help cards: each mechanic's card shows when the first level of the shipped campaign that
// has it starts, once per player record, and Help's page list reaches every card.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/HelpCards.h"
#include "dialogs/HelpInGameDlg.h"
#include "endlevel_fixture.h"
#include "hud/SceneNames.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using game::HelpCard;
using leveltext::Cell;
using leveltext::Record;

namespace {

std::string ShippedLevels() {
  std::ifstream in(std::string(TILELINK_SOURCE_DIR) + "/Resources/LevelData/section.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What makes a level bring each mechanic, read off one cell "T|E|A" or the level's path text.
struct MechanicCase {
  HelpCard card;
  std::function<bool(int t, int e, int a)> cell;
  bool path;  // a moving path
};
const std::vector<MechanicCase>& Mechanics() {
  static const std::vector<MechanicCase> cases = {
      {HelpCard::Stones, [](int t, int e, int) { return e != 2 && (t == 98 || t == 99); }, false},
      {HelpCard::Cards, [](int, int e, int) { return e == 2; }, false},
      {HelpCard::Slides, [](int, int, int) { return false; }, true},
      {HelpCard::Ice, [](int, int e, int) { return e == 9; }, false},
      {HelpCard::Locks, [](int, int e, int a) { return e == 107 || e == 108 || (e != 2 && (a == 7 || a == 8)); },
       false},
      {HelpCard::Numbers, [](int, int e, int a) { return e != 2 && a >= 501 && a <= 509; }, false},
      {HelpCard::Shapes,
       [](int t, int e, int a) { return e != 2 && ((t >= 103 && t <= 106) || (a >= 3 && a <= 6)); }, false},
  };
  return cases;
}

// The first global level of the shipped file that has each mechanic, found by reading the
// file's "MovePath" and "Tile" texts in record order (record i is global level i).
std::map<HelpCard, int> FirstLevels(const std::string& file) {
  std::map<HelpCard, int> first;
  size_t at = 0;
  for (int index = 0;; ++index) {
    const size_t open = file.find('{', at);
    if (open == std::string::npos) break;
    const size_t close = file.find('}', open);
    const std::string rec = file.substr(open, close - open);
    at = close + 1;
    auto field = [&rec](const std::string& name) {
      const size_t k = rec.find("\"" + name + "\"");
      if (k == std::string::npos) return std::string();
      const size_t q = rec.find('"', rec.find(':', k) + 1);
      return rec.substr(q + 1, rec.find('"', q + 1) - q - 1);
    };
    const std::string path = field("MovePath"), tiles = field("Tile");
    for (const MechanicCase& m : Mechanics()) {
      if (first.count(m.card)) continue;
      bool has = m.path && !path.empty();
      std::stringstream cells(tiles);
      std::string entry;
      while (!has && std::getline(cells, entry, ';')) {
        int x, y, t = 0, e = 0, a = 0;
        if (std::sscanf(entry.c_str(), "%d,%d,%d|%d|%d", &x, &y, &t, &e, &a) >= 3) has = m.cell(t, e, a);
      }
      if (has) first[m.card] = index;
    }
  }
  return first;
}

game::HelpInGameDlg* Help() {
  game::DlgManage* dlg = game::DlgManage::Instance();
  return dlg && dlg->dlgHelpInGame ? dlg->dlgHelpInGame->GetComponent<game::HelpInGameDlg>() : nullptr;
}

// Steps through the countdown; then taps the help away card by card, collecting what it showed.
std::vector<int> CardsShownAtStart(GameWorld& w) {
  w.Step(4);
  std::vector<int> shown;
  game::HelpInGameDlg* help = Help();
  for (int i = 0; i < 12 && help && help->IsActive(); ++i) {
    shown.push_back(help->ShownPage());
    eng::Input::QueueTap({20, 20});
    w.Frame();
  }
  return shown;
}

}  // namespace

TEST(HelpCards, EachMechanicsFirstLevelShowsItsCardOnceAndASecondStartDoesNot) {
  const std::string file = ShippedLevels();
  const std::map<HelpCard, int> first = FirstLevels(file);
  for (const MechanicCase& m : Mechanics()) {
    const char* name = game::HelpCardOf(m.card).name;
    SCOPED_TRACE(name);
    ASSERT_TRUE(first.count(m.card)) << "the campaign has it somewhere";
    const int global = first.at(m.card);
    GameWorld w = GameWorld::WithLevel(
        file, {.chapter = global / game::kLevelsPerChapter, .level = global % game::kLevelsPerChapter});
    ASSERT_FALSE(game::helpcards::Seen(m.card));
    const std::vector<int> shown = CardsShownAtStart(w);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), static_cast<int>(m.card)), 1)
        << "level " << global / game::kLevelsPerChapter + 1 << "-" << global % game::kLevelsPerChapter;
    EXPECT_TRUE(game::helpcards::Seen(m.card));
    EXPECT_EQ(w.board()->_GameType, game::GameType::Start) << "play goes on once the cards are read";

    eng::SceneManager::LoadScene(game::kGameSceneName);
    w.Frame(3);
    const std::vector<int> again = CardsShownAtStart(w);
    EXPECT_EQ(std::count(again.begin(), again.end(), static_cast<int>(m.card)), 0) << "once per record";
  }
}

TEST(HelpCards, ALevelBeforeAMechanicsFirstLevelDoesNotShowItsCard) {
  const std::string file = ShippedLevels();
  const std::map<HelpCard, int> first = FirstLevels(file);
  for (const MechanicCase& m : Mechanics()) {
    SCOPED_TRACE(game::HelpCardOf(m.card).name);
    const int before = first.at(m.card) - 1;
    if (before < 2) continue;
    GameWorld w = GameWorld::WithLevel(
        file, {.chapter = before / game::kLevelsPerChapter, .level = before % game::kLevelsPerChapter});
    const std::vector<int> shown = CardsShownAtStart(w);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), static_cast<int>(m.card)), 0);
    EXPECT_FALSE(game::helpcards::Seen(m.card));
  }
}

TEST(HelpCards, TheCampaignsFirstLevelsAreThoseTheGameKnows) {
  const std::map<HelpCard, int> first = FirstLevels(ShippedLevels());
  for (const MechanicCase& m : Mechanics())
    EXPECT_EQ(first.count(m.card) ? first.at(m.card) : -1, game::helpcards::FirstLevel(m.card))
        << game::HelpCardOf(m.card).name;
}

TEST(HelpCards, OnAFirstLevelOnlyTheCardOfThatLevelsMechanicShows) {
  // Level 1-11 introduces stones; its ice comes later in the campaign, and has its own level.
  GameWorld w = GameWorld::WithRecord(
      Record({Cell(3, 3, 98), Cell(5, 5, 7, 9), Cell(6, 5, 7), Cell(8, 8, 6), Cell(9, 8, 6)}), {.level = 11});
  const std::vector<int> shown = CardsShownAtStart(w);
  EXPECT_EQ(shown, (std::vector<int>{static_cast<int>(HelpCard::Stones)}));
  EXPECT_FALSE(game::helpcards::Seen(HelpCard::Ice));
  EXPECT_FALSE(Help()->IsActive());
  EXPECT_EQ(w.board()->_GameType, game::GameType::Start);
}

TEST(HelpCards, AFirstLevelWithoutItsMechanicShowsNoCard) {
  // A level file of its own (a designer's, a test's): level 1-11 without stones brings no card.
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 7), Cell(6, 5, 7)}), {.level = 11});
  EXPECT_TRUE(CardsShownAtStart(w).empty());
}

TEST(HelpCards, HelpListsEveryCardAndEachEntryShowsItsCardInTheSkinOfTheRecord) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(5, 5, 7), Cell(6, 5, 7)}));
  w.PlayUntilStarted();
  game::DataManage::Instance()->SetGameSkinKey(1);
  game::DlgManage::Instance()->ShowDlg(game::DlgType::HELPINGAME, true, true, false);
  w.Step(0.6f);
  game::HelpInGameDlg* help = Help();
  ASSERT_TRUE(help && help->IsActive());
  ASSERT_EQ(help->btPages.size(), game::HelpCards().size());
  for (size_t i = 0; i < game::HelpCards().size(); ++i) {
    const game::HelpCardInfo& card = game::HelpCards()[i];
    SCOPED_TRACE(card.name);
    auto* label = help->btPages[i]->gameObject()->Find("Text")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, card.title);
    endlevel::Press(w, help->btPages[i]);
    EXPECT_TRUE(help->IsActive()) << "a press on the list picks a page and keeps Help open";
    EXPECT_EQ(help->ShownPage(), static_cast<int>(i));
    if (card.blMechanic) {
      EXPECT_EQ(help->imgPages[i]->sprite.name, "Sprites/UI/" + game::helpcards::PictureName(card.card, 1));
    }
  }
  eng::Input::QueueTap({20, 20});
  w.Frame();
  EXPECT_FALSE(help->IsActive()) << "a release away from the list closes it";
}
