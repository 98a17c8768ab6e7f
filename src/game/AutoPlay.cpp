#include "game/AutoPlay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "board/Board.h"
#include "board/ComputerMatch.h"
#include "dialogs/DailyGiftDlg.h"
#include "dialogs/DlgManage.h"
#include "dialogs/HelpInGameDlg.h"
#include "dialogs/RatingDlg.h"
#include "dialogs/WinDlg.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/GameUI.h"
#include "player/DataManage.h"
#include "screens/MenuSceneUI.h"
#include "tiles/Block.h"
#include "tiles/TileCodes.h"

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
  return tilecode::CanMakeMove(id);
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
      if (const Block* t = board.GetTile(x, y); t && t->nBlockId >= 0 && t->nBlockId < 1024)
        ++count[static_cast<size_t>(t->nBlockId)];
  auto occupied = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < board.Heng && y < board.Shu && board.GetTile(x, y);
  };
  size_t best = 0;
  uint64_t bestScore = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    const AutoMove& m = moves[i];
    uint64_t score = 0;
    if (m.id > 200) score += 4000;  // keys, shape cards and numbers open the board
    if (count[static_cast<size_t>(m.id)] == 2)
      score += 2000;  // the last pair of a picture costs nothing later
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
  if (board._GameType != GameType::Start || board.nMoveActionCount > 0 || board.nFlyActionCount > 0)
    return false;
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

// ---- the bot in a game ------------------------------------------------------------------------
//
// Each frame, in this order: a won level waiting for the record is reported once it is saved;
// in a campaign the bot gets from the menu or the win dialog to the next level; then, on a board
// that stands, it puts away the help page that covers it, counts the board's shuffles, ends on
// a win or a loss, and otherwise takes one step of a pair: choose it and tap its first tile, tap
// the second, wait until the board has taken both away.

namespace {

// A press and release on the middle of a panel (a page that any tap puts away).
bool TapOn(eng::GameObject* go) {
  auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return false;
  eng::Vec2 corners[4];
  rt->GetCanvasCorners(corners);
  eng::Input::QueueTap(eng::Canvas::CanvasToScreenPoint(
      {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2}));
  return true;
}

// The same on a button, as a finger would, when it can take one.
bool PressButton(const eng::Button* bt) {
  if (!bt || !bt->gameObject()->activeInHierarchy() || !bt->IsInteractable()) return false;
  if (bt->gameObject()->transform().localScale().x < 0.98f) return false;  // still popping in
  return TapOn(bt->gameObject());
}

// A press on a page that has come up, as a player makes it: `press` is tried once `seconds` have
// passed since the last press that took (`since` counts them), so the bot neither taps a page
// away the frame it opens nor presses faster than a finger.
template <class Press>
void PressAfter(float& since, float seconds, Press press) {
  if ((since += eng::Time::deltaTime()) >= seconds && press()) since = 0;
}

template <class T>
T* OpenDialog(eng::Ref<eng::GameObject> DlgManage::*field) {
  DlgManage* dialogs = DlgManage::Instance();
  if (!dialogs || !(dialogs->*field)) return nullptr;
  T* dlg = (dialogs->*field)->GetComponent<T>();
  return dlg && dlg->IsActive() ? dlg : nullptr;
}

bool RecordHolds(const AutoPlay::Result& r) {
  const DataManage* record = DataManage::Instance();
  if (!record) return true;
  const int level = record->GetQuanLevel();
  return record->GetLevelState(level) >= r.stars && record->GetLevelState(level + 1) >= 0 &&
         record->GetBestScore() >= r.score;
}

bool Offers(const std::vector<AutoMove>& moves, const AutoMove& move) {
  for (const AutoMove& m : moves)
    if (SamePoint(m.a, move.a) && SamePoint(m.b, move.b)) return true;
  return false;
}

}  // namespace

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
  playBoard = nullptr;
  blPlaying = false;
  nBoardShuffles = 0;
}

void AutoPlay::Update() {
  if (blReportPending && !ReportOnceRecorded()) return;
  if (blCampaign && BetweenCampaignLevels()) return;
  if (blEnded) return;
  Board* board = BoardToPlay();
  if (!board) return;
  if (PutAwayHelpPage()) return;
  CountShuffles(*board);
  if (board->_GameType == GameType::Win || board->_GameType == GameType::GameOver) {
    Finish(board->_GameType == GameType::Win);
    return;
  }
  const float dt = eng::Time::deltaTime();
  flSettle += dt;
  switch (nStep) {
    case Step::Choose:
      TapFirstOfNextPair(*board, dt);
      return;
    case Step::Second:
      TapSecondOfPair(*board);
      return;
    case Step::Removing:
      CountPairOnceRemoved();
      return;
  }
}

// ---- reporting --------------------------------------------------------------------------------

void AutoPlay::Finish(bool won) {
  if (blEnded) return;
  blEnded = true;
  endedBoard = Board::Instance();
  blNextPressed = false;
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
  if (won && blReportWhenRecorded) {
    blReportPending = true;
    flSincePending = 0;
    return;
  }
  if (onEnd) onEnd(result);
}

