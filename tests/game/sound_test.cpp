// The sound manager over the engine's audio sources: the two switches, the looping tracks,
// each effect rule (once, clear variants by index, pools that grow only while effects
// overlap), pausing and resuming the music, and the toggle buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/TestWorld.h"
#include "engine/res/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "game/record_fixture.h"
#include "hud/AudioManager.h"
#include "hud/AudioUI.h"
#include "support/LogCapture.h"

namespace {

using eng::AudioSource;
using game::AudioManager;
using game::eAudioSceneBg;
using game::eAudioState;
using game::eAudioType;

// Each test gets an empty record, a manager created inside a headless world and one frame already
// run. Tests ask for sounds through PlaySound, SwitchAudioBg or the two switches, then read the
// answer from the manager's own sources and lists. Time moves only when a test calls Step or Frame
// on the world, so a source's isPlaying() and time() can be compared exactly between two calls.
class SoundTest : public ::testing::Test {
 protected:
  // The resource root and the fresh store come before Create, so the manager finds its clips and
  // no switch left by an earlier test. The frame comes last because the pools are filled in the
  // manager's start, and the tests index pool[0] without checking.
  void SetUp() override {
    eng::Resources::SetRoot(std::filesystem::path(TILELINK_SOURCE_DIR) / "Resources");
    recordtest::UseFreshStore();
    audio = AudioManager::Create();
    world.Frame();  // its start builds the pools
  }
  AudioSource* Menu() const { return audio->as_Music_Menu.Get(); }
  AudioSource* Game() const { return audio->as_Music_Game.Get(); }

