#include "fileaccess/nkt/NktFileKind.h"

#include <cstring>
#include <string_view>

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "foundation/ByteView.h"

namespace ost {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The block header at `offset` through the container's parse; false when it is not all there
// or its size is below the header's own.
bool ReadHeaderAt(const FileKindSource& f, uint64_t offset, SBlockHeader& out) {
  uint8_t h[kBlockHeaderSize];
  if (f.ReadAt(offset, h, sizeof h) != sizeof h) return false;
  out = ParseBlockHeader(h);
  return out.bodySize >= 0;
}

// The secured bit of the file attribute block when the file starts with the three file-level
// blocks in order; false for a plain file (blocks in another order, or an attribute block whose
// bits cannot be read: cut off by the end of the file, too short, or scrambled, as it cannot be
// unscrambled without the file's key).
bool NktFileIsSecured(const FileKindSource& f) {
  const uint32_t ids[3] = {kNktCommonFileFmtBlockId, kNktFileInfoBlockId, kNktFileAttributeBlockId};
  uint64_t offset = 0;
  SBlockHeader h;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) offset += static_cast<uint64_t>(h.bodySize) + kBlockHeaderSize;
    if (!ReadHeaderAt(f, offset, h) || ClearScrambledBit(h.storedId) != ids[i]) return false;
  }
  const uint64_t body = static_cast<uint64_t>(h.bodySize);
  if ((h.storedId & 1u) != 0 || offset + body + kBlockHeaderSize > f.Size()) return false;
  if ((h.trailer ? (body < kBlockTrailerSize ? 0 : body - kBlockTrailerSize) : body) < 4) return false;
  uint8_t bits[4];
  if (f.ReadAt(offset + kBlockHeaderSize, bits, sizeof bits) != sizeof bits) return false;
  return ByteReader(bits, sizeof bits, EndianOf(h.byteOrder == 0)).u32At(0) & 1u;
}

}  // namespace

bool IdentifyNktFile(const FileKindSource& f, uint32_t& family) {
  family = 0;
  uint8_t signature[7];
  if (f.ReadAt(kBlockHeaderSize, signature, sizeof signature) != sizeof signature ||
      std::memcmp(signature, "QTLMBB\0", 7) != 0)
    return false;
  const uint64_t size = f.Size();
  const auto model = ReadModelText(f, 120, size > 120 ? size - 120 : 0, 21);
  if (!model) return false;
  uint32_t familyByte = 0;
  if (*model == "TQ10")
    familyByte = 0x11;
  else if (*model == "TQ20")
    familyByte = 0x12;
  else if (*model == "TN10")
    familyByte = 0x13;
  else if (*model == "TN20")
    familyByte = 0x14;
  else if (*model == "Zize Zuvovov Aradurad")
    familyByte = 0x15;
  else if (*model == "TV10")
    familyByte = 0x16;
  else if (EqualsIgnoringCase(*model, "ZEP Configurator") || EqualsIgnoringCase(*model, "ZEPConf"))
    familyByte = 0x23;
  else
    return false;
  family = (familyByte << kFamilyByteShift) | (NktFileIsSecured(f) ? kFamilySecured : kFamilyPlain);
  return true;
}

}  // namespace ost
