// Sound file headers, clips, sources on the clock, and the mixer on the dummy device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/TestWorld.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, as both RIFF and Ogg store their numbers, and drops bits above the
// sixteenth. Put32 and Put64 are stacked on it, so byte order is decided here alone. The chunk and
// page builders below append through these helpers and return whole byte vectors, which the tests
// nest into files in memory.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v) {
  Put32(b, static_cast<uint32_t>(v));
  Put32(b, static_cast<uint32_t>(v >> 32));
}
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The size field normally comes from the body; passing declared makes the header lie while the
// body stays as it is, which is how the damaged files are built. An odd body gets a zero pad byte
// that the size does not count: 7 bytes of body give a size of 7 and a chunk of 8 + 7 + 1 = 16
// bytes.
Bytes Chunk(const char* id, const Bytes& body, std::optional<uint32_t> declared = {}) {
  Bytes c;
  PutTag(c, id);
  Put32(c, declared.value_or(static_cast<uint32_t>(body.size())));
  c.insert(c.end(), body.begin(), body.end());
  if (body.size() % 2) c.push_back(0);
  return c;
}

// Builds the 16-byte form of the fmt body. Byte rate and block size are derived from the
// arguments: 22050 Hz mono at 16 bits gives 44100 and 2. Nothing is checked, so a zero rate or
// zero channels goes straight into the header for the refusal cases.
Bytes Fmt(uint16_t format, int channels, int rate, int bits) {
  Bytes f;
  Put16(f, format);
  Put16(f, static_cast<uint32_t>(channels));
  Put32(f, static_cast<uint32_t>(rate));
  Put32(f, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(f, static_cast<uint32_t>(channels * bits / 8));
  Put16(f, static_cast<uint32_t>(bits));
  return f;
}

// The RIFF size counts the WAVE tag and the chunks but not the 8 bytes of tag and size in front of
// them, so it is taken from body before the outer header is joined on.
Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  PutTag(body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes r;
  PutTag(r, "RIFF");
  Put32(r, static_cast<uint32_t>(body.size()));
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

// A quiet sine at 440 Hz: real samples, so the mixer decodes something meaningful.
Bytes PcmWav(int rate, int channels, uint32_t frames) {
  Bytes data;
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      // The same sample goes to all channels of a frame, so frames counts time steps and data
      // grows by 2 * channels bytes per step. The later cast to uint16_t keeps the two's
      // complement bits of negative samples.
      const auto s = static_cast<int16_t>(2000 * std::sin(6.2831853 * 440 * i / rate));
      Put16(data, static_cast<uint16_t>(s));
    }
  return Riff({Chunk("fmt ", Fmt(1, channels, rate, 16)), Chunk("data", data)});
}

Bytes Fill(size_t n, uint8_t v = 0) { return Bytes(n, v); }

struct WavCase {
  const char* name;
  Bytes bytes;
  std::optional<uint64_t> frames;  // nullopt: the header is refused
  // Left at 0 in the refused cases, where the loop moves on before comparing it.
  int frequency = 0;
  int channels = 0;
};

}  // namespace

