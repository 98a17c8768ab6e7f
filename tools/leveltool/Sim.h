#pragma once
// A headless game for the level tool: the real game scene, built from one level record, played
// by the bot (game/AutoPlay) on a fixed clock of large steps. Every rule applied is the board's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/AutoPlay.h"
#include "level/LevelInfo.h"

namespace leveltool {

struct Outcome {
  bool cleared = false;   // the board was won
  bool timedOut = false;  // the clock ran out (only when the record's time is kept)
  int shuffles = 0;       // shuffles the board started
  int pairs = 0;          // pairs matched
  int score = 0;
  int stars = 0;
  float timeLeft = 0;
  float seconds = 0;           // board time played
  // Seconds the level's clock ran (it stops for merges and shuffles), summed frame by frame: with
  // the clock out of reach its own count is too coarse (a float near 100000 s holds 1/128 s, so
  // a frame of 1/30 s is taken off as 1/32 s, 6 % short).
  float clockSeconds = 0;
  std::vector<int> movesPerStep;  // linkable pairs each time the bot chose
  std::vector<game::AutoMove> played;  // the pairs, in order
  // The game neither ended nor progressed, or ended lost with time left: a board that cannot be
  // won any more although the clock still runs.
  bool stuck = false;
  bool deadEnd = false;
  int wrongPairs = 0, strayTaps = 0, pauses = 0, props = 0;  // the fumbler's taps besides good pairs  // the board found no move any re-deal could make and started the level again
};

// Who plays: the bot (the good player: the board's link search, a careful choice, one pair at a
// time), or a player who does not know the rules (Fumbler.h).
enum class Player { Bot, Fumbler };

struct PlayOptions {
  Player player = Player::Bot;
  game::AutoPlay::Pace pace = game::AutoPlay::Pace::Fast;
  uint64_t choiceSeed = 1;
  bool keepTime = false;  // false: the clock is set far out of reach, so only the rules decide
  int maxShuffles = 0;    // stop once the board has shuffled more often than this
  float step = 0.1f;      // seconds per frame: the board's shortest wait is 0.2 s
};

class Sim {
 public:
  explicit Sim(const std::string& resourcesRoot);
  ~Sim();

  // The record the next games play, as level `level` (1..120) of chapter `chapter` (from 0).
  void SetLevel(int chapter, int level, const game::LevelInfo& record);
  // One game with the deal of `dealSeed`.
  Outcome Play(uint64_t dealSeed, const PlayOptions& options);
  // The board as text after the deal of `dealSeed` (tiles laid out, before the reveal).
  std::string Show(uint64_t dealSeed);

 private:
  void Load(bool keepTime);
  Outcome PlayFumbler(const PlayOptions& options);
  struct World;
  std::unique_ptr<World> world_;
  int chapter_ = 0, level_ = 1;
  game::LevelInfo record_;
  int timeKept_ = -1;  // which time the level record holds now: -1 none yet
};

// "[{},{},...,record]" with the record at index level + 120 x chapter.
std::string FileWithRecord(int chapter, int level, const game::LevelInfo& record);
std::string RecordJson(const game::LevelInfo& record);

}  // namespace leveltool
