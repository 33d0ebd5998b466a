#pragma once
// Baked meshes on disk, one file per key. A file carries its key, its length and a checksum, so
// a truncated, overwritten or foreign file is noticed and the mesh is baked again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"

namespace ql {

class NavMeshCache {
 public:
  using LogFn = std::function<void(std::string_view)>;

  NavMeshCache(std::filesystem::path dir, LogFn log);

  // Identifies geometry and settings together; a change to either, or to the bake format,
  // gives a different key.
  static std::uint64_t key(const NavGeometry& geometry, const NavBakeSettings& settings);
  static std::uint64_t checksum(std::span<const std::uint8_t> bytes);

  std::filesystem::path pathFor(std::uint64_t key) const;
  // The mesh data saved under `key`; empty when there is no file or it is damaged (logged).
  std::optional<std::vector<std::uint8_t>> load(std::uint64_t key) const;
  // Saves atomically (a reader never sees half a file). Logs and returns false on failure.
  bool store(std::uint64_t key, std::span<const std::uint8_t> data) const;
  // For a file whose frame was sound but whose mesh data was refused.
  void reportDamaged(std::uint64_t key, std::string_view why) const;

 private:
  void log(std::string_view line) const;

  std::filesystem::path dir_;
  LogFn log_;
};

}  // namespace ql
