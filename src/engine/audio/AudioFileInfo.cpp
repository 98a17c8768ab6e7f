/*
 * Measures a sound by walking its container. ReadAudioFileInfo loads the file, picks the WAV or
 * Ogg walker by the first four bytes and turns an empty result into an error text. The WAV walker
 * steps from chunk to chunk and needs the format before the data; the Ogg walker steps from page
 * to page, taking the format from the first page and the length from the last usable granule
 * position. Both check sizes against the buffer before reading, since the byte helpers check
 * nothing.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace eng {
namespace {

// Files larger than this are not sounds this game ships; refusing them keeps a wrong path from
// reading gigabytes into memory.
constexpr uintmax_t kMaxFileBytes = 256u << 20;

// Little-endian whatever the host: bytes 44 AC (hex) give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more shifted by 24
  // would overflow a signed int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
  return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}
bool Tag(const uint8_t* p, std::string_view tag) { return std::memcmp(p, tag.data(), tag.size()) == 0; }

}  // namespace

std::optional<AudioFileInfo> ReadWavInfo(std::span<const uint8_t> b) {
  if (b.size() < 12 || !Tag(b.data(), "RIFF") || !Tag(b.data() + 8, "WAVE")) return std::nullopt;
  std::optional<AudioFileInfo> fmt;
  int blockAlign = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    // Held in 64 bits so that adding the body offset and padding to a size near 4 GB cannot wrap
    // where size_t is 32 bits.
    const uint64_t size = U32(chunk + 4);
    const size_t body = pos + 8;
    // Cannot underflow: the loop condition guarantees that the 8-byte chunk header fits.
    const uint64_t available = b.size() - body;
    if (Tag(chunk, "fmt ")) {
      if (size < 16 || available < 16) return std::nullopt;
      const uint8_t* f = chunk + 8;
      uint16_t format = U16(f);
      if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(f + 24);  // extensible: sub-format
      AudioFileInfo info;
      info.channels = U16(f + 2);
      info.frequency = static_cast<int>(U32(f + 4));
      info.bitsPerSample = U16(f + 14);
      blockAlign = U16(f + 12);
      const bool pcm = format == 1 && (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                                       info.bitsPerSample == 24 || info.bitsPerSample == 32);
      const bool flt = format == 3 && (info.bitsPerSample == 32 || info.bitsPerSample == 64);
      // The rate is tested as the raw unsigned value, because one above the int range would
      // already have changed in info.frequency.
      if ((!pcm && !flt) || info.channels < 1 || info.channels > 16 || U32(f + 4) < 1 || U32(f + 4) > 768000)
        return std::nullopt;
      const int packed = info.channels * info.bitsPerSample / 8;
      // A declared block size that is too small, even 0, is raised to the packed frame size: 2
      // channels of 16 bits need 4 bytes. This also keeps the division in the data branch from
      // dividing by zero. A larger declared size is kept.
      if (blockAlign < packed) blockAlign = packed;
      fmt = info;
    } else if (Tag(chunk, "data")) {
      if (!fmt) return std::nullopt;  // samples before their format cannot be measured
      // A cut-off file, or a streaming writer that left the size at ~0, has fewer bytes than
      // declared: count what is there.
      const uint64_t bytes = size > available ? available : size;
      // Integer division drops a partial last frame: 10 bytes at 4 per frame count as 2.
      fmt->frames = bytes / static_cast<uint64_t>(blockAlign);
      return fmt;
    }
    const uint64_t next = static_cast<uint64_t>(body) + size + (size & 1);  // chunks are padded to even sizes
    if (next > b.size()) break;
    pos = static_cast<size_t>(next);
  }
  return std::nullopt;
}

std::optional<AudioFileInfo> ReadOggInfo(std::span<const uint8_t> b) {
  std::optional<AudioFileInfo> info;
  uint32_t serial = 0;
  uint64_t preSkip = 0;
  uint64_t lastGranule = 0;
  bool haveGranule = false;
  size_t pos = 0;
  while (pos + 27 <= b.size()) {
    const uint8_t* page = b.data() + pos;
    if (!Tag(page, "OggS") || page[4] != 0) {
      // Not a page boundary: look for the next capture pattern instead of giving up, as a
      // reader does after a damaged page.
      if (!info) return std::nullopt;
      // Resynchronises one byte at a time, which happens only once a first page has been accepted;
      // a file must begin with a valid page.
      ++pos;
      continue;
    }
    const size_t segments = page[26];
    if (pos + 27 + segments > b.size()) break;
    size_t bodySize = 0;
    // The body length is the sum of the segment table: entries 255, 255 and 40 make 550 bytes.
    for (size_t i = 0; i < segments; ++i) bodySize += page[27 + i];
    const size_t body = pos + 27 + segments;
    if (body + bodySize > b.size()) break;  // truncated last page: keep what the earlier ones said
    const uint8_t* packet = b.data() + body;
    const uint32_t pageSerial = U32(page + 14);
    if (!info) {
      AudioFileInfo first;
      // The size tests cover the furthest field read: the Vorbis rate ends at byte 16, and an Opus
      // header is at least 19 bytes long.
      if (bodySize >= 16 && packet[0] == 1 && Tag(packet + 1, "vorbis")) {
        first.channels = packet[11];
        first.frequency = static_cast<int>(U32(packet + 12));
      } else if (bodySize >= 19 && Tag(packet, "OpusHead")) {
        first.channels = packet[9];
        first.frequency = 48000;  // Opus granule positions always count 48 kHz samples
        preSkip = U16(packet + 10);
      } else {
        return std::nullopt;
      }
      if (first.channels < 1 || first.frequency < 1 || first.frequency > 768000) return std::nullopt;
      info = first;
      // Pages of other streams interleaved in the file are stepped over, so their granule
      // positions do not affect the length.
      serial = pageSerial;
    } else if (pageSerial == serial) {
      const uint64_t granule = U64(page + 6);
      if (granule != ~uint64_t{0}) {  // ~0: no packet ends on this page
        lastGranule = granule;
        haveGranule = true;
      }
    }
    pos = body + bodySize;
  }
  if (!info) return std::nullopt;
  // Pre-skip samples are decoded but not played: granule 96312 with pre-skip 312 leaves 96000
  // frames, 2 seconds at 48 kHz. A granule at or below the pre-skip gives 0 instead of wrapping.
  if (haveGranule) info->frames = lastGranule > preSkip ? lastGranule - preSkip : 0;
  return info;
}

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<AudioFileInfo> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read the file");
  if (size > kMaxFileBytes) return fail("file too large for a sound");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps only the bytes actually read, so a short read is parsed as a truncated file and not as
  // trailing zeros.
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::optional<AudioFileInfo> info;
  if (bytes.size() >= 4 && Tag(bytes.data(), "RIFF")) {
    info = ReadWavInfo(bytes);
  } else if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) {
    info = ReadOggInfo(bytes);
  } else {
    return fail("not a WAV or Ogg file");
  }
  if (!info) return fail("damaged or unsupported sound header");
  return info;
}

}  // namespace eng
