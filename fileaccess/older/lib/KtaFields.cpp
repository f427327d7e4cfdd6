#include "fileaccess/older/lib/KtaFields.h"

#include "fileaccess/older/lib/KtaImage.h"

namespace ost {

SKtaTime KtaFields::stamp(size_t offset, KtaTimeForm form) const {
    const auto raw = bytes(offset, kKtaStampSize);
    if (raw.empty()) return {0, 0};
    return DecodeKtaStamp(raw.data(), big_, form);
}

std::string KtaFields::text(size_t offset, size_t width, size_t maxChars) const {
    if (offset >= bytes_.size()) return {};
    if (width > bytes_.size() - offset) width = bytes_.size() - offset;
    return KtaFieldText(bytes_.data() + offset, width, maxChars);
}

std::span<const uint8_t> KtaFields::bytes(size_t offset, size_t length) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset) return {};
    return bytes_.subspan(offset, length);
}

}  // namespace ost
