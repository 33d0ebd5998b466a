#pragma once

// Reads one section of the ads settings file and checks its fields one by one. The first problem
// found is kept as a single line naming the file and the field; later reads then do nothing, so a
// loader can read every field and look at error() once at the end.

#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ql {

class AdsJsonSection {
 public:
  // Parses `jsonText` and finds the top-level object `section`.
  AdsJsonSection(std::string_view jsonText, std::string_view sourceName, std::string_view section);
  ~AdsJsonSection();
  AdsJsonSection(const AdsJsonSection&) = delete;
  AdsJsonSection& operator=(const AdsJsonSection&) = delete;

  static bool readTextFile(const std::string& path, std::string& text);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The section object itself; only valid while ok() held after construction.
  const nlohmann::json& section() const;
  const std::string& sectionName() const { return sectionName_; }

  // Each reader leaves `out` alone when `key` is missing from `object`. `path` names `object`
  // in messages ("sdk.reward", "sdk.adapters[2]").
  void readBool(const nlohmann::json& object, std::string_view path, std::string_view key, bool& out);
  void readString(const nlohmann::json& object, std::string_view path, std::string_view key, std::string& out,
                  bool allowEmpty);
  void readInt(const nlohmann::json& object, std::string_view path, std::string_view key, int& out, int min,
               int max);
  void readDouble(const nlohmann::json& object, std::string_view path, std::string_view key, double& out);

  // Reports the first key of `object` that is not in `known` (catches misspelt settings).
  void rejectUnknownKeys(const nlohmann::json& object, std::string_view path,
                         std::initializer_list<std::string_view> known);

  void fail(std::string_view field, std::string_view problem);

 private:
  std::unique_ptr<nlohmann::json> root_;
  const nlohmann::json* section_ = nullptr;
  std::string source_;
  std::string sectionName_;
  std::string error_;
};

}  // namespace ql
