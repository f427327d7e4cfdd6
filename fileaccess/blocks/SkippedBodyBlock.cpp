#include "fileaccess/blocks/SkippedBodyBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace ost {

int CSkippedBodyBlock::Read(CBlockInput& input, CBlockFactory&) {
  // The checks of a read single body, without reading it.
  if (bodySize_ < 0 || (HasTrailer() && bodySize_ < static_cast<int32_t>(kBlockTrailerSize))) return kBlockSizeMismatch;
  if (static_cast<uint64_t>(bodySize_) > input.Remaining()) return kBlockReadFailure;
  return input.Skip(static_cast<uint64_t>(bodySize_)) ? kBlockOk : kBlockReadFailure;
}

int CSkippedBodyBlock::Decode(const uint8_t* key, int keyLength) {
  if (scrambled_ && (!key || keyLength != 4)) return kBlockBadArgument;
  return kBlockOk;
}

namespace {

// The answers are kept in an open table of this thread, found from a hash of the whole key by
// looking on from its slot to the first free one. Nothing is replaced while there is room, so
// the few dozen block kinds of the readers keep their answers however their hashes fall; a
// table three quarters full (files of many versions) is emptied and filled anew.
constexpr size_t kProbeSlots = 512;  // a power of two

struct SProbeTable {
  SBlockClassProbe slots[kProbeSlots];
  size_t used = 0;
};

size_t ProbeHash(const CBlockFactory* factory, uint32_t storedId, uint32_t version) {
  uint64_t h = (uint64_t{storedId} << 32 | version) ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(factory));
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return static_cast<size_t>(h);
}

// ProbeBlockClass, laid out where it is called in this file: a header read asks it for most of
// its blocks.
[[gnu::always_inline]] inline const SBlockClassProbe* Probe(CBlockFactory& reader, uint32_t storedId, bool single,
                                                            bool trailer, uint32_t version, uint16_t byteOrder,
                                                            uint32_t further, int32_t crcMismatch) {
  thread_local SProbeTable table;
  size_t at = ProbeHash(&reader, storedId, version) & (kProbeSlots - 1);
  for (; table.slots[at].factory; at = (at + 1) & (kProbeSlots - 1)) {
    const SBlockClassProbe& a = table.slots[at];
    if (a.factory == &reader && a.storedId == storedId && a.version == version && a.single == single &&
        a.trailer == trailer)
      return &a;
  }
  // The reader's class for the header, made without a body (a negative size allocates none).
  const std::unique_ptr<CFileBlock> probe =
      reader.Create(storedId, -1, single, trailer, version, byteOrder, further, crcMismatch);
  if (!probe) return nullptr;
  const auto* asSingle = dynamic_cast<const CSingleBlock*>(probe.get());
  if (table.used >= kProbeSlots / 4 * 3) {
    for (SBlockClassProbe& a : table.slots) a = SBlockClassProbe{};
    table.used = 0;
    at = ProbeHash(&reader, storedId, version) & (kProbeSlots - 1);
  }
  SBlockClassProbe* slot = &table.slots[at];
  ++table.used;
  *slot = {&reader,        storedId,
           version,        single,
           trailer,        probe->IsCompound(),
           probe->Check(), asSingle ? asSingle->ScramblesBody() : probe->IsScrambled()};
  return slot;
}

}  // namespace

const SBlockClassProbe* ProbeBlockClass(CBlockFactory& reader, uint32_t storedId, bool single, bool trailer,
                                        uint32_t version, uint16_t byteOrder, uint32_t further, int32_t crcMismatch) {
  return Probe(reader, storedId, single, trailer, version, byteOrder, further, crcMismatch);
}

bool CSkippingBlockFactory::IsKept(uint32_t id) const {
  const bool listed = (keptBits_ & KeptBit(id)) != 0 && std::find(kept_.begin(), kept_.end(), id) != kept_.end();
  return listed != passedOver_;
}

std::unique_ptr<CFileBlock> CSkippingBlockFactory::Create(uint32_t storedId, int32_t bodySize, bool single,
                                                          bool trailer, uint32_t version, uint16_t byteOrder,
                                                          uint32_t further, int32_t crcMismatch) {
  const auto real = [&] {
    return reader_.Create(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
  };
  if (IsKept(ClearScrambledBit(storedId))) return real();
  const SBlockClassProbe* slot = Probe(reader_, storedId, single, trailer, version, byteOrder, further, crcMismatch);
  if (!slot) return nullptr;
  if (slot->compound) return real();
  try {
    return MakeSkipped(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch, slot->accepted,
                       slot->scrambled);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<CSkippedBodyBlock> CSkippingBlockFactory::MakeSkipped(uint32_t storedId, int32_t bodySize, bool trailer,
                                                                      uint32_t version, uint16_t byteOrder,
                                                                      uint32_t further, int32_t crcMismatch,
                                                                      bool accepted, bool scrambled) {
  return std::make_unique<CSkippedBodyBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch,
                                             accepted, scrambled);
}

}  // namespace ost
