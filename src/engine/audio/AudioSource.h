#pragma once
// Plays an AudioClip: effects and the music loops alike. A playing source holds a mixer
// channel of its own; two sounds from one source never overlap, so the game copies a source
// (CopyTo) to play an effect over itself.
//
// Timing runs on the unscaled clock: a sound started during a pause (time scale 0) still ends
// when its clip's length has passed. isPlaying() is true from Play until the clip's length has
// passed, unless the source loops (then until Stop), and false while paused. It follows the
// clock, not the device, so it reads the same with or without sound.
//
// Volume and mute changes reach the mixer in the source's Update. Disabling the source or its
// object stops it.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<AudioClip> c) : clip(std::move(c)) {}
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;   // 0..1
  bool loop = false;  // read by Play: the mixer cannot change a sound's looping once started
  bool mute = false;
  // Plays each time the source becomes enabled on an active object. Set it in a template
  // recipe: a source added with AddComponent is enabled before the next line could set it.
  bool playOnAwake = false;

  // Starts the clip from its beginning (restarts it when already playing).
  void Play();
  // Holds the sound where it is; UnPause continues from there.
  void Pause();
  void UnPause();
  void Stop();

  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // The mixer is playing this source's channel now (not paused). Unlike isPlaying it reads the
  // device, so it is false whenever the device is closed or the source holds no channel.
  bool isSounding() const { return AudioDevice::Sounding(voice_); }
  // Seconds into the clip: wraps when looping, stays at the end once a single play is over,
  // 0 when stopped.
  float time() const;
  // The mixer channel this source holds, -1 when it holds none (silent, stopped or over).
  int channel() const;

  // A new source on `target` with this one's clip and settings, not playing.
  AudioSource* CopyTo(GameObject& target) const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  double Elapsed() const;  // seconds since Play, pauses excluded
  float EffectiveVolume() const { return mute ? 0.f : volume; }

  State state_ = State::Stopped;
  bool looping_ = false;  // `loop` as it was at Play
  double startedAt_ = 0;  // unscaled clock reading at which the clip was at 0
  double pausedAt_ = 0;
  AudioDevice::Voice voice_;
  float sentVolume_ = -1;
};

}  // namespace eng