TEST(AudioFileInfoTest, WavHeadersGiveFormatAndFramesOrAreRefused) {
  // The extensible form lengthens the 16-byte fmt body: 22 is the size of the extension after its
  // own field (16 + 2 + 22 = 40), followed by the valid bits, the speaker mask and the sub-format.
  // The resize fills the rest of the GUID with zeros up to those 40 bytes.
  Bytes extensible = Fmt(0xFFFE, 2, 48000, 16);
  Put16(extensible, 22);
  Put16(extensible, 16);
  Put32(extensible, 3);
  Put16(extensible, 1);  // sub-format GUID starts with the PCM tag
  extensible.resize(40, 0);
  // Declares 20000 bytes but holds 2000. The frame count must come from what is there: 2000 / 2 =
  // 1000.
  Bytes truncated = Riff({Chunk("fmt ", Fmt(1, 1, 22050, 16)), Chunk("data", Fill(2000), 20000)});
  // A writer that cannot seek back leaves the size at its maximum. The 1600 bytes present make 800
  // frames.
  Bytes streaming = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Fill(1600), 0xFFFFFFFF)});
  // The junk chunk starts at offset 36, and 36 + 8 + 0xFFFFFFF0 wraps to 28 in 32 bits, which
  // would send a reader backwards into the file. The skip must be seen as running past the end,
  // even though a good data chunk follows in the bytes.
  Bytes hugeSkip =
      Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("junk", Fill(8), 0xFFFFFFF0), Chunk("data", Fill(16))});
  Bytes fmtCut = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16))});
  // Leaves 10 of the 16 bytes the fmt chunk still declares, so the cut falls inside the fields.
  fmtCut.resize(fmtCut.size() - 6);
  const std::vector<WavCase> cases = {
      {"mono 16 bit", PcmWav(22050, 1, 11025), 11025, 22050, 1},
      {"stereo 16 bit", PcmWav(44100, 2, 4410), 4410, 44100, 2},
      {"8 bit", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 8)), Chunk("data", Fill(11025))}), 11025, 11025, 1},
      {"float", Riff({Chunk("fmt ", Fmt(3, 1, 44100, 32)), Chunk("data", Fill(400))}), 100, 44100, 1},
      {"extensible", Riff({Chunk("fmt ", extensible), Chunk("data", Fill(4000))}), 1000, 48000, 2},
      {"odd chunk padded before data",
       Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("LIST", Fill(7, 'x')), Chunk("data", Fill(800))}), 400,
       8000, 1},
      {"data cut short by the file's end", truncated, 1000, 22050, 1},
      {"size left unset while streaming", streaming, 800, 8000, 1},
      {"empty data", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", {})}), 0, 8000, 1},
      {"chunk size past the end", hugeSkip, std::nullopt},
      {"data before fmt", Riff({Chunk("data", Fill(100)), Chunk("fmt ", Fmt(1, 1, 8000, 16))}), std::nullopt},
      {"no data chunk", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16))}), std::nullopt},
      {"fmt cut short", fmtCut, std::nullopt},
      {"compressed", Riff({Chunk("fmt ", Fmt(2, 1, 8000, 4)), Chunk("data", Fill(100))}), std::nullopt},
      {"no channels", Riff({Chunk("fmt ", Fmt(1, 0, 8000, 16)), Chunk("data", Fill(100))}), std::nullopt},
      {"zero rate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), Chunk("data", Fill(100))}), std::nullopt},
      {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, std::nullopt},
      {"RIFF header only", Bytes{'R', 'I', 'F', 'F'}, std::nullopt},
      {"empty", Bytes{}, std::nullopt},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AudioFileInfo> info = ReadWavInfo(c.bytes);
    // Must come before the dereference of c.frames below: once both sides agree, a present info
    // means a present expected count. A mismatch ends the whole test, not just this case.
    ASSERT_EQ(info.has_value(), c.frames.has_value());
    if (!info) continue;
    EXPECT_EQ(info->frames, *c.frames);
    EXPECT_EQ(info->frequency, c.frequency);
    EXPECT_EQ(info->channels, c.channels);
  }
  EXPECT_DOUBLE_EQ(ReadWavInfo(PcmWav(22050, 1, 11025))->length(), 0.5);
}

TEST(AudioFileInfoTest, EveryPrefixAndRandomBytesReadSafely) {
  // Each prefix sits in a buffer of exactly its size, so a sanitizer build catches any read
  // past the end.
  const Bytes whole =
      Riff({Chunk("fmt ", Fmt(1, 2, 22050, 16)), Chunk("LIST", Fill(5)), Chunk("data", Fill(400))});
  // The bound is inclusive, so both the empty buffer and the complete file are read.
  for (size_t n = 0; n <= whole.size(); ++n) {
    const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    const std::optional<AudioFileInfo> info = ReadWavInfo(prefix);
    if (info) {
      // The full file has 400 data bytes at 4 bytes per stereo frame, which is 100 frames. A
      // shorter prefix may give fewer or be refused, but must not report more than that.
      EXPECT_LE(info->frames, 100u) << n;
    }
    ReadOggInfo(prefix);
  }
  // The fixed seed repeats the same 500 damaged files on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    Bytes b = whole;
    for (int k = 0; k < 6; ++k) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    // Cuts to a random length from 0 up to the full size. The results are ignored here; the test
    // is that both readers return without a bad read.
    b.resize(rng() % (b.size() + 1));
    ReadWavInfo(b);
    ReadOggInfo(b);
  }
}

