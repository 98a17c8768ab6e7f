/*
 * Drives a whole headless run in one function: it opens the resources and the player store, makes
 * the data managers, prepares the level, loads the game scene and steps a few frames before
 * reading the board. The order matters, because the scene is built from state set up before it.
 * Errors leave through Fail on standard error, and the JSON is written only at the very end, so a
 * failed run prints no partial object.
 */
#include "game/BoardDump.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Random.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameScene.h"
#include "game/LevelStart.h"
#include "level/BoardData.h"
#include "level/LevelData.h"
#include "player/DataManage.h"
#include "screens/GameWH.h"

namespace game {
namespace {

// Returns the status itself, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tilelink: %s\n", message.c_str());
  return 2;
}

// Where a script taps a cell: its centre in the 1080 x 1920 canvas, origin top-left, rounded.
nlohmann::ordered_json Tap(const Board& board, int x, int y) {
  // Two numbers in the braces make a JSON array [x, y]. Halves round away from zero, so 539.5
  // becomes 540.
  const eng::Vec2 p = GameWH::TapPoint(board.GetPoints(x, y));
  return {std::lround(p.x), std::lround(p.y)};
}

}  // namespace

int RunBoardDump(const LaunchOptions& options) {
  if (!options.level) return Fail("--dump-board needs --level CHAPTER:LEVEL");
  // Only the chapter is shifted to count from zero: 2:5 becomes chapter 1, level 5. The message
  // for an empty board adds the one back.
  const int chapter = options.level->first - 1, level = options.level->second;
  const uint64_t seed = options.seed.value_or(0);

  eng::Resources::SetRoot(eng::Resources::FindRoot(
      nullptr,
      options.resourcesDir.empty() ? std::nullopt : std::optional<std::string>(options.resourcesDir)));
  // The player record's store, for the skin the tiles would show (the dump only reads it).
  eng::PlayerPrefs::Open(options.dataDir.empty() ? eng::PlayerPrefs::DefaultFolder()
                                                 : std::filesystem::path(options.dataDir));
  // The backend is declared after the engine it refers to, so it is destroyed first on every
  // return.
  eng::Engine engine;
  eng::HeadlessBackend backend(engine);
  // Seeded before the managers and the scene exist, so draws from the global generator during the
  // layout start from a known state. Without a seed option the value is 0.
  eng::Random::Global().Seed(seed);
  eng::Instantiate({"DataManage", [](eng::GameObject& go) { go.AddComponent<DataManage>(); }});
  // The level file is read and parsed once, here; the game scene uses the same record.
  std::string error;
  // A level file named in the options goes through LoadLevelFile; otherwise BoardData is made here
  // with the packaged source, and its record is checked before use.
  if (!options.levelFile.empty()) {
    if (!LoadLevelFile(options.levelFile, error)) return Fail(error);
  } else {
    eng::Instantiate({"BoardData", [](eng::GameObject& go) {
                        go.AddComponent<BoardData>()->strLevelSource = "LevelData/section";
                      }});
    if (const LevelData& packaged = BoardData::Instance()->levData; !packaged.IsLoaded())
      return Fail("the level file LevelData/section is not a level file: " + packaged.Problem());
  }
  if (!PrepareLevelStart(chapter, level, error)) return Fail(error);
  const std::string source = BoardData::Instance()->strLevelSource;
  // The load below finds the scene by name, so the builder has to be registered first.
  eng::SceneManager::Register(kGameSceneName, [](eng::Scene& s) { BuildGameScene(s); });
  eng::SceneManager::LoadScene(kGameSceneName);
  backend.StepFrames(3);  // the load, the board's start, the tiles' start

  Board* board = Board::Instance();
  if (!board || !board->IsLaidOut())
    return Fail("level " + std::to_string(chapter + 1) + ":" + std::to_string(level) + " of " + source +
                " has nothing to lay out");

  nlohmann::ordered_json out;
  out["record"] = BoardData::Instance()->nCurrentLevel;
  out["seed"] = seed;
  nlohmann::ordered_json tiles = nlohmann::ordered_json::array(), overlays = nlohmann::ordered_json::array();
  // Goes column by column: (0,0), (0,1) and so on. A cell can add to both lists, and one with
  // neither tile nor ice adds nothing.
  for (int x = 0; x < board->Heng; ++x)
    for (int y = 0; y < board->Shu; ++y) {
      if (const Block* b = board->GetTile(x, y))
        tiles.push_back({{"x", x},
                         {"y", y},
                         {"id", b->nBlockId},
                         {"type", BlockTypeName(b->blockType)},
                         {"touch", b->blTouch},
                         {"tap", Tap(*board, x, y)}});
      if (const IceBlock* ice = board->GetIce(x, y))
        overlays.push_back({{"x", x}, {"y", y}, {"id", ice->IceID}, {"tap", Tap(*board, x, y)}});
    }
  out["tiles"] = std::move(tiles);
  out["overlays"] = std::move(overlays);
  out["countLink"] = board->computerMatch->CountLink();
  nlohmann::ordered_json hint = nlohmann::ordered_json::array();
  // Empty references are skipped, so the list may be shorter than the search result or empty.
  // Entries are grid cells, not tap points.
  for (const eng::Ref<Block>& b : board->computerMatch->GetCanLinkBlock())
    if (b) hint.push_back({b->GetPoint().x(), b->GetPoint().y()});
  out["hint"] = std::move(hint);
  std::fputs((out.dump() + "\n").c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace game
