/*
 * Keeps a play state and clock readings that decide whether and where the clip is playing, while
 * the mixer voice just follows along. Play stamps the start time and asks AudioDevice for a
 * channel; an empty voice leaves the timing unchanged. Update then gives the channel back when the
 * clip runs out and forwards volume changes.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

AudioSource::~AudioSource() { AudioDevice::Halt(voice_); }

void AudioSource::Play() {
  // Comes before the clip check, so Play without a clip still silences the previous sound.
  AudioDevice::Halt(voice_);
  voice_ = {};
  if (!clip) {
    Log("AudioSource '" + name() + "': Play without a clip");
    state_ = State::Stopped;
    return;
  }
  state_ = State::Playing;
  looping_ = loop;
  startedAt_ = Time::unscaledTime();
  sentVolume_ = EffectiveVolume();
  voice_ = AudioDevice::Start(clip->Chunk(), loop, sentVolume_, clip->name());
}

void AudioSource::Pause() {
  // state_ stays Playing after a single play runs out, so isPlaying() is what refuses to pause a
  // finished clip.
  if (state_ != State::Playing || !isPlaying()) return;
  state_ = State::Paused;
  pausedAt_ = Time::unscaledTime();
  AudioDevice::Pause(voice_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 15, it
  // becomes 13, so Elapsed still reads 2.
  startedAt_ += Time::unscaledTime() - pausedAt_;
  AudioDevice::Resume(voice_);
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  AudioDevice::Halt(voice_);
  voice_ = {};
}

double AudioSource::Elapsed() const {
  switch (state_) {
    case State::Stopped:
      return 0;
    case State::Paused:
      return pausedAt_ - startedAt_;
    case State::Playing:
      return Time::unscaledTime() - startedAt_;
  }
  return 0;
}

bool AudioSource::isPlaying() const {
  if (state_ != State::Playing || !clip) return false;
  return looping_ || Elapsed() < clip->length();
}

float AudioSource::time() const {
  if (state_ == State::Stopped || !clip) return 0;
  const double len = clip->length();
  const double t = Elapsed();
  // A clip of zero length would make fmod return NaN.
  if (len <= 0) return 0;
  if (looping_) return static_cast<float>(std::fmod(t, len));
  return static_cast<float>(t < len ? t : len);
}

int AudioSource::channel() const { return AudioDevice::Holds(voice_) ? voice_.channel : -1; }

AudioSource* AudioSource::CopyTo(GameObject& target) const {
  // playOnAwake is still false while AddComponent enables the copy, so adding it starts no sound.
  auto* copy = target.AddComponent<AudioSource>(clip);
  copy->volume = volume;
  copy->loop = loop;
  copy->mute = mute;
  copy->playOnAwake = playOnAwake;
  copy->SetEnabled(enabled());
  return copy;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  // state_ is left at Playing, which lets time() rest at the clip's length; Stopped would make it
  // read 0.
  if (state_ == State::Playing && !isPlaying()) {
    // The clip is over by the clock: let the channel go (loops never get here).
    AudioDevice::Release(voice_);
    voice_ = {};
    return;
  }
  if (voice_ && EffectiveVolume() != sentVolume_) {
    sentVolume_ = EffectiveVolume();
    AudioDevice::SetVolume(voice_, sentVolume_);
  }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