namespace {

// Wraps one packet in one page. The lacing table splits the body into 255-byte segments, and a
// value under 255 ends the packet: 600 bytes give 255, 255, 90, while exactly 255 gives 255, 0 and
// an empty body gives a single 0. The table's length is stored in one byte, so a body must not
// exceed 65024 bytes.
Bytes OggPage(uint32_t serial, uint64_t granule, const Bytes& body) {
  Bytes p;
  PutTag(p, "OggS");
  p.push_back(0);  // version
  p.push_back(0);  // flags
  Put64(p, granule);
  Put32(p, serial);
  Put32(p, 0);  // sequence
  Put32(p, 0);  // checksum (not checked by the reader)
  std::vector<uint8_t> lacing;
  size_t left = body.size();
  do {
    const size_t seg = left < 255 ? left : 255;
    lacing.push_back(static_cast<uint8_t>(seg));
    left -= seg;
  } while (left > 0 || lacing.back() == 255);
  p.push_back(static_cast<uint8_t>(lacing.size()));
  p.insert(p.end(), lacing.begin(), lacing.end());
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

// Packet type 1 and the codec name, then version 0, channels and rate. The remaining fields up to
// the header's 30 bytes stay zero.
Bytes VorbisIdent(int channels, int rate) {
  Bytes b{1, 'v', 'o', 'r', 'b', 'i', 's'};
  Put32(b, 0);
  b.push_back(static_cast<uint8_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  b.resize(30, 0);
  return b;
}

// The 44100 written here is the rate of the original input, which is informative only. Opus
// granules count at 48000 Hz whatever it says, and the test expects 48000 back, so a reader that
// picks up this field fails.
Bytes OpusHead(int channels, uint16_t preSkip) {
  Bytes b{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, static_cast<uint8_t>(channels)};
  Put16(b, preSkip);
  Put32(b, 44100);
  b.resize(19, 0);
  return b;
}

Bytes Cat(std::vector<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(AudioFileInfoTest, OggLengthComesFromTheLastGranuleOfTheFirstStream) {
  // A granule of all ones means that no packet ends on that page, so it must not be taken as a
  // position. The length comes from the last page of serial 5: 88200 / 44100 = 2 seconds.
  const Bytes vorbis = Cat({OggPage(5, 0, VorbisIdent(1, 44100)), OggPage(5, ~uint64_t{0}, Fill(300)),
                            OggPage(9, 999999, Fill(10)),  // another stream: not ours
                            OggPage(5, 22050, Fill(600)), OggPage(5, 88200, Fill(40))});
  std::optional<AudioFileInfo> info = ReadOggInfo(vorbis);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->frequency, 44100);
  EXPECT_EQ(info->channels, 1);
  EXPECT_DOUBLE_EQ(info->length(), 2.0);

  Bytes cut = vorbis;
  // The last page is 27 header bytes, 1 lacing byte and 40 of body, 68 in all. Losing 20 leaves
  // its header and granule readable but its body short, so the length falls back to 22050 / 44100
  // = 0.5.
  cut.resize(cut.size() - 20);  // the last page is cut off: the one before it counts
  info = ReadOggInfo(cut);
  ASSERT_TRUE(info);
  EXPECT_DOUBLE_EQ(info->length(), 0.5);

  // The pre-skip samples are decoded but not heard, so they come off the granule: (48312 - 312) /
  // 48000 = 1 second.
  info = ReadOggInfo(Cat({OggPage(1, 0, OpusHead(2, 312)), OggPage(1, 48000 + 312, Fill(100))}));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->frequency, 48000);
  EXPECT_DOUBLE_EQ(info->length(), 1.0);

  EXPECT_FALSE(ReadOggInfo(OggPage(1, 0, Fill(40, 'z')))) << "not a Vorbis or Opus stream";
  EXPECT_FALSE(ReadOggInfo(Bytes{'O', 'g', 'g', 'S'}));
}

namespace {

fs::path WriteFile(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the caller can read the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned. name_ is kept as a bare pointer, so the name must outlive the object; the tests
    // pass literals.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  // An empty old_ means the variable was not set before, so it is removed rather than set to an
  // empty value.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A resources folder of its own with a half-second beep and a damaged file.
class AudioTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 64;  // exact in binary, so clip ends fall on frames

  // The process id keeps test processes running side by side out of each other's folders. The
  // cache is cleared after the root changes, so that a clip name is looked up in this folder and
  // not answered from an earlier test.
  void SetUp() override {
    oldRoot_ = Resources::Root();
    root_ = fs::temp_directory_path() / ("tilelink_audio_" + std::to_string(::getpid()));
    WriteFile(root_ / "Sounds/beep.wav", PcmWav(22050, 1, 11025));
    WriteFile(root_ / "Sounds/long.wav", PcmWav(22050, 1, 44100));
    WriteFile(root_ / "Sounds/bad.wav", Bytes{'R', 'I', 'F', 'F', 1, 2, 3});
    Resources::SetRoot(root_);
    AudioClip::ClearCache();
  }
  // Closing the device here also covers a test that a failed ASSERT ended early. The folder is
  // deleted last, after the cache is emptied and the root points back to its old place.
  void TearDown() override {
    AudioDevice::Close();
    AudioClip::ClearCache();
    Resources::SetRoot(oldRoot_);
    fs::remove_all(root_);
  }

  AudioSource* NewSource(const char* name, const char* clip = "Sounds/beep") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>(AudioClip::Load(clip));
    return s;
  }
  TestWorld world{kFrame};
  fs::path root_, oldRoot_;
};

}  // namespace

TEST_F(AudioTest, ClipsLoadByNameWithTheirLengthAndBadNamesLogOnce) {
  const std::shared_ptr<AudioClip> beep = AudioClip::Load("Sounds/beep");
  ASSERT_TRUE(beep);
  EXPECT_FLOAT_EQ(beep->length(), 0.5f);
  EXPECT_EQ(beep->frequency(), 22050);
  EXPECT_EQ(beep->name(), "Sounds/beep");
  EXPECT_FALSE(beep->decoded()) << "no device, nothing decoded";
  EXPECT_EQ(AudioClip::Load("Sounds/beep"), beep) << "cached";

  struct Bad {
    const char* path;
    const char* logged;
  };
  for (const Bad& b : {Bad{"Sounds/missing", "no sound 'Sounds/missing'"}, Bad{"Sounds/bad", "bad.wav"},
                       Bad{"../outside", ""}}) {
    SCOPED_TRACE(b.path);
    // One capture spans both loads of a path, so the single line expected below shows that the
    // second failure stays quiet.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(b.path), nullptr);
    EXPECT_EQ(AudioClip::Load(b.path), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << "one line, not one per call";
    EXPECT_TRUE(log.Contains(b.logged)) << log.lines[0];
  }
}

TEST_F(AudioTest, SilentSourceIsPlayingForTheClipLengthOnTheUnscaledClock) {
  for (float timeScale : {1.f, 0.f}) {
    SCOPED_TRACE(timeScale);
    // The scale is global state, so it is put back to 1 at the end of the pass for the tests that
    // follow.
    Time::SetTimeScale(timeScale);  // a paused game must not hold sounds forever
    AudioSource* s = NewSource("sfx");
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->channel(), -1) << "silent: no channel";
    // 16 frames of 1/64 s make 0.25 s. The 15 after them reach 31 frames, one short of the clip's
    // 32.
    world.Frame(16);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    world.Frame(15);
    EXPECT_TRUE(s->isPlaying());
    world.Frame();
    EXPECT_FALSE(s->isPlaying()) << "over exactly when half a second has passed";
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    world.Frame(10);
    EXPECT_FALSE(s->isPlaying());
    Time::SetTimeScale(1);
  }
}

TEST_F(AudioTest, PauseHoldsTheClockLoopKeepsPlayingStopResets) {
  AudioSource* s = NewSource("sfx");
  s->Play();
  world.Frame(8);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  world.Frame(100);
  EXPECT_FLOAT_EQ(s->time(), 0.125f) << "a paused sound does not move on";
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // 8 frames before the pause and 23 after make 31 of 32, so the 100 paused frames count for
  // nothing and one more frame ends the clip.
  world.Frame(23);
  EXPECT_TRUE(s->isPlaying());
  world.Frame();
  EXPECT_FALSE(s->isPlaying()) << "the pause added to the end";

  s->loop = true;
  s->Play();
  // 104 frames are 1.625 s, which is three loops of 0.5 s and 0.125 s into the fourth.
  world.Frame(32 * 3 + 8);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.125f) << "time wraps each loop";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);

  // loop is still on, so the source would not end by itself and only the deactivation can stop it.
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "a disabled source stops";
}

