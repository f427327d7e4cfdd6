// The walk over a secured KTA file: reading its header, blocks and end record, and laying them
// out again for writing back.
//
//   offset  width  file header (40 bytes, never scrambled)
//   0       4      "QOMB"
//   4       1      0
//   6       1      byte-order flag: 1 = big-endian
//   8       u32    kind word: bits 24-25 set, low 24 bits 2
//   12      u32    version: (value AND 0xFFFFFF00) at most 0x01000000
//   20      u32    header size, 40
//   24      u32    scramble key; 0 = blocks not scrambled
//   28      u32    time-stamp form: 0 packed local time, other epoch time
//   38      u16    CRC-16 of bytes 0-37, low byte first
//
// When keyed, every block (header included) and the end record are scrambled from their own
// byte 0 with the block-body scrambler. At most nine blocks are read into block objects; any
// further blocks, the end record and whatever follows it are kept as they are and written back
// in place, so a rewrite never drops a part of the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fileaccess/older/lib/KTADVBlocks.h"
#include "foundation/ByteView.h"

namespace ost {

inline constexpr size_t kKtaFileHeaderSize = 40;
inline constexpr int kKtaBlockPlaces = 9;
inline constexpr int kKtaMaxBlocksRead = 9;

class CKTADVSecuredFile {
 public:
  // Reads the whole file from its bytes: 0, or 2 when its structure is not acceptable (short
  // file, bad header, a block that cannot be read whole, an invalid block, an unknown id, a
  // bad end record). A failed read leaves nothing loaded. A read for the values alone (see
  // KtaBlockRead; no CRC fails a read) leaves Damaged() telling of the file header's CRC only,
  // may keep views of `file`, and is never serialized.
  int Read(std::span<const uint8_t> file, KtaBlockRead how = KtaBlockRead::Whole);
  // The file's bytes to write back: a new scramble key when the file is keyed, a fresh CRC
  // for each modified block whose CRC matched when read, and for the header when its CRC did.
  std::vector<uint8_t> Serialize(uint32_t newKey);

  bool Loaded() const { return loaded_; }
  bool BigEndian() const { return big_; }
  KtaTimeForm TimeForm() const { return form_; }
  uint32_t Key() const;
  bool HeaderCrcMatched() const { return headerCrcOk_; }
  // The header's or any block's CRC did not match when read.
  bool Damaged() const { return damaged_; }
  const std::vector<uint32_t>& Order() const { return order_; }

  // The block object at a place when the current contents hold one, else null.
  CKTADVBlock* Block(int place) const;
  template <class T>
  T* BlockOf(uint32_t id) const {
    return static_cast<T*>(Block(KtaBlockPlace(id)));
  }
  bool AnyModified() const;
  void ClearModified();
  void Forget();

 private:
  // The file header's fields in the file's byte order.
  ByteReader HeaderFields() const { return ByteReader(header_, sizeof header_, EndianOf(big_)); }
  uint8_t header_[kKtaFileHeaderSize] = {};
  bool loaded_ = false;
  bool big_ = false;
  KtaTimeForm form_ = KtaTimeForm::Epoch;
  bool headerCrcOk_ = false;
  bool damaged_ = false;
  std::array<std::unique_ptr<CKTADVBlock>, kKtaBlockPlaces> blocks_;
  std::array<bool, kKtaBlockPlaces> present_{};
  std::vector<uint32_t> order_;
  std::vector<std::vector<uint8_t>> extraBlocks_;  // beyond the ninth, unscrambled
  bool hasEnd_ = false;
  uint8_t end_[kKtaBlockHeaderSize] = {};  // unscrambled
  std::vector<uint8_t> rest_;              // after the end record, as stored
};

}  // namespace ost
