#include "hud/GameUI.h"

#include <cstdio>

#include "hud/ProgressBar.h"
#include "player/DataManage.h"

namespace game {

namespace {

void Show(const eng::Ref<eng::Text>& widget, std::string text) {
  if (eng::Text* t = widget.Get()) t->text = std::move(text);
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

void GameUI::SetTime(float nTime, float) {
  const int whole = static_cast<int>(nTime);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  Show(txtTime, text);
}

}  // namespace game