TEST_F(AudioTest, PlayWithoutAClipLogsAndPlaysNothing) {
  auto* s = GameObject::Create("empty")->AddComponent<AudioSource>();
  LogCapture log;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("without a clip"));
}

TEST_F(AudioTest, CopiedSourceHasTheSettingsAndPlaysOverTheOriginal) {
  AudioSource* a = NewSource("sfx");
  a->volume = 0.3f;
  a->mute = true;
  GameObject* other = GameObject::Create("copy");
  // The original is halfway through its clip when copied, which shows that settings carry over
  // while the play state does not.
  a->Play();
  world.Frame(16);
  AudioSource* b = a->CopyTo(*other);
  EXPECT_EQ(b->gameObject(), other);
  EXPECT_EQ(b->clip, a->clip);
  EXPECT_FLOAT_EQ(b->volume, 0.3f);
  EXPECT_TRUE(b->mute);
  EXPECT_FALSE(b->loop);
  EXPECT_FALSE(b->isPlaying()) << "a copy starts stopped";
  b->Play();
  // This brings a to 32 frames, its end, and b to 16. The next 16 finish b.
  world.Frame(16);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying()) << "each copy keeps its own time";
  world.Frame(16);
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsASourceBuiltByATemplate) {
  Template t{"Music", [](GameObject& root) {
               auto* s = root.AddComponent<AudioSource>(AudioClip::Load("Sounds/long"));
               s->loop = true;
               // The flag is set after AddComponent has returned, so playback has to begin once
               // the builder has run, not while the component is being added.
               s->playOnAwake = true;
             }};
  GameObject* go = Instantiate(t);
  auto* s = go->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  // 5 seconds is well past the 2-second clip, so playing on also proves that the loop setting took
  // effect.
  world.Frame(64 * 5);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, DummyDeviceDecodesClipsAndGivesEachSourceAChannel) {
  // SDL reads this variable when its audio starts, so it must be set before Open. The dummy driver
  // accepts sound without needing any hardware.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  const std::shared_ptr<AudioClip> early = AudioClip::Load("Sounds/long");  // loaded while silent
  ASSERT_TRUE(AudioDevice::Open());
  EXPECT_TRUE(AudioDevice::Open()) << "opening twice is harmless";
  EXPECT_EQ(AudioDevice::frequency(), 44100);

  const std::shared_ptr<AudioClip> beep = AudioClip::Load("Sounds/beep");
  ASSERT_TRUE(beep);
  EXPECT_TRUE(beep->decoded());
  // Compared with a tolerance because the 22050 Hz file is converted to the device's 44100 Hz, and
  // the length is then worked out from the converted samples.
  EXPECT_NEAR(beep->length(), 0.5f, 1e-4) << "from the decoded samples";

  AudioSource* a = NewSource("a");
  AudioSource* b = NewSource("b");
  auto* music = GameObject::Create("music")->AddComponent<AudioSource>(early);
  music->loop = true;
  a->Play();
  b->Play();
  music->Play();
  EXPECT_TRUE(early->decoded()) << "a clip loaded while silent decodes on its first play";
  EXPECT_GE(a->channel(), 0);
  EXPECT_GE(b->channel(), 0);
  EXPECT_GE(music->channel(), 0);
  EXPECT_NE(a->channel(), b->channel());
  EXPECT_NE(a->channel(), music->channel());
  EXPECT_EQ(AudioDevice::ChannelsInUse(), 3);

  b->Stop();
  EXPECT_EQ(b->channel(), -1);
  EXPECT_EQ(AudioDevice::ChannelsInUse(), 2);
  world.Frame(32);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->channel(), -1) << "the clip is over: its channel is free again";
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(AudioDevice::ChannelsInUse(), 1);

  // Closed while music is still playing: the clip gives up its samples but keeps its length, 44100
  // / 22050 = 2 seconds, and the source loses its channel but not its clock.
  AudioDevice::Close();
  EXPECT_FALSE(early->decoded());
  EXPECT_NEAR(early->length(), 2.f, 1e-4);
  EXPECT_TRUE(music->isPlaying()) << "timing goes on without the device";
  EXPECT_EQ(music->channel(), -1);
}

