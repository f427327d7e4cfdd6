#include "fileaccess/blocks/nkt/NktBlockBase.h"

#include <cstring>

namespace ost {

std::string_view NktFieldText(const uint8_t* field, size_t width) {
  if (!field) return {};
  const void* nul = width ? std::memchr(field, '\0', width) : nullptr;
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) : width;
  return std::string_view(reinterpret_cast<const char*>(field), n);
}

std::string_view NktTrimmedFieldText(const uint8_t* field, size_t width) {
  std::string_view v = NktFieldText(field, width);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

std::string_view NktFieldTextAt(const ByteReader& r, uint64_t at, size_t width) {
  return r.has(at, width) ? NktFieldText(r.data() + at, width) : std::string_view();
}

std::string_view NktTrimmedFieldTextAt(const ByteReader& r, uint64_t at, size_t width) {
  return r.has(at, width) ? NktTrimmedFieldText(r.data() + at, width) : std::string_view();
}

std::string_view NktAreaString(const char* s) {
  if (!s) return {};
  return TrimStringBlanks(s);
}

}  // namespace ost
