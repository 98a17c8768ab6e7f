#pragma once
// A tile: whatever occupies a board cell. It carries its picture id, grid point and kind, the
// flags the board reads and writes, and reports the player's taps and its slides through
// notifications that the board subscribes to when it creates the tile (a tile never reaches for
// the board). The six kinds derive from it; how a tile looks and moves lives here too (faces,
// turn-over, selection looks, slides, drawing order).

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerTarget.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "grid/Point.h"
#include "tiles/BlockType.h"
#include "tiles/Notification.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Block : public eng::Component, public eng::PointerTarget {
 public:
  using Action = std::function<void()>;

  eng::Ref<eng::GameObject> transFront;   // the picture face
  eng::Ref<eng::GameObject> transBack;    // the back face
  eng::Template objSelect;                // the hint mark, copied onto the tile once
  eng::Ref<eng::GameObject> transSelect;  // the selection highlight; may be absent
  Notification<Block*> showBlockActionComplete;
  // A slide starts; not raised when a new slide takes over from a running one, which the tile
  // carries on as the same slide.
  Notification<> blockMoveActionBegin;
  // A slide ends: the tile arrived, or it was destroyed on the way.
  Notification<> blockMoveActionComplete;
  Notification<Block*> blockClick;  // the player picked this tile
  Notification<Block*> cardClick;   // the player tapped this face-down card
  // The player tapped a tile that takes no taps as it is (a stone, a closed numbered card), so
  // the board can answer with the refusal rather than with silence.
  Notification<Block*> refusedClick;
  int nBlockId = 0;
  Point _point;
  float flBeginScaleX = 0.04f;  // horizontal scale of a face turned away
  float flDuration = 0.1f;      // each half of a turn-over, seconds
  bool isAction = false;        // sliding
  bool isShowCard = false;      // face-up
  BlockType blockType = BlockType::Normal;
  bool isDel = false;                // matched; ignores taps
  bool blTouch = true;               // takes part in the hint search and the shuffle
  eng::Sequence seq;                 // the turn-over in progress
  eng::Ref<eng::GameObject> objSel;  // the hint mark while it shows; none otherwise

  int BlockID() const { return nBlockId; }
  // Writing the id puts the pictures of the new id on the faces at once.
  void BlockID(int id) {
    nBlockId = id;
    SetSprite();
  }
  Point GetPoint() const { return _point; }
  void SetPoint(Point p) { _point = p; }
  bool CanTouch() const { return blTouch; }
  void CanTouch(bool v) { blTouch = v; }
  bool IsAction() const { return isAction; }

  virtual void InitShowBlock() {}
  virtual void SetSprite() {}
  virtual void OnClickDown() {}
  virtual void OnClickUp() {}

  // A press and the release of that press on the tile, through the tap gate.
  void OnMouseDown() override;
  void OnMouseUp() override;

  // Timed turn-overs for the caller to start; actionComplete may be empty.
  eng::Task ShowBlock(float flWaitTime, Action actionComplete);
  eng::Task HideBlock(float flWaitTime, Action actionComplete);

  void SelectBlock();
  void UnSelectBlock();
  void SelectBlockByHint();
  // A short side-to-side wobble of the faces that says "not this one"; the tile stays on its
  // cell and keeps taking taps where it stands. A new shake restarts a running one.
  void Shake();
  bool IsShaking() const { return shake_.IsActive(); }
  static constexpr float kShakeTime = 0.3f;
  static constexpr float kShakeReach = 0.06f;  // world units, about a tenth of a tile
  // Slides through world points, 0.1 s per point; a slide already running stops where it is.
  void MoveActionByPath(const std::vector<eng::Vec3>& lsPath);

  void ChangeOrderLayer();
  void ChangeOrderLayer(int nIndex);

  // Equal when both are none, or when both sit on the same cell with the same id.
  static bool Same(const Block* a, const Block* b);

  void Start() override;
  void OnDestroy() override;

  eng::SpriteRenderer* FrontRenderer() const;
  eng::SpriteRenderer* BackRenderer() const;
  eng::SpriteRenderer* SelectRenderer() const;

 protected:
  bool PassesTapGate() const;
  // Shows one face at full width and hides the other squeezed, at once.
  void ShowFaceNow(bool front);
  void SetFaceSprites(const eng::Sprite* back, const eng::Sprite* front);

 private:
  eng::Task TurnOver(bool toFront, float flWaitTime, Action actionComplete);
  void SetSortingLayer(const char* layer, bool withHighlight);
  // A selected or hinted tile stands lifted off its cell by kLift; lifting twice lifts once.
  void Lift(bool up);
  // Moves both faces and the tap box within the tile object.
  void SetFacesOffset(eng::Vec3 offset);
  eng::Vec3 LiftOffset() const { return blLifted_ ? kLift : eng::Vec3{}; }
  // Puts the faces at their offset plus the shake's sideways jolt at phase t (0..1).
  void ShakeFaces(float t);
  eng::Vec3 facesOffset_{};
  float shakePhase_ = 1;
  eng::Tween shake_;
  static constexpr eng::Vec3 kLift{-0.06f, 0.08f, 0};
  bool blLifted_ = false;
  // The hint mark, made hidden as the tile starts, so showing a hint later allocates nothing.
  eng::GameObject* HintMark();

  int nTurn_ = 0;      // counts turn-overs started, so a replaced one knows it was replaced
  int nTurnDone_ = 0;  // the last turn-over that played to its end
  // Made once from objSelect, then shown and hidden.
  eng::Ref<eng::GameObject> hintMark_;
};

inline bool operator==(const Block& a, const Block& b) { return Block::Same(&a, &b); }

}  // namespace game