// A decoded clip holds about its samples' size (44.1 kHz stereo 16-bit), whether it was
// decoded when loaded or on its first play: the mixer's conversion buffer, 4 times that for
// these 22 kHz mono files, is not kept.
TEST_F(AudioTest, DecodedClipsHoldTheirSamplesAndNoMore) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  const std::shared_ptr<AudioClip> early = AudioClip::Load("Sounds/long");  // loaded while silent
  ASSERT_TRUE(AudioDevice::Open());
  ASSERT_EQ(AudioDevice::channels(), 2);
  ASSERT_EQ(AudioDevice::bytesPerSample(), 2);
  const std::shared_ptr<AudioClip> beep = AudioClip::Load("Sounds/beep");
  // The cache returns the same clip object as early, so playing this source is what decodes early
  // for the second case.
  NewSource("music", "Sounds/long")->Play();
  struct Case {
    const char* name;
    std::shared_ptr<AudioClip> clip;
    double seconds;
  };
  for (const Case& c : {Case{"decoded when loaded", beep, 0.5}, Case{"decoded on first play", early, 2.0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.clip && c.clip->decoded());
    // Seconds times rate times 2 channels times 2 bytes: the beep needs 88200 bytes and may hold
    // at most 92674. A kept conversion buffer of four times the size would go far over that.
    const double samples = c.seconds * AudioDevice::frequency() * 2 * 2;
    EXPECT_GE(static_cast<double>(c.clip->decodedBytes()), samples);
    EXPECT_LE(static_cast<double>(c.clip->decodedBytes()), samples * 1.05 + 64);
  }
}

