// The level clock and what ends a game: the start of play after the countdown, the clock's
// tick and the time added by the time prop and the continues, the win test and the win
// sequence, the time-out with its continue offers and the final loss, pause and resume, the
// hold while something covers the board, and leaving the scene.

#include <algorithm>

#include "board/Board.h"
#include "dialogs/DlgManage.h"
#include "dialogs/HelpCards.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "hud/AudioManager.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "hud/SceneNames.h"
#include "player/DataManage.h"
#include "tiles/Block.h"
#include "tiles/GameReady.h"

namespace game {
namespace {

constexpr int kLastChapter = 5;  // chapters are counted from 0

void PauseMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseMusic();
}

// A scene without that dialog gets nothing, which is all right: the kind is still recorded.
void OpenDialog(DlgType type, bool blSlide) {
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(type, true, true, blSlide);
}

}  // namespace

void Board::OnReadyOver() { StartCoroutine(RunReadyOver()); }

eng::Task Board::RunReadyOver() {
  co_await ShowAllBlock(true);
  if (_GameType == GameType::Win || _GameType == GameType::GameOver) co_return;
  const bool blRevealFoundMove = _GameType == GameType::Start;
  RunClock(1);
  if (blRevealFoundMove) {
    _GameType = GameType::Start;
  } else if (ProgressBar* clock = timeProgressBar.Get()) {
    // The reveal found no move and started a shuffle, which resumes the clock (and the taps)
    // once its own reveal finds one.
    clock->Pause();
  }
  if (blTutorial)
    TutorialShowStep();
  else if ((nCurrentBigLevel == 0 && (nCurrentLevel == 7 || nCurrentLevel == 14)) ||
           !helpcards::NewCardsForLevel().empty())
    OpenDialog(DlgType::HELPINGAME, false);  // a level that brings a mechanic first shows its card
}

void Board::RunClock(float flFill) {
  ProgressBar* clock = timeProgressBar.Get();
  if (!clock) return;
  const eng::Ref<Board> self = this;
  clock->SetValue(flFill);
  clock->Run(
      0, flMaxTime,
      [self] {
        if (self) self->OnGameOver();
      },
      [self] {
        if (self) self->ClockTick();
      });
}

void Board::ClockTick() {
  flMaxTime -= eng::Time::deltaTime();
  const ProgressBar* clock = timeProgressBar.Get();
  if (GameUI* ui = GameUI::Instance()) ui->SetTime(flMaxTime, clock ? clock->GetValue() : 0);
}

void Board::AddTime(float flFillSeconds, float flShownSeconds) {
  // A decided level keeps the clock it ended with.
  if (_GameType == GameType::Win || _GameType == GameType::GameOver) return;
  ProgressBar* clock = timeProgressBar.Get();
  const float flShare = m_MaxTime > 0 ? flFillSeconds / m_MaxTime : 1;
  const float flFill = std::min(1.f, (clock ? clock->GetValue() : 0) + flShare);
  flMaxTime += flShownSeconds;
  RunClock(flFill);
  // Time bought while the tiles are hidden (a continue, the purchase dialog) waits for the
  // resume like the rest of the clock.
  if (clock && _GameType != GameType::Start) clock->Pause();
  if (GameUI* ui = GameUI::Instance()) ui->SetTime(flMaxTime, flFill);
}

void Board::onTime() { AddTime(16, 11); }

void Board::onTime5() { AddTime(11, 6); }

bool Board::TestWin() {
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y)
      if (const Block* b = tileBlock(x, y).Get(); b && b->blockType != BlockType::Stone) return false;
  PauseBars();
  if (_GameType == GameType::Win) return false;
  _GameType = GameType::Win;
  return true;
}

