#include "hud/AudioManager.h"

#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"

namespace game {
namespace {

// Upper bound of lsRequested. Awake reserves this much and PlaySound drops the oldest entry at the
// limit, so recording an effect needs no new memory once the reserve is made.
constexpr size_t kRequestRecordSize = 64;
constexpr int kClearVariantCount = 8;  // clear1 .. clear8, climbing with the combo

eng::AudioSource* Get(const eng::Ref<eng::AudioSource>& r) { return r.Get(); }

}  // namespace

AudioManager* AudioManager::Create() {
  if (AudioManager* existing = Instance()) return existing;
  AudioManager* made = nullptr;
  eng::Instantiate({"AudioManager", [&made](eng::GameObject& root) {
                      auto* m = root.AddComponent<AudioManager>();
                      made = m;
                      auto source = [&root](const char* name, const std::string& file, bool loop = false,
                                            float volume = 1.f) {
                        eng::GameObject* go = eng::GameObject::Create(name, &root);
                        auto* s = go->AddComponent<eng::AudioSource>(eng::AudioClip::Load("Sounds/" + file));
                        s->loop = loop;
                        s->volume = volume;
                        return eng::Ref<eng::AudioSource>(s);
                      };
                      m->as_Music_Menu = source("as_Music_Menu", "music_menu", true, 0.6f);
                      m->as_Music_Game = source("as_Music_Game", "music_game", true, 0.6f);
                      m->as_Sound_Button = source("as_Sound_Button", "button");
                      m->as_Sound_Win = source("as_Sound_Win", "win");
                      m->as_Sound_Lose = source("as_Sound_Lose", "lose");
                      m->as_Sound_Gift = source("as_Sound_Gift", "gift");
                      m->as_Sound_Mahjong_Click = source("as_Sound_Mahjong_Click", "click");
                      m->as_Sound_Mahjong_Shuffle = source("as_Sound_Mahjong_Shuffle", "shuffle");
                      // The star sounds climb: two notes of the clear scale, then the chord.
                      m->as_Sound_Star1 = source("as_Sound_Star1", "clear3");
                      m->as_Sound_Star2 = source("as_Sound_Star2", "clear5");
                      m->as_Sound_Star3 = source("as_Sound_Star3", "threestar");
                      m->as_Sound_Ice_Clear = source("as_Sound_Ice_Clear", "ice");
                      m->as_Sound_Lock_Clear = source("as_Sound_Lock_Clear", "lock");
                      m->as_Sound_Stone_Clear = source("as_Sound_Stone_Clear", "stone");
                      m->as_Sound_Prop_Reset = source("as_Sound_Prop_Reset", "prop_reset");
                      m->as_Sound_Prop_Seek = source("as_Sound_Prop_Seek", "prop_seek");
                      m->as_Sound_Prop_Time = source("as_Sound_Prop_Time", "prop_time");
                      m->as_sound_Lost_Star = source("as_sound_Lost_Star", "lost_star");
                      m->as_Sound_DaoJiShi = source("as_Sound_DaoJiShi", "countdown");
                      m->as_Sound_Game_Go = source("as_Sound_Game_Go", "go");
                      m->as_Sound_No = source("as_Sound_No", "no");
                      for (int i = 1; i <= kClearVariantCount; ++i)
                        m->lsMahjongClear.push_back(source(("lsMahjongClear" + std::to_string(i)).c_str(),
                                                           "clear" + std::to_string(i)));
                    }});
  return Instance() ? Instance() : made;
}

void AudioManager::Awake() {
  eng::ClaimSingleton(_instance, this, true);
  lsRequested.reserve(kRequestRecordSize);
}

void AudioManager::Start() {
  // A manager that does not hold the claim leaves its pools unbuilt.
  if (_instance.Get() != this) return;
  BuildPools();
}

// Puts each template into its pool as the first source. It runs from Start, or from PlayPooled
// when a pooled effect is asked for earlier. The flag matters because seeding clears the pool: a
// second run would drop the copies that had joined since. A template that is not set leaves its
// pool empty.
void AudioManager::BuildPools() {
  if (poolsBuilt_) return;
  poolsBuilt_ = true;
  auto seed = [](std::vector<eng::Ref<eng::AudioSource>>& pool, const eng::Ref<eng::AudioSource>& tmpl) {
    pool.clear();
    if (tmpl) pool.push_back(tmpl);
  };
  seed(lsMahjongClick, as_Sound_Mahjong_Click);
  seed(lsStoneClear, as_Sound_Stone_Clear);
  seed(lsLockClear, as_Sound_Lock_Clear);
  seed(lsIceClear, as_Sound_Ice_Clear);
}

// Only a stored 1 means off, so a key that was never written reads as the default 0, which is on.
eAudioState AudioManager::GetMusic() const {
  return eng::PlayerPrefs::GetInt(m_sKeyMusic, 0) == 1 ? eAudioState::AUDIOSTATE_OFF
                                                       : eAudioState::AUDIOSTATE_ON;
}

// Asks the store for the value only when the key's revision differs from the one seen last. The
// cache fields are mutable so that this const getter can refresh them; soundRevision_ starts with
// all bits set, so that the first call does not mistake the initial state for a read one.
eAudioState AudioManager::GetSound() const {
  const uint64_t revision = eng::PlayerPrefs::Revision(m_sKeySound);
  if (revision != soundRevision_) {
    soundState_ = eng::PlayerPrefs::GetInt(m_sKeySound, 0) == 1 ? eAudioState::AUDIOSTATE_OFF
                                                                : eAudioState::AUDIOSTATE_ON;
    soundRevision_ = revision;
  }
  return soundState_;
}

// The stored number is the reverse of a plain flag: with music on (0) wasOn is true and 1 is
// written, and the tracks stop. With music off (1) it writes 0 and starts the given scene's track
// from the beginning.
eAudioState AudioManager::SetMusic(eAudioSceneBg SceneBg) {
  const bool wasOn = GetMusic() == eAudioState::AUDIOSTATE_ON;
  eng::PlayerPrefs::SetInt(m_sKeyMusic, wasOn ? 1 : 0);
  if (wasOn) {
    StopTracks();
    return eAudioState::AUDIOSTATE_OFF;
  }
  PlayTrack(SceneBg);
  return eAudioState::AUDIOSTATE_ON;
}

// Changes the store alone. soundState_ is left for GetSound to refresh through the revision, and
// effects already sounding are not stopped.
eAudioState AudioManager::SetSound() {
  const bool wasOn = GetSound() == eAudioState::AUDIOSTATE_ON;
  eng::PlayerPrefs::SetInt(m_sKeySound, wasOn ? 1 : 0);
  return wasOn ? eAudioState::AUDIOSTATE_OFF : eAudioState::AUDIOSTATE_ON;
}

// Any value but SCENEBG_GAME gives the menu track. The result is null when that source is not set,
// so callers test it.
eng::AudioSource* AudioManager::Track(eAudioSceneBg SceneBg) const {
  return SceneBg == eAudioSceneBg::SCENEBG_GAME ? Get(as_Music_Game) : Get(as_Music_Menu);
}

void AudioManager::StopTracks() {
  if (auto* s = Get(as_Music_Menu)) s->Stop();
  if (auto* s = Get(as_Music_Game)) s->Stop();
}

eng::AudioSource* AudioManager::OtherTrack(const eng::AudioSource* track) const {
  return track == Get(as_Music_Menu) ? Get(as_Music_Game) : Get(as_Music_Menu);
}

// Plays SceneBg's track from the start and stops the other. A track started anew ends any
// pause: the one remembered then is no longer the one to go back to.
void AudioManager::PlayTrack(eAudioSceneBg SceneBg) {
  eng::AudioSource* track = Track(SceneBg);
  if (eng::AudioSource* other = OtherTrack(track)) other->Stop();
  as_Music_Current = nullptr;
  if (track) track->Play();
}

void AudioManager::SwitchAudioBg(eAudioSceneBg SceneBg) {
  // Recorded before the switch is checked, so the list also holds requests made while music is
  // off.
  lsSwitchAudioBg.push_back(SceneBg);
  if (GetMusic() != eAudioState::AUDIOSTATE_ON) return;
  eng::AudioSource* track = Track(SceneBg);
  if (track && track->isPlaying()) return;
  PlayTrack(SceneBg);
}

void AudioManager::PauseMusic() {
  ++nPauseMusicCount;
  // Already paused. A remembered track that has since been stopped (the other scene's track
  // took over) is no pause: the track playing now must still be paused.
  if (as_Music_Current && as_Music_Current->isPaused()) return;
  as_Music_Current = nullptr;
  if (GetMusic() != eAudioState::AUDIOSTATE_ON) return;
  if (auto* s = Get(as_Music_Menu); s && s->isPlaying())
    as_Music_Current = as_Music_Menu;
  else if (auto* g = Get(as_Music_Game); g && g->isPlaying())
    as_Music_Current = as_Music_Game;
  if (auto* s = Get(as_Music_Menu)) s->Pause();
  if (auto* s = Get(as_Music_Game)) s->Pause();
}

void AudioManager::ResumeMusic() {
  ++nResumeMusicCount;
  if (GetMusic() != eAudioState::AUDIOSTATE_ON) return;
  eng::AudioSource* track = Get(as_Music_Current);
  if (!track) return;
  // One track plays at a time, whatever was started while this one was paused.
  if (eng::AudioSource* other = OtherTrack(track)) other->Stop();
  // A paused track goes on from where it stopped; a stopped one starts again.
  if (track->isPaused())
    track->UnPause();
  else if (!track->isPlaying())
    track->Play();
}

std::string AudioManager::MusicState() const {
  auto state = [](const eng::AudioSource* s) {
    return !s ? "none" : s->isPlaying() ? "playing" : s->isPaused() ? "paused" : "stopped";
  };
  return std::string("menu ") + state(Get(as_Music_Menu)) + ", game " + state(Get(as_Music_Game));
}

// A request that comes while the source still plays is dropped, not queued.
void AudioManager::PlayOnce(const eng::Ref<eng::AudioSource>& source) {
  eng::AudioSource* s = source.Get();
  if (s && !s->isPlaying()) s->Play();
}

// Lets the same effect overlap itself. Three clicks in quick succession play the template, then a
// first copy, then a second, and the pool holds 3. A later click reuses the first entry that has
// fallen silent. Nothing is removed here, so a pool grows to the largest overlap reached so far.
void AudioManager::PlayPooled(std::vector<eng::Ref<eng::AudioSource>>& pool,
                              const eng::Ref<eng::AudioSource>& tmpl) {
  if (!poolsBuilt_) BuildPools();
  for (const auto& r : pool) {
    if (eng::AudioSource* s = r.Get(); s && !s->isPlaying()) {
      s->Play();
      return;
    }
  }
  eng::AudioSource* t = tmpl.Get();
  // With no template there is nothing to copy, so the request ends silently.
  if (!t) return;
  // Every source of the pool is busy: a copy of the template joins it.
  eng::GameObject& from = *t->gameObject();
  // The copy goes under the template's own parent with the same local scale, rotation and
  // position, so it sits exactly where the template does.
  eng::GameObject* go = eng::GameObject::Create(from.name, from.parent());
  go->transform().SetLocalScale(from.transform().localScale());
  go->transform().SetLocalEulerAngles(from.transform().localEulerAngles());
  go->transform().SetLocalPosition(from.transform().localPosition());
  eng::AudioSource* copy = t->CopyTo(*go);
  copy->Play();
  pool.push_back(copy);
}

void AudioManager::PlaySound(eAudioType type, int nIndex) {
  if (GetSound() == eAudioState::AUDIOSTATE_OFF) return;
  const int v = static_cast<int>(type);
  if (v < static_cast<int>(eAudioType::SOUND_BUTTON) || v > static_cast<int>(eAudioType::SOUND_NO))
    return;
  if (lsRequested.size() >= kRequestRecordSize) lsRequested.erase(lsRequested.begin());
  lsRequested.push_back({type, nIndex});
  switch (type) {
    case eAudioType::SOUND_BUTTON:
      PlayOnce(as_Sound_Button);
      break;
    case eAudioType::SOUND_WIN:
      eng::Log("Play Sound Win !");
      PlayOnce(as_Sound_Win);
      break;
    case eAudioType::SOUND_LOSE:
      PlayOnce(as_Sound_Lose);
      break;
    case eAudioType::SOUND_GIFT:
      PlayOnce(as_Sound_Gift);
      break;
    case eAudioType::SOUND_MAHJONG_CLICK:
      PlayPooled(lsMahjongClick, as_Sound_Mahjong_Click);
      break;
    case eAudioType::SOUND_MAHJONG_CLEAR: {
      if (lsMahjongClear.empty()) break;
      const size_t i = nIndex >= 0 && static_cast<size_t>(nIndex) < lsMahjongClear.size() ? nIndex : 0;
      if (eng::AudioSource* s = lsMahjongClear[i].Get()) s->Play();
      break;
    }
    case eAudioType::SOUND_MAHJONG_SHUFFLE:
      PlayOnce(as_Sound_Mahjong_Shuffle);
      break;
    case eAudioType::SOUND_STAR1:
      PlayOnce(as_Sound_Star1);
      break;
    case eAudioType::SOUND_STAR2:
      PlayOnce(as_Sound_Star2);
      break;
    case eAudioType::SOUND_STAR3:
      PlayOnce(as_Sound_Star3);
      break;
    case eAudioType::SOUND_ICE_CLEAR:
      PlayPooled(lsIceClear, as_Sound_Ice_Clear);
      break;
    case eAudioType::SOUND_LOCK_CLEAR:
      PlayPooled(lsLockClear, as_Sound_Lock_Clear);
      break;
    case eAudioType::SOUND_STONE_CLEAR:
      PlayPooled(lsStoneClear, as_Sound_Stone_Clear);
      break;
    case eAudioType::SOUND_PROP_RESET:
      PlayOnce(as_Sound_Prop_Reset);
      break;
    case eAudioType::SOUND_PROP_SEEK:
      PlayOnce(as_Sound_Prop_Seek);
      break;
    case eAudioType::SOUND_PROP_TIME:
      PlayOnce(as_Sound_Prop_Time);
      break;
    case eAudioType::SOUND_LOST_STAR:
      PlayOnce(as_sound_Lost_Star);
      break;
    case eAudioType::SOUND_DAOJISHI:
      PlayOnce(as_Sound_DaoJiShi);
      break;
    case eAudioType::SOUND_GAME_GO:
      PlayOnce(as_Sound_Game_Go);
      break;
    case eAudioType::SOUND_NO:
      PlayOnce(as_Sound_No);
      break;
    default:
      break;
  }
}

}  // namespace game
