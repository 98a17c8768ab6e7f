#include "tiles/Block.h"

#include <cmath>

#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

eng::SpriteRenderer* RendererOf(const eng::Ref<eng::GameObject>& node) {
  return node ? node->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void SetScaleX(eng::GameObject* node, float x) {
  if (!node) return;
  eng::Vec3 s = node->transform().localScale();
  s.x = x;
  node->transform().SetLocalScale(s);
}

// A tween of one face's horizontal scale; the vertical scale is never touched.
eng::Tween ScaleXTo(eng::Ref<eng::GameObject> face, float end, float duration) {
  return eng::Tweens::To([face] { return face ? face->transform().localScale().x : 0.f; },
                         [face](float v) { SetScaleX(face.Get(), v); }, end, duration)
      .SetEase(eng::Ease::Linear);
}

}  // namespace

eng::SpriteRenderer* Block::FrontRenderer() const { return RendererOf(transFront); }
eng::SpriteRenderer* Block::BackRenderer() const { return RendererOf(transBack); }
eng::SpriteRenderer* Block::SelectRenderer() const { return RendererOf(transSelect); }

// Kind and face state are not compared, so two separate objects can be equal; one null against one
// tile is unequal.
bool Block::Same(const Block* a, const Block* b) {
  if (!a || !b) return !a && !b;
  return a->_point._x == b->_point._x && a->_point._y == b->_point._y && a->nBlockId == b->nBlockId;
}

void Block::Start() {
  if (transFront) {
    // The front begins narrow and hidden, so the first turn-over can grow it from flBeginScaleX. A
    // kind that begins face-up reverses this from InitShowBlock.
    transFront->transform().SetLocalScale({flBeginScaleX, 1, 1});
    transFront->SetActive(false);
  }
  // These defaults must come before InitShowBlock: CardBlock, for one, sets its own blockType
  // there, and a later write of Normal would undo it.
  blockType = BlockType::Normal;
  isAction = false;
  isDel = false;
  InitShowBlock();
  HintMark();
}

eng::GameObject* Block::HintMark() {
  if (!hintMark_ && objSelect) {
    eng::GameObject* mark = eng::Instantiate(objSelect, gameObject());
    if (mark) {
      mark->transform().SetLocalPosition({-0.1f, 0.1f, 100});
      mark->SetActive(false);
    }
    hintMark_ = mark;
  }
  return hintMark_.Get();
}

bool Block::PassesTapGate() const {
  if (isDel) return false;
  // A face-down tile gets through only as a Card or ShapeCard; a face-down Normal tile stays
  // silent until isShowCard becomes true.
  return isShowCard || blockType == BlockType::Card || blockType == BlockType::ShapeCard;
}

void Block::OnMouseDown() {
  if (PassesTapGate()) OnClickDown();
}

void Block::OnMouseUp() {
  if (PassesTapGate())
    OnClickUp();
  else if (!isDel && !isAction)
    refusedClick.Raise(this);
}

void Block::ShowFaceNow(bool front) {
  eng::GameObject* hide = front ? transBack.Get() : transFront.Get();
  eng::GameObject* show = front ? transFront.Get() : transBack.Get();
  if (hide) {
    // The hidden face is left narrow because TurnOver grows a face from whatever scale it has.
    hide->transform().SetLocalScale({flBeginScaleX, 1, 1});
    hide->SetActive(false);
  }
  if (show) {
    show->transform().SetLocalScale({1, 1, 1});
    show->SetActive(true);
  }
}

void Block::SetFaceSprites(const eng::Sprite* back, const eng::Sprite* front) {
  // A null pointer keeps the picture that face already has; the shape kinds pass null for the
  // back.
  if (back)
    if (eng::SpriteRenderer* r = BackRenderer()) r->sprite = *back;
  if (front)
    if (eng::SpriteRenderer* r = FrontRenderer()) r->sprite = *front;
}

eng::Task Block::ShowBlock(float flWaitTime, Action actionComplete) {
  return TurnOver(true, flWaitTime, std::move(actionComplete));
}

eng::Task Block::HideBlock(float flWaitTime, Action actionComplete) {
  return TurnOver(false, flWaitTime, std::move(actionComplete));
}

