// The music through the scenes as a player meets it: the level grid, a level entered from it,
// the level's end and the way back, and the pause dialog's switch. The tracks are checked on
// the mixer of the dummy sound device as well as on their sources: one track sounds at a time.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/Board.h"
#include "dialogs/GameOverDlg.h"
#include "dialogs/PauseDlg.h"
#include "dialogs/VideoDlg.h"
#include "dialogs/WinDlg.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "game/endlevel_fixture.h"
#include "hud/AudioUI.h"
#include "hud/GameUI.h"
#include "level/BoardData.h"
#include "screens/MenuWorld.h"
#include "support/EnvGuard.h"
#include "support/LevelText.h"

namespace {

using game::GameType;

// The menu scene and the real game scene on one fixed clock, with the sound device open.
class MusicWorld : public MenuWorld {
 public:
  explicit MusicWorld(int time) {
    driver_.Set("dummy");
    device_ = eng::AudioDevice::Open();
    const std::string pair = leveltext::Record(
        {leveltext::Cell(2, 2, 7), leveltext::Cell(3, 2, 7), leveltext::Cell(8, 8, 98)}, time);
    eng::Instantiate({"BoardData", [pair](eng::GameObject& go) {
                        auto* data = go.AddComponent<game::BoardData>();
                        data->strLevelText = "[{},{}," + pair + "]";
                        data->strLevelSource = "test level file";
                      }});
    eng::SceneManager::Register(game::kGameSceneName, [](eng::Scene& s) { game::BuildGameScene(s); });
    OpenLevels(0, 5);
  }
  ~MusicWorld() override { eng::AudioDevice::Close(); }

  game::Board* board() const { return game::Board::Instance(); }
  game::AudioManager* audio() const { return game::AudioManager::Instance(); }

  void FramesUntil(const std::function<bool()>& done, int limit = 20000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
  }
  // Level 2 of the first chapter from the level grid, played until its tiles take taps.
  void EnterLevel() {
    record()->m_CurrentBigLevel = 0;
    record()->m_CurrentLevel = 2;
    eng::SceneManager::LoadScene(game::kGameSceneName);
    Frame();
    FramesUntil([&] { return board() && board()->_GameType == GameType::Start; });
    ASSERT_TRUE(board() && board()->_GameType == GameType::Start) << "play never started";
    Frame();
  }
  void TapCell(int x, int y) {
    const eng::Vec2 at = eng::Camera::main()->WorldToScreenPoint(board()->GetPoints(x, y));
    eng::Input::QueueTap(at);
    Frame();
  }
  template <class T>
  T* Dialog(eng::Ref<eng::GameObject> game::DlgManage::*field) const {
    return (dialogs()->*field)->template GetComponent<T>();
  }

  // Each track as its source tells it and as the mixer plays it.
  void ExpectMusic(const std::string& step, bool menu, bool game) const {
    SCOPED_TRACE(step + ": " + audio()->MusicState());
    const eng::AudioSource* m = audio()->as_Music_Menu.Get();
    const eng::AudioSource* g = audio()->as_Music_Game.Get();
    EXPECT_EQ(m->isPlaying(), menu) << "menu track";
    EXPECT_EQ(g->isPlaying(), game) << "game track";
    if (!device_) return;
    EXPECT_EQ(m->isSounding(), menu) << "menu track on the mixer";
    EXPECT_EQ(g->isSounding(), game) << "game track on the mixer";
  }

 private:
  EnvGuard driver_{"SDL_AUDIODRIVER"};
  bool device_ = false;
};

struct LevelEnd {
  const char* name;
  int time;
  // Ends the level from play and returns the button that leaves for the menu.
  std::function<eng::Button*(MusicWorld&)> end;
};

const LevelEnd kEnds[] = {
    {"win", 60,
     [](MusicWorld& w) -> eng::Button* {
       w.TapCell(2, 2);
       w.TapCell(3, 2);
       auto* win = w.Dialog<game::WinDlg>(&game::DlgManage::dlgWin);
       w.FramesUntil([&] { return win->IsActive(); });
       w.ExpectMusic("win dialog", false, false);
       w.Step(4);  // the stars and the gift
       return win->btMenu.Get();
     }},
    {"time-out", 3,
     [](MusicWorld& w) -> eng::Button* {
       w.FramesUntil([&] { return w.board()->_GameType != GameType::Start; });
       auto* offer = w.Dialog<game::VideoDlg>(&game::DlgManage::dlgPlayVideo);
       w.FramesUntil([&] { return offer->IsActive(); });
       w.ExpectMusic("continue offer", false, false);
       w.Step(0.3f);
       endlevel::Press(w, offer->btClose);
       w.ExpectMusic("declined", false, false);
       w.Step(2.5f);
       auto* over = w.Dialog<game::GameOverDlg>(&game::DlgManage::dlgGameOver);
       EXPECT_TRUE(over->IsActive());
       w.ExpectMusic("game-over dialog", false, false);
       w.Step(0.5f);
       return over->btMenu.Get();
     }},
};

TEST(MusicFlow, OneTrackThroughTheGridALevelItsEndTheWayBackAndThePauseSwitch) {
  for (const LevelEnd& e : kEnds) {
    SCOPED_TRACE(e.name);
    MusicWorld w(e.time);
    w.Load(game::SceneLayerType::Layer_Level);
    w.ExpectMusic("level grid", true, false);

    w.EnterLevel();
    w.ExpectMusic("in play", false, true);

    eng::Button* leave = e.end(w);
    endlevel::Press(w, leave);
    w.FramesUntil([&] { return w.SceneName() == "MenuScene"; }, 600);
    w.Frame(3);
    ASSERT_EQ(w.SceneName(), "MenuScene");
    w.ExpectMusic("back in the level grid", true, false);
    w.Step(2);
    w.ExpectMusic("a while later", true, false);

    w.EnterLevel();
    w.ExpectMusic("next level in play", false, true);
    game::GameUI::Instance()->onPause();
    w.Step(1);
    auto* pause = w.Dialog<game::PauseDlg>(&game::DlgManage::dlgPause);
    ASSERT_TRUE(pause->IsActive());
    w.ExpectMusic("paused", false, true);
    endlevel::Press(w, pause->btMusic);
    w.ExpectMusic("music switched off", false, false);
    endlevel::Press(w, pause->btMusic);
    w.ExpectMusic("music switched on", false, true);
    endlevel::Press(w, pause->btResume);
    w.Step(2);
    EXPECT_EQ(w.board()->_GameType, GameType::Start);
    w.ExpectMusic("resumed", false, true);
  }
}

}  // namespace
