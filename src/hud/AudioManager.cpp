#include "hud/AudioManager.h"

#include "engine/scene/Template.h"

namespace game {

void AudioManager::Awake() { eng::ClaimSingleton(_instance, this, true); }

void AudioManager::PlaySound(eAudioType type, int nIndex) {
  if (lsRequested.size() >= 64) lsRequested.erase(lsRequested.begin());
  lsRequested.push_back({type, nIndex});
}

}  // namespace game
