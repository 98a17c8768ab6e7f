/*
 * Builds one scene in a single pass: background, bobbing tiles, gift box, particle burst, sound
 * and finally the canvas with its texts and button. The tiles and the gift's idle animation loop
 * by themselves, while the burst and the sound wait for the button. Its click handler ties the
 * pieces together by opening the gift, emitting particles and playing the sound. The scene is
 * built only when it is loaded by its registered name.
 */
#include "game/DemoScene.h"

#include <string>

#include "engine/anim/GiftBox.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Widgets.h"

namespace game {
namespace {

using namespace eng;

// A tile takes two sorting orders, `order` for the face and the next one for the art, so
// neighbouring tiles need orders at least two apart.
GameObject* MakeTile(GameObject* parent, const std::string& skin, int id, Vec3 at, int order) {
  GameObject* tile = GameObject::Create("tile" + std::to_string(id), parent);
  tile->transform().SetPosition(at);
  auto* face = tile->AddComponent<SpriteRenderer>(Sprites::Load("Symbol/" + skin + "/tileface"));
  face->sortingOrder = order;
  GameObject* art = GameObject::Create("art", tile);
  art->transform().SetLocalPosition({0, 0.08f, 0});  // the art sits on the face, above the tile's edge
  art->AddComponent<SpriteRenderer>(Sprites::Load("Symbol/" + skin + "/" + std::to_string(id)))->sortingOrder =
      order + 1;
  return tile;
}

void BuildDemo(Scene&) {
  CreateStandardCameras();
  GameObject* bg = GameObject::Create("Background");
  auto* bgr = bg->AddComponent<SpriteRenderer>(Sprites::Load("Sprites/UI/background_game"));
  bgr->sortingOrder = -1000;
  bg->transform().SetLocalScale({2, 2, 1});  // 540 x 960 art over the 1080 x 1920 view

  // A row of each skin; every tile bobs with a looping tween, offset in time.
  GameObject* board = GameObject::Create("Board");
  // Columns run from x = -3.6 to 3.6 and the rows sit at y = 3.4 and 1.6. Picture ids go 1, 8, ...
  // 36 in the top row and 2, 9, ... 37 below. Orders step by 3 per column, and the top row starts
  // 100 higher, so 1500 to 1515 stays clear of 1400 to 1415.
  for (int i = 0; i < 6; ++i) {
    for (int row = 0; row < 2; ++row) {
      const char* skin = row == 0 ? "mahjong" : "fruit";
      const Vec3 at{-3.6f + 1.44f * i, 3.4f - 1.8f * row, 0};
      GameObject* tile = MakeTile(board, skin, 1 + i * 7 + row, at, 1500 - 100 * row + 3 * i);
      // A loop count of -1 repeats without end, and Yoyo brings the tile back down the way it
      // rose. The delay depends on the column alone, so both rows move together and the last
      // column starts 0.6 seconds late.
      Tweens::LocalMoveY(*tile, at.y + 0.18f, 0.9f)
          .SetEase(Ease::InOutSine)
          .SetLoops(-1, LoopType::Yoyo)
          .SetDelay(0.12f * i);
    }
  }

  GameObject* gift = GameObject::Create("GiftBox");
  gift->transform().SetPosition({0, -2.6f, 0});
  auto* giftAnim = gift->AddComponent<SkeletonAnimation>(MakeGiftBoxSkeleton());
  giftAnim->state().SetAnimation(0, "idle", true);

  GameObject* fx = GameObject::Create("Burst");
  fx->transform().SetPosition({0, -2.2f, 0});
  auto* burst = fx->AddComponent<ParticleBurst>();
  burst->startColor = {1, 0.85f, 0.3f, 1};
  // The end alpha of 0 makes the particles fade out over their lifetime instead of vanishing at
  // once.
  burst->endColor = {1, 0.4f, 0.6f, 0};
  burst->speedMin = 3;
  burst->speedMax = 7;
  burst->gravity = {0, -6};
  burst->lifetime = 1.1f;
  burst->sizeMin = 0.15f;
  burst->sizeMax = 0.4f;
  burst->sortingOrder = 3000;

  auto* sound = fx->AddComponent<AudioSource>(AudioClip::Load("Sounds/gift"));

  Canvas* canvas = ui::CreateCanvas("Canvas");
  Image* title = ui::CreateImage("Title", canvas->gameObject(), Sprites::Load("Sprites/UI/title"), {640, 300});
  title->rectTransform()->anchoredPosition = {0, 760};
  Text* latin = ui::CreateText("txtLatin", canvas->gameObject(), "Match two equal tiles!", 60, {1000, 90});
  latin->rectTransform()->anchoredPosition = {0, 560};
  latin->alignment = Text::Anchor::MiddleCenter;
  latin->outlineWidth = 4;
  latin->outlineColor = {0.1f, 0.2f, 0.35f, 1};
  Text* cjk = ui::CreateText("txtCjk", canvas->gameObject(), "麻將 · 水果 · 配對成功", 64, {1000, 90});
  cjk->rectTransform()->anchoredPosition = {0, -40};
  cjk->color = {1, 0.95f, 0.7f, 1};
  cjk->alignment = Text::Anchor::MiddleCenter;
  cjk->outlineWidth = 4;
  cjk->outlineColor = {0.35f, 0.15f, 0.1f, 1};

  Button* open = ui::CreateButton("btnOpen", canvas->gameObject(), Sprites::Load("Sprites/UI/button_green"),
                                  "Open the gift", {560, 150});
  Image* face = open->GetComponent<Image>();
  face->rectTransform()->anchoredPosition = {0, -720};
  face->type = Image::Type::Sliced;
  face->border = {52, 52, 52, 48};
  // The handler outlives this function, so it captures its own references and tests each one; a
  // missing piece does not stop the other effects.
  Ref<SkeletonAnimation> anim = giftAnim;
  Ref<ParticleBurst> burstRef = burst;
  Ref<AudioSource> soundRef = sound;
  open->onClick.AddListener([anim, burstRef, soundRef] {
    if (anim) {
      // Setting "open" replaces whatever plays on track 0, and "idle_open" is queued to loop after
      // it. Another click plays the opening again from the start.
      anim->state().SetAnimation(0, "open", false);
      anim->state().AddAnimation(0, "idle_open", true, 0);
    }
    if (burstRef) burstRef->Emit(60);
    if (soundRef) soundRef->Play();
  });
}

}  // namespace

void RegisterDemoScene() { SceneManager::Register(kDemoScene, BuildDemo); }

}  // namespace game
