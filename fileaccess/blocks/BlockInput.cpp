#include "fileaccess/blocks/BlockInput.h"

#include <algorithm>
#include <cstring>

namespace ost {

uint32_t CMemoryBlockInput::Read(void* buffer, uint32_t n) {
  size_t take = std::min<size_t>(n, data_.size() - pos_);
  if (take) std::memcpy(buffer, data_.data() + pos_, take);
  pos_ += take;
  return static_cast<uint32_t>(take);
}

CFileBlockInput::CFileBlockInput(CFile& file) : file_(file) {
  length_ = file.GetLength();
  int64_t pos = file.GetPosition();
  position_ = pos > 0 ? static_cast<uint64_t>(pos) : 0;
}

uint32_t CFileBlockInput::Read(void* buffer, uint32_t n) {
  uint32_t got = file_.Read(buffer, n);
  position_ += got;
  return got;
}

}  // namespace ost
