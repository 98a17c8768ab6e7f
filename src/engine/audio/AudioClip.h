#pragma once
// A sound under the resources folder, named without extension: AudioClip::Load("Sounds/button")
// opens <resources>/Sounds/button.wav (else .ogg). With the device open the mixer decodes it
// and the length comes from the decoded samples; without a device the length is read from the
// file's header, so timing is the same whether or not the game has sound.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace eng {

class AudioClip {
 public:
  // Cached by path: later calls return the same clip. nullptr, with one log line, when no
  // readable sound file exists under that name.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // A clip from any file, not cached (tools and tests).
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name = {});
  // Forgets the cache; clips still held elsewhere stay valid.
  static void ClearCache();

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Whether the mixer holds the decoded samples (only while the device is open).
  bool decoded() const { return chunk_ != nullptr; }
  // The bytes held for the decoded samples: the buffer's allocated size where the C library
  // tells it, else the samples' size; 0 when not decoded.
  size_t decodedBytes() const;
  // decodedBytes of every clip alive (the memory figures).
  static size_t TotalDecodedBytes();

 private:
  friend class AudioDevice;
  friend class AudioSource;
  AudioClip() = default;
  // The decoded samples, made on first use once the device is open. nullptr while silent, or
  // when the mixer cannot decode the file (then it plays silent, timed by the header).
  Mix_Chunk* Chunk();
  void FreeChunk();
  static void FreeAllChunks();

  std::string name_;
  std::filesystem::path file_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  bool decodeFailed_ = false;
};

}  // namespace eng
