#include "Sim.h"

#include "Fumbler.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/GameScene.h"
#include "hud/AudioManager.h"
#include "level/BoardData.h"
#include "level/LevelData.h"
#include "player/DataManage.h"
#include "tiles/Block.h"
#include "tiles/IceBlock.h"

namespace leveltool {

namespace {
// Quotes and backslashes would break the JSON string they stand in, so they get a backslash in
// front. Other bytes are copied unchanged.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}
}  // namespace

std::string RecordJson(const game::LevelInfo& r) {
  return "{\"Level\": " + std::to_string(r.Level) + ", \"Time\": " + std::to_string(r.Time) +
         ", \"BlockCount\": " + std::to_string(r.BlockCount) + ", \"MovePath\": \"" + Escape(r.MovePath) +
         "\", \"Tile\": \"" + Escape(r.Tile) + "\"}";
}

// Empty objects fill the places before the record, so a lookup by number finds it where a full
// level file has it: chapter 1, level 5 writes 125 of them and the record lands at index 125.
std::string FileWithRecord(int chapter, int level, const game::LevelInfo& record) {
  std::string file = "[";
  for (int i = 0; i < level + 120 * chapter; ++i) file += "{},";
  return file + RecordJson(record) + "]";
}

// Lives on the heap behind world_, so the bot's callback can hold a plain pointer to it. The
// engine is declared before the input system, which is constructed from it.
struct Sim::World {
  eng::Engine engine;
  // No renderer: nothing is drawn, and the taps find their tiles through the cameras alone.
  eng::InputSystem input{engine};
  std::filesystem::path store;
  bool ownsPrefs = false;
  eng::LogSink oldSink;
  game::AutoPlay* bot = nullptr;
  bool ended = false;
  game::AutoPlay::Result result;
};

Sim::Sim(const std::string& resourcesRoot) : world_(std::make_unique<World>()) {
  world_->oldSink = eng::SetLogSink([](std::string_view) {});
  eng::Resources::SetRoot(resourcesRoot);
  // A fresh record of its own, unless the process has one open already (the tests' store).
  world_->ownsPrefs = eng::PlayerPrefs::FilePath().empty();
  world_->store = std::filesystem::temp_directory_path() / ("tilelink-levels-" + std::to_string(getpid()));
  if (world_->ownsPrefs) eng::PlayerPrefs::Open(world_->store);
  eng::PlayerPrefs::DeleteAll();
  // The run's managers, as the game makes them at start-up.
  eng::Instantiate({"DataManage", [](eng::GameObject& go) { go.AddComponent<game::DataManage>(); }});
  game::AudioManager::Create();
  game::EnsureManagers();
  eng::SceneManager::Register(game::kGameSceneName, [](eng::Scene& s) { game::BuildGameScene(s); });
  eng::GameObject* go = eng::GameObject::Create("AutoPlay");
  world_->bot = go->AddComponent<game::AutoPlay>();
  World* w = world_.get();
  world_->bot->onEnd = [w](const game::AutoPlay::Result& r) {
    w->ended = true;
    w->result = r;
  };
  world_->engine.Step(0.02f);
}

// The store is closed and deleted only if the constructor opened it. Passing an error code keeps a
// failed delete from throwing out of the destructor.
Sim::~Sim() {
  eng::SetLogSink(world_->oldSink);
  if (!world_->ownsPrefs) return;
  eng::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(world_->store, ec);
}

void Sim::SetLevel(int chapter, int level, const game::LevelInfo& record) {
  chapter_ = chapter;
  level_ = level;
  record_ = record;
  // Marks the loaded data as stale, so the next Load rebuilds it even when the time setting has
  // not changed.
  timeKept_ = -1;
}

void Sim::Load(bool keepTime) {
  if (timeKept_ == (keepTime ? 1 : 0)) return;
  timeKept_ = keepTime ? 1 : 0;
  game::LevelInfo r = record_;
  if (!keepTime) r.Time = 100000;  // out of reach: only the rules decide
  game::BoardData::Instance()->levData = game::LevelData(FileWithRecord(chapter_, level_, r), "level tool");
}

Outcome Sim::Play(uint64_t dealSeed, const PlayOptions& o) {
  World& w = *world_;
  Load(o.keepTime);
  game::DataManage* record = game::DataManage::Instance();
  record->m_CurrentBigLevel = chapter_;
  record->m_CurrentLevel = level_;
  eng::Random::Global().Seed(dealSeed);
  const bool fumbler = o.player == Player::Fumbler;
  if (fumbler) {
    // The fumbler spends props and coins: each play starts from a new player's, so a play
    // repeats whatever was played before it.
    record->SetPropFindCount(game::DataManage::m_InitPropFindCount);
    record->SetPropShuffaCount(game::DataManage::m_InitPropShuffaCount);
    record->SetPropTimeCount(game::DataManage::m_InitPropTimeCount);
    record->SetCoinCount(game::DataManage::m_InitCoinCount);
  }
  w.bot->Begin(o.pace, o.choiceSeed, true);
  w.bot->SetEnabled(!fumbler);
  w.ended = false;
  eng::SceneManager::LoadScene(game::kGameSceneName);
  w.engine.Step(o.step);  // the load
  Outcome out;
  game::Board* board = game::Board::Instance();
  if (!board) {
    out.stuck = true;
    w.bot->SetEnabled(true);
    return out;
  }
  if (fumbler) {
    out = PlayFumbler(o);
    w.bot->SetEnabled(true);
    return out;
  }
  int lastPairs = -1;
  float sinceProgress = 0;
  float played = 0;
  float clockBefore = board->flMaxTime;
  while (!w.ended) {
    w.engine.Step(o.step);
    played += o.step;
    board = game::Board::Instance();
    if (!board) break;
    if (board->flMaxTime < clockBefore) out.clockSeconds += o.step;  // the clock ran this frame
    clockBefore = board->flMaxTime;
    const game::AutoPlay::Result& now = w.bot->GetResult();
    if (now.shuffles > o.maxShuffles) break;
    if (now.restarts > 0) break;  // a dead end: the game starts the level again, free
    if (now.pairs != lastPairs) {
      lastPairs = now.pairs;
      sinceProgress = 0;
    } else if ((sinceProgress += o.step) > 60) {
      out.stuck = true;
      break;
    }
  }
  const game::AutoPlay::Result& r = w.ended ? w.result : w.bot->GetResult();
  out.cleared = w.ended && r.won;
  out.deadEnd = r.restarts > 0;
  out.timedOut = (w.ended && !r.won) || out.deadEnd;
  // With the clock out of reach a loss can only be a board the rules closed.
  if (w.ended && !r.won && !o.keepTime) out.stuck = true;
  out.shuffles = r.shuffles;
  out.pairs = r.pairs;
  out.score = r.score;
  out.stars = r.stars;
  out.timeLeft = r.timeLeft;
  out.seconds = played;
  out.movesPerStep = r.movesPerStep;
  out.played = r.played;
  return out;
}

Outcome Sim::PlayFumbler(const PlayOptions& o) {
  World& w = *world_;
  Outcome out;
  Fumbler hand(o.choiceSeed);
  game::Board* const first = game::Board::Instance();
  auto tilesLeft = [](const game::Board& b) { return game::TakeCensus(b).tiles; };
  int lastTiles = tilesLeft(*first);
  int tiles0 = lastTiles;  // the most seen: the deal lays the tiles out over the first frames
  float sinceProgress = 0, played = 0;
  for (;;) {
    hand.Frame(o.step);
    w.engine.Step(o.step);
    played += o.step;
    game::Board* board = game::Board::Instance();
    if (!board || board != first || board->IsEndingNoMoreMoves()) {
      out.deadEnd = true;  // the game starts the level again, free
      break;
    }
    if (board->_GameType == game::GameType::Win) {
      out.cleared = true;
      break;
    }
    if (board->_GameType == game::GameType::GameOver) {
      out.timedOut = true;
      out.stuck = !o.keepTime || board->flMaxTime > 0;
      break;
    }
    const int now = tilesLeft(*board);
    tiles0 = std::max(tiles0, now);
    if (now != lastTiles) {
      lastTiles = now;
      sinceProgress = 0;
    } else if ((sinceProgress += o.step) > 120) {
      // Two minutes of board time without a tile going, for a player who tries a linkable pair
      // about every other second: nothing on the board links and nothing the board does helps.
      out.stuck = true;
      break;
    }
  }
  const game::Board* board = game::Board::Instance();
  out.pairs = (tiles0 - lastTiles) / 2;
  if (board && board == first) {
    out.score = board->nScore;
    out.timeLeft = board->flMaxTime < 0 ? 0 : board->flMaxTime;
  }
  out.seconds = played;
  out.wrongPairs = hand.wrongPairs;
  out.strayTaps = hand.strayTaps + hand.doubleTaps + hand.movingTaps;
  out.pauses = hand.pauses;
  out.props = hand.props;
  return out;
}

std::string Sim::Show(uint64_t dealSeed) {
  World& w = *world_;
  Load(true);
  game::DataManage* record = game::DataManage::Instance();
  record->m_CurrentBigLevel = chapter_;
  record->m_CurrentLevel = level_;
  eng::Random::Global().Seed(dealSeed);
  w.bot->Begin(game::AutoPlay::Pace::Fast, 1, true);
  // The bot is held still during the three steps so that it cannot play before the board is read.
  // It is switched on again before the board test, because the same bot plays the next game.
  w.bot->SetEnabled(false);
  eng::SceneManager::LoadScene(game::kGameSceneName);
  w.engine.Step(0.02f);
  w.engine.Step(0.02f);
  w.engine.Step(0.02f);
  w.bot->SetEnabled(true);
  const game::Board* board = game::Board::Instance();
  std::string text;
  if (!board) return "(no board)\n";
  for (int y = board->Shu - 1; y >= 0; --y) {
    for (int x = 0; x < board->Heng; ++x) {
      const game::Block* t = board->GetTile(x, y);
      const game::IceBlock* ice = board->GetIce(x, y);
      char cell[32] = " . ";
      if (t) {
        // Stones and cards are told by type, the rest by id: 503 prints N3, 205 prints S2, 104
        // prints s1, and a card with id 207 prints ?07.
        const int id = t->nBlockId;
        if (t->blockType == game::BlockType::Stone) std::snprintf(cell, sizeof cell, " ##");
        else if (t->blockType == game::BlockType::Card) std::snprintf(cell, sizeof cell, "?%02d", id % 100);
        else if (id >= 501) std::snprintf(cell, sizeof cell, " N%d", id - 500);
        else if (id >= 203 && id <= 206) std::snprintf(cell, sizeof cell, " S%d", id - 203);
        else if (id >= 103 && id <= 106) std::snprintf(cell, sizeof cell, " s%d", id - 103);
        else if (id == 207) std::snprintf(cell, sizeof cell, " KG");
        else if (id == 208) std::snprintf(cell, sizeof cell, " KS");
        else std::snprintf(cell, sizeof cell, " %02d", id);
      }
      text += cell;
      text += ice ? (ice->IceID == 9 ? '*' : ice->IceID == 107 ? 'G' : 'S') : ' ';
    }
    text += '\n';
  }
  return text;
}

}  // namespace leveltool
