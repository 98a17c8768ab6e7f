#pragma once
// The bot: plays the current level through the same taps a player makes. Its choice of pair
// comes from the board's own link search, and it waits for the board to settle after every
// pair (removal, thaw, merges, slides) before it looks again, so whatever rules the board has
// are the rules it plays by. The level tool's solver uses the same pieces on a headless board.
//
// The human pace model used for the level times lives here too (PairSeconds).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "grid/Point.h"

namespace game {

class Block;
class Board;

// One linkable pair of tiles, as grid cells: tap `a` first, then `b`.
struct AutoMove {
  Point a, b;
  int id = 0;
};

// Every pair that the board's link search joins now, in scan order (each pair once).
std::vector<AutoMove> FindMoves(Board& board);

// Picks one of `moves` (not empty). The same state gives the same choice. Prefers pairs whose
// picture has only this pair left, then keys and shape cards, then pairs that free neighbours;
// the rest is a seeded random pick, so retries can play a deal another way.
size_t ChooseMove(Board& board, const std::vector<AutoMove>& moves, uint64_t& rngState);

// The board has finished what the last pair set off: no slide, no trail, no merge or shuffle
// running, and play is on (or the game has ended).
bool BoardSettled(const Board& board);

// The clearable tiles on the board and the pairs of equal pictures among them (linkable or not).
struct BoardCensus {
  int tiles = 0;
  int candidatePairs = 0;
  int cards = 0;  // face-down cards among the tiles
};
BoardCensus TakeCensus(const Board& board);

// Seconds a player takes to find and tap the next pair. `slow` is the pace of a slow player.
// good: 0.9 + 0.014 x tiles + 0.2 x ln(1 + candidate pairs), + 0.8 when the pair is face-down
// cards; slow: 2.4 x good. (Written down in tools/levels-plan.txt.)
float PairSeconds(const BoardCensus& census, bool cardPair, bool slow);

// The in-game bot (--autoplay): each frame it waits for the board to settle, then taps the next
// pair through the input queue (press and release on the tile), one tap per frame, at the pace
// asked for. When the game ends it reports once through `onEnd`.
class AutoPlay : public eng::Component {
 public:
  enum class Pace { Fast, Good, Slow };
  struct Result {
    bool won = false;
    int score = 0;
    int stars = 0;
    float timeLeft = 0;
    int shuffles = 0;
    int pairs = 0;
    // Times the board found no move any re-deal could make and started the level again (free);
    // the other figures are of the last play, except shuffles and pairs, which count them all.
    int restarts = 0;
    std::vector<int> movesPerStep;  // linkable pairs on the board each time the bot chose
    std::vector<AutoMove> played;   // the pairs tapped, in order
  };

  Pace pace = Pace::Fast;
  uint64_t rngState = 1;
  std::function<void(const Result&)> onEnd;
  // Campaign: after a win the bot presses the win dialog's next button and plays the level that
  // follows; when no level follows (the campaign's end) onCampaignEnd runs once.
  bool blCampaign = false;
  std::function<void()> onCampaignEnd;
  // A won level is reported only once the player record holds it (its stars, best score and
  // the next level open), so that a level reported is a level saved; 10 s at most.
  bool blReportWhenRecorded = false;

  static AutoPlay* Instance() { return _instance.Get(); }
  // Starts over for a new game (the bot lives across scene loads). With nextBoard, the board
  // standing now belongs to the game before and is left alone until the next one stands.
  void Begin(Pace newPace, uint64_t seed, bool nextBoard = false);
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool Ended() const { return blEnded; }
  const Result& GetResult() const { return result; }

 private:
  // Reporting: the end of a game fills the result and reports it, or, for a win that waits for
  // the record, sets the report pending; ReportOnceRecorded sends it once the record holds the
  // win (10 s at most), true once sent. The board's shuffles join the result as they happen.
  void Finish(bool won);
  bool ReportOnceRecorded();
  void CountShuffles(const Board& board);

  // Campaign, between levels: true while the bot is in the menu or after a game (nothing to
  // play); it starts over when the next level's board stands.
  bool BetweenCampaignLevels();
  // In the menu: presses play (claiming a daily gift that stands in the way).
  void PressMenu();
  // After a win: presses the next button (again when the press did not take); with no level
  // following, the campaign is over.
  void GoToNextLevel(const Board* now);
  // Presses the next button once it is in (a rating request over it is put off first).
  void PressNext();

  // The board to play this frame (none while it is not laid out or is the last game's); a new
  // board in the middle of a game is a free restart of the level.
  Board* BoardToPlay();
  void StartOver();
  // The help page some early levels open at the start pauses the board: tapped away as a player
  // does; true while it is up.
  bool PutAwayHelpPage();

  // One pair, one step a frame. Step::Choose: once the board has settled and the think time has
  // run, choose a pair and tap its first tile.
  void TapFirstOfNextPair(Board& board, float dt);
  // The pace of a player: the pair is chosen when the board settles, and tapped PairSeconds
  // later; true once the time is over (at once for Pace::Fast).
  bool ThinkTimeOver(Board& board, float dt);
  // The guided first level takes only its marked cells, in the board's own order: narrows
  // `moves` to that pair and makes it the move; false while it is not offered.
  bool TakeGuidedPair(const Board& board, std::vector<AutoMove>& moves);
  // Step::Second: the second tile once the first is selected (a card turns over first).
  void TapSecondOfPair(Board& board);
  // Step::Removing: the pair counts once the board has taken both tiles away.
  void CountPairOnceRemoved();
  void TapCell(Point p);

  static inline eng::Ref<AutoPlay> _instance;
  enum class Step { Choose, Second, Removing };
  AutoMove move;
  eng::Ref<Board> staleBoard;  // the board of the last game, until the next one stands
  eng::Ref<Board> playBoard;   // the board being played; gone without an end: a restart
  int nBoardShuffles = 0;      // the shuffles of playBoard already in the result
  bool blPlaying = false;
  eng::Ref<Block> pairA, pairB;  // the tiles of the pair being removed
  Step nStep = Step::Choose;
  float flWait = 0;        // think time left before the next first tap
  bool blThought = false;  // the think time for the next pair is running
  float flSettle = 0;      // seconds since the last tap
  bool blEnded = false;
  Result result;
  eng::Ref<Board> endedBoard;  // campaign: the board whose game ended
  bool blNextPressed = false;
  float flSinceNext = 0;
  float flSinceMenu = 0;
  float flSinceHelp = 0;
  bool blCampaignOver = false;
  bool blReportPending = false;  // a win waits for the record before onEnd
  float flSincePending = 0;
};

// --autoplay: makes the bot (kept across scene loads). When a level ends it prints the JSON line
// and asks the engine to quit. Headless it plays as fast as the board allows; in the window at
// the good human pace, so that it can be watched.
void StartAutoPlay(uint64_t seed, bool headless, bool campaign = false);
// 0 after a win, 1 after a loss, 3 when no level ended.
int AutoPlayExitCode();

// JSON line for one played level: {"level":"C:L","seed":S,"result":"win",...}.
std::string AutoPlayJson(int chapter, int level, uint64_t seed, const AutoPlay::Result& r);

}  // namespace game
