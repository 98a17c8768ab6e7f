// The tutorial's marker: a frame over the tile to tap and a hand pointing at it.

#include "board/Board.h"
#include "game/GameScene.h"
#include "game/GameSceneParts.h"
#include "tiles/Hand.h"

namespace game {

void BuildTutorial(Board& board) {
  eng::GameObject* tutorial = eng::GameObject::Create("objTutorial");
  eng::GameObject* frame = eng::GameObject::Create("objTutorialBlock", tutorial);
  AddSprite(*frame, eng::Sprites::Load("Sprites/Board/select", kTilePixelsPerUnit), "UI", kEffectOrder + 10);
  eng::GameObject* hand = eng::GameObject::Create("objHand", tutorial);
  AddSprite(*hand, eng::Sprites::Load("Sprites/UI/hand", kTilePixelsPerUnit), "UI", kEffectOrder + 11);
  hand->AddComponent<Hand>();
  tutorial->SetActive(false);
  board.objTutorial = tutorial;
  board.objTutorialBlock = frame;
  board.objHand = hand;
}

}  // namespace game