eng::Task Block::TurnOver(bool toFront, float flWaitTime, Action actionComplete) {
  const eng::Ref<Block> self = this;
  // The flag changes before the wait and the animation, so the tap gate and CardBlock's click test
  // already see the new side while the tile is still turning.
  isShowCard = toFront;
  seq.Kill(false);
  seq = {};
  // Taking a new number tells an older coroutine still waiting that it was replaced; it then ends
  // without running its action.
  const int turn = ++nTurn_;
  const eng::Ref<eng::GameObject> shrink = toFront ? transBack : transFront;
  const eng::Ref<eng::GameObject> grow = toFront ? transFront : transBack;
  // The turn is tied to the front face, so a slide (which kills the tile's own tweens) leaves
  // it running, while the tile's destruction ends it.
  seq = eng::Tweens::NewSequence()
            .AppendInterval(flWaitTime)
            .Append(ScaleXTo(shrink, flBeginScaleX, flDuration))
            .AppendCallback([shrink, grow] {
              // The swap comes between the two halves, when the outgoing face is at its narrowest.
              // With flDuration 0.1 a turn takes the wait plus 0.2 s.
              if (grow) grow->SetActive(true);
              if (shrink) shrink->SetActive(false);
            })
            .Append(ScaleXTo(grow, 1, flDuration))
            .SetTarget(transFront ? transFront.Id() : gameObject()->Id())
            .OnComplete([self, turn] {
              if (!self) return;
              self->seq = {};
              self->nTurnDone_ = turn;
            });
  co_await eng::WaitUntil([self, turn] { return !self || self->nTurnDone_ == turn || self->nTurn_ != turn; });
  if (!self || self->nTurnDone_ != turn) co_return;  // replaced by a later turn, or gone
  // The action may start another turn or remove the tile, so no member is read after it.
  if (actionComplete) actionComplete();
  co_await eng::NextFrame();
}

void Block::SetSortingLayer(const char* layer, bool withHighlight) {
  if (eng::SpriteRenderer* r = FrontRenderer()) r->sortingLayerName = layer;
  if (eng::SpriteRenderer* r = BackRenderer()) r->sortingLayerName = layer;
  if (withHighlight)
    if (eng::SpriteRenderer* r = SelectRenderer()) r->sortingLayerName = layer;
}

void Block::Lift(bool up) {
  if (blLifted_ == up) return;
  blLifted_ = up;
  transform().SetPosition(transform().position() + (up ? kLift : -kLift));
}

void Block::SelectBlock() {
  if (transSelect) transSelect->SetActive(true);
  Lift(true);
  SetSortingLayer("UI", true);
}

void Block::SetFacesOffset(eng::Vec3 offset) {
  facesOffset_ = offset;
  for (eng::GameObject* face : {transFront.Get(), transBack.Get()})
    if (face) face->transform().SetLocalPosition(offset);
  if (eng::BoxCollider2D* box = gameObject()->GetComponent<eng::BoxCollider2D>())
    box->offset = {offset.x, offset.y};
}

void Block::Shake() {
  shake_.Kill(false);
  const eng::Ref<Block> self = this;
  shakePhase_ = 0;
  // Not tied to the tile object: a slide's kill of the tile's tweens must not leave the faces
  // stranded off their place. The handle keeps the setter off a destroyed tile.
  shake_ = eng::Tweens::To([self] { return self ? self->shakePhase_ : 1.f; },
                           [self](float t) {
                             if (self) self->ShakeFaces(t);
                           },
                           1.f, kShakeTime)
               .SetEase(eng::Ease::Linear)
               .OnComplete([self] {
                 if (self) self->ShakeFaces(1);
               });
}

void Block::ShakeFaces(float t) {
  shakePhase_ = t;
  constexpr float kTurns = 3;  // jolts each way, shrinking to nothing
  const float dx = kShakeReach * std::sin(t * kTurns * 2 * 3.14159265f) * (1 - t);
  for (eng::GameObject* face : {transFront.Get(), transBack.Get()})
    if (face) face->transform().SetLocalPosition(facesOffset_ + eng::Vec3(dx, 0, 0));
}