  eng::TestWorld world;
  AudioManager* audio = nullptr;
};

TEST_F(SoundTest, EveryEffectAndBothTracksHaveASoundFile) {
  for (const auto* r : {&audio->as_Music_Menu,          &audio->as_Music_Game,
                        &audio->as_Sound_Button,        &audio->as_Sound_Win,
                        &audio->as_Sound_Lose,          &audio->as_Sound_Gift,
                        &audio->as_Sound_Mahjong_Click, &audio->as_Sound_Mahjong_Shuffle,
                        &audio->as_Sound_Star1,         &audio->as_Sound_Star2,
                        &audio->as_Sound_Star3,         &audio->as_Sound_Ice_Clear,
                        &audio->as_Sound_Lock_Clear,    &audio->as_Sound_Stone_Clear,
                        &audio->as_Sound_Prop_Reset,    &audio->as_Sound_Prop_Seek,
                        &audio->as_Sound_Prop_Time,     &audio->as_sound_Lost_Star,
                        &audio->as_Sound_DaoJiShi,      &audio->as_Sound_Game_Go}) {
    // These two are assertions, not expectations, because the lines after them dereference the
    // source and then its clip.
    ASSERT_TRUE(r->Get());
    ASSERT_TRUE((*r)->clip) << (*r)->gameObject()->name;
    EXPECT_GT((*r)->clip->length(), 0.f) << (*r)->gameObject()->name;
  }
  // Eight clear variants, at indices 0 to 7; the index test below relies on that count.
  ASSERT_EQ(audio->lsMahjongClear.size(), 8u);
  for (const auto& r : audio->lsMahjongClear) EXPECT_TRUE(r.Get() && r->clip);
  EXPECT_TRUE(Menu()->loop);
  EXPECT_TRUE(Game()->loop);
  for (const auto* pool :
       {&audio->lsMahjongClick, &audio->lsStoneClear, &audio->lsLockClear, &audio->lsIceClear})
    EXPECT_EQ(pool->size(), 1u) << "each pool starts with its template alone";
}

TEST_F(SoundTest, OnceEffectsPlayTheirSourceAndAreNotRestartedWhilePlaying) {
  struct Case {
    eAudioType type;
    const eng::Ref<AudioSource>* source;
  };
  for (const Case c : {Case{eAudioType::SOUND_BUTTON, &audio->as_Sound_Button},
                       Case{eAudioType::SOUND_WIN, &audio->as_Sound_Win},
                       Case{eAudioType::SOUND_LOSE, &audio->as_Sound_Lose},
                       Case{eAudioType::SOUND_GIFT, &audio->as_Sound_Gift},
                       Case{eAudioType::SOUND_MAHJONG_SHUFFLE, &audio->as_Sound_Mahjong_Shuffle},
                       Case{eAudioType::SOUND_STAR1, &audio->as_Sound_Star1},
                       Case{eAudioType::SOUND_STAR2, &audio->as_Sound_Star2},
                       Case{eAudioType::SOUND_STAR3, &audio->as_Sound_Star3},
                       Case{eAudioType::SOUND_PROP_RESET, &audio->as_Sound_Prop_Reset},
                       Case{eAudioType::SOUND_PROP_SEEK, &audio->as_Sound_Prop_Seek},
                       Case{eAudioType::SOUND_PROP_TIME, &audio->as_Sound_Prop_Time},
                       Case{eAudioType::SOUND_LOST_STAR, &audio->as_sound_Lost_Star},
                       Case{eAudioType::SOUND_DAOJISHI, &audio->as_Sound_DaoJiShi},
                       Case{eAudioType::SOUND_GAME_GO, &audio->as_Sound_Game_Go},
                       Case{eAudioType::SOUND_NO, &audio->as_Sound_No}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    AudioSource* s = c.source->Get();
    EXPECT_FALSE(s->isPlaying());
    audio->PlaySound(c.type);
    EXPECT_TRUE(s->isPlaying());
    world.Step(0.05f);
    audio->PlaySound(c.type);
    EXPECT_GT(s->time(), 0.04f) << "a sound still playing is not restarted";
    world.Step(s->clip->length());
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(SoundTest, TheWinSoundSaysSo) {
  // The capture has to exist before the call, or the line would be written with nothing listening.
  LogCapture log;
  audio->PlaySound(eAudioType::SOUND_WIN);
  EXPECT_TRUE(log.Contains("Play Sound Win !"));
}

TEST_F(SoundTest, TrackTypesAndUnknownValuesPlayNothing) {
  for (int v : {0, 1, -1, 22, 1000}) {
    audio->PlaySound(static_cast<eAudioType>(v));
    EXPECT_FALSE(Menu()->isPlaying() || Game()->isPlaying()) << v;
  }
  EXPECT_TRUE(audio->lsRequested.empty());
}

TEST_F(SoundTest, ClearVariantsFollowTheIndexAndRestart) {
  struct Case {
    int index;
    size_t variant;
  };
  // Indices 0 to 7 pick the variant of the same number. Anything outside, above or below, falls
  // back to variant 0, so 8, 100 and -1 expect the first source.
  for (const Case c :
       {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{7, 7}, Case{8, 0}, Case{100, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.index);
    audio->PlaySound(eAudioType::SOUND_MAHJONG_CLEAR, c.index);
    // Looking at all eight sources proves that the chosen variant plays and that no other one
    // does.
    for (size_t i = 0; i < audio->lsMahjongClear.size(); ++i)
      EXPECT_EQ(audio->lsMahjongClear[i]->isPlaying(), i == c.variant) << "variant " << i;
    // The variant must run out before the next case. Otherwise variant 0 from the first case would
    // still be playing when index 1 expects variant 1 alone.
    world.Step(1.f);
  }
  AudioSource* third = audio->lsMahjongClear[2].Get();
  audio->PlaySound(eAudioType::SOUND_MAHJONG_CLEAR, 2);
  world.Step(0.3f);
  // The opposite of the once rule: the second request arrives 0.3 s in and must put the source
  // back to the beginning, so its time reads near 0 instead of 0.3.
  audio->PlaySound(eAudioType::SOUND_MAHJONG_CLEAR, 2);
  EXPECT_LT(third->time(), 0.01f) << "the variant starts again";
}

// Two taps in quick succession both sound; the pool grows only while every source is busy.
TEST_F(SoundTest, PoolsGrowOnlyWhileEffectsOverlap) {
  // The case points at the manager's own vector, not a copy, so growth caused by PlaySound is seen
  // through it.
  struct Case {
    eAudioType type;
    std::vector<eng::Ref<AudioSource>>* pool;
  };
  for (const Case c : {Case{eAudioType::SOUND_MAHJONG_CLICK, &audio->lsMahjongClick},
                       Case{eAudioType::SOUND_ICE_CLEAR, &audio->lsIceClear},
                       Case{eAudioType::SOUND_LOCK_CLEAR, &audio->lsLockClear},
                       Case{eAudioType::SOUND_STONE_CLEAR, &audio->lsStoneClear}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    std::vector<eng::Ref<AudioSource>>& pool = *c.pool;
    // This points at the source itself, not at the vector's element, so it stays usable when the
    // pool grows and moves its elements.
    AudioSource* tmpl = pool[0].Get();
    // The template is moved before any copy exists. A copy left at the default position would
    // otherwise pass the position check below by accident.
    tmpl->gameObject()->transform().SetLocalPosition({3, 4, 0});
    audio->PlaySound(c.type);
    world.Step(0.02f);
    // The first request used the idle template. 0.02 s later it is still busy, so this one has to
    // add a copy, giving two sources.
    audio->PlaySound(c.type);
    ASSERT_EQ(pool.size(), 2u);
    AudioSource* copy = pool[1].Get();
    EXPECT_TRUE(tmpl->isPlaying() && copy->isPlaying());
    EXPECT_EQ(copy->clip, tmpl->clip);
    EXPECT_EQ(copy->gameObject()->parent(), tmpl->gameObject()->parent());
    EXPECT_EQ(copy->gameObject()->transform().localPosition(), (eng::Vec3{3, 4, 0}));
    audio->PlaySound(c.type);
    EXPECT_EQ(pool.size(), 3u) << "three at once";
    // The copies share the template's clip, so its length from the latest start, plus a margin,
    // ends all three.
    world.Step(tmpl->clip->length() + 0.1f);
    for (const auto& s : pool) EXPECT_FALSE(s->isPlaying());
    // Sources are taken in list order: the first request finds pool[0] idle, the second finds it
    // busy and takes pool[1], and pool[2] is not needed.
    audio->PlaySound(c.type);
    audio->PlaySound(c.type);
    EXPECT_EQ(pool.size(), 3u) << "idle sources are reused, no new copy";
    EXPECT_TRUE(pool[0]->isPlaying() && pool[1]->isPlaying());
    EXPECT_FALSE(pool[2]->isPlaying());
    world.Step(tmpl->clip->length() + 0.1f);
  }
}

TEST_F(SoundTest, WithSoundOffNoEffectPlaysButMusicFollowsItsSwitch) {
  EXPECT_EQ(audio->GetSound(), eAudioState::AUDIOSTATE_ON);
  // SetSound takes no target state: it flips the switch and returns the new one. The record holds
  // 1 for off and 0 for on, and the default of -1 would show that the key was never written.
  EXPECT_EQ(audio->SetSound(), eAudioState::AUDIOSTATE_OFF);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("key_sound", -1), 1);
  // One effect for each playing rule: once, pooled and by variant. The switch has to stop all
  // three.
  for (eAudioType t :
       {eAudioType::SOUND_BUTTON, eAudioType::SOUND_MAHJONG_CLICK, eAudioType::SOUND_MAHJONG_CLEAR})
    audio->PlaySound(t);
  EXPECT_FALSE(audio->as_Sound_Button->isPlaying());
  EXPECT_FALSE(audio->as_Sound_Mahjong_Click->isPlaying());
  EXPECT_FALSE(audio->lsMahjongClear[0]->isPlaying());
  // A request made with sound off is dropped before it is recorded, which is why other tests can
  // count clicks by the size of this list.
  EXPECT_TRUE(audio->lsRequested.empty());
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_MENU);
  EXPECT_TRUE(Menu()->isPlaying());
  EXPECT_EQ(audio->SetSound(), eAudioState::AUDIOSTATE_ON);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("key_sound", -1), 0);
}

// The manager keeps the switch it read, so an effect need not query the record; a switch
// written to the record another way, or the record emptied, must still be followed at once.
TEST_F(SoundTest, TheSoundSwitchIsFollowedWhereverTheRecordChanges) {
  struct Step {
    const char* name;
    std::function<void()> change;
    bool plays;
  };
  // The steps run in order on one record, so each expectation builds on the rows before it.
  // Writing another key still expects silence because the off stored one row earlier stands;
  // emptying the record or deleting the key brings back the default, on.
  const std::vector<Step> steps = {
      {"as it starts", [] {}, true},
      {"stored off directly", [] { eng::PlayerPrefs::SetInt(AudioManager::m_sKeySound, 1); }, false},
      {"another key written", [] { eng::PlayerPrefs::SetInt("some_other_key", 0); }, false},
      {"the record emptied", [] { eng::PlayerPrefs::DeleteAll(); }, true},
      {"stored off again", [] { eng::PlayerPrefs::SetInt(AudioManager::m_sKeySound, 1); }, false},
      {"its key deleted", [] { eng::PlayerPrefs::DeleteKey(AudioManager::m_sKeySound); }, true},
  };
  for (const Step& step : steps) {
    step.change();
    // Clearing makes the size count this step alone. The list is used instead of isPlaying()
    // because no time passes between steps, so the button source would still be playing from the
    // first one.
    audio->lsRequested.clear();
    audio->PlaySound(eAudioType::SOUND_BUTTON);
    EXPECT_EQ(audio->lsRequested.size(), step.plays ? 1u : 0u) << step.name;
    EXPECT_EQ(audio->GetSound(), step.plays ? eAudioState::AUDIOSTATE_ON : eAudioState::AUDIOSTATE_OFF)
        << step.name;
  }
}

TEST_F(SoundTest, TheMusicSwitchStopsAndStartsTheTracks) {
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_MENU);
  ASSERT_TRUE(Menu()->isPlaying());
  struct Step {
    eAudioSceneBg bg;
    eAudioState want;
    bool menu, game;
  };
  // Each call flips the switch, and the scene argument names the track to start when the flip
  // turns music on. The rows follow on from each other: off stops the menu track, on with the game
  // scene starts the game track, and so on back to the menu.
  for (const Step s : {Step{eAudioSceneBg::SCENEBG_MENU, eAudioState::AUDIOSTATE_OFF, false, false},
                       Step{eAudioSceneBg::SCENEBG_GAME, eAudioState::AUDIOSTATE_ON, false, true},
                       Step{eAudioSceneBg::SCENEBG_GAME, eAudioState::AUDIOSTATE_OFF, false, false},
                       Step{eAudioSceneBg::SCENEBG_MENU, eAudioState::AUDIOSTATE_ON, true, false}}) {
    EXPECT_EQ(audio->SetMusic(s.bg), s.want);
    EXPECT_EQ(audio->GetMusic(), s.want);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("key_music", -1), static_cast<int>(s.want));
    EXPECT_EQ(Menu()->isPlaying(), s.menu);
    EXPECT_EQ(Game()->isPlaying(), s.game);
  }
  // The last row left music on, so this flip turns it off.
  audio->SetMusic(eAudioSceneBg::SCENEBG_MENU);  // off
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_GAME);
  EXPECT_FALSE(Game()->isPlaying()) << "with music off a scene change starts nothing";
}

