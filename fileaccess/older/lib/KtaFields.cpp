#include "fileaccess/older/lib/KtaFields.h"

#include "fileaccess/older/lib/KtaImage.h"

namespace ost {

SKtaTime KtaStampAt(const ByteReader& r, size_t offset, KtaTimeForm form) {
  const auto raw = r.spanAt(offset, kKtaStampSize);
  if (raw.empty()) return {0, 0};
  return DecodeKtaStamp(raw.data(), r.bigEndian(), form);
}

std::string KtaTextAt(const ByteReader& r, size_t offset, size_t width, size_t maxChars) {
  if (offset >= r.size()) return {};
  if (width > r.size() - offset) width = r.size() - offset;
  return KtaFieldText(r.data() + offset, width, maxChars);
}

}  // namespace ost
