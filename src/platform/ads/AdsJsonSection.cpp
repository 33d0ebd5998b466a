/*
 * Parses a settings text, finds one named object in it and copies its fields out with type and
 * range checks. The constructor does the parsing; the readers then work on section() or on objects
 * nested in it. They share one error string: the first fail() fills it, and from then on readers
 * and checks return at once, so callers may chain reads without testing each one.
 */
#include "platform/ads/AdsJsonSection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ql {

namespace {

// Builds the dotted name used in messages: "sdk.reward" and "amount" give "sdk.reward.amount"; an
// empty path gives the key alone.
std::string joinField(std::string_view path, std::string_view key) {
  std::string field(path);
  if (!field.empty()) field += '.';
  field += key;
  return field;
}

// Static, so the reference section() hands out after a failed construction stays valid.
const nlohmann::json& emptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

}  // namespace

AdsJsonSection::AdsJsonSection(std::string_view jsonText, std::string_view sourceName,
                               std::string_view section)
    : source_(sourceName), sectionName_(section) {
  try {
    root_ = std::make_unique<nlohmann::json>(nlohmann::json::parse(jsonText));
  } catch (const nlohmann::json::exception& e) {
    // what() carries the line and column of the fault.
    fail("", std::string("not valid JSON (") + e.what() + ")");
    return;
  }
  if (!root_->is_object()) {
    fail("", "the top level must be an object");
    return;
  }
  const auto it = root_->find(sectionName_);
  if (it == root_->end()) {
    fail(sectionName_, "missing section");
    return;
  }
  if (!it->is_object()) {
    fail(sectionName_, "must be an object");
    return;
  }
  // Points into the tree root_ owns, so root_ must not be replaced or changed while section_ is in
  // use.
  section_ = &*it;
}

// Defined here because the header only forward-declares the JSON type, and deleting root_ needs
// the full one.
AdsJsonSection::~AdsJsonSection() = default;

// Leaves `text` untouched on failure. An empty file counts as read; the parser then rejects its
// empty text.
bool AdsJsonSection::readTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  return true;
}

const nlohmann::json& AdsJsonSection::section() const {
  return section_ != nullptr ? *section_ : emptyObject();
}

void AdsJsonSection::readBool(const nlohmann::json& object, std::string_view path, std::string_view key,
                              bool& out) {
  if (!ok()) return;
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_boolean()) {
    fail(joinField(path, key), "must be true or false");
    return;
  }
  out = it->get<bool>();
}

void AdsJsonSection::readString(const nlohmann::json& object, std::string_view path, std::string_view key,
                                std::string& out, bool allowEmpty) {
  if (!ok()) return;
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_string()) {
    fail(joinField(path, key), "must be a string");
    return;
  }
  auto value = it->get<std::string>();
  if (!allowEmpty && value.empty()) {
    fail(joinField(path, key), "must not be empty");
    return;
  }
  out = std::move(value);
}

void AdsJsonSection::readInt(const nlohmann::json& object, std::string_view path, std::string_view key,
                             int& out, int min, int max) {
  if (!ok()) return;
  const auto it = object.find(key);
  if (it == object.end()) return;
  const std::string range =
      "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // A number written with a fraction is refused even when whole: 2.0 fails where 2 passes.
  if (!it->is_number_integer()) {
    fail(joinField(path, key), range);
    return;
  }
  // Unsigned and signed JSON integers both compare safely through long double here.
  const long double value = it->is_number_unsigned() ? static_cast<long double>(it->get<std::uint64_t>())
                                                     : static_cast<long double>(it->get<std::int64_t>());
  // Checked before the narrowing to int, which could otherwise turn a huge value into one that
  // looks in range.
  if (value < min || value > max) {
    fail(joinField(path, key), range);
    return;
  }
  out = static_cast<int>(value);
}

void AdsJsonSection::readDouble(const nlohmann::json& object, std::string_view path, std::string_view key,
                                double& out) {
  if (!ok()) return;
  const auto it = object.find(key);
  if (it == object.end()) return;
  // The type test must come first, as get<double>() throws on a string or an object.
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    fail(joinField(path, key), "must be a number");
    return;
  }
  out = it->get<double>();
}

// Looks at this object's own keys only, so nested objects need a call of their own.
void AdsJsonSection::rejectUnknownKeys(const nlohmann::json& object, std::string_view path,
                                       std::initializer_list<std::string_view> known) {
  if (!ok()) return;
  for (const auto& item : object.items()) {
    if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
      fail(joinField(path, item.key()), "unknown field");
      return;
    }
  }
}

// Keeps the first problem only. The line reads like "ads.json: field 'sdk.fill' must be true or
// false"; with an empty field it names just the source. The source and colon go in first, so ok()
// turns false whatever the problem text is.
void AdsJsonSection::fail(std::string_view field, std::string_view problem) {
  if (!ok()) return;
  error_ = source_ + ": ";
  if (!field.empty()) {
    error_ += "field '";
    error_ += field;
    error_ += "' ";
  }
  error_ += problem;
}

}  // namespace ql
