#include "game/BoardDump.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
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
#include "level/BoardData.h"
#include "level/LevelData.h"
#include "player/DataManage.h"

namespace game {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tilelink: %s\n", message.c_str());
  return 2;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int RunBoardDump(const LaunchOptions& options) {
  if (!options.level) return Fail("--dump-board needs --level CHAPTER:LEVEL");
  const int chapter = options.level->first - 1, level = options.level->second;
  const uint64_t seed = options.seed.value_or(0);

  eng::Resources::SetRoot(eng::Resources::FindRoot(
      nullptr,
      options.resourcesDir.empty() ? std::nullopt : std::optional<std::string>(options.resourcesDir)));
  const std::string source = options.levelFile.empty() ? "LevelData/section" : options.levelFile;
  const std::optional<std::string> text =
      options.levelFile.empty() ? eng::Resources::LoadText("LevelData/section") : ReadFile(options.levelFile);
  if (!text) return Fail("cannot read the level file " + source);
  {
    const LevelData check(*text, source);
    if (!check.IsLoaded()) return Fail(source + " is not a level file (an array of level records)");
    const int record = level + 120 * chapter;
    if (!check.GetLevelInfo(record))
      return Fail(source + " has no record " + std::to_string(record) + " for level " +
                  std::to_string(chapter + 1) + ":" + std::to_string(level));
  }

  // The player record's store, for the skin the tiles would show (the dump only reads it).
  eng::PlayerPrefs::Open(options.dataDir.empty() ? eng::PlayerPrefs::DefaultFolder()
                                                 : std::filesystem::path(options.dataDir));
  eng::Engine engine;
  eng::HeadlessBackend backend(engine);
  eng::Random::Global().Seed(seed);
  eng::Instantiate({"DataManage", [chapter, level](eng::GameObject& go) {
                      auto* record = go.AddComponent<DataManage>();
                      record->m_CurrentBigLevel = chapter;
                      record->m_CurrentLevel = level;
                    }});
  eng::Instantiate({"BoardData", [&text, &source](eng::GameObject& go) {
                      auto* data = go.AddComponent<BoardData>();
                      data->strLevelText = *text;
                      data->strLevelSource = source;
                    }});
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
  for (int x = 0; x < board->Heng; ++x)
    for (int y = 0; y < board->Shu; ++y) {
      if (const Block* b = board->GetTile(x, y))
        tiles.push_back({{"x", x},
                         {"y", y},
                         {"id", b->nBlockId},
                         {"type", BlockTypeName(b->blockType)},
                         {"touch", b->blTouch}});
      if (const IceBlock* ice = board->GetIce(x, y))
        overlays.push_back({{"x", x}, {"y", y}, {"id", ice->IceID}});
    }
  out["tiles"] = std::move(tiles);
  out["overlays"] = std::move(overlays);
  out["countLink"] = board->computerMatch->CountLink();
  nlohmann::ordered_json hint = nlohmann::ordered_json::array();
  for (const eng::Ref<Block>& b : board->computerMatch->GetCanLinkBlock())
    if (b) hint.push_back({b->GetPoint().x(), b->GetPoint().y()});
  out["hint"] = std::move(hint);
  std::fputs((out.dump() + "\n").c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace game
