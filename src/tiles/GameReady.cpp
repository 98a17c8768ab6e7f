/*
 * Plays the ready show as a single tween sequence and passes control on through the callback it
 * was given. Run only builds that sequence, so its task ends long before the show does.
 */
#include "tiles/GameReady.h"

#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "hud/AudioManager.h"

namespace game {

float GameReady::ScreenWidth() const {
  // The search begins at this object itself and climbs; the first canvas found decides the units.
  for (const eng::GameObject* go = gameObject(); go; go = go->parent())
    if (go->GetComponent<eng::Canvas>()) return eng::Canvas::canvasSize().x;
  if (const eng::Camera* camera = eng::Camera::main()) return camera->WorldView().w;
  return eng::Canvas::kReferenceWidth;
}

eng::Task GameReady::Run(std::function<void()> action) {
  const eng::Ref<GameReady> self = this;
  eng::Sequence show = eng::Tweens::NewSequence();
  if (eng::GameObject* sign = transReady.Get()) {
    sign->SetActive(true);
    show.Append(eng::Tweens::Scale(*sign, 1, 0.8f).SetEase(eng::Ease::OutBounce));
  } else {
    // Without a sign the same 0.8 s passes, so the total stays 0.8 + 0.2 + 0.4 = 1.4 s.
    show.AppendInterval(0.8f);
  }
  show.AppendInterval(0.2f)
      .AppendCallback([] {
        if (AudioManager* audio = AudioManager::Instance()) audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_GAME);
      })
      .Append(eng::Tweens::LocalMoveX(*gameObject(), -ScreenWidth(), 0.4f).SetEase(eng::Ease::Linear))
      .SetTarget(gameObject()->Id())
      .OnComplete([self, action = std::move(action)] {
        if (!self) return;
        // Hidden before the action runs, so the action begins with the show already gone.
        self->gameObject()->SetActive(false);
        if (action) action();
      });
  co_return;
}

}  // namespace game
