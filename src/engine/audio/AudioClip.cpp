#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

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
    clip->chunk_ = Mix_LoadWAV(file.string().c_str());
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
  chunk_ = Mix_LoadWAV(file_.string().c_str());
  if (!chunk_) {
    decodeFailed_ = true;
    Log("AudioClip: the mixer cannot decode '" + file_.string() + "' (" + Mix_GetError() +
        "); it plays silent");
  }
  return chunk_;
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
