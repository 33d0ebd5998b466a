/*
 * Keeps opaque mesh data on disk in files named by a 64-bit hash of the bake's input, so looking
 * up a mesh is just computing a path. The key covers the bake format, the settings and the
 * geometry, so changed input leads to another file name and old files are left where they are.
 * Each file is a fixed header followed by the data. Storing fills the header from the key and a
 * checksum of the data, and loading tests every field but the reserved one before handing the data
 * back. Problems are logged and returned as an empty result or false, so the caller can fall back
 * to baking.
 */
#include "platform/nav/NavMeshCache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/Fnv1a.h"

namespace ql {

namespace {

// Bump whenever the bake's output for the same input changes (new steps, new defaults, a newer
// Detour format), so stale files are simply not found.
constexpr std::uint32_t kBakeFormat = 2;  // 2: polygons flagged where wide agents fit
constexpr std::array<char, 8> kMagic = {'Q', 'L', 'N', 'A', 'V', 'C', 'A', 'C'};

// Written to disk as raw memory, so field order and sizes are the file layout: 8 + 4 + 4 + 3 * 8 =
// 40 bytes without padding. A change here needs a new kBakeFormat.
struct FileHeader {
  std::array<char, 8> magic;
  std::uint32_t format;
  std::uint32_t reserved;
  std::uint64_t key;
  std::uint64_t size;
  std::uint64_t checksum;
};
static_assert(sizeof(FileHeader) == 40);

// Meshes are a few hundred kilobytes at most; anything far larger is not one of ours.
constexpr std::uint64_t kMaxDataSize = 256ull << 20;

// FNV-1a over 64-bit words (not bytes): fast enough to key a whole level's geometry on every load.
class Hasher {
 public:
  void word(std::uint64_t w) { h_.word(w); }
  // Hashes whole 8-byte words, then one closing word with the leftover bytes and their count in
  // the top byte. For 12 bytes that is one full word, then the last 4 bytes combined with 4 << 56.
  // The closing word is hashed even when nothing is left over.
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      word(w);
    }
    std::uint64_t tail = 0;
    if (n > i) std::memcpy(&tail, p + i, n - i);
    word(tail ^ (static_cast<std::uint64_t>(n - i) << 56));
  }
  // Hashes the bit pattern, not the numeric value, so 0.0f and -0.0f give different keys.
  void f(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    word(u);
  }
  std::uint64_t value() const { return h_.value(); }

 private:
  Fnv1a64 h_;
};

// Zero-padded to 16 digits, so names have a fixed length: 255 becomes 00000000000000ff. The 17th
// char holds the terminator.
std::string hex(std::uint64_t key) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(key));
  return buf;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path dir, LogFn log)
    : dir_(std::move(dir)), log_(std::move(log)) {}

std::uint64_t NavMeshCache::key(const NavGeometry& g, const NavBakeSettings& s) {
  Hasher h;
  h.word(kBakeFormat);
  // Every setting that affects the bake must be in this list; with one left out, changing it would
  // still find the old mesh.
  for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                  s.detailSampleMaxError, s.wideAgentRadius})
    h.f(v);
  // Each list is preceded by its length, which marks where it ends and the next begins in the
  // hashed stream.
  h.word(g.vertices.size());
  for (Vec3 v : g.vertices) {
    h.f(v.x);
    h.f(v.y);
    h.f(v.z);
  }
  h.word(g.indices.size());
  if (!g.indices.empty()) h.bytes(g.indices.data(), g.indices.size() * sizeof(int));
  h.word(g.solidBoxes.size());
  for (const Mat4& box : g.solidBoxes)
    for (float v : box.m) h.f(v);
  return h.value();
}

std::uint64_t NavMeshCache::checksum(std::span<const std::uint8_t> bytes) {
  Hasher h;
  h.bytes(bytes.data(), bytes.size());
  return h.value();
}

std::filesystem::path NavMeshCache::pathFor(std::uint64_t key) const {
  return dir_ / ("navmesh-" + hex(key) + ".bin");
}

void NavMeshCache::log(std::string_view line) const {
  if (log_) log_(line);
}

// Only logs; the file stays until a later store under the same key replaces it.
void NavMeshCache::reportDamaged(std::uint64_t key, std::string_view why) const {
  log("nav cache: " + pathFor(key).string() + " is damaged (" + std::string(why) + "); baking again");
}

std::optional<std::vector<std::uint8_t>> NavMeshCache::load(std::uint64_t key) const {
  const std::filesystem::path path = pathFor(key);
  std::error_code ec;
  // No file is the ordinary miss, so it is not logged.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) {
    reportDamaged(key, "unreadable: " + ec.message());
    return std::nullopt;
  }
  // Bounding the length first keeps the subtraction below from wrapping and limits how much memory
  // the data buffer can take.
  if (fileSize < sizeof(FileHeader) || fileSize > kMaxDataSize + sizeof(FileHeader)) {
    reportDamaged(key, "bad length " + std::to_string(fileSize));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  FileHeader header;
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) {
    reportDamaged(key, "unreadable header");
    return std::nullopt;
  }
  if (header.magic != kMagic) {
    reportDamaged(key, "not a navigation cache file");
    return std::nullopt;
  }
  // The key is compared too, since a file may have been copied or renamed to this path.
  if (header.format != kBakeFormat || header.key != key) {
    reportDamaged(key, "written for other geometry or another version");
    return std::nullopt;
  }
  // Must match exactly, so extra bytes at the end are refused as well: a 1040-byte file has to
  // declare 1000.
  if (header.size != fileSize - sizeof(FileHeader)) {
    reportDamaged(key, "truncated");
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(header.size));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    reportDamaged(key, "unreadable data");
    return std::nullopt;
  }
  if (checksum(data) != header.checksum) {
    reportDamaged(key, "checksum mismatch");
    return std::nullopt;
  }
  return data;
}

bool NavMeshCache::store(std::uint64_t key, std::span<const std::uint8_t> data) const {
  const std::filesystem::path path = pathFor(key);
  auto fail = [&](const std::string& why) {
    log("nav cache: could not write " + path.string() + ": " + why);
    return false;
  };
  if (data.empty() || data.size() > kMaxDataSize) return fail("no mesh data");
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) return fail(ec.message());

  FileHeader header{kMagic, kBakeFormat, 0, key, data.size(), checksum(data)};
  // Write beside the file and rename over it, so a crash mid-write leaves no half file behind.
  std::filesystem::path temp = path;
  // Staying in the same directory keeps the rename within one file system.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes buffered bytes, so the test after it also catches late write errors, as well
    // as a failed open.
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return fail("write failed");
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // A separate code keeps the rename's error in ec for the message.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return fail(ec.message());
  }
  return true;
}

}  // namespace ql
