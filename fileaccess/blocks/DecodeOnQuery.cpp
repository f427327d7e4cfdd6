#include "fileaccess/blocks/DecodeOnQuery.h"

#include <algorithm>

namespace ost {

int CDecodeOnQuery::DecodeOrCheck(CFileBlock& block, const uint8_t* key, int keyLength, bool later) {
  if (!later || !block.DecodeCanWait()) return block.Decode(key, keyLength);
  const int r = block.DecodeCheck(key, keyLength);
  if (r != kBlockOk) return r;
  // Every block of one open is decoded with the same key (or none).
  hasKey_ = key && keyLength == 4;
  if (hasKey_) std::copy_n(key, 4, key_);
  keyLength_ = hasKey_ ? 4 : 0;
  block.SetDecodeWaits(true);
  return kBlockOk;
}

void CDecodeOnQuery::AllReady(const std::vector<std::unique_ptr<CFileBlock>>& blocks) const {
  for (const auto& block : blocks) Ready(block.get());
}

void CDecodeOnQuery::DecodeNow(CFileBlock& block) const {
  std::lock_guard<std::mutex> guard(lock_);
  if (!block.DecodeWaits()) return;
  // The checks at open answered for this decoding: it cannot refuse now.
  block.Decode(hasKey_ ? key_ : nullptr, keyLength_);
  block.SetDecodeWaits(false);
}

}  // namespace ost
