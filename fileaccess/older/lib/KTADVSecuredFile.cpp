#include "fileaccess/older/lib/KTADVSecuredFile.h"

#include <cstring>

#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost {
namespace {

// Copies `length` bytes and unscrambles (or scrambles) them as one block from its byte 0.
std::vector<uint8_t> Scrambled(const uint8_t* bytes, size_t length, const BlockScrambleTableData* table) {
  std::vector<uint8_t> out(bytes, bytes + length);
  if (table) BlockScrambleApply(*table, 0, length, out.data(), out.data());
  return out;
}

// The same for a block header or end record, into `out`.
void UnscrambleHead(const uint8_t* bytes, const BlockScrambleTableData* table, uint8_t (&out)[kKtaBlockHeaderSize]) {
  std::memcpy(out, bytes, sizeof out);
  if (table) BlockScrambleApply(*table, 0, sizeof out, out, out);
}

}  // namespace

uint32_t CKTADVSecuredFile::Key() const { return HeaderFields().u32At(24); }

CKTADVBlock* CKTADVSecuredFile::Block(int place) const {
  if (!loaded_ || place < 0 || place >= kKtaBlockPlaces || !present_[size_t(place)]) return nullptr;
  return blocks_[size_t(place)].get();
}

bool CKTADVSecuredFile::AnyModified() const {
  for (int p = 0; p < kKtaBlockPlaces; ++p)
    if (CKTADVBlock* b = Block(p); b && b->Modified()) return true;
  return false;
}

void CKTADVSecuredFile::ClearModified() {
  for (int p = 0; p < kKtaBlockPlaces; ++p)
    if (CKTADVBlock* b = Block(p)) b->ClearModified();
}

void CKTADVSecuredFile::Forget() {
  loaded_ = false;
  for (auto& b : blocks_)
    if (b) b->Reset();
  present_.fill(false);
  order_.clear();
  extraBlocks_.clear();
  hasEnd_ = false;
  rest_.clear();
  damaged_ = false;
}

int CKTADVSecuredFile::Read(std::span<const uint8_t> file, KtaBlockRead how) {
  Forget();
  if (file.size() < kKtaFileHeaderSize) return 2;
  std::memcpy(header_, file.data(), kKtaFileHeaderSize);
  big_ = header_[6] == 1;
  const ByteReader h = HeaderFields();
  const uint32_t kind = h.u32At(8);
  if (std::memcmp(header_, "QOMB", 4) != 0 || header_[4] != 0 || (kind & 0x03000000u) != 0x03000000u ||
      (kind & 0xFFFFFF) != 2 || !KtaVersionPasses(h.u32At(12), kKtaBlockVersionLimit) ||
      h.u32At(20) != kKtaFileHeaderSize)
    return 2;
  headerCrcOk_ = Crc16Update(kCrc16Start, 38, header_) == h.u16At(38, Endian::kLittle);
  form_ = h.u32At(28) != 0 ? KtaTimeForm::Epoch : KtaTimeForm::PackedLocal;
  BlockScrambleTableData tableData;
  const BlockScrambleTableData* table = nullptr;
  if (const uint32_t key = Key(); key != 0) {
    BlockScrambleTable(tableData, key);
    table = &tableData;
  }

  size_t pos = kKtaFileHeaderSize;
  bool ended = false;
  for (int n = 0; n < kKtaMaxBlocksRead && !ended; ++n) {
    if (file.size() - pos < kKtaBlockHeaderSize) return Forget(), 2;
    uint8_t head[kKtaBlockHeaderSize];
    UnscrambleHead(file.data() + pos, table, head);
    const ByteReader fields(head, sizeof head, EndianOf(big_));
    const uint32_t size = fields.u32At(0), id = fields.u32At(4);
    const uint32_t version = fields.u32At(8);
    if (id == kKtaEndRecordId) {
      if (size != kKtaBlockHeaderSize || !KtaVersionPasses(version, kKtaBlockVersionLimit)) return Forget(), 2;
      std::memcpy(end_, head, kKtaBlockHeaderSize);
      hasEnd_ = true;
      pos += kKtaBlockHeaderSize;
      ended = true;
      break;
    }
    const int place = KtaBlockPlace(id);
    if (place < 0 || size < kKtaBlockHeaderSize || size > file.size() - pos) return Forget(), 2;
    auto& block = blocks_[size_t(place)];
    if (!block || block->Id() != id) block = MakeKtaBlock(id);
    if (block->Read(file.subspan(pos, size), table, big_, form_, how) != 0) return Forget(), 2;
    present_[size_t(place)] = true;
    order_.push_back(id);
    pos += size;
  }
  // Past the ninth block nothing is interpreted; the blocks there are kept whole (so that the
  // key can change on a rewrite), up to the end record.
  while (!ended && file.size() - pos >= kKtaBlockHeaderSize) {
    uint8_t head[kKtaBlockHeaderSize];
    UnscrambleHead(file.data() + pos, table, head);
    const ByteReader fields(head, sizeof head, EndianOf(big_));
    const uint32_t size = fields.u32At(0), id = fields.u32At(4);
    if (id == kKtaEndRecordId && size == kKtaBlockHeaderSize) {
      std::memcpy(end_, head, kKtaBlockHeaderSize);
      hasEnd_ = true;
      pos += kKtaBlockHeaderSize;
      break;
    }
    if (size < kKtaBlockHeaderSize || size > file.size() - pos) break;
    extraBlocks_.push_back(Scrambled(file.data() + pos, size, table));
    pos += size;
  }
  rest_.assign(file.begin() + static_cast<std::ptrdiff_t>(pos), file.end());

  loaded_ = true;
  damaged_ = !headerCrcOk_;
  for (int p = 0; p < kKtaBlockPlaces; ++p)
    if (CKTADVBlock* b = Block(p); b && b->CrcFlag() == 1) damaged_ = true;
  return 0;
}

std::vector<uint8_t> CKTADVSecuredFile::Serialize(uint32_t newKey) {
  std::vector<uint8_t> out;
  uint8_t header[kKtaFileHeaderSize];
  std::memcpy(header, header_, sizeof header);
  const uint32_t key = Key() != 0 ? newKey : 0;
  if (Key() != 0) ByteWriter::Over(header, EndianOf(big_)).u32At(24, key);
  // A header whose CRC was already wrong keeps it, so the damage stays visible.
  if (headerCrcOk_) ByteWriter::Over(header).u16At(38, Crc16Update(kCrc16Start, 38, header));
  out.insert(out.end(), header, header + sizeof header);

  BlockScrambleTableData tableData;
  const BlockScrambleTableData* table = nullptr;
  if (key != 0) {
    BlockScrambleTable(tableData, key);
    table = &tableData;
  }
  auto append = [&](const uint8_t* bytes, size_t length) {
    const std::vector<uint8_t> scrambled = Scrambled(bytes, length, table);
    out.insert(out.end(), scrambled.begin(), scrambled.end());
  };
  for (uint32_t id : order_) {
    CKTADVBlock* block = Block(KtaBlockPlace(id));
    // A block that was damaged keeps its stored CRC.
    if (block->Modified() && block->CrcFlag() == 0) block->UpdateCrc();
    append(block->Bytes().data(), block->Bytes().size());
  }
  for (const auto& extra : extraBlocks_) append(extra.data(), extra.size());
  if (hasEnd_) append(end_, sizeof end_);
  out.insert(out.end(), rest_.begin(), rest_.end());
  return out;
}

}  // namespace ost
