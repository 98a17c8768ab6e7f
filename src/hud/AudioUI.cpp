#include "hud/AudioUI.h"

#include "engine/render/Sprites.h"
#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "hud/AudioManager.h"
#include "hud/SceneNames.h"

namespace game {
namespace {

void Show(eng::Button* button, const eng::Sprite& sprite) {
  if (!button) return;
  if (auto* image = button->GetComponent<eng::Image>()) image->sprite = sprite;
}

}  // namespace

AudioUI* AudioUI::Create(eng::GameObject* parent, float spacing) {
  // The row is just wide enough for both buttons: with a spacing of 160 it is 272 wide, the
  // centres lie at -80 and 80, and each button reaches 56 to either side.
  eng::RectTransform* row = eng::ui::CreateRect("AudioUI", parent, {spacing + 112, 117});
  auto* ui = row->gameObject()->AddComponent<AudioUI>();
  ui->spMusicOn = eng::Sprites::Load("Sprites/UI/music_on");
  ui->spMusicOff = eng::Sprites::Load("Sprites/UI/music_off");
  ui->spSoundOn = eng::Sprites::Load("Sprites/UI/sound_on");
  ui->spSoundOff = eng::Sprites::Load("Sprites/UI/sound_off");
  eng::Button* music = eng::ui::CreateButton("btMusic", row->gameObject(), ui->spMusicOn, {}, {112, 117});
  eng::Button* sound = eng::ui::CreateButton("btSound", row->gameObject(), ui->spSoundOn, {}, {112, 117});
  eng::RectTransform::Of(music->gameObject())->anchoredPosition = {-spacing / 2, 0};
  eng::RectTransform::Of(sound->gameObject())->anchoredPosition = {spacing / 2, 0};
  ui->btMusic = music;
  ui->btSound = sound;
  ui->Refresh();
  return ui;
}

void AudioUI::Start() {
  // Wiring twice would run each handler twice per press and flip the switch straight back.
  if (!wired_) {
    wired_ = true;
    if (eng::Button* b = btMusic.Get()) b->onClick.AddListener([this] { OnMusic(); });
    if (eng::Button* b = btSound.Get()) b->onClick.AddListener([this] { OnSound(); });
  }
  Refresh();
}

void AudioUI::OnMusic() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlaySound(eAudioType::SOUND_BUTTON);
    audio->SetMusic(SceneTrack());
  }
  Refresh();
}

// The switches sit in dialogs of both scenes; music switched on must be the track of the scene
// they are in, or the menu track would play over a level.
eAudioSceneBg AudioUI::SceneTrack() const {
  const eng::Scene* scene = gameObject()->scene();
  return scene && scene->name() == kGameSceneName ? eAudioSceneBg::SCENEBG_GAME : eAudioSceneBg::SCENEBG_MENU;
}

void AudioUI::OnSound() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlaySound(eAudioType::SOUND_BUTTON);
    audio->SetSound();
  }
  Refresh();
}

void AudioUI::Refresh() {
  const bool musicOff = eng::PlayerPrefs::GetInt(AudioManager::m_sKeyMusic, 0) == 1;
  const bool soundOff = eng::PlayerPrefs::GetInt(AudioManager::m_sKeySound, 0) == 1;
  Show(btMusic.Get(), musicOff ? spMusicOff : spMusicOn);
  Show(btSound.Get(), soundOff ? spSoundOff : spSoundOn);
}

}  // namespace game