TEST_F(AudioTest, ChannelsRunOutWithOneLogLineAndTheRestPlaySilentButTimed) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(AudioDevice::Open());
  std::vector<AudioSource*> sources;
  // Two sources more than there are channels, so two plays fail to get one and the single log line
  // shows that the warning is not repeated.
  for (int i = 0; i < AudioDevice::kChannels + 2; ++i) sources.push_back(NewSource("sfx"));
  LogCapture log;
  for (AudioSource* s : sources) s->Play();
  EXPECT_EQ(AudioDevice::ChannelsInUse(), AudioDevice::kChannels);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("channels busy"));
  EXPECT_EQ(sources.back()->channel(), -1);
  EXPECT_TRUE(sources.back()->isPlaying());
  world.Frame(32);
  EXPECT_FALSE(sources.back()->isPlaying());
}

TEST_F(AudioTest, NoDeviceLogsOneLineAndTheGameRunsSilentWithTheSameTiming) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  // Starts before Open, unlike in the channel test, because the line under test is logged by Open
  // itself.
  LogCapture log;
  EXPECT_FALSE(AudioDevice::Open());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("Audio: no sound device"));
  EXPECT_TRUE(log.Contains("the game runs silent"));
  EXPECT_FALSE(AudioDevice::IsOpen());
  AudioSource* s = NewSource("sfx");
  s->Play();
  // The same 31 + 1 frames as with a device or a silent clip, so game logic that waits for a sound
  // behaves alike on machines without audio.
  world.Frame(31);
  EXPECT_TRUE(s->isPlaying());
  world.Frame();
  EXPECT_FALSE(s->isPlaying());
}
