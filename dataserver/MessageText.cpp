#include "dataserver/MessageText.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"

namespace ost {

std::u16string ReadMessageText(std::span<const uint8_t> field, size_t units) {
  const size_t n = std::min(units, field.size() / 2);
  size_t length = 0;
  while (length < n && LoadLE16(field.data() + 2 * length) != 0) ++length;
  std::u16string text(length, u'\0');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(LoadLE16(field.data() + 2 * i));
  return text;
}

bool PutMessageText(std::span<uint8_t> message, size_t offset, size_t units, std::u16string_view text) {
  if (units == 0 || offset > message.size() || units > (message.size() - offset) / 2) return false;
  uint8_t* p = message.data() + offset;
  std::memset(p, 0, units * 2);
  const size_t n = std::min(text.size(), units - 1);
  for (size_t i = 0; i < n; ++i) StoreLE16(p + 2 * i, static_cast<uint16_t>(text[i]));
  return true;
}

}  // namespace ost
