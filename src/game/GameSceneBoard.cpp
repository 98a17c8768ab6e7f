// The board's tile templates and the bursts of its effects.

#include <functional>
#include <string>

#include "board/Board.h"
#include "engine/input/BoxCollider2D.h"
#include "game/GameScene.h"
#include "game/GameSceneParts.h"
#include "tiles/CardBlock.h"
#include "tiles/FruitBlock.h"
#include "tiles/IceBlock.h"
#include "tiles/NumberCardBlock.h"
#include "tiles/ShapeBlock.h"
#include "tiles/ShapeCardBlock.h"
#include "tiles/StoneBlock.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Sprite;
using eng::Template;
using eng::Vec2;

// What one tile template is made of.
struct TileLook {
  // Adds the tile's own Block component to the object being built and returns it, so the children
  // can be wired to it.
  std::function<Block*(GameObject&)> kind;
  // The front is empty in all the templates below, so FrontSprite starts with a renderer but no
  // picture.
  Sprite back, front;
  // Stone and shape tiles pass false: they get no Select child and transSelect is not assigned
  // here, so code that uses it must allow for an unset one.
  bool highlight = true;
};

// Packs a name and a build function; the call itself makes no object. The look and the hint are
// captured by value because the function runs later, when the caller's temporaries are gone.
Template TileTemplate(const std::string& name, TileLook look, Template hint) {
  return {name, [look, hint](GameObject& root) {
            // The component goes on before the child objects exist, so its links to them are
            // filled in only further down.
            Block* b = look.kind(root);
            // The pitch between cell centres, so neighbouring tiles never share a tap.
            root.AddComponent<eng::BoxCollider2D>(Vec2{0.70f, 0.84f});
            GameObject* back = GameObject::Create("BackSprite", &root);
            AddSprite(*back, look.back, "Game", 0);
            GameObject* front = GameObject::Create("FrontSprite", &root);
            AddSprite(*front, look.front, "Game", 0);
            b->transBack = back;
            b->transFront = front;
            // Each tile gets the hint as a template, not as a finished object, so no hint sprite
            // is built along with the tile.
            b->objSelect = hint;
            if (look.highlight) {
              GameObject* sel = GameObject::Create("Select", &root);
              // Order 1 draws the frame over the back and front, which both sit at order 0 in the
              // same layer.
              AddSprite(*sel, eng::Sprites::Load("Sprites/Board/select", kTilePixelsPerUnit), "Game", 1);
              sel->SetActive(false);
              b->transSelect = sel;
            }
          }};
}

// T must derive from Block, since the new component is handed back as a Block pointer.
template <class T>
std::function<Block*(GameObject&)> Kind() {
  return [](GameObject& g) -> Block* { return g.AddComponent<T>(); };
}

}  // namespace

// Fills the board's template fields; the sprites are copied into each TileLook, so the references
// need not outlive the call.
void BuildBoardTemplates(Board& board, const Sprite& tileBack, const Sprite& cardBack) {
  // Made first because the six tile templates below each keep a copy. It draws in the UI layer at
  // order 0, under the bursts, which use the same layer at kEffectOrder.
  const Template hint{"objSelect", [](GameObject& root) {
                        AddSprite(root, eng::Sprites::Load("Sprites/Board/hint", kTilePixelsPerUnit), "UI",
                                  0);
                      }};
  board.blockTemplate = TileTemplate("blockTemplate", {Kind<FruitBlock>(), tileBack, {}}, hint);
  board.stoneTemplate = TileTemplate("stoneTemplate", {Kind<StoneBlock>(), tileBack, {}, false}, hint);
  // The one template that takes cardBack; the other five tile templates, shape cards included,
  // share tileBack.
  board.cardTemplate = TileTemplate("cardTemplate", {Kind<CardBlock>(), cardBack, {}}, hint);
  board.shapeTemplate = TileTemplate("shapeTemplate", {Kind<ShapeBlock>(), tileBack, {}, false}, hint);
  board.shapeCardTemplate = TileTemplate("shapeCardTemplate", {Kind<ShapeCardBlock>(), tileBack, {}}, hint);
  board.numberTemplate = TileTemplate("numberTemplate", {Kind<NumberCardBlock>(), tileBack, {}}, hint);
  // Ice skips TileTemplate: its picture sits on the root itself, with no collider, child objects
  // or highlight added here.
  board.iceTemplate = {"iceTemplate", [](GameObject& root) {
                         root.AddComponent<IceBlock>();
                         AddSprite(root, eng::Sprites::Load("Sprites/Board/bingkuai", kTilePixelsPerUnit),
                                   "Game", 0);
                       }};
  // Empty braces keep every BurstLook default: 24 particles with a lifetime of 0.5, sized from
  // 0.098 (0.14 times 0.7) to 0.14.
  board.blockClearTemplate = BurstTemplate("blockClearTemplate", {});
  // Shards of ice, cyan enough to read against the white tiles.
  board.iceClearTemplate = BurstTemplate("iceClearTemplate", {.count = 30,
                                                              .lifetime = 0.7f,
                                                              .size = 0.2f,
                                                              .start = {0.55f, 0.9f, 1, 1},
                                                              .end = {0.25f, 0.65f, 1, 0},
                                                              .box = {0.6f, 0.7f}});
  board.stoneClearTemplate = BurstTemplate(
      "stoneClearTemplate", {.count = 20, .start = {0.85f, 0.8f, 0.7f, 1}, .end = {0.5f, 0.45f, 0.4f, 0}});
  board.heChengActionTemplate = BurstTemplate("heChengActionTemplate", {.count = 60,
                                                                        .lifetime = 0.9f,
                                                                        .speedMin = 2,
                                                                        .speedMax = 5,
                                                                        .size = 0.18f,
                                                                        .start = {1, 1, 0.8f, 1},
                                                                        .end = {1, 0.7f, 0.3f, 0},
                                                                        .gravity = {0, 0}});
  // A comet of bright sparks: the board emits more along the flight.
  board.trailingTemplate = BurstTemplate("trailingTemplate", {.count = 16,
                                                              .lifetime = 0.45f,
                                                              .speedMin = 0.1f,
                                                              .speedMax = 0.5f,
                                                              .size = 0.3f,
                                                              .start = {1, 1, 0.85f, 1},
                                                              .end = {1, 0.55f, 0.15f, 0},
                                                              .gravity = {0, 0},
                                                              .box = {0.05f, 0.05f},
                                                              .hidden = true});
  // This burst and the next differ only in name and colour; both spell out the default count of
  // 24.
  board.yinLockClearTemplate = BurstTemplate(
      "yinLockClearTemplate", {.count = 24, .start = {0.9f, 0.92f, 1, 1}, .end = {0.6f, 0.65f, 0.75f, 0}});
  board.jinLockClearTemplate = BurstTemplate(
      "jinLockClearTemplate", {.count = 24, .start = {1, 0.85f, 0.3f, 1}, .end = {0.9f, 0.55f, 0.1f, 0}});
  // Festive sparks, gold fading to pink, thrown up and falling back.
  board.winCaiDaiTemplate =
      BurstTemplate("winCaiDaiTemplate", {.count = 60,
                                          .lifetime = 1,
                                          .speedMin = 3,
                                          .speedMax = 7,
                                          .size = 0.4f,
                                          .start = {1, 0.85f, 0.3f, 1},
                                          .end = {1, 0.35f, 0.6f, 0},
                                          .gravity = {0, -6},
                                          .sprite = eng::Sprites::Load("Sprites/UI/particle")});
}

}  // namespace game
