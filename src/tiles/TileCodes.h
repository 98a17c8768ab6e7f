#pragma once
// The numbers the level file and the tiles speak in, named once. A tile's id (`nBlockId`) and
// the level's codes share one space: 1..49 normal pictures, 98/99 stones, 103..106 shape
// stones, 203..206 shape cards that clear the shape stone 100 below them, 207/208 keys that
// open the lock 100 below them, 501..509 numbered cards. Overlays carry 9 (ice), 107 (gold lock)
// or 108 (silver lock). A face-down card is the overlay code 2; it hides its tile's id, or the
// extra code + 200.

namespace game::tilecode {

inline constexpr int kNormalFirst = 1;
inline constexpr int kRandom = 1;  // T = 1 with A = 0: the deal gives the cell a random picture
inline constexpr int kNormalLast = 49;
inline constexpr int kNormalArt = 42;  // pictures exist for 1..42; the deal draws from these

// How many pictures a level's deal draws from (1..K): the first chapter (0) starts with 28 and
// gains one every five levels up to all of them; every later chapter uses all of them.
constexpr int KindCount(int chapter, int level) {
  const int firstChapter = level / 5 + 28;
  return chapter == 0 && firstChapter < kNormalArt ? firstChapter : kNormalArt;
}

inline constexpr int kStoneA = 98;
inline constexpr int kStoneB = 99;

inline constexpr int kShapeStoneFirst = 103;
inline constexpr int kShapeStoneLast = 106;

inline constexpr int kShapeCardFirst = 203;
inline constexpr int kShapeCardLast = 206;
inline constexpr int kGoldKey = 207;
inline constexpr int kSilverKey = 208;
// What a shape card or key clears: the shape stone or lock with its id less this.
inline constexpr int kClearsBelow = 100;

inline constexpr int kIce = 9;
inline constexpr int kGoldLock = 107;
inline constexpr int kSilverLock = 108;

inline constexpr int kNumberFirst = 501;
inline constexpr int kNumberLast = 509;

inline constexpr int kCardEffect = 2;   // the overlay code of a face-down card
inline constexpr int kCardExtra = 200;  // a card with extra code A >= 1 hides A + 200
// The extra codes of shape cards and keys (A + 200 gives 203..208).
inline constexpr int kShapeExtraFirst = kShapeCardFirst - kCardExtra;
inline constexpr int kShapeExtraLast = kSilverKey - kCardExtra;

constexpr bool IsNormal(int id) { return id >= kNormalFirst && id <= kNormalLast; }
constexpr bool IsStone(int id) { return id == kStoneA || id == kStoneB; }
constexpr bool IsShapeStone(int id) { return id >= kShapeStoneFirst && id <= kShapeStoneLast; }
// Shape cards in the game's wide sense: the four that clear shape stones and the two keys.
constexpr bool IsShapeCard(int id) { return id >= kShapeCardFirst && id <= kSilverKey; }
constexpr bool IsKey(int id) { return id == kGoldKey || id == kSilverKey; }
constexpr bool IsNumber(int id) { return id >= kNumberFirst && id <= kNumberLast; }
constexpr bool IsLock(int iceId) { return iceId == kGoldLock || iceId == kSilverLock; }
constexpr bool IsOverlay(int code) { return code == kIce || IsLock(code); }
// Ids that can make a move: normal pictures and every id past 200 (shape cards, keys, numbered
// cards and whatever a card hides with its extra code). Stones, shape stones and codes without
// a tile of their own never do.
constexpr bool CanMakeMove(int id) { return IsNormal(id) || id > kCardExtra; }

}  // namespace game::tilecode
