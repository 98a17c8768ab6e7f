#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct State {
  bool open = false;
  int frequency = 0, channels = 0, bytesPerSample = 0;
  std::array<uint32_t, AudioDevice::kChannels> holders{};  // the token holding each channel; 0: free
  // Open and Close leave this counter alone, so a voice from before a reopen does not match the
  // tokens given out after it.
  uint32_t nextToken = 1;
  bool warnedFull = false;
};

State& S() {
  static State s;
  return s;
}

// Clamps before scaling to the mixer's 0..128: 0.5 gives 64, and 1.7 counts as 1 and gives 128.
int MixVolume(float v) {
  const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<int>(std::lround(c * MIX_MAX_VOLUME));
}

}  // namespace

bool AudioDevice::Open() {
  State& s = S();
  if (s.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    Log(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silent");
    // SDL counts subsystem inits, so the one made above is undone when the mixer fails to open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Uint16 format = 0;
  if (Mix_QuerySpec(&s.frequency, &format, &s.channels) == 0) {
    // Cannot happen right after a successful open; fall back to what was asked for.
    s.frequency = kFrequency;
    s.channels = 2;
    format = AUDIO_S16SYS;
  }
  s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  s.holders.fill(0);
  s.warnedFull = false;
  s.open = true;
  return true;
}

void AudioDevice::Close() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  // Comes before Mix_CloseAudio because freeing a chunk also halts the channels playing it, which
  // needs the mixer open.
  AudioClip::FreeAllChunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.holders.fill(0);
  s.open = false;
  s.frequency = s.channels = s.bytesPerSample = 0;
}

bool AudioDevice::IsOpen() { return S().open; }
int AudioDevice::frequency() { return S().frequency; }
int AudioDevice::channels() { return S().channels; }
int AudioDevice::bytesPerSample() { return S().bytesPerSample; }

int AudioDevice::ChannelsInUse() {
  int n = 0;
  for (uint32_t h : S().holders) n += h != 0;
  return n;
}

AudioDevice::Voice AudioDevice::Start(Mix_Chunk* chunk, bool loop, float volume, const std::string& what) {
  State& s = S();
  if (!s.open || !chunk) return {};
  // Prefer a channel nobody holds; failing that, one whose holder's sound has ended on the
  // device although the clock has not yet let it go.
  int channel = -1;
  // Both passes skip a channel that Mix_Playing reports busy. That includes paused sounds and
  // released ones still finishing, so neither is cut off.
  for (int pass = 0; pass < 2 && channel < 0; ++pass)
    for (int i = 0; i < kChannels; ++i)
      if ((pass == 1 || s.holders[i] == 0) && !Mix_Playing(i)) {
        channel = i;
        break;
      }
  if (channel < 0) {
    if (!s.warnedFull)
      Log("Audio: all " + std::to_string(kChannels) + " channels busy; '" + what + "' plays silent");
    s.warnedFull = true;
    return {};
  }
  Mix_Volume(channel, MixVolume(volume));  // before the first buffer, so it never starts loud
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log("Audio: cannot play '" + what + "': " + Mix_GetError());
    return {};
  }
  s.warnedFull = false;
  const uint32_t token = s.nextToken++;
  // After the counter wraps, 0 is skipped because it marks a free channel.
  if (s.nextToken == 0) s.nextToken = 1;
  // Overwriting the token is what cuts off a previous holder taken over in the second pass: its
  // Holds now fails.
  s.holders[channel] = token;
  return {channel, token};
}

bool AudioDevice::Holds(Voice v) {
  const State& s = S();
  return s.open && v.channel >= 0 && v.channel < kChannels && v.token != 0 && s.holders[v.channel] == v.token;
}

bool AudioDevice::Sounding(Voice v) { return Holds(v) && Mix_Playing(v.channel) && !Mix_Paused(v.channel); }

void AudioDevice::SetVolume(Voice v, float volume) {
  if (Holds(v)) Mix_Volume(v.channel, MixVolume(volume));
}

void AudioDevice::Pause(Voice v) {
  if (Holds(v)) Mix_Pause(v.channel);
}

void AudioDevice::Resume(Voice v) {
  if (Holds(v)) Mix_Resume(v.channel);
}

void AudioDevice::Halt(Voice v) {
  if (!Holds(v)) return;
  Mix_HaltChannel(v.channel);
  S().holders[v.channel] = 0;
}

// The channel may still be sounding; Start passes over it until the mixer reports it finished.
void AudioDevice::Release(Voice v) {
  if (Holds(v)) S().holders[v.channel] = 0;
}

}  // namespace eng
