#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {

constexpr std::string_view kExtensions[] = {".wav", ".ogg"};

struct Store {
  // A name that found no file stays in the cache as nullptr, so a missing sound is logged once
  // and not looked up on every play.
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  std::unordered_set<AudioClip*> live;  // every clip, for the device to free their samples on close
};

Store& S() {
  static Store s;
  return s;
}

// The mixer (SDL_mixer 2.6) hands back a converted sound in its conversion buffer, which is
// several times the sound's size: 4 times for a 22 kHz mono file on the 44.1 kHz stereo device,
// so the two music tracks alone held 30 MB for 7.5 MB of samples. The samples move to a buffer
// of their own size; the mixer frees it as its own (SDL_free, the chunk being `allocated`).
Mix_Chunk* LoadChunk(const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk || !chunk->allocated || !chunk->abuf || chunk->alen == 0) return chunk;
  auto* tight = static_cast<Uint8*>(SDL_malloc(chunk->alen));
  if (!tight) return chunk;
  SDL_memcpy(tight, chunk->abuf, chunk->alen);
  SDL_free(chunk->abuf);
  chunk->abuf = tight;
  return chunk;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  Store& s = S();
  std::string key(path);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  bool found = false;
  for (std::string_view ext : kExtensions) {
    const std::filesystem::path file = Resources::ResolveFile(key + std::string(ext));
    if (file.empty()) {  // a path leaving the resources folder; Resources logged it
      found = true;
      break;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      found = true;
      clip = LoadFile(file, key);  // logs when the file is unreadable
      break;
    }
  }
  if (!found)
    Log("AudioClip: no sound '" + key + "' (no .wav or .ogg under " + Resources::Root().string() + ")");
  s.cache[key] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
  std::string why;
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(file, &why);
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name.empty() ? file.stem().string() : std::move(name);
  clip->file_ = file;
  if (info) {
    clip->length_ = static_cast<float>(info->length());
    clip->frequency_ = info->frequency;
    clip->channels_ = info->channels;
  }
  S().live.insert(clip.get());
  if (AudioDevice::IsOpen()) {
    clip->chunk_ = LoadChunk(file);
    if (clip->chunk_) {
      const int bytesPerFrame = AudioDevice::channels() * AudioDevice::bytesPerSample();
      if (AudioDevice::frequency() > 0 && bytesPerFrame > 0)
        clip->length_ = static_cast<float>(static_cast<double>(clip->chunk_->alen) /
                                           (static_cast<double>(AudioDevice::frequency()) * bytesPerFrame));
      return clip;
    }
    clip->decodeFailed_ = true;
    if (info) {
      Log("AudioClip: the mixer cannot decode '" + file.string() + "' (" + Mix_GetError() +
          "); it plays silent");
      return clip;
    }
    why = Mix_GetError();
  }
  if (!info) {
    Log("AudioClip: cannot read '" + file.string() + "': " + why);
    return nullptr;
  }
  return clip;
}

void AudioClip::ClearCache() { S().cache.clear(); }

AudioClip::~AudioClip() {
  FreeChunk();
  S().live.erase(this);
}

Mix_Chunk* AudioClip::Chunk() {
  if (chunk_ || decodeFailed_ || !AudioDevice::IsOpen()) return chunk_;
  // Loaded while the game was silent: decode now that there is a device. The length stays the
  // header's, so a sound already timed by it does not change length while playing.
  chunk_ = LoadChunk(file_);
  if (!chunk_) {
    decodeFailed_ = true;
    Log("AudioClip: the mixer cannot decode '" + file_.string() + "' (" + Mix_GetError() +
        "); it plays silent");
  }
  return chunk_;
}

size_t AudioClip::decodedBytes() const {
  if (!chunk_ || !chunk_->abuf) return 0;
#ifdef __GLIBC__
  if (chunk_->allocated) return malloc_usable_size(chunk_->abuf);
#endif
  return chunk_->alen;
}

size_t AudioClip::TotalDecodedBytes() {
  size_t bytes = 0;
  for (const AudioClip* c : S().live) bytes += c->decodedBytes();
  return bytes;
}

void AudioClip::FreeChunk() {
  if (!chunk_) return;
  Mix_FreeChunk(chunk_);  // also halts any channel still playing it
  chunk_ = nullptr;
}

void AudioClip::FreeAllChunks() {
  for (AudioClip* c : S().live) {
    c->FreeChunk();
    c->decodeFailed_ = false;  // another device may decode what this one could not
  }
}

}  // namespace eng
