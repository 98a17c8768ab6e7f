#include "screens/LoadScene.h"

#include <cmath>

#include "engine/render/Sprites.h"
#include "engine/tween/RenderTweens.h"
#include "game/GameScene.h"
#include "platform/EventManage.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"
#include "screens/BigLevel.h"
#include "screens/SafeAreaManager.h"

namespace game {

void LoadScene::InitScene() {
  op = eng::SceneManager::LoadSceneAsync(strNextScene);
  if (op) op->allowSceneActivation = false;
  if (eng::Image* bar = m_imgProgress.Get()) {
    bar->fillAmount = 0;
    const eng::Ref<LoadScene> self = this;
    // The bar grows a hundredth at a time (a few pixels) instead of the two or so pixels each
    // frame adds: the same start and end, half the repaints of a screen that only waits.
    const eng::Ref<eng::Image> fill = bar;
    tweenBar = eng::Tweens::FillAmount(*bar, 1, m_fActionTm)
                   .SetEase(eng::Ease::Linear)
                   .OnUpdate([fill] {
                     if (eng::Image* b = fill.Get()) b->fillAmount = std::round(b->fillAmount * 100.f) / 100.f;
                   })
                   .OnComplete([self] {
                     if (!self) return;
                     self->StopAllCoroutines();
                     self->blBarDone = true;
                   });
  } else {
    blBarDone = true;
  }
  OrvanAdSDK::HideSplash();
  if (eng::GameObject* panel = m_panel.Get()) SafeAreaManager::ApplySafeArea(panel);
}

void LoadScene::Update() {
  // One warm-up step a frame; a step that is not done yet is asked again next frame.
  if (nStep < lsLoadStep.size()) {
    // An empty function counts as a finished step.
    if (!lsLoadStep[nStep] || lsLoadStep[nStep]()) ++nStep;
  }
  if (blBarDone && LoadDone() && op) {
    op->allowSceneActivation = true;
    // Dropping op makes the release happen once.
    op = nullptr;
  }
}

std::vector<std::function<bool()>> DefaultLoadSteps() {
  std::vector<std::function<bool()>> steps;
  steps.push_back([] {
    EnsureManagers();
    EventManage::Ensure();
    return true;
  });
  for (const char* path :
       {"Sprites/UI/background_menu", "Sprites/UI/title", "Sprites/UI/button_green",
        "Sprites/UI/panel", "Sprites/UI/ribbon", "Sprites/UI/lock", "Sprites/UI/star_gold", "Sprites/UI/heart",
        "Sprites/UI/coin", "Sprites/Menu/level_star0", "Sprites/Menu/level_star1", "Sprites/Menu/level_star2",
        "Sprites/Menu/level_star3", "Sprites/UI/level_button_locked", "Sprites/Menu/dot", "Sprites/Menu/dot_active",
        "Sprites/Menu/back", "Sprites/Menu/rate", "Sprites/Menu/rank", "Sprites/Menu/sale",
        "Sprites/Menu/day_card", "Sprites/Menu/day_card_today"}) {
    const std::string p = path;
    steps.push_back([p] {
      eng::Sprites::Load(p);
      return true;
    });
  }
  // The chapter cards in the player's skin (the record is there once the first step ran).
  steps.push_back([] {
    const DataManage* record = DataManage::Instance();
    for (int i = 0; i < BigLevel::kChapterCount; ++i)
      eng::Sprites::Load(ChapterCardPicture(i, record ? record->GetSkinName() : "mahjong"));
    return true;
  });
  return steps;
}

}  // namespace game
