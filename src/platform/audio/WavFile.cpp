/*
 * Turns a clip into the bytes of a WAV file and back. encode writes its chunks in a fixed order,
 * while decode walks them in whatever order they come, skips those it doesn't know and judges
 * completeness only after the walk. Both run the samples through checksum, which ties the check
 * chunk to the data. Numbers are built byte by byte, so the machine's own byte order doesn't
 * matter.
 */
#include "platform/audio/WavFile.h"

#include <cstring>

#include "platform/core/Fnv1a.h"

namespace ql {

namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Bounds-checked little-endian reads; every read reports whether the bytes were there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  // Written as a subtraction because at + n could wrap around; the first test keeps size - at from
  // going below zero.
  bool has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  // Indexes directly, so the caller must have asked has for these four bytes first.
  std::uint32_t u32(std::size_t at) const {
    return static_cast<std::uint32_t>(b_[at]) | static_cast<std::uint32_t>(b_[at + 1]) << 8 |
           static_cast<std::uint32_t>(b_[at + 2]) << 16 | static_cast<std::uint32_t>(b_[at + 3]) << 24;
  }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(b_[at] | b_[at + 1] << 8); }
  bool tag(std::size_t at, const char* t) const {
    return has(at, 4) && std::memcmp(b_.data() + at, t, 4) == 0;
  }
  std::size_t size() const { return b_.size(); }

 private:
  std::span<const std::uint8_t> b_;
};

std::optional<WavData> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::uint32_t WavFile::checksum(std::span<const std::int16_t> samples) {
  Fnv1a32 h;  // over the little-endian sample bytes
  for (std::int16_t s : samples) {
    auto u = static_cast<std::uint16_t>(s);
    h.byte(static_cast<unsigned char>(u & 0xffu));
    h.byte(static_cast<unsigned char>(u >> 8));
  }
  return h.value();
}

std::vector<std::uint8_t> WavFile::encode(const AudioClip& clip, std::uint32_t version) {
  auto samples = clip.samples();
  auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> b;
  // 60 bytes come before the samples: 12 of RIFF header, 24 of format, 16 of check and 8 of data
  // header.
  b.reserve(44 + 16 + dataBytes);
  putTag(b, "RIFF");
  // Counts everything after this field. For 100 samples that is 4 + 24 + 16 + 208 = 252, in a file
  // of 260 bytes.
  put32(b, 4 + (8 + 16) + (8 + 8) + (8 + dataBytes));
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<std::uint32_t>(clip.sampleRate()));
  // Bytes per second: one channel of two-byte samples.
  put32(b, static_cast<std::uint32_t>(clip.sampleRate()) * 2);
  put16(b, 2);
  put16(b, 16);
  putTag(b, "qlck");
  put32(b, 8);
  put32(b, version);
  put32(b, checksum(samples));
  putTag(b, "data");
  put32(b, dataBytes);
  for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
  return b;
}

std::optional<WavData> WavFile::decode(std::span<const std::uint8_t> bytes, std::string* error) {
  Reader r(bytes);
  if (!r.tag(0, "RIFF") || !r.tag(8, "WAVE")) return fail(error, "not a RIFF WAVE file");
  bool haveFmt = false, haveData = false;
  std::optional<std::uint32_t> sum;
  WavData out;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; a shorter leftover at the end is ignored.
  while (r.has(at, 8)) {
    std::uint32_t size = r.u32(at + 4);
    std::size_t body = at + 8;
    // Checked before any branch reads the body, so each branch only has to test that the chunk is
    // long enough for its fields.
    if (!r.has(body, size)) return fail(error, "a chunk runs past the end of the file");
    if (r.tag(at, "fmt ")) {
      if (size < 16) return fail(error, "format chunk too short");
      if (r.u16(body) != 1 || r.u16(body + 2) != 1 || r.u16(body + 14) != 16)
        return fail(error, "not mono 16-bit PCM");
      out.sampleRate = static_cast<int>(r.u32(body + 4));
      if (out.sampleRate < 8000 || out.sampleRate > 192000) return fail(error, "sample rate out of range");
      haveFmt = true;
    } else if (r.tag(at, "qlck") && size >= 8) {
      out.hasCheck = true;
      out.version = r.u32(body);
      sum = r.u32(body + 4);
    } else if (r.tag(at, "data")) {
      if (size % 2 != 0) return fail(error, "odd number of data bytes");
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(r.u16(body + 2 * i));
      haveData = true;
    }
    // A 5-byte body at 20 puts the next header at 26. If the pad byte is absent at the end, has
    // fails and the walk stops.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFmt) return fail(error, "no format chunk");
  if (!haveData) return fail(error, "no data chunk");
  // Compared after the walk, since the check chunk may come before or after the data. A file
  // without one is accepted with hasCheck false, and the version is left for the caller to judge.
  if (sum && *sum != checksum(out.samples)) return fail(error, "samples do not match the checksum");
  return out;
}

}  // namespace ql