void Block::SelectBlockByHint() {
  eng::GameObject* mark = HintMark();
  objSel = mark;
  Lift(true);
  // A hinted tile keeps its faces (and where it takes taps) on its cell, so the marked pair
  // stays in line with its row and column while the object carries the lift.
  SetFacesOffset(-kLift);
  if (mark) {
    mark->SetActive(true);
    if (auto* r = mark->GetComponent<eng::SpriteRenderer>()) {
      const eng::SpriteRenderer* front = FrontRenderer();
      r->sortingLayerName = "UI";
      r->sortingOrder = (front ? front->sortingOrder : 0) + 2;
      // The mark's node sits off the tile's centre; its picture is pinned so that it covers
      // the faces exactly, whatever the offset between the two.
      if (front && r->sprite.worldSize().x > 0 && r->sprite.worldSize().y > 0) {
        const eng::Vec2 size = r->sprite.worldSize();
        const eng::Vec2 faceSize = front->sprite.worldSize();
        const eng::Vec3 at = mark->transform().localPosition();
        const eng::Vec3 face = transFront->transform().localPosition();
        r->sprite.pivot = {(at.x - face.x + front->sprite.pivot.x * faceSize.x + (size.x - faceSize.x) * 0.5f) / size.x,
                           (at.y - face.y + front->sprite.pivot.y * faceSize.y + (size.y - faceSize.y) * 0.5f) / size.y};
      }
    }
  }
  SetSortingLayer("UI", false);
}

void Block::UnSelectBlock() {
  if (!gameObject() || gameObject()->destroyRequested()) return;
  if (objSel) objSel->SetActive(false);
  objSel = nullptr;
  if (transSelect) transSelect->SetActive(false);
  SetFacesOffset({});
  Lift(false);
  SetSortingLayer("Game", true);
}

void Block::MoveActionByPath(const std::vector<eng::Vec3>& lsPath) {
  const bool blTakesOver = isAction;
  isAction = true;
  if (!blTakesOver) blockMoveActionBegin.Raise();
  const eng::Ref<eng::GameObject> go = gameObject();
  eng::TweenManager::Instance().KillTarget(go.Id(), false);
  const eng::Ref<Block> self = this;
  // The route runs through cell centres; a lift (selection or hint), whenever it comes or goes,
  // rides on top of it, so the tile lands on its cell once it is put down.
  eng::Tweens::ToPath([self] { return self ? self->transform().position() - self->LiftOffset() : eng::Vec3{}; },
                      [self](eng::Vec3 v) {
                        if (self) self->transform().SetPosition(v + self->LiftOffset());
                      },
                      lsPath, static_cast<float>(lsPath.size()) * 0.1f, eng::PathTiming::Total)
      .SetEase(eng::Ease::InSine)
      .SetTarget(go.Id())
      .OnComplete([self] {
        if (!self) return;
        self->isAction = false;
        self->ChangeOrderLayer();
        self->blockMoveActionComplete.Raise();
      });
}

void Block::OnDestroy() {
  // A tile destroyed in the middle of a slide never arrives; it still ends its slide, so nobody
  // waits for it for ever.
  if (!isAction) return;
  isAction = false;
  blockMoveActionComplete.Raise();
}

void Block::ChangeOrderLayer() {
  // A higher row draws further back and a step to the right draws further forward. Cell (2, 3)
  // gives 1500 - 300 + 6 = 1206, its highlight 1207 and its right-hand neighbour 1209.
  const int order = 1500 - 100 * _point._y + 3 * _point._x;
  if (eng::SpriteRenderer* r = FrontRenderer()) r->sortingOrder = order;
  if (eng::SpriteRenderer* r = BackRenderer()) r->sortingOrder = order;
  if (eng::SpriteRenderer* r = SelectRenderer()) r->sortingOrder = order + 1;
}

void Block::ChangeOrderLayer(int nIndex) {
  // This order depends on the index and not on the cell: index 2 gives 5100 for the faces and 5101
  // for the highlight.
  const int order = 4500 + 300 * nIndex;
  if (eng::SpriteRenderer* r = FrontRenderer()) r->sortingOrder = order;
  if (eng::SpriteRenderer* r = BackRenderer()) r->sortingOrder = order;
  if (eng::SpriteRenderer* r = SelectRenderer()) r->sortingOrder = order + 1;
}

}  // namespace game
