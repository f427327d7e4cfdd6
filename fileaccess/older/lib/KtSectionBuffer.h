// The buffer every section object of the secured sectioned container reads its section into.
//
// Prepare hands out a zeroed buffer of at least the section size rounded up to 4 bytes (the
// length the container stores); the section size itself is kept apart and is the size written
// back. Fields are read through a view bounded by the section size, so a field the section is too
// short for reads as zero. A CRC-16 (start 0xFFFF, stored low byte first) covers every byte in
// front of it; the CRC state is -1 before a check, 0 for a match and 1 for a mismatch, which never
// stops the section from being used. A check is made when the state is first asked for, or before
// the bytes are first changed, so that a reader that never shows the state does not pay for it;
// the answer is the one the check would have given when it was asked for.
//
// A section may instead use bytes its owner holds (Borrow): the owner keeps them alive and
// unchanged by anything else while the section uses them; Prepare or Replace makes the section
// hold its own bytes again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/older/lib/KtFields.h"

namespace ost {

// The results of the section objects.
inline constexpr int kKtSectionOk = 0;
inline constexpr int kKtSectionBadForm = 2;  // a change the section's form cannot take
inline constexpr int kKtSectionIndexOutOfRange = 3;
inline constexpr int kKtSectionNoBuffer = 11;

// The records of a counted section start behind its 8-byte header.
inline constexpr size_t kKtSectionHeaderSize = 8;

class KtSectionBuffer {
 public:
  virtual ~KtSectionBuffer() = default;

  // A zeroed buffer of at least `capacity` bytes (and of the rounded section size) for a section
  // of `sectionSize` bytes; the CRC state and the parsed view are cleared.
  uint8_t* Prepare(size_t capacity, uint32_t sectionSize);
  // Uses the owner's `stored` bytes (the section size rounded up to 4) as the section's bytes,
  // as Prepare and a read of them into its buffer would leave it.
  void Borrow(std::span<uint8_t> stored, uint32_t sectionSize);
  bool HasBuffer() const { return prepared_; }
  uint32_t SectionSize() const { return size_; }
  int CrcState() const {
    ResolveCrc();
    return crc_;
  }
  // The section's bytes as written back: the section size rounded up to 4.
  std::span<uint8_t> StoredBytes();
  std::span<const uint8_t> Bytes() const { return {Storage(), size_}; }

 protected:
  // The section's fields, bounded by the section size.
  ByteReader Fields() const { return KtRecordReader(Bytes()); }
  uint8_t* Data() {
    ResolveCrc();
    return Storage();
  }
  // Takes a new content of `sectionSize` bytes (padded with zeros to a multiple of 4).
  void Replace(std::vector<uint8_t> bytes, uint32_t sectionSize);
  virtual void ClearParsed() {}

  // Compares the CRC over the bytes before `at` with the one stored at `at`; a CRC that would lie
  // beyond the section is a mismatch.
  void CheckCrcAt(size_t at);
  void MarkDamaged() {
    crcPending_ = false;
    crc_ = 1;
  }
  // Stores the CRC over the bytes before `at` there, when it lies inside the section.
  void UpdateCrcAt(size_t at);
  // How many records of `width` bytes fit behind the header with a CRC behind them.
  size_t RecordsThatFit(size_t width) const;
  // The records a counted section really holds: the stored count limited to what fits. Checks
  // the CRC behind them; a count beyond what fits marks the section damaged (CRC state 1).
  size_t CheckCountedRecords(uint64_t storedCount, size_t width);

 private:
  const uint8_t* Storage() const { return borrowed_ ? borrowed_ : buffer_.data(); }
  uint8_t* Storage() { return borrowed_ ? borrowed_ : buffer_.data(); }

  // Makes the check CheckCrcAt left for later.
  void ResolveCrc() const;

  std::vector<uint8_t> buffer_;
  uint8_t* borrowed_ = nullptr;  // the owner's bytes, when borrowed
  uint32_t size_ = 0;
  bool prepared_ = false;
  mutable int crc_ = -1;
  mutable bool crcPending_ = false;  // a check over the bytes before crcAt_ is still to be made
  size_t crcAt_ = 0;
};

}  // namespace ost
