#include "game/AutoPlay.h"

#include <cmath>
#include <cstdio>

#include "board/Board.h"
#include "board/ComputerMatch.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "hud/AudioManager.h"
#include "player/DataManage.h"
#include "hud/GameUI.h"
#include "tiles/Block.h"

namespace game {
namespace {

uint64_t NextRandom(uint64_t& s) {  // splitmix64: small, and the same on every platform
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A tile the link search would offer as a candidate: present, uncovered, touchable, a kind that
// links (normal pictures, cards, shape cards, number cards), and not matched or sliding.
bool Playable(const Board& board, int x, int y) {
  const Block* t = board.GetTile(x, y);
  if (!t || board.GetIce(x, y) || t->isDel || t->isAction || !t->blTouch) return false;
  const int id = t->nBlockId;
  return (id >= 1 && id <= 89) || id > 200;
}

int CountShuffleSounds() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return 0;
  int n = 0;
  for (const AudioManager::Request& r : audio->lsRequested)
    if (r.type == eAudioType::SOUND_PROP_RESET) ++n;
  audio->lsRequested.clear();
  return n;
}

}  // namespace

std::vector<AutoMove> FindMoves(Board& board) {
  std::vector<AutoMove> moves;
  std::vector<const Block*> tiles;
  for (int x = 0; x < board.Heng; ++x)
    for (int y = 0; y < board.Shu; ++y)
      if (Playable(board, x, y)) tiles.push_back(board.GetTile(x, y));
  if (!board.computerMatch) return moves;
  ComputerMatch& search = *board.computerMatch;  // the board's own link search
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j)
      if (tiles[i]->nBlockId == tiles[j]->nBlockId && search.TestLink(tiles[i], tiles[j]))
        moves.push_back({tiles[i]->GetPoint(), tiles[j]->GetPoint(), tiles[i]->nBlockId});
  return moves;
}

