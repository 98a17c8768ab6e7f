#pragma once
// The pair of sound toggles (music, sound) of the settings and pause dialogs: each button shows
// its switch as stored ("key_music", "key_sound": 0 on, 1 off) and flips it when pressed. The
// button sound plays before the switch flips, so turning sound off still clicks and turning it
// on is silent.

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "hud/AudioManager.h"

namespace game {

class AudioUI : public eng::Component {
 public:
  eng::Ref<eng::Button> btSound, btMusic;
  eng::Sprite spSoundOn, spSoundOff, spMusicOn, spMusicOff;

  // A row "AudioUI" under `parent` with the two round buttons "btMusic" (left) and "btSound"
  // (right), `spacing` canvas units apart centre to centre, and the on/off pictures loaded.
  static AudioUI* Create(eng::GameObject* parent, float spacing = 160);

  void OnMusic();  // button sound, flips music (its scene's track when it comes on), refresh
  void OnSound();  // button sound, flips sound, refresh
  void Refresh();  // each button shows its switch

  void Start() override;

 private:
  eAudioSceneBg SceneTrack() const;
  bool wired_ = false;
};

}  // namespace game