eng::Task Board::ShowWinDlg() {
  eng::Log("ShowWinDlg");
  co_await eng::Wait(0.6f);
  PauseMusic();
  Play(eAudioType::SOUND_WIN);
  for (const eng::Vec3 at : {eng::Vec3(1.2f, 2.5f, 0), eng::Vec3(0, 3, 0), eng::Vec3(-1.2f, 2.5f, 0)})
    if (eng::GameObject* ribbon = eng::Instantiate(winCaiDaiTemplate, at, gameObject()))
      eng::Destroy(ribbon, 1);
  co_await eng::Wait(1);
  OpenDialog(DlgType::WIN, true);
}

void Board::OnGameOver() {
  if (_GameType == GameType::Win) return;
  PauseMusic();
  if (nReliveCount > 1 || reliveType == ReliveType::Coins) {
    FinalLoss();
    return;
  }
  OnPause();
  ++nReliveCount;
  OpenDialog(DlgType::PLAYVIDEO, true);
}

void Board::FinalLoss() {
  Play(eAudioType::SOUND_LOSE);
  _GameType = GameType::GameOver;
  // The clock has run out, or stops here when the loss comes from a board without a move.
  PauseBars();
  StartCoroutine(LossHint());
}

eng::Task Board::LossHint() {
  ClearSelection();
  if (lsHintBlock.empty()) MarkHintPair();
  co_await eng::Wait(2);
  if (_GameType == GameType::Win) co_return;
  _GameType = GameType::GameOver;
  OpenDialog(DlgType::GAMEOVER, true);
}

bool Board::OnPause() {
  if (_GameType != GameType::Start) return false;
  StartCoroutine(HideAllBlock(false));
  return true;
}

void Board::HoldForOverlay(bool blHold) {
  if (blHeld == blHold) return;
  blHeld = blHold;
  if (ProgressBar* clock = timeProgressBar.Get()) clock->Hold(blHold);
  if (ProgressBar* bar = ComboBar()) bar->Hold(blHold);
  // The countdown is one sequence on the sign's object; it stops where it stands. The guided
  // level's pointing hand waits too, so a covered board shows nothing moving.
  eng::TweenManager& tweens = eng::TweenManager::Instance();
  for (eng::GameObject* go : {gameReady.Get() ? gameReady.Get()->gameObject() : nullptr, objHand.Get()}) {
    if (!go) continue;
    if (blHold)
      tweens.PauseTarget(go->Id());
    else
      tweens.PlayTarget(go->Id());
  }
}

void Board::OnResume() {
  // Only leaving the scene follows a win or a final loss.
  if (_GameType == GameType::Win || _GameType == GameType::GameOver) return;
  StartCoroutine(ShowAllBlock(false));
  _GameType = GameType::Start;
  ResumeBars();
}

void Board::OnRestart() {
  DataManage* record = DataManage::Instance();
  if (!record || record->GetLifeCount() > 0) {
    eng::SceneManager::LoadScene(kGameSceneName);
    return;
  }
  record->CurrentSceneLayerType = SceneLayerType::Layer_Level;
  record->ShowBuyLifeDlg = true;
  eng::SceneManager::LoadScene(kMenuSceneName);
}

void Board::OnMenu() {
  if (DataManage* record = DataManage::Instance())
    record->CurrentSceneLayerType = SceneLayerType::Layer_Level;
  eng::SceneManager::LoadScene(kMenuSceneName);
}

void Board::OnNext() {
  DataManage* record = DataManage::Instance();
  if (!record) {
    eng::Log("Board: no player record to take the next level from; back to the menu");
    OnMenu();
    return;
  }
  record->NextLevel();
  if (record->m_CurrentLevel > record->m_BigLevelCount) {
    record->m_CurrentLevel = 1;
    ++record->m_CurrentBigLevel;
  }
  if (record->m_CurrentBigLevel > kLastChapter) {
    eng::SceneManager::LoadScene(kBigLevelSceneName);
    return;
  }
  eng::SceneManager::LoadScene(kGameSceneName);
}

}  // namespace game