bool AutoPlay::ReportOnceRecorded() {
  flSincePending += eng::Time::unscaledDeltaTime();
  if (!RecordHolds(result) && flSincePending < 10) return false;
  blReportPending = false;
  if (onEnd) onEnd(result);
  return true;
}

void AutoPlay::CountShuffles(const Board& board) {
  result.shuffles += board.ShuffleCount() - nBoardShuffles;
  nBoardShuffles = board.ShuffleCount();
}

// ---- the campaign: from level to level ----------------------------------------------------------

bool AutoPlay::BetweenCampaignLevels() {
  if (!blEnded && !Board::Instance()) {
    PressMenu();  // the campaign starts from the main menu
    return true;
  }
  if (!blEnded || blCampaignOver) return false;
  Board* now = Board::Instance();
  if (now && now != endedBoard.Get() && now->IsLaidOut()) {
    Begin(pace, rngState, false);  // the next level
    return false;
  }
  if (result.won) GoToNextLevel(now);  // a lost level ends the campaign (the caller was told)
  return true;
}

void AutoPlay::PressMenu() {
  PressAfter(flSinceMenu, 1, [] {
    // The daily gift greets a new day: claim it, then close it.
    if (GifDlg* gift = OpenDialog<GifDlg>(&DlgManage::dlgDailyBounds))
      return PressButton(gift->btGetGif.Get()) || PressButton(gift->btClaim.Get()) ||
             PressButton(gift->btClose.Get());
    MenuSceneUI* menu = MenuSceneUI::Instance();
    return menu && PressButton(menu->btPlay.Get());
  });
}

void AutoPlay::GoToNextLevel(const Board* now) {
  if (!blNextPressed) {
    PressNext();
    return;
  }
  if ((flSinceNext += eng::Time::deltaTime()) <= 5) return;
  if (now && now == endedBoard.Get()) {
    blNextPressed = false;  // the press did not take: try again
    return;
  }
  blCampaignOver = true;  // no level follows (the last one, or a record missing)
  if (onCampaignEnd) onCampaignEnd();
}

void AutoPlay::PressNext() {
  // A perfect win past the first levels asks for a rating over the win dialog: later, as a
  // player would, then the next button.
  if (const RatingDlg* rating = OpenDialog<RatingDlg>(&DlgManage::dlgRating)) {
    PressAfter(flSinceNext, 0.5f, [rating] { return PressButton(rating->btLater.Get()); });
    return;
  }
  const WinDlg* win = OpenDialog<WinDlg>(&DlgManage::dlgWin);
  if (win && PressButton(win->btNext.Get())) {
    blNextPressed = true;
    flSinceNext = 0;
  }
}

// ---- the board being played -------------------------------------------------------------------

Board* AutoPlay::BoardToPlay() {
  Board* board = Board::Instance();
  if (!board || !board->IsLaidOut() || board == staleBoard.Get()) return nullptr;
  staleBoard = nullptr;
  if (playBoard.Get() != board) {
    if (blPlaying) StartOver();
    nBoardShuffles = 0;  // a new board counts from none
  }
  playBoard = board;
  blPlaying = true;
  return board;
}

void AutoPlay::StartOver() {
  ++result.restarts;
  move = {};
  pairA = pairB = nullptr;
  nStep = Step::Choose;
  blThought = false;
  flSettle = 0;
}

bool AutoPlay::PutAwayHelpPage() {
  HelpInGameDlg* help = OpenDialog<HelpInGameDlg>(&DlgManage::dlgHelpInGame);
  if (!help) return false;
  PressAfter(flSinceHelp, 0.5f, [help] { return TapOn(help->gameObject()); });
  return true;
}

// ---- one pair: choose, tap, tap, wait -------------------------------------------------------------

void AutoPlay::TapFirstOfNextPair(Board& board, float dt) {
  if (!BoardSettled(board) || !ThinkTimeOver(board, dt)) return;
  std::vector<AutoMove> moves = FindMoves(board);
  if (moves.empty()) return;  // the board reshuffles by itself
  if (board.blTutorial) {
    if (!TakeGuidedPair(board, moves)) return;
  } else if (pace == Pace::Fast || !Offers(moves, move)) {
    // Keep the pair thought about when it is still there; else look again.
    move = moves[ChooseMove(board, moves, rngState)];
  }
  result.movesPerStep.push_back(static_cast<int>(moves.size()));
  TapCell(move.a);
  nStep = Step::Second;
  flSettle = 0;
}

bool AutoPlay::ThinkTimeOver(Board& board, float dt) {
  if (pace != Pace::Fast && !blThought) {
    // A player looks for the next pair once the board has settled.
    const std::vector<AutoMove> moves = FindMoves(board);
    if (moves.empty()) return false;
    move = moves[ChooseMove(board, moves, rngState)];
    const Block* t = board.GetTile(move.a._x, move.a._y);
    flWait = PairSeconds(TakeCensus(board), t && t->blockType == BlockType::Card, pace == Pace::Slow);
    blThought = true;
    return false;
  }
  if (blThought && (flWait -= dt) > 0) return false;
  blThought = false;
  return true;
}

