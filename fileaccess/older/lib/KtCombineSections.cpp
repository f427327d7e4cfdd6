#include "fileaccess/older/lib/KtCombineSections.h"

#include <algorithm>
#include <limits>

#include "fileaccess/older/lib/KtSections.h"

namespace ost {

namespace {

size_t CrcOffset(uint32_t sectionSize) { return sectionSize >= 2 ? sectionSize - 2 : sectionSize; }

}  // namespace

// --- Login information -----------------------------------------------------------------------

int CLoginInfFile::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  CheckCrc();
  return kKtSectionOk;
}

void CLoginInfFile::CheckCrc() { CheckCrcAt(CrcOffset(SectionSize())); }
void CLoginInfFile::UpdateCrc() { UpdateCrcAt(CrcOffset(SectionSize())); }

int CLoginInfFile::Invalidate(int index) {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (index < 0) return kKtSectionOk;
  const uint64_t at = kKtLoginStateOffset + static_cast<uint64_t>(index);
  if (SectionSize() < 2 || at >= SectionSize() - 2u) return kKtSectionOk;
  Data()[at] = kKtUserInvalid;
  UpdateCrc();
  return kKtSectionOk;
}

// --- File-combine information ----------------------------------------------------------------

int CFileCombineInfFile::Parse() {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  // The records run from byte 8; the CRC sits in the section's last two bytes.
  const uint64_t stored = Fields().u32At(0);
  const size_t fit =
      SectionSize() >= kKtSectionHeaderSize + 2 ? (SectionSize() - kKtSectionHeaderSize - 2) / kKtCombineRecordSize : 0;
  count_ = static_cast<size_t>(std::min<uint64_t>(stored, fit));
  CheckCrc();
  if (stored > fit) MarkDamaged();
  return kKtSectionOk;
}

void CFileCombineInfFile::CheckCrc() { CheckCrcAt(CrcOffset(SectionSize())); }

int CFileCombineInfFile::GetSummary(int* count, int* hasKind16) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  bool kind16 = false;
  for (size_t i = 0; i < count_ && !kind16; ++i)
    kind16 = Fields().u8At(kKtSectionHeaderSize + i * kKtCombineRecordSize) == kKtCombineKind16;
  if (count) *count = static_cast<int>(count_);
  if (hasKind16) *hasKind16 = kind16 ? 1 : 0;
  return kKtSectionOk;
}

CFileCombineInfFile::Piece CFileCombineInfFile::PieceAt(size_t index) const {
  const ByteReader f = Fields();
  const size_t at = kKtSectionHeaderSize + index * kKtCombineRecordSize;
  return {f.i32At(at + 12), f.i32At(at + 24), f.i32At(at + 40), f.i32At(at + 44)};
}

int CFileCombineInfFile::GetRecord(int index, SFileCombineRecord* record) const {
  if (!HasBuffer()) return kKtSectionNoBuffer;
  if (index < 0 || static_cast<size_t>(index) >= count_ || !record) return kKtSectionIndexOutOfRange;
  const ByteReader f = Fields();
  const size_t at = kKtSectionHeaderSize + static_cast<size_t>(index) * kKtCombineRecordSize;
  const Piece p = PieceAt(static_cast<size_t>(index));
  *record = {};
  record->kind = f.u8At(at + 1);
  record->secondKind = f.u8At(at + 1);
  record->start = KtTimeOfRecord(KtTimeAt(f, at + 4));
  record->end = KtTimeOfRecord(KtTimeAt(f, at + 16));
  record->firstCombined = static_cast<int32_t>(p.firstCombined);
  record->lastCombined = static_cast<int32_t>(p.lastCombined);
  record->firstStored = static_cast<int32_t>(p.firstStored);
  record->lastStored = static_cast<int32_t>(p.lastStored);
  record->points = p.lastCombined - p.firstCombined + 1;
  return kKtSectionOk;
}

int CFileCombineInfFile::ToStored(int64_t n, int64_t* stored) const {
  if (!HasBuffer()) return 0;
  for (size_t i = 0; i < count_; ++i) {
    const Piece p = PieceAt(i);
    if (p.firstCombined <= n && n <= p.lastCombined) {
      if (stored) *stored = n - p.firstCombined + p.firstStored;
      return 1;
    }
  }
  return 0;
}

int CFileCombineInfFile::ToCombined(int64_t s, int64_t* combined) const {
  if (!HasBuffer()) return 0;
  for (size_t i = 0; i < count_; ++i) {
    const Piece p = PieceAt(i);
    // s + 1 in the stored range, compared without adding to s (any int64 may be asked).
    if (p.firstStored - 1 <= s && s <= p.lastStored - 1) {
      if (combined) *combined = s + p.firstCombined - p.firstStored;
      return 1;
    }
  }
  return 0;
}

int64_t CFileCombineInfFile::LastCombined() const {
  int64_t last = 0;
  for (size_t i = 0; i < count_; ++i) {
    const Piece p = PieceAt(i);
    if (p.firstCombined <= p.lastCombined) last = std::max(last, p.lastCombined);
  }
  return last;
}

int64_t CFileCombineInfFile::RunFrom(int64_t n, int64_t limit, bool* covered, int64_t* stored) const {
  *covered = false;
  *stored = 0;
  if (limit <= 0 || !HasBuffer()) return 0;
  size_t covering = count_;
  for (size_t i = 0; i < count_ && covering == count_; ++i) {
    const Piece p = PieceAt(i);
    if (p.firstCombined <= n && n <= p.lastCombined) covering = i;
  }
  if (covering == count_) {
    // A gap: it lasts up to the next number that some record covers.
    int64_t next = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < count_; ++i) {
      const Piece p = PieceAt(i);
      if (p.firstCombined > n && p.firstCombined <= p.lastCombined) next = std::min(next, p.firstCombined);
    }
    if (next == std::numeric_limits<int64_t>::max()) return 0;
    // next > n, so the distance is exact in unsigned arithmetic even for an n far below every
    // record (where next - n would overflow).
    const uint64_t gap = static_cast<uint64_t>(next) - static_cast<uint64_t>(n);
    return gap > static_cast<uint64_t>(limit) ? limit : static_cast<int64_t>(gap);
  }
  // Inside a piece: up to its end, or to where a record before it in record order starts to
  // cover (that record then wins, as ToStored takes the first that covers a number).
  const Piece p = PieceAt(covering);
  int64_t end = p.lastCombined;
  for (size_t i = 0; i < covering; ++i) {
    const Piece q = PieceAt(i);
    if (q.firstCombined > n && q.firstCombined <= q.lastCombined) end = std::min(end, q.firstCombined - 1);
  }
  *covered = true;
  *stored = n - p.firstCombined + p.firstStored;
  return std::min(limit, end - n + 1);
}

}  // namespace ost
