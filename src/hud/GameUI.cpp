#include "hud/GameUI.h"

#include <cmath>
#include <cstdio>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "hud/AudioManager.h"
#include "hud/ProgressBar.h"
#include "player/DataManage.h"

namespace game {

namespace {

void Show(const eng::Ref<eng::Text>& widget, std::string text) {
  if (eng::Text* t = widget.Get()) t->text = std::move(text);
}

void Play(eAudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type);
}

}  // namespace

void GameUI::Start() {
  blPlayDaoJiShi = false;
  Show(txtScore, "0");
  Show(txtLevel, "1");
  Show(txtCanClearBlock, "0");
  Show(txtTime, "00:00");
  Show(txtComboCount, "*0");
  if (ProgressBar* bar = comboProgressBar.Get()) {
    bar->_Value = 0;
    bar->Init();
  }
}

void GameUI::SetScore(int nScore) { Show(txtScore, std::to_string(nScore)); }

void GameUI::SetLevel(int nLevel) {
  const DataManage* record = DataManage::Instance();
  Show(txtLevel, std::to_string((record ? record->m_CurrentBigLevel : 0) + 1) + "-" + std::to_string(nLevel));
}

void GameUI::SetComboCount(int nCount) { Show(txtComboCount, "*" + std::to_string(nCount)); }

void GameUI::SetCanClearBlock(int nCount) { Show(txtCanClearBlock, "*" + std::to_string(nCount)); }

void GameUI::LoseStar(const eng::Ref<eng::GameObject>& objStar) {
  Play(eAudioType::SOUND_LOST_STAR);
  if (eng::GameObject* star = objStar.Get()) {
    if (auto* image = star->GetComponent<eng::Image>()) image->sprite = spHuiStar;
    if (auto* sprite = star->GetComponent<eng::SpriteRenderer>()) sprite->sprite = spHuiStar;
  }
}

void GameUI::SetTime(float nTime, float flProgress) {
  if (flProgress < 0.215f) {
    if (nStarCount == 2) {
      LoseStar(objStar2);
      nStarCount = 1;
    }
  } else if (flProgress < 0.44f && nStarCount == 3) {
    LoseStar(objStar3);
    nStarCount = 2;
  }

  const int minutes = static_cast<int>(nTime / 60);
  const int seconds = static_cast<int>(std::fmod(nTime, 60.f));
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  Show(txtTime, text);

  if (minutes == 0 && seconds == 9 && !blPlayDaoJiShi) {
    blPlayDaoJiShi = true;
    StartCoroutine(RunDaoJiShi());
  }
}

eng::Task GameUI::RunDaoJiShi() {
  for (int i = 0; i < 10; ++i) {
    Play(eAudioType::SOUND_DAOJISHI);
    co_await eng::Wait(1);
  }
}

}  // namespace game