size_t ChooseMove(Board& board, const std::vector<AutoMove>& moves, uint64_t& rngState) {
  // How many tiles of each id are still on the board (playable or not).
  std::vector<int> count(1024, 0);
  for (int x = 0; x < board.Heng; ++x)
    for (int y = 0; y < board.Shu; ++y)
      if (const Block* t = board.GetTile(x, y); t && t->nBlockId >= 0 && t->nBlockId < 1024) ++count[static_cast<size_t>(t->nBlockId)];
  auto occupied = [&](int x, int y) { return x >= 0 && y >= 0 && x < board.Heng && y < board.Shu && board.GetTile(x, y); };
  size_t best = 0;
  uint64_t bestScore = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    const AutoMove& m = moves[i];
    uint64_t score = 0;
    if (m.id > 200) score += 4000;  // keys, shape cards and numbers open the board
    if (count[static_cast<size_t>(m.id)] == 2) score += 2000;  // the last pair of a picture costs nothing later
    // Tiles boxed in by others are the ones that get stuck: free them first.
    for (const Point p : {m.a, m.b}) {
      int around = 0;
      for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        if (occupied(p._x + d.first, p._y + d.second)) ++around;
      score += static_cast<uint64_t>(around) * 300;
    }
    score = score * 1024 + (NextRandom(rngState) & 1023) * 2;  // seeded tie-break, a little noise
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

bool BoardSettled(const Board& board) {
  if (board._GameType == GameType::Win || board._GameType == GameType::GameOver) return true;
  if (board._GameType != GameType::Start || board.nMoveActionCount > 0 || board.nFlyActionCount > 0) return false;
  for (int x = 0; x < board.Heng; ++x)
    for (int y = 0; y < board.Shu; ++y)
      if (const Block* t = board.GetTile(x, y); t && t->isAction) return false;
  return true;
}

BoardCensus TakeCensus(const Board& board) {
  BoardCensus c;
  std::vector<int> count(1024, 0);
  for (int x = 0; x < board.Heng; ++x)
    for (int y = 0; y < board.Shu; ++y) {
      const Block* t = board.GetTile(x, y);
      if (!t || t->blockType == BlockType::Stone) continue;
      ++c.tiles;
      if (t->blockType == BlockType::Card) ++c.cards;
      if (t->nBlockId >= 0 && t->nBlockId < 1024) ++count[static_cast<size_t>(t->nBlockId)];
    }
  for (int n : count) c.candidatePairs += n * (n - 1) / 2;
  return c;
}

float PairSeconds(const BoardCensus& census, bool cardPair, bool slow) {
  float t = 0.9f + 0.014f * static_cast<float>(census.tiles) +
            0.2f * std::log(1.0f + static_cast<float>(census.candidatePairs));
  if (cardPair) t += 0.8f;
  return slow ? 2.4f * t : t;
}

void AutoPlay::Awake() {
  if (!eng::ClaimSingleton(_instance, this, true)) return;
}

void AutoPlay::OnDestroy() {}

void AutoPlay::Begin(Pace newPace, uint64_t seed, bool nextBoard) {
  pace = newPace;
  rngState = seed;
  move = {};
  pairA = pairB = nullptr;
  nStep = Step::Choose;
  flWait = 0;
  blThought = false;
  flSettle = 0;
  blEnded = false;
  result = {};
  staleBoard = nextBoard ? Board::Instance() : nullptr;
  CountShuffleSounds();
}

void AutoPlay::TapCell(Point p) {
  Board* board = Board::Instance();
  const eng::Camera* cam = eng::Camera::main();
  if (!board || !cam) return;
  const eng::Vec2 at = cam->WorldToScreenPoint(board->GetPoints(p._x, p._y));
  eng::Input::QueuePointer(eng::PointerEvent::Type::Down, at);
  eng::Input::QueuePointer(eng::PointerEvent::Type::Up, at);
}

void AutoPlay::Finish(bool won) {
  if (blEnded) return;
  blEnded = true;
  if (nStep == Step::Removing) {  // the winning pair
    ++result.pairs;
    result.played.push_back(move);
  }
  const Board* board = Board::Instance();
  result.won = won;
  if (board) {
    result.score = board->nScore;
    result.timeLeft = board->flMaxTime < 0 ? 0 : board->flMaxTime;
  }
  const GameUI* ui = GameUI::Instance();
  result.stars = won && ui ? ui->GetStartCount() : 0;
  if (onEnd) onEnd(result);
}

void AutoPlay::Update() {
  if (blEnded) return;
  Board* board = Board::Instance();
  if (!board || !board->IsLaidOut() || board == staleBoard.Get()) return;
  staleBoard = nullptr;
  const float dt = eng::Time::deltaTime();
  // Every shuffle the board starts asks for its sound; the bot reads the board's requests.
  result.shuffles += CountShuffleSounds();
  if (board->_GameType == GameType::Win) {
    Finish(true);
    return;
  }
  if (board->_GameType == GameType::GameOver) {
    Finish(false);
    return;
  }
  flSettle += dt;
  switch (nStep) {
    case Step::Choose: {
      if (!BoardSettled(*board)) return;
      if (pace != Pace::Fast && !blThought) {
        // A player looks for the next pair once the board has settled.
        const std::vector<AutoMove> moves = FindMoves(*board);
        if (moves.empty()) return;
        move = moves[ChooseMove(*board, moves, rngState)];
        const Block* t = board->GetTile(move.a._x, move.a._y);
        flWait = PairSeconds(TakeCensus(*board), t && t->blockType == BlockType::Card, pace == Pace::Slow);
        blThought = true;
        return;
      }
      if (blThought) {
        flWait -= dt;
        if (flWait > 0) return;
      }
      blThought = false;
      std::vector<AutoMove> moves = FindMoves(*board);
      if (moves.empty()) return;  // the board reshuffles by itself
      if (board->blTutorial) {
        // The guided level takes only the marked cells, in the board's own order.
        if (!board->objTutorial || !board->objTutorial->activeSelf()) return;
        const int k = board->nTutorialStep;
        if (k < 0 || k > 6) return;
        const Point a{board->TutorialIndex[k][0], board->TutorialIndex[k][1]};
        const Point b{board->TutorialIndex[k + 1][0], board->TutorialIndex[k + 1][1]};
        std::vector<AutoMove> guided;
        for (const AutoMove& m : moves)
          if ((SamePoint(m.a, a) && SamePoint(m.b, b)) || (SamePoint(m.a, b) && SamePoint(m.b, a)))
            guided.push_back({a, b, m.id});
        if (guided.empty()) return;
        moves = guided;
        move = guided.front();
      }
      // Keep the pair thought about when it is still there; else look again.
      bool still = false;
      for (const AutoMove& m : moves) still = still || (SamePoint(m.a, move.a) && SamePoint(m.b, move.b));
      if (!board->blTutorial && (pace == Pace::Fast || !still)) move = moves[ChooseMove(*board, moves, rngState)];
      result.movesPerStep.push_back(static_cast<int>(moves.size()));
      TapCell(move.a);
      nStep = Step::Second;
      flSettle = 0;
      return;
    }
    case Step::Second: {  // once the first tile is selected (a card turns over first)
      const Block* a = board->GetTile(move.a._x, move.a._y);
      if (!a || !board->GetTile(move.b._x, move.b._y)) {
        nStep = Step::Choose;  // something moved the pair: look again
        return;
      }
      if (board->currentBlock.Get() != a) {
        if (flSettle > 2) nStep = Step::Choose;  // the tap did not take: start over
        return;
      }
      TapCell(move.b);
      pairA = board->GetTile(move.a._x, move.a._y);
      pairB = board->GetTile(move.b._x, move.b._y);
      nStep = Step::Removing;
      flSettle = 0;
      return;
    }
    case Step::Removing: {
      // The board destroys a matched pair's tiles once its removal (or merge) has run.
      if (pairA || pairB) {
        const bool matched = (pairA && pairA->isDel) || (pairB && pairB->isDel);
        if (!matched && flSettle > 0.5f) nStep = Step::Choose;  // the link did not take
        return;
      }
      ++result.pairs;
      result.played.push_back(move);
      nStep = Step::Choose;
      return;
    }
  }
}

namespace {
int gExitCode = 3;
}

void StartAutoPlay(uint64_t seed, bool headless) {
  eng::GameObject* go = eng::GameObject::Create("AutoPlay");
  AutoPlay* bot = go->AddComponent<AutoPlay>();
  bot->Begin(headless ? AutoPlay::Pace::Fast : AutoPlay::Pace::Good, seed + 1);
  bot->onEnd = [seed](const AutoPlay::Result& r) {
    const DataManage* record = DataManage::Instance();
    const int chapter = record ? record->m_CurrentBigLevel + 1 : 0;
    const int level = record ? record->m_CurrentLevel : 0;
    std::printf("%s\n", AutoPlayJson(chapter, level, seed, r).c_str());
    std::fflush(stdout);
    gExitCode = r.won ? 0 : 1;
    eng::Engine::Get().RequestQuit();
  };
}

int AutoPlayExitCode() { return gExitCode; }

std::string AutoPlayJson(int chapter, int level, uint64_t seed, const AutoPlay::Result& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "{\"level\":\"%d:%d\",\"seed\":%llu,\"result\":\"%s\",\"score\":%d,\"stars\":%d,"
                "\"time_left\":%.1f,\"shuffles\":%d}",
                chapter, level, static_cast<unsigned long long>(seed), r.won ? "win" : "loss", r.score, r.stars,
                static_cast<double>(r.timeLeft), r.shuffles);
  return buf;
}

}  // namespace game
