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
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < n) {
    if (aheadPos_ == ahead_.size()) {
      // The file's position is the input's once everything read ahead is handed out.
      const uint64_t left = position_ < length_ ? length_ - position_ : 0;
      const uint32_t want = n - done;
      if (want >= kReadAhead || left == 0) {
        // A large body goes straight into the caller's buffer; past the length there is
        // nothing to read ahead, and a file that grew is read only as the caller asks.
        done += file_.Read(out + done, want);
        break;
      }
      ahead_.resize(static_cast<size_t>(std::min<uint64_t>(kReadAhead, left)));
      ahead_.resize(file_.Read(ahead_.data(), static_cast<uint32_t>(ahead_.size())));
      aheadPos_ = 0;
      if (ahead_.empty()) break;
    }
    const size_t take = std::min<size_t>(n - done, ahead_.size() - aheadPos_);
    std::memcpy(out + done, ahead_.data() + aheadPos_, take);
    aheadPos_ += take;
    done += static_cast<uint32_t>(take);
  }
  position_ += done;
  return done;
}

}  // namespace ost
