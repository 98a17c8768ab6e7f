#pragma once
// The sound output: SDL_mixer on the system's audio device, 32 mixing channels. The window
// backend opens it at start-up and closes it before SDL shuts down; the headless backend never
// opens it. While it is closed (headless, or no device could be opened) every sound is silent
// but keeps its timing: AudioSource follows the clip's length on the clock either way.
//
// Every playing source takes a channel of its own, music loops included (they are long clips
// played like effects), so volume and is-playing work the same for both.

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace eng {

class AudioClip;

class AudioDevice {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kFrequency = 44100;

  // Opens the device (stereo, 16 bit, 44.1 kHz). When there is none it logs one line and
  // returns false, and the game runs silent. Opening an open device returns true.
  static bool Open();
  // Stops every sound, frees the decoded clips and closes the device. Clips keep their length
  // and decode again if the device is opened later.
  static void Close();
  static bool IsOpen();
  // The format the device actually runs at (zeros while closed).
  static int frequency();
  static int channels();
  static int bytesPerSample();

  // Channels a source holds now (tests and the debug overlay).
  static int ChannelsInUse();

 private:
  friend class AudioSource;
  friend class AudioClip;

  // One source's hold on a channel. The token tells a stale hold from the current one: a
  // channel whose sound ended is handed to the next sound, and the old holder must then not
  // touch it.
  struct Voice {
    int channel = -1;
    uint32_t token = 0;
    explicit operator bool() const { return channel >= 0; }
  };
  static Voice Start(Mix_Chunk* chunk, bool loop, float volume, const std::string& what);
  static bool Holds(Voice v);
  static bool Sounding(Voice v);  // the mixer plays the channel, not paused
  static void SetVolume(Voice v, float volume);
  static void Pause(Voice v);
  static void Resume(Voice v);
  static void Halt(Voice v);
  // Gives the channel up without cutting the sound: the clock said the clip is over, and the
  // device finishes its last few milliseconds by itself.
  static void Release(Voice v);
};

}  // namespace eng
