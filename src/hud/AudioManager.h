#pragma once
// The sound manager: the two looping background tracks (menu and game) and every effect of the
// game, played over the engine's audio sources, and the player's two switches (music, sound)
// kept in the store under "key_music" and "key_sound" (0 = on, 1 = off).
//
// One instance lives for the whole run. Its object holds one child with an AudioSource per
// track and per effect (built from Resources/Sounds by Create(), or assigned by hand). Effects
// follow one of three rules: once (not restarted while still playing), indexed (a clear
// variant chosen by the combo count, always restarted) and pooled (the first idle source of a
// pool; a copy of the template joins the pool only while every source is busy).
//
// Every request is also written to a short record (lsRequested and friends) behind the real
// playback, so tests can see what the rules asked for without listening.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace game {

enum class eAudioType {
  MUSIC_MENU = 0,
  MUSIC_GAME = 1,
  SOUND_BUTTON = 2,
  SOUND_WIN = 3,
  SOUND_LOSE = 4,
  SOUND_GIFT = 5,
  SOUND_MAHJONG_CLICK = 6,
  SOUND_MAHJONG_CLEAR = 7,
  SOUND_MAHJONG_SHUFFLE = 8,
  SOUND_STAR1 = 9,
  SOUND_STAR2 = 10,
  SOUND_STAR3 = 11,
  SOUND_ICE_CLEAR = 12,
  SOUND_LOCK_CLEAR = 13,
  SOUND_STONE_CLEAR = 14,
  SOUND_PROP_RESET = 15,
  SOUND_PROP_SEEK = 16,
  SOUND_PROP_TIME = 17,
  SOUND_LOST_STAR = 18,
  SOUND_DAOJISHI = 19,
  SOUND_GAME_GO = 20,
  SOUND_NO = 21,  // a soft refusal: the tapped tile cannot be picked or linked now
};

enum class eAudioState { AUDIOSTATE_ON = 0, AUDIOSTATE_OFF = 1 };
enum class eAudioSceneBg { SCENEBG_MENU = 0, SCENEBG_GAME = 1 };

class AudioManager : public eng::Component {
 public:
  static constexpr std::string_view m_sKeyMusic = "key_music";
  static constexpr std::string_view m_sKeySound = "key_sound";

  static AudioManager* Instance() { return _instance.Get(); }
  // A persistent object "AudioManager" with every track and effect loaded from
  // Resources/Sounds; returns the instance (the existing one when there is one already).
  static AudioManager* Create();

  // ---- sources (assigned by Create, or by hand before Start) ----------------------------
  eng::Ref<eng::AudioSource> as_Music_Menu, as_Music_Game;
  eng::Ref<eng::AudioSource> as_Sound_Button, as_Sound_Win, as_Sound_Lose, as_Sound_Gift;
  eng::Ref<eng::AudioSource> as_Sound_Mahjong_Click, as_Sound_Mahjong_Shuffle;
  eng::Ref<eng::AudioSource> as_Sound_Star1, as_Sound_Star2, as_Sound_Star3;
  eng::Ref<eng::AudioSource> as_Sound_Ice_Clear, as_Sound_Lock_Clear, as_Sound_Stone_Clear;
  eng::Ref<eng::AudioSource> as_Sound_Prop_Reset, as_Sound_Prop_Seek, as_Sound_Prop_Time;
  eng::Ref<eng::AudioSource> as_sound_Lost_Star, as_Sound_DaoJiShi, as_Sound_Game_Go, as_Sound_No;
  std::vector<eng::Ref<eng::AudioSource>> lsMahjongClear;  // clear variants, by combo count
  // The track that was playing when music was last paused, or none.
  eng::Ref<eng::AudioSource> as_Music_Current;
  // Pools, each starting with just its template source (built at Start).
  std::vector<eng::Ref<eng::AudioSource>> lsMahjongClick, lsStoneClear, lsLockClear, lsIceClear;

  // ---- operations -----------------------------------------------------------------------
  // Plays an effect by its rule; nIndex matters only for SOUND_MAHJONG_CLEAR.
  void PlaySound(eAudioType type, int nIndex = 0);
  // Flips the music switch: off stops both tracks, on plays SceneBg's track. Returns the new value.
  eAudioState SetMusic(eAudioSceneBg SceneBg);
  eAudioState SetSound();  // flips the sound switch, returns the new value
  eAudioState GetMusic() const;
  eAudioState GetSound() const;
  // With music on: SceneBg's track plays (not restarted when already playing), the other stops.
  void SwitchAudioBg(eAudioSceneBg SceneBg);
  // Remembers the playing track and pauses both; twice in a row keeps the first remembered one.
  void PauseMusic();
  void ResumeMusic();  // with music on, plays the remembered track again
  // Each track's state, "menu playing, game stopped" (playing, paused, stopped or none): what
  // a screen dump reports, so a run can show the music it made.
  std::string MusicState() const;

  // ---- the request record (for tests) ---------------------------------------------------
  struct Request {
    eAudioType type;
    int nIndex;
  };
  std::vector<Request> lsRequested;  // the latest 64 effects asked for while sound was on
  int nPauseMusicCount = 0;
  int nResumeMusicCount = 0;
  std::vector<eAudioSceneBg> lsSwitchAudioBg;  // the tracks asked for, in order

  void Awake() override;
  void Start() override;

 private:
  void BuildPools();
  void PlayOnce(const eng::Ref<eng::AudioSource>& source);
  void PlayPooled(std::vector<eng::Ref<eng::AudioSource>>& pool, const eng::Ref<eng::AudioSource>& tmpl);
  void PlayTrack(eAudioSceneBg SceneBg);
  void StopTracks();
  eng::AudioSource* Track(eAudioSceneBg SceneBg) const;
  eng::AudioSource* OtherTrack(const eng::AudioSource* track) const;

  bool poolsBuilt_ = false;
  // The sound switch as last read from the record, and the record's revision then: an effect
  // reads the record only after it changed, so playing one allocates nothing.
  mutable eAudioState soundState_ = eAudioState::AUDIOSTATE_ON;
  mutable uint64_t soundRevision_ = ~uint64_t{0};
  static inline eng::Ref<AudioManager> _instance;
};

}  // namespace game
