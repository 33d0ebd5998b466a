/*
 * Decides whether an address may be opened by checking length, then scheme, then every character,
 * then the first character of the host; the first failed check refuses it.
 */
#include "platform/core/WebAddress.h"

#include <cstddef>

namespace ql {

namespace {

constexpr size_t kMaxAddressLength = 2048;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isSafeWebAddress(std::string_view url) {
  if (url.size() > kMaxAddressLength) return false;
  size_t rest;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast matters where char is signed: bytes of 0x80 and up would otherwise be
    // negative and pass for control characters.
    if (u <= 0x20 || u >= 0x7f) return false;
    if (c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>') return false;
  }
  // A host must follow the scheme.
  if (rest >= url.size()) return false;
  const char first = url[rest];
  return first != '/' && first != '?' && first != '#' && first != ':' && first != '@';
}

}  // namespace ql
