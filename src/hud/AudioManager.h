#pragma once
// The sound manager: plays every effect of the game by kind. This holds what the board needs
// now, under the names the sound Part uses; the sources, pools, switches and music come with it.

#include <vector>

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
};

enum class eAudioSceneBg { SCENEBG_MENU = 0, SCENEBG_GAME = 1 };

class AudioManager : public eng::Component {
 public:
  static AudioManager* Instance() { return _instance.Get(); }

  // Until the audio sources are placed, requests are only remembered (the latest 64), so the
  // rules that choose a sound can be checked.
  void PlaySound(eAudioType type, int nIndex = 0);
  void PauseMusic() { ++nPauseMusicCount; }
  void SwitchAudioBg(eAudioSceneBg SceneBg) { lsSwitchAudioBg.push_back(SceneBg); }

  struct Request {
    eAudioType type;
    int nIndex;
  };
  std::vector<Request> lsRequested;
  int nPauseMusicCount = 0;
  std::vector<eAudioSceneBg> lsSwitchAudioBg;  // the tracks asked for, in order

  void Awake() override;

 private:
  static inline eng::Ref<AudioManager> _instance;
};

}  // namespace game
