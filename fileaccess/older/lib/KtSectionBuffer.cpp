/*
 * Holds one section's bytes, in its own buffer or in storage the caller lends, and checks their
 * CRC lazily. A requested check is only noted, then summed before the bytes are handed out
 * writable, replaced or given a new CRC, so the verdict describes them as loaded.
 */
#include "fileaccess/older/lib/KtSectionBuffer.h"

#include <algorithm>

#include "foundation/Crc16.h"

namespace ost {

uint8_t* KtSectionBuffer::Prepare(size_t capacity, uint32_t sectionSize) {
  const size_t want = std::max<size_t>(capacity, AlignUp4(sectionSize));
  if (buffer_.size() < want) {
    buffer_.assign(want, 0);
  } else {
    // Clears the whole reused buffer, so nothing of a longer earlier section remains past this
    // one.
    std::fill(buffer_.begin(), buffer_.end(), uint8_t{0});
  }
  borrowed_ = nullptr;
  size_ = sectionSize;
  prepared_ = true;
  crc_ = -1;
  crcPending_ = false;
  ClearParsed();
  return buffer_.data();
}

// The span must cover AlignUp4(sectionSize) bytes, the length StoredBytes hands out unchecked.
void KtSectionBuffer::Borrow(std::span<uint8_t> stored, uint32_t sectionSize) {
  buffer_.clear();
  borrowed_ = stored.data();
  size_ = sectionSize;
  prepared_ = true;
  crc_ = -1;
  crcPending_ = false;
  ClearParsed();
}

std::span<uint8_t> KtSectionBuffer::StoredBytes() {
  ResolveCrc();
  return {Storage(), static_cast<size_t>(AlignUp4(size_))};
}

void KtSectionBuffer::Replace(std::vector<uint8_t> bytes, uint32_t sectionSize) {
  ResolveCrc();
  bytes.resize(std::max<size_t>(bytes.size(), AlignUp4(sectionSize)), 0);
  buffer_ = std::move(bytes);
  borrowed_ = nullptr;
  size_ = sectionSize;
  prepared_ = true;
}

void KtSectionBuffer::CheckCrcAt(size_t at) {
  // Testing `at` first keeps the unsigned subtraction from wrapping.
  if (at > size_ || size_ - at < 2) {
    crcPending_ = false;
    crc_ = 1;
    return;
  }
  crcAt_ = at;
  crcPending_ = true;
}

void KtSectionBuffer::ResolveCrc() const {
  if (!crcPending_) return;
  crcPending_ = false;
  crc_ = Crc16Update(kCrc16Start, crcAt_, Storage()) == ByteReader(Storage(), size_).u16At(crcAt_) ? 0 : 1;
}

void KtSectionBuffer::UpdateCrcAt(size_t at) {
  ResolveCrc();
  if (at > size_ || size_ - at < 2) return;
  ByteWriter::Over({Storage(), size_}).u16At(at, Crc16Update(kCrc16Start, at, Storage()));
}

size_t KtSectionBuffer::RecordsThatFit(size_t width) const {
  // With 25 bytes between the header and the two CRC bytes, width 10 gives 2 records; width must
  // not be 0.
  return size_ >= kKtSectionHeaderSize + 2 ? (size_ - kKtSectionHeaderSize - 2) / width : 0;
}

size_t KtSectionBuffer::CheckCountedRecords(uint64_t storedCount, size_t width) {
  const size_t fit = RecordsThatFit(width);
  // Bounding the count first keeps n * width inside the section.
  if (storedCount > fit) {
    crc_ = 1;
    return fit;
  }
  const size_t n = static_cast<size_t>(storedCount);
  CheckCrcAt(kKtSectionHeaderSize + n * width);
  return n;
}

}  // namespace ost
