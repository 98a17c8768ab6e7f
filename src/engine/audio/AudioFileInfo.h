#pragma once
// Reads a sound file's format and length from its headers alone, without decoding it or
// opening a sound device. Without a device the mixer cannot load a clip, yet a source must
// still know how long the clip plays, so the game keeps the same timing when it runs silent.
// Both readers accept any bytes: a truncated or garbage file gives nullopt (or the length of
// the samples actually present), never a read past the buffer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace eng {

struct AudioFileInfo {
  int frequency = 0;  // sample frames per second
  int channels = 0;
  int bitsPerSample = 0;  // 0 for compressed streams
  uint64_t frames = 0;    // sample frames in the file
  double length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0; }
};

// A RIFF/WAVE file: PCM (8, 16, 24, 32 bit), IEEE float, or the extensible form of either. A
// data chunk cut short by the end of the file counts the whole frames present.
std::optional<AudioFileInfo> ReadWavInfo(std::span<const uint8_t> bytes);
// An Ogg Vorbis or Ogg Opus stream: the rate from the first packet, the length from the last
// page's granule position.
std::optional<AudioFileInfo> ReadOggInfo(std::span<const uint8_t> bytes);
// Reads the file and picks the reader by its first bytes. `error` (when given) says why not.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file,
                                               std::string* error = nullptr);

}  // namespace eng
