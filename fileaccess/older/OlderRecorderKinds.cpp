#include "fileaccess/older/OlderRecorderKinds.h"

#include <cstring>

#include "fileaccess/older/lib/KTADVFileAccessIF.h"
#include "fileaccess/older/lib/KtBinaryFile.h"
#include "foundation/ByteView.h"

namespace ost {

namespace {

// The detection's view of the file as the container reader's handle, positioned at its start.
class SourceReadHandle final : public KtReadHandle {
 public:
  explicit SourceReadHandle(const FileKindSource& file) : file_(file) {}
  uint64_t Size() const override { return file_.Size(); }
  bool Seek(uint64_t offset) override {
    if (offset > file_.Size()) return false;
    position_ = offset;
    return true;
  }
  bool Read(void* out, size_t n) override {
    if (n == 0) return true;
    if (file_.ReadAt(position_, out, n) != n) return false;
    position_ += n;
    return true;
  }

 private:
  const FileKindSource& file_;
  uint64_t position_ = 0;
};

// The binary container's header through the library: its flags added to `family`.
bool ReadBinaryContainerFamily(const FileKindSource& file, uint32_t& family) {
  KtBinaryFile container;
  SourceReadHandle handle(file);
  int count = 0, infoLength = 0;
  uint32_t flags = 0;
  if (ReadKtBinaryFileHeader(container, handle, &count, &flags, &infoLength, KtContainerCrc::Skip) != kKtBinOk)
    return false;
  family |= flags;
  return true;
}

}  // namespace

bool IdentifyOlderRecorderFile(const FileKindSource& f, uint32_t& family) {
  family = 0;
  uint8_t h[12];
  if (f.ReadAt(0, h, sizeof h) != sizeof h) return false;
  const uint8_t b1 = h[1];
  if ((h[0] != 'u' && h[0] != 'x') ||
      (b1 != 0x20 && b1 != 0x21 && b1 != 0x30 && b1 != 0x40 && b1 != 0x50 && b1 != 0x70 && b1 != 0x80) || h[2] != 'Q' ||
      (h[3] != 'B' && h[3] != 'D' && h[3] != 'P'))
    return false;
  if (h[3] == 'B') {
    if (h[5] != '0' && h[5] != '1') return false;
    uint32_t f2 = 0;
    if (!ReadBinaryContainerFamily(f, f2)) return false;
    family = f2;
    return true;
  }
  uint32_t familyByte = 0;
  switch (static_cast<int8_t>(h[5])) {
    case -128: familyByte = 0x10; break;
    case 64: familyByte = 0x09; break;
    case 0: familyByte = 0x01; break;
    case 1: familyByte = 0x02; break;
    case 16: familyByte = 0x03; break;
    case 17: familyByte = 0x04; break;
    case 32: familyByte = 0x05; break;
    case 33: familyByte = 0x06; break;
    case 48: familyByte = 0x07; break;
    case 49: familyByte = 0x08; break;
    default: return false;
  }
  uint32_t code = familyByte << kFamilyByteShift;
  if (h[3] == 'P') {
    family = code | kFamilyOlderRecordP | 0x8;
    return true;
  }
  code |= kFamilyPlain;
  switch (h[6]) {
    case 0: code |= 0x1; break;
    case 1: code |= 0x2; break;
    case 2: code |= 0x4; break;
    default: return false;
  }
  family = code;
  return true;
}

bool IdentifyKtaFile(const FileKindSource& file, uint32_t& family) {
  family = 0;
  // A file the source holds whole (most KTA files) is judged where its bytes lie, and so is a
  // longer plain file whose header values lie within the bytes held.
  const std::span<const uint8_t> held = file.HeldAt(0);
  uint32_t flags = 0;
  if (held.size() >= file.Size()) {
    if (ReadKtaFileKindFlags(held.first(static_cast<size_t>(file.Size())), &flags) != 0) return false;
    family = flags;
    return true;
  }
  if (ReadKtaPlainKindFlagsFromLead(held, &flags)) {
    family = flags;
    return true;
  }
  const KtaFileReader read = [&file](uint64_t offset, uint8_t* out, size_t n) { return file.ReadAt(offset, out, n); };
  SKtaFileHeaderInfo header;
  if (ReadKtaFileHeader(file.Size(), read, &header) != 0) return false;
  family = header.fileKindFlags;
  return true;
}

bool IsReportStyleKtaFile(const FileKindSource& f) {
  uint8_t h[24];
  if (f.ReadAt(0, h, sizeof h) != sizeof h || std::memcmp(h, "QOMB", 4) != 0 || h[4] != 0) return false;
  const uint32_t version = ByteReader(h, sizeof h, EndianOf(h[6] != 0)).u32At(8);
  return version == 0x03000001 || version == 0x03000002;
}

}  // namespace ost
