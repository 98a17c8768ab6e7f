#pragma once
// The chapter plan and the generator that turns it into level records.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Sim.h"
#include "level/LevelInfo.h"

namespace leveltool {

// One row of a chapter's table: a range of levels and what they are made of.
struct PlanRow {
  int first = 1, last = 1;             // levels within the chapter, from 1
  int spanFirst = 1, spanLast = 1;     // the levels the ranges below spread over: the row's own, or
                                       // with `of C-D` a wider span the row is a part of
  int tilesFrom = 8, tilesTo = 8;      // clearable tiles, first to last level of the row
  int picturesFrom = 3, picturesTo = 3;  // different random pictures (BlockCount + 1)
  std::vector<std::string> mechanics;  // stones, cards, ice, gold, silver, shapes, numbers, fall, rise,
                                       // left, right, fall+left, rise+right, lines
  bool tutorial = false;               // keep the guided first level's cells
};

struct Plan {
  uint64_t seed = 1;
  int deals = 200;
  // Deals a level with moving paths is checked on (0: `deals`): its tiles slide into places no
  // look at the layout foretells, so only more deals show a rare dead end.
  int movingDeals = 0;
  int DealsFor(const game::LevelInfo& record) const;
  double winShare = 0.95;
  double slack = 1.9;  // the time allowed is the good run's time times this
  int fumbles = 0;     // plays of the fumbler every level gets; not one may end stuck
  // A chapter's own slack, from its first level to its last (a `slack A-B` line after `chapter`);
  // 0 where the chapter keeps the plan's.
  std::vector<std::pair<double, double>> chapterSlack;
  double SlackAt(int chapter, int level) const;
  std::set<std::string> off;  // mechanics not generated
  std::vector<std::vector<PlanRow>> chapters;
  std::string tutorialTile;  // the guided level's cell list
};

bool ReadPlan(const std::string& text, Plan& plan, std::string& error);

// What the checks measured for one level.
struct LevelReport {
  int chapter = 0, level = 0;
  int tiles = 0, pictures = 0, stones = 0, obstacles = 0;
  std::string mechanics;
  bool movingPath = false;
  int deals = 0, clearedNoShuffle = 0, clearedAtAll = 0, deadStart = 0;
  // Plays that ended on a board no re-deal of the faces could help (the last tiles walled in by
  // stones, frozen, or out of reach of each other): the game is lost there with time left.
  int plays = 0, deadEnds = 0;
  // Plays that reached a board that cannot be won with time left (no end, no progress, or a
  // loss with the clock out of reach), by the bot and by the fumbler (Fumbler.h), and the
  // fumbler's own plays, dead ends and wins.
  int stuck = 0;
  int fumbles = 0, fumbleStuck = 0, fumbleDeadEnds = 0, fumbleWon = 0;
  double shufflesMean = 0, movesMean = 0, difficulty = 0;
  float goodSeconds = 0;
  int time = 0;
  int goodStars = 0;
  bool slowTimedOut = false;
  int attempts = 0;
  // The measured difficulty: the good player's mean share of the level's clock used, on deals
  // 4..8 (not the deals the time was taken from), with the level's own time.
  double clockUsed = 0;
  bool failed = false;  // a gate stopped the measuring
  std::string why;      // ...and why
};

// Checks a record over `deals` deals (seeds 1..deals) and, when timeIt, plays it at the good and
// the slow pace. Fills the report's measurements.
// `fumbles` plays of the fumbler follow (deals 1..fumbles, the clock out of reach).
// With `gate`, the measuring stops at the first deal that fails the level (report.failed).
struct Gate {
  int screenDeals = 20, screenUnclean = 1;  // at most this many of the first deals not cleared clean
  int unclean = 10;                         // ...and of all of them
};
// `firstDeal` moves the deals (and the fumbled plays) to firstDeal.. instead of 1..: a sample the
// generator's checks did not pick the levels on.
void MeasureLevel(Sim& sim, const game::LevelInfo& record, int chapter, int level, int deals, bool timeIt,
                  LevelReport& report, int fumbles = 0, const Gate* gate = nullptr, int firstDeal = 1);

// Where a layout can end on a board no re-deal helps (the generator mends these before a level is
// checked; Generate.cpp says how):
//   blockedFours  two tiles that keep one picture through a shuffle (face-down cards, keys,
//                 numbers, shape cards) whose every path runs through two other tiles, and theirs
//                 through the kept two: the last four block each other (on a board with moving
//                 paths only the plainest, the kept pair on a 2 x 2 square's diagonal, is looked
//                 for);
//   walledPairs   without moving paths, pairs of tiles no path of two turns joins past the stones;
//   lonelyIce     tiles under ice next to fewer than two tiles.
struct LayoutRisks {
  int blockedFours = 0, walledPairs = 0, lonelyIce = 0;
};
LayoutRisks FindLayoutRisks(const game::LevelInfo& record);

// Why an attempt measured so (MeasureLevel with the gate) is given up, or "" when its deals and
// the fumbler's plays pass: a deal that failed the gate, a fumbled play stuck or ended dead.
std::string AttemptFault(const LevelReport& report);

// Generates one level (chapter from 0, level from 1) from the plan: retries until a record
// passes every check. False when no attempt passed.
// With `tried`, each attempt that failed adds why (the first words of the reason).
bool GenerateLevel(Sim& sim, const Plan& plan, int chapter, int level, game::LevelInfo& out, LevelReport& report,
                   std::string& error, std::vector<std::string>* tried = nullptr);

// Puts records into a whole level file as generate writes it ("[", record 0, `count` levels one
// a line, "]"): level i (from 0 over the file) gets records[i]'s line, every other byte stays.
// False, with the reason, when the file is not laid out so.
bool SpliceRecords(std::string& file, int count, const std::vector<std::pair<int, std::string>>& records,
                   std::string& error);

// The good player's mean share of the clock used on `deals` deals from deal 4 (fills clockUsed).
void MeasureClock(Sim& sim, const game::LevelInfo& record, int chapter, int level, int deals, LevelReport& report);

std::string ReportJson(const LevelReport& r);
bool ReportFromJson(const std::string& line, LevelReport& r);

}  // namespace leveltool