TEST_F(SoundTest, TracksLoopAndSwitchingToThePlayingTrackChangesNothing) {
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_GAME);
  world.Step(50.f);  // more than two rounds of the track
  EXPECT_TRUE(Game()->isPlaying());
  const float at = Game()->time();
  // No time passes between the two readings, so an unchanged time means the track was neither
  // restarted nor moved.
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_GAME);
  EXPECT_FLOAT_EQ(Game()->time(), at) << "not restarted";
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_MENU);
  EXPECT_TRUE(Menu()->isPlaying());
  EXPECT_FALSE(Game()->isPlaying());
}

TEST_F(SoundTest, PauseRemembersTheTrackAndResumeGoesOnFromThere) {
  audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_GAME);
  world.Step(3.f);
  audio->PauseMusic();
  EXPECT_EQ(audio->as_Music_Current.Get(), Game());
  EXPECT_FALSE(Game()->isPlaying());
  // Two seconds go by while paused, so a position that kept running would read about 5 after the
  // resume instead of 3.
  world.Step(2.f);
  // Nothing is playing now. If this call stored that result, the remembered track would be lost
  // and ResumeMusic would have nothing to go on with.
  audio->PauseMusic();
  EXPECT_EQ(audio->as_Music_Current.Get(), Game()) << "a second pause keeps the first remembered track";
  audio->ResumeMusic();
  EXPECT_TRUE(Game()->isPlaying());
  EXPECT_NEAR(Game()->time(), 3.f, 0.05f) << "goes on where it was paused";
  EXPECT_FALSE(Menu()->isPlaying());

  audio->PauseMusic();
  // The switch goes off while a track is remembered, so ResumeMusic must look at the switch and
  // not only at as_Music_Current.
  audio->SetMusic(eAudioSceneBg::SCENEBG_GAME);  // off
  audio->ResumeMusic();
  EXPECT_FALSE(Game()->isPlaying() || Menu()->isPlaying()) << "with music off nothing resumes";
}

