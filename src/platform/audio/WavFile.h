#pragma once
// RIFF WAVE reading and writing for the clip cache: mono 16-bit PCM, plus a small "qlck" chunk
// with the synthesizer version and a checksum of the samples, so a stale or damaged cache file
// is recognised and made again instead of played.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ql {

struct WavData {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  bool hasCheck = false;      // the file carries our version and checksum chunk
  std::uint32_t version = 0;  // synthesizer version, when hasCheck
};

class WavFile {
 public:
  static std::vector<std::uint8_t> encode(const AudioClip& clip, std::uint32_t version);
  // The samples of a mono 16-bit PCM file; nullopt with the reason in `error` for anything
  // else, for a truncated file, or for samples that do not match the checksum chunk.
  static std::optional<WavData> decode(std::span<const std::uint8_t> bytes, std::string* error);
  static std::uint32_t checksum(std::span<const std::int16_t> samples);
};

}  // namespace ql
