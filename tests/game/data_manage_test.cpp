// The player record's hand-over values: the current level and where the menu reopens; the
// open-level counts.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "support/GameWorld.h"
#include "support/LevelText.h"

using leveltext::Cell;
using leveltext::Record;

// The level number counted over the whole game is chapter times 120 plus level: chapter 2, level 1
// gives 2 * 120 + 1 = 241. Levels start at 1, chapters at 0, and a fresh record holds 0 for both,
// so its number is 0.
TEST(CurrentLevel, AFreshRecordAndTheGlobalLevelNumber) {
  eng::TestWorld world;
  auto* record = eng::GameObject::Create("DataManage")->AddComponent<game::DataManage>();
  EXPECT_EQ(game::DataManage::Instance(), record);
  EXPECT_EQ(record->m_BigLevelCount, 120);
  EXPECT_EQ(record->CurrentBigLevel(), 0);
  EXPECT_EQ(record->CurrentLevel(), 0);
  EXPECT_EQ(record->GetQuanLevel(), 0);
  EXPECT_FALSE(record->ShowBuyLifeDlg);
  EXPECT_EQ(record->CurrentSceneLayerType, game::SceneLayerType::Layer_None);
  struct Case {
    int chapter, level, global;
  };
  for (const Case c :
       {Case{0, 1, 1}, Case{0, 120, 120}, Case{1, 1, 121}, Case{2, 1, 241}, Case{5, 120, 720}}) {
    record->CurrentBigLevel(c.chapter);
    record->CurrentLevel(c.level);
    EXPECT_EQ(record->GetQuanLevel(), c.global);
  }
  record->CurrentBigLevel(0);
  record->CurrentLevel(120);
  // The step only adds one to the level. It neither wraps at 120 nor touches the chapter.
  record->NextLevel();
  EXPECT_EQ(record->CurrentLevel(), 121) << "the caller moves on to the next chapter";
  EXPECT_EQ(record->CurrentBigLevel(), 0);
}

TEST(CurrentLevel, TheRecordOutlivesSceneLoadsAndALaterCopyDestroysItself) {
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}), {.level = 2});
  game::DataManage* record = game::DataManage::Instance();
  // The raw pointer cannot tell whether its object still lives, so this reference is asked first
  // after the load.
  const eng::Ref<game::DataManage> kept = record;
  record->ShowBuyLifeDlg = true;
  record->CurrentSceneLayerType = game::SceneLayerType::Layer_Level;
  // The menu's builder makes a record of its own, which must give way to the one that was carried
  // over.
  eng::SceneManager::Register("MenuScene", [](eng::Scene&) {
    eng::GameObject::Create("DataManage")->AddComponent<game::DataManage>();
  });
  eng::SceneManager::LoadScene("MenuScene");
  w.Frame(2);
  EXPECT_TRUE(kept);
  EXPECT_EQ(game::DataManage::Instance(), record);
  EXPECT_EQ(record->CurrentLevel(), 2);
  EXPECT_TRUE(record->ShowBuyLifeDlg);
  EXPECT_EQ(record->CurrentSceneLayerType, game::SceneLayerType::Layer_Level);
  int copies = 0;
  // Each comparison adds 0 or 1, so this counts the scene's own records.
  for (const auto& root : eng::SceneManager::ActiveScene()->roots()) copies += root->name == "DataManage";
  EXPECT_EQ(copies, 0);
}

TEST(CurrentLevel, LayingOutAGameClearsTheLivesOffer) {
  // With start off, the flag can be raised before the frame that lays the game out.
  GameWorld w = GameWorld::WithRecord(Record({Cell(2, 2, 5), Cell(3, 2, 5)}), {.start = false});
  game::DataManage::Instance()->ShowBuyLifeDlg = true;
  w.Frame();
  EXPECT_FALSE(game::DataManage::Instance()->ShowBuyLifeDlg);
}

// The open-level counts keep the level states they read; a state written any way (the record's
// own setter, the store directly, the whole store deleted) shows in the next count.
TEST(OpenLevels, TheCountsFollowEveryWriteOfALevelState) {
  eng::TestWorld world;
  eng::PlayerPrefs::DeleteAll();
  auto* record = eng::GameObject::Create("DataManage")->AddComponent<game::DataManage>();
  EXPECT_EQ(record->GetAllUnlockLevelCount(), 1) << "level 1 is always open";
  struct Step {
    const char* what;
    std::function<void()> write;
    int all, chapter2;
  };
  const Step steps[] = {
      {"the record's setter", [&] { record->SetLevelState(2, 0); }, 2, 0},
      {"a better result", [&] { record->SetLevelState(2, 3); }, 2, 0},
      {"the store directly", [] { eng::PlayerPrefs::SetInt("LevelState_121", 1); }, 3, 1},
      {"a level locked again", [] { eng::PlayerPrefs::SetInt("LevelState_002", -1); }, 2, 1},
      {"the key deleted", [] { eng::PlayerPrefs::DeleteKey("LevelState_121"); }, 1, 0},
      {"the store deleted", [] { eng::PlayerPrefs::DeleteAll(); }, 1, 0},
  };
  for (const Step& s : steps) {
    s.write();
    EXPECT_EQ(record->GetAllUnlockLevelCount(), s.all) << s.what;
    EXPECT_EQ(record->GetPassLevelCount(1), s.chapter2) << s.what;
  }
}
