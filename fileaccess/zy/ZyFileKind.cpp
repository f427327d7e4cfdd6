#include "fileaccess/zy/ZyFileKind.h"

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"

namespace ost {

bool IdentifyZyFile(const FileKindSource& f, uint32_t& family) {
  family = 0;
  uint8_t h[kBlockHeaderSize];
  if (f.ReadAt(0, h, sizeof h) != sizeof h || ParseBlockHeader(h).storedId != kZyFileInfoBlockId) return false;
  const auto model = ReadModelText(f, 72, 255, 10);
  if (!model) return false;
  uint32_t familyByte = 0;
  if (*model == "Zy10000pen")
    familyByte = 0x17;
  else if (*model == "Zy10000dot")
    familyByte = 0x18;
  else if (*model == "Zy20000pen")
    familyByte = 0x19;
  else if (*model == "Zy20000dot")
    familyByte = 0x20;
  else
    return false;
  family = (familyByte << kFamilyByteShift) | kFamilyPlain | kFamilyEventData;
  return true;
}

}  // namespace ost
