#include "fileaccess/blocks/BlockInput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ost {

bool CBlockInput::Skip(uint64_t n) {
  if (n > Remaining()) return false;
  uint8_t scratch[4096];
  while (n > 0) {
    const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(n, sizeof scratch));
    if (Read(scratch, step) != step) return false;
    n -= step;
  }
  return true;
}

bool CMemoryBlockInput::Skip(uint64_t n) {
  if (n > Remaining()) return false;
  pos_ += static_cast<size_t>(n);
  return true;
}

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

CFileBlockInput::CFileBlockInput(std::shared_ptr<CFile> file, uint64_t placedFrom) : CFileBlockInput(*file) {
  shared_ = std::move(file);
  placedFrom_ = placedFrom;
}

bool CFileBlockInput::PlaceOfNextBody(int64_t bodySize, SBodyPlace& place) const {
  if (!shared_ || bodySize < 0 || static_cast<uint64_t>(bodySize) < placedFrom_) return false;
  place.file = shared_;
  place.offset = position_;
  return true;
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

bool CFileBlockInput::Skip(uint64_t n) {
  if (n > Remaining()) return false;
  const size_t buffered = ahead_.size() - aheadPos_;
  if (n <= buffered) {
    aheadPos_ += static_cast<size_t>(n);
    position_ += n;
    return true;
  }
  // Past what was read ahead: the file's own position goes to the input's new one.
  const uint64_t target = position_ + n;
  if (target > static_cast<uint64_t>(INT64_MAX) ||
      file_.Seek(static_cast<int64_t>(target), CFile::begin) != static_cast<int64_t>(target))
    return false;
  ahead_.clear();
  aheadPos_ = 0;
  position_ = target;
  return true;
}

CSourceBlockInput::CSourceBlockInput(const FileKindSource& source, uint32_t readAhead)
    : source_(source), length_(source.Size()), readAhead_(std::max<uint32_t>(readAhead, 1)) {}

bool CSourceBlockInput::Refill() {
  const uint64_t left = Remaining();
  if (left == 0) return false;
  windowPos_ = 0;
  if (const std::span<const uint8_t> held = source_.HeldAt(position_); !held.empty()) {
    window_ = held.data();
    windowEnd_ = static_cast<size_t>(std::min<uint64_t>(held.size(), left));
    return true;
  }
  if (!buffer_) {
    if (readAhead_ > kInlineReadAhead) heap_ = std::make_unique_for_overwrite<uint8_t[]>(readAhead_);
    buffer_ = heap_ ? heap_.get() : inline_;
  }
  window_ = buffer_;
  windowEnd_ = source_.ReadAt(position_, buffer_, static_cast<size_t>(std::min<uint64_t>(readAhead_, left)));
  return windowEnd_ != 0;
}

uint32_t CSourceBlockInput::Read(void* buffer, uint32_t n) {
  // Most reads (every header, most small bodies) lie in the window: one copy.
  if (n != 0 && n <= windowEnd_ - windowPos_) {
    std::memcpy(buffer, window_ + windowPos_, n);
    windowPos_ += n;
    position_ += n;
    return n;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < n) {
    if (windowPos_ == windowEnd_) {
      const uint32_t want = n - done;
      const uint64_t left = Remaining();
      if (want >= readAhead_ && left != 0 && source_.HeldAt(position_).empty()) {
        // A large body beyond the held bytes goes straight into the caller's buffer.
        const size_t got = source_.ReadAt(position_, out + done, std::min<uint64_t>(want, left));
        done += static_cast<uint32_t>(got);
        position_ += got;
        break;
      }
      if (!Refill()) break;
    }
    const size_t take = std::min<size_t>(n - done, windowEnd_ - windowPos_);
    std::memcpy(out + done, window_ + windowPos_, take);
    windowPos_ += take;
    done += static_cast<uint32_t>(take);
    position_ += take;
  }
  return done;
}

bool CSourceBlockInput::Skip(uint64_t n) {
  if (n > Remaining()) return false;
  const size_t buffered = windowEnd_ - windowPos_;
  if (n <= buffered) {
    windowPos_ += static_cast<size_t>(n);
  } else {
    windowPos_ = windowEnd_ = 0;
  }
  position_ += n;
  return true;
}

}  // namespace ost
