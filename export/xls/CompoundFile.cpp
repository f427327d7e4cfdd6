#include "export/xls/CompoundFile.h"

#include <string_view>

#include "foundation/ByteOrder.h"

namespace ost::xls {
namespace {

constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr uint32_t kEntriesPerSector = kSectorSize / 4;  // 128
constexpr uint32_t kHeaderFatEntries = 109;
constexpr uint32_t kPropertySetSectors = kMinimumStream / kSectorSize;  // 8
// The largest padded stream whose FAT fits the header's 109 entries.
constexpr uint64_t kLargestWithoutDifat = 7078912;

struct Guid {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
};
constexpr Guid kWorkbookClass = {0x00020820, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr Guid kSummaryFormat = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
constexpr Guid kDocumentSummaryFormat = {0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

// The usual GUID byte order: the first three fields little-endian, the last eight as they are.
void StoreGuid(uint8_t* p, const Guid& g) {
  StoreLE32(p, g.data1);
  StoreLE16(p + 4, g.data2);
  StoreLE16(p + 6, g.data3);
  for (int i = 0; i < 8; ++i) p[8 + i] = g.data4[i];
}

int64_t CeilDiv(int64_t x, int64_t d) { return x <= 0 ? 0 : (x + d - 1) / d; }

// One sector being filled with 32-bit entries; full sectors go to the sink.
class EntrySectors {
 public:
  explicit EntrySectors(const std::function<bool(const uint8_t*)>& sink) : sink_(sink) {}
  bool put(uint32_t v) {
    StoreLE32(sector_.data() + 4 * used_, v);
    if (++used_ < kEntriesPerSector) return true;
    used_ = 0;
    return sink_(sector_.data());
  }
  // Fills the sector being built with free entries and hands it over.
  bool close() {
    if (used_ == 0) return true;
    while (used_ != 0)
      if (!put(kFreeSector)) return false;
    return true;
  }
  uint32_t used() const { return used_; }

 private:
  const std::function<bool(const uint8_t*)>& sink_;
  std::array<uint8_t, kSectorSize> sector_{};
  uint32_t used_ = 0;
};

// A chain of `count` sectors from `first`.
bool PutChain(EntrySectors& fat, uint32_t first, uint32_t count) {
  for (uint32_t i = 1; i < count; ++i)
    if (!fat.put(first + i)) return false;
  return fat.put(kEndOfChain);
}

void StoreDirectoryEntry(uint8_t* e, std::u16string_view name, uint8_t type, uint32_t left, uint32_t right,
                         uint32_t child, const Guid* clsid, uint32_t start, uint32_t size) {
  for (size_t i = 0; i < name.size(); ++i) StoreLE16(e + 2 * i, name[i]);
  StoreLE16(e + 64, static_cast<uint16_t>(2 * (name.size() + 1)));  // with the terminator
  e[66] = type;
  e[67] = 1;  // black
  StoreLE32(e + 68, left);
  StoreLE32(e + 72, right);
  StoreLE32(e + 76, child);
  if (clsid) StoreGuid(e + 80, *clsid);
  StoreLE32(e + 116, start);
  StoreLE32(e + 120, size);
}

// An empty property set of one section.
void StorePropertySet(uint8_t* p, const Guid& format) {
  StoreLE16(p, 0xFFFE);
  StoreLE16(p + 2, 0);
  StoreLE32(p + 4, 0x00020105);
  StoreLE32(p + 24, 1);
  StoreGuid(p + 28, format);
  StoreLE32(p + 44, 48);
}

}  // namespace

CompoundShape ShapeFor(uint64_t paddedSize) {
  CompoundShape shape;
  shape.workbookSectors = static_cast<uint32_t>(paddedSize / kSectorSize);
  const int64_t t = int64_t{shape.workbookSectors} + 2 * kPropertySetSectors + 1;  // T = D + 1
  auto c = [](int64_t x) { return CeilDiv(x, kEntriesPerSector); };
  auto e = [](int64_t x) { return CeilDiv(x - kHeaderFatEntries, kEntriesPerSector - 1); };
  if (paddedSize <= kLargestWithoutDifat) {
    shape.fatSectors = static_cast<uint32_t>(c(t + c(t)));
    return shape;
  }
  int64_t f1 = c(t);
  int64_t x1 = e(c(t + f1));
  int64_t f2 = c(t + f1 + x1);
  int64_t x2 = e(c(t + f2 + x1));
  for (int round = 0; round < 4 && (f1 != f2 || x1 != x2); ++round) {
    f1 = f2;
    x1 = x2;
    f2 = c(t + x1 + f2);
    x2 = e(c(t + x1 + f2));
  }
  shape.fatSectors = static_cast<uint32_t>(f2);
  shape.difatSectors = static_cast<uint32_t>(x2);
  return shape;
}

bool WriteCompoundTail(const CompoundShape& shape, uint64_t streamSize,
                       const std::function<bool(const uint8_t* sector)>& sink) {
  const uint32_t n = shape.workbookSectors;
  const uint32_t d = n + 2 * kPropertySetSectors;
  const uint32_t x = shape.difatSectors;
  const uint32_t f = shape.fatSectors;

  // The two property-set streams.
  for (const Guid* format : {&kSummaryFormat, &kDocumentSummaryFormat}) {
    std::array<uint8_t, kSectorSize> sector{};
    StorePropertySet(sector.data(), *format);
    if (!sink(sector.data())) return false;
    sector.fill(0);
    for (uint32_t i = 1; i < kPropertySetSectors; ++i)
      if (!sink(sector.data())) return false;
  }

  // DIFAT sectors: the FAT sectors from the 110th on, 127 to a sector, each sector ending with
  // the number of the next one.
  EntrySectors difat(sink);
  uint32_t listed = kHeaderFatEntries;
  for (uint32_t k = 0; k < x; ++k) {
    for (uint32_t i = 0; i < kEntriesPerSector - 1; ++i, ++listed)
      if (!difat.put(listed < f ? d + x + listed : kFreeSector)) return false;
    if (!difat.put(k + 1 < x ? d + k + 1 : kEndOfChain)) return false;
  }

  // FAT sectors: exactly F of them, the last ones free where the entries end early.
  uint32_t fatWritten = 0;
  const std::function<bool(const uint8_t*)> fatSink = [&](const uint8_t* sector) {
    ++fatWritten;
    return sink(sector);
  };
  EntrySectors fat(fatSink);
  if (!PutChain(fat, 0, n) || !PutChain(fat, n, kPropertySetSectors) ||
      !PutChain(fat, n + kPropertySetSectors, kPropertySetSectors))
    return false;
  for (uint32_t i = 0; i < x; ++i)
    if (!fat.put(kDifatSector)) return false;
  for (uint32_t i = 0; i < f; ++i)
    if (!fat.put(kFatSector)) return false;
  if (!fat.put(kEndOfChain) || !fat.close()) return false;
  while (fatWritten < f)
    for (uint32_t i = 0; i < kEntriesPerSector; ++i)
      if (!fat.put(kFreeSector)) return false;

  // The directory: the root's child is SummaryInformation, with the Workbook on its left and
  // DocumentSummaryInformation on its right (names ordered by length first).
  std::array<uint8_t, kSectorSize> dir{};
  const uint32_t workbookSize = static_cast<uint32_t>(streamSize < kMinimumStream ? kMinimumStream : streamSize);
  StoreDirectoryEntry(dir.data(), u"Root Entry", 5, kNoEntry, kNoEntry, 2, &kWorkbookClass, kEndOfChain, 0);
  StoreDirectoryEntry(dir.data() + 128, u"Workbook", 2, kNoEntry, kNoEntry, kNoEntry, nullptr, 0, workbookSize);
  StoreDirectoryEntry(dir.data() + 256, u"SummaryInformation", 2, 1, 3, kNoEntry, nullptr, n, kMinimumStream);
  StoreDirectoryEntry(dir.data() + 384, u"DocumentSummaryInformation", 2, kNoEntry, kNoEntry, kNoEntry, nullptr,
                      n + kPropertySetSectors, kMinimumStream);
  return sink(dir.data());
}

std::array<uint8_t, kSectorSize> CompoundHeader(const CompoundShape& shape) {
  const uint32_t d = shape.workbookSectors + 2 * kPropertySetSectors;
  const uint32_t x = shape.difatSectors;
  const uint32_t f = shape.fatSectors;
  std::array<uint8_t, kSectorSize> h{};
  static constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i) h[i] = kSignature[i];
  StoreLE16(&h[24], 0x003E);  // minor version
  StoreLE16(&h[26], 0x0003);  // major version
  StoreLE16(&h[28], 0xFFFE);  // byte order
  StoreLE16(&h[30], 9);       // sector shift
  StoreLE16(&h[32], 6);       // mini sector shift
  StoreLE32(&h[40], 0);       // directory sectors (always 0 in version 3)
  StoreLE32(&h[44], f);
  StoreLE32(&h[48], d + x + f);  // first directory sector
  StoreLE32(&h[52], 0);          // transaction signature
  StoreLE32(&h[56], kMinimumStream);
  StoreLE32(&h[60], kEndOfChain);  // no mini FAT
  StoreLE32(&h[64], 0);
  StoreLE32(&h[68], f > kHeaderFatEntries ? d : kEndOfChain);
  StoreLE32(&h[72], x);
  for (uint32_t i = 0; i < kHeaderFatEntries; ++i) StoreLE32(&h[76 + 4 * i], i < f ? d + x + i : kFreeSector);
  return h;
}

}  // namespace ost::xls
