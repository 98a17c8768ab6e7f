#pragma once
// The game's test fixture: the real game scene built from an inline level file, stepped on the
// fixed clock, with taps on grid cells and readers for the board's state.
//
//   GameWorld w = GameWorld::WithRecord(R"({"Time":60,"BlockCount":0,"Tile":"0,0,5|0|0;1,0,5|0|0"})");
//   w.PlayUntilStarted();
//   w.Tap(1, 1); w.Tap(2, 1);

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameScene.h"
#include "hud/AudioManager.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "level/BoardData.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"
#include "support/TestStore.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"

struct LevelChoice {
  int chapter = 0;  // from 0
  int level = 2;    // from 1; level 1 of the first chapter is the guided one
  uint64_t seed = 1;
  bool start = true;  // run the scene's first frames, so the board has laid out its tiles
};

class GameWorld : public eng::TestWorld {
 public:
  static GameWorld WithLevel(std::string levelFile, LevelChoice choice = {}) {
    return GameWorld(std::move(levelFile), choice);
  }
  // A level file holding `record` at the index the choice selects, and empty records before it.
  static GameWorld WithRecord(const std::string& record, LevelChoice choice = {}) {
    std::string file = "[";
    for (int i = 0; i < choice.level + game::kLevelsPerChapter * choice.chapter; ++i) file += "{},";
    return GameWorld(file + record + "]", choice);
  }

  game::Board* board() const { return game::Board::Instance(); }
  game::GameUI* ui() const { return game::GameUI::Instance(); }
  game::AudioManager* audio() const { return game::AudioManager::Instance(); }
  game::BoardData* data() const { return game::BoardData::Instance(); }
  eng::RecordingRenderer& renderer() { return renderer_; }

  // Steps until play has started (the tiles are face-up and taps count), and one frame more,
  // in which the end of the reveal starts the rest (the tutorial marker).
  void PlayUntilStarted(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && board() && board()->_GameType != game::GameType::Start; ++i) Frame();
    ASSERT_TRUE(board() && board()->_GameType == game::GameType::Start) << "play never started";
    Frame();
  }

  // A press and its release on the centre of grid cell (x, y), both within one frame.
  void Tap(int x, int y) {
    const eng::Vec2 at = ScreenOf(x, y);
    eng::Input::QueueTap(at);
    Frame();
  }
  eng::Vec2 ScreenOf(int x, int y) const {
    const eng::Camera* cam = eng::Camera::main();
    return cam ? cam->WorldToScreenPoint(board()->GetPoints(x, y)) : eng::Vec2{};
  }

  game::Block* TileAt(int x, int y) const { return board()->GetTile(x, y); }
  game::IceBlock* IceAt(int x, int y) const { return board()->GetIce(x, y); }
  // The object the board made for cell (x, y), while it exists (also after it left the grid).
  eng::GameObject* TileObjectAt(int x, int y) const {
    const std::string name = std::to_string(x) + "x" + std::to_string(y);
    if (!board()) return nullptr;
    for (const auto& child : board()->gameObject()->children())
      if (child->name == name && child->GetComponent<game::Block>()) return child.get();
    return nullptr;
  }
  std::vector<game::AudioManager::Request> Sounds() const { return audio()->lsRequested; }
  void ClearSounds() { audio()->lsRequested.clear(); }

 private:
  GameWorld(std::string levelFile, LevelChoice choice) : renderer_(engine()), input_(engine()) {
    eng::Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
    teststore::Open("game");
    eng::PlayerPrefs::DeleteAll();
    eng::Random::Global().Seed(choice.seed);
    eng::Instantiate({"DataManage", [choice](eng::GameObject& go) {
                        auto* record = go.AddComponent<game::DataManage>();
                        record->m_CurrentBigLevel = choice.chapter;
                        record->m_CurrentLevel = choice.level;
                      }});
    game::AudioManager::Create();  // made at start-up in the game, before any scene
    eng::Instantiate({"BoardData", [levelFile](eng::GameObject& go) {
                        auto* data = go.AddComponent<game::BoardData>();
                        data->strLevelText = levelFile;
                        data->strLevelSource = "test level file";
                      }});
    eng::SceneManager::Register(game::kGameSceneName, [](eng::Scene& s) { game::BuildGameScene(s); });
    eng::SceneManager::LoadScene(game::kGameSceneName);
    Frame();                     // the load, at the end of this frame
    if (choice.start) Frame(2);  // the board lays out, then the tiles start
  }

  eng::RecordingRenderer renderer_;
  eng::InputSystem input_;
};