TEST_F(SoundTest, TheToggleButtonsShowAndFlipTheSwitches) {
  eng::Canvas* canvas = eng::ui::CreateCanvas("Canvas");
  game::AudioUI* ui = game::AudioUI::Create(canvas->gameObject());
  // The buttons get their pictures from the stored switches in this frame, before anything is
  // clicked.
  world.Frame();
  auto shown = [](const eng::Ref<eng::Button>& b) { return b->GetComponent<eng::Image>()->sprite; };
  EXPECT_EQ(shown(ui->btMusic), ui->spMusicOn);
  EXPECT_EQ(shown(ui->btSound), ui->spSoundOn);

  // The expected counts fit a click sound requested before the flip: turning off is still heard,
  // while turning on is requested with sound off and dropped, so the list stays at one entry.
  ui->btSound->onClick.Invoke();
  EXPECT_EQ(audio->GetSound(), eAudioState::AUDIOSTATE_OFF);
  EXPECT_EQ(shown(ui->btSound), ui->spSoundOff);
  ASSERT_EQ(audio->lsRequested.size(), 1u) << "turning sound off still clicks";
  world.Step(1.f);
  ui->btSound->onClick.Invoke();
  EXPECT_EQ(audio->GetSound(), eAudioState::AUDIOSTATE_ON);
  EXPECT_EQ(audio->lsRequested.size(), 1u) << "turning it on is silent";

  ui->btMusic->onClick.Invoke();
  EXPECT_EQ(audio->GetMusic(), eAudioState::AUDIOSTATE_OFF);
  EXPECT_EQ(shown(ui->btMusic), ui->spMusicOff);
  ui->btMusic->onClick.Invoke();
  EXPECT_EQ(shown(ui->btMusic), ui->spMusicOn);
  EXPECT_TRUE(Menu()->isPlaying()) << "music comes back with the menu track";

  eng::PlayerPrefs::SetInt("key_sound", 1);  // a switch stored in an earlier run
  // The value is written before this second panel is created, so its first frame has to take the
  // picture from the record; 1 means off.
  game::AudioUI* again = game::AudioUI::Create(canvas->gameObject());
  world.Frame();
  EXPECT_EQ(shown(again->btSound), again->spSoundOff);
}

}  // namespace
