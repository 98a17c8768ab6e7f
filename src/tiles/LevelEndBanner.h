#pragma once
// The banner over the board when a level ends, on the HUD's canvas, in the waits the board's
// win and loss sequences keep before their dialogs.
//
// A win: "Level Clear!" slams onto a ribbon with a burst of sparks the moment the board is
// decided (the last pair's own bursts are still in the air), and says under it how much time
// was left, in words ("23 seconds to spare"): the score counts pairs only, so the time left is
// told, not added. A three-star win hands the middle of the board over to the praise's
// flourish when the win sound plays, so the banner leaves before it; otherwise it stays until
// just before the win dialog slides in.
//
// A final loss: "Time's up!" (or "No moves left!" when the clock still holds time) on a dusk
// ribbon for the two seconds the hint pair is shown, placed in the half of the board away
// from that pair so the player can see it, and gone before the game-over dialog.
//
// Everything runs on the scene clock, like the sequences it follows.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class Board;

class LevelEndBanner : public eng::Component {
 public:
  eng::Ref<Board> m_board;         // whose end is watched
  eng::Sprite spRibbonWin;         // the win's band
  eng::Sprite spRibbonLoss;        // the loss's band
  eng::Sprite spSpark;             // one spark of the burst
  eng::Sprite spCard;              // under the loss's line, over the tiles
  std::function<int()> starCount;  // the stars the win earned; three: the flourish follows
  // Where a tile of the board shows on the canvas (origin bottom-left); unset: the banner
  // keeps to the middle of the board.
  std::function<eng::Vec2(eng::Vec3)> toCanvas;
  // The board's free area on the canvas (origin bottom-left); unset: the whole canvas.
  std::function<eng::Rect()> freeArea;

  static constexpr const char* kWinText = "Level Clear!";
  static constexpr const char* kTimeOutText = "Time's up!";
  static constexpr const char* kNoMoveText = "No moves left!";
  static constexpr const char* kHintText = "The marked pair could still be linked";

  // Seconds from the moment the board is decided (won, or finally lost). The win dialog opens
  // 2.4 s into the win (0.8 s to the win sequence, 0.6 s to the win sound, 1 s to the dialog);
  // the game-over dialog 2 s into the loss.
  static constexpr float kWinLeaveForFlourish = 1.3f;  // the flourish comes with the win sound at 1.4 s
  static constexpr float kWinLeave = 2.25f;
  static constexpr float kLossLeave = 1.85f;
  static constexpr float kFadeSeconds = 0.2f;

  static LevelEndBanner* Instance() { return _instance.Get(); }

  // The time left in words, whole seconds as the clock shows them.
  static std::string TimeLeftText(float seconds);

  // The banner's title on screen now, empty when none.
  std::string ShownTitle() const;
  // The banner's middle on the canvas (origin bottom-left) while it shows.
  eng::Vec2 ShownAt() const { return at_; }

  void Awake() override { _instance = this; }
  void Update() override;

 private:
  enum class Kind { Ribbon, Title, Line, Spark };
  struct Item {
    eng::Ref<eng::GameObject> go;
    Kind kind = Kind::Title;
    eng::Vec2 from{}, to{};  // a spark flies from one to the other
    float delay = 0;
    float size = 1;
  };
  void Show(bool blWin);
  void Lay(Item& item) const;
  void Clear();
  eng::Vec2 PlaceFor(bool blWin) const;
  eng::GameObject* MakeText(const char* name, const std::string& s, float fontSize, eng::Color colour,
                            eng::Color outline);

  std::vector<Item> items_;
  bool blSeen_ = false;  // the end was seen; the banner shows once a game
  bool blWin_ = false;
  float flAge_ = -1;   // seconds since the end was decided; below 0 before it
  float flLeave_ = 0;  // when it has faded out
  eng::Vec2 at_{};

  static inline eng::Ref<LevelEndBanner> _instance;
};

// The banner under the HUD's canvas, watching `board`.
LevelEndBanner* BuildLevelEndBanner(Board& board);

}  // namespace game