bool AutoPlay::TakeGuidedPair(const Board& board, std::vector<AutoMove>& moves) {
  if (!board.objTutorial || !board.objTutorial->activeSelf()) return false;
  const int k = board.nTutorialStep;
  if (k < 0 || k > 6) return false;
  const Point a{board.TutorialIndex[k][0], board.TutorialIndex[k][1]};
  const Point b{board.TutorialIndex[k + 1][0], board.TutorialIndex[k + 1][1]};
  std::vector<AutoMove> guided;
  for (const AutoMove& m : moves)
    if ((SamePoint(m.a, a) && SamePoint(m.b, b)) || (SamePoint(m.a, b) && SamePoint(m.b, a)))
      guided.push_back({a, b, m.id});
  if (guided.empty()) return false;
  moves = guided;
  move = guided.front();
  return true;
}

void AutoPlay::TapSecondOfPair(Board& board) {
  const Block* a = board.GetTile(move.a._x, move.a._y);
  if (!a || !board.GetTile(move.b._x, move.b._y)) {
    nStep = Step::Choose;  // something moved the pair: look again
    return;
  }
  if (board.currentBlock.Get() != a) {
    if (flSettle > 2) nStep = Step::Choose;  // the tap did not take: start over
    return;
  }
  TapCell(move.b);
  pairA = board.GetTile(move.a._x, move.a._y);
  pairB = board.GetTile(move.b._x, move.b._y);
  nStep = Step::Removing;
  flSettle = 0;
}

void AutoPlay::CountPairOnceRemoved() {
  // The board destroys a matched pair's tiles once its removal (or merge) has run.
  if (pairA || pairB) {
    const bool matched = (pairA && pairA->isDel) || (pairB && pairB->isDel);
    if (!matched && flSettle > 0.5f) nStep = Step::Choose;  // the link did not take
    return;
  }
  ++result.pairs;
  result.played.push_back(move);
  nStep = Step::Choose;
}

void AutoPlay::TapCell(Point p) {
  const Board* board = Board::Instance();
  const eng::Camera* cam = eng::Camera::main();
  if (!board || !cam) return;
  eng::Input::QueueTap(cam->WorldToScreenPoint(board->GetPoints(p._x, p._y)));
}

namespace {
int gExitCode = 3;
}

void StartAutoPlay(uint64_t seed, bool headless, bool campaign) {
  eng::GameObject* go = eng::GameObject::Create("AutoPlay");
  AutoPlay* bot = go->AddComponent<AutoPlay>();
  bot->Begin(headless ? AutoPlay::Pace::Fast : AutoPlay::Pace::Good, seed + 1);
  bot->blCampaign = campaign;
  bot->blReportWhenRecorded = true;
  struct Tally {
    int levels = 0, won = 0, stars = 0, shuffles = 0, restarts = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  };
  auto tally = std::make_shared<Tally>();
  bot->onEnd = [seed, campaign, tally](const AutoPlay::Result& r) {
    const DataManage* record = DataManage::Instance();
    const int chapter = record ? record->m_CurrentBigLevel + 1 : 0;
    const int level = record ? record->m_CurrentLevel : 0;
    std::printf("%s\n", AutoPlayJson(chapter, level, seed, r).c_str());
    std::fflush(stdout);
    ++tally->levels;
    tally->won += r.won;
    tally->stars += r.stars;
    tally->shuffles += r.shuffles;
    tally->restarts += r.restarts;
    gExitCode = r.won ? 0 : 1;
    if (!campaign || !r.won) eng::Engine::Get().RequestQuit();
  };
  bot->onCampaignEnd = [tally] {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - tally->start).count();
    std::printf(
        "{\"campaign\":\"end\",\"levels\":%d,\"won\":%d,\"stars\":%d,\"shuffles\":%d,\"restarts\":%d,"
        "\"seconds\":%.1f}\n",
        tally->levels, tally->won, tally->stars, tally->shuffles, tally->restarts, s);
    std::fflush(stdout);
    gExitCode = tally->won == tally->levels && tally->levels > 0 ? 0 : 1;
    eng::Engine::Get().RequestQuit();
  };
}

int AutoPlayExitCode() { return gExitCode; }

std::string AutoPlayJson(int chapter, int level, uint64_t seed, const AutoPlay::Result& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "{\"level\":\"%d:%d\",\"seed\":%llu,\"result\":\"%s\",\"score\":%d,\"stars\":%d,"
                "\"time_left\":%.1f,\"shuffles\":%d,\"restarts\":%d}",
                chapter, level, static_cast<unsigned long long>(seed), r.won ? "win" : "loss", r.score,
                r.stars, static_cast<double>(r.timeLeft), r.shuffles, r.restarts);
  return buf;
}

}  // namespace game
