/*
 * Turns the stored bytes of one block into an object that can be queried and changed. MakeKtaBlock
 * picks the class for an id, and Read takes the bytes, unscrambles them if needed and runs that
 * class's Validate, which keeps the widths and counts that the accessors later build their offsets
 * from. An accessor therefore means something only after a Read that returned 0. Changes are made
 * straight in the buffer, in the file's byte order, and set the modified flag. They leave the
 * stored CRC stale, so UpdateCrc has to run before the bytes are written back.
 */
#include "fileaccess/older/lib/KTADVBlocks.h"

#include <cstring>
#include <utility>

#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost {
namespace {

// The integers of a log entry's detail field, by entry type: {offset, width}.
std::vector<std::pair<size_t, size_t>> DetailIntegers(uint32_t type) {
  if (type == 0 || type == 1 || (type >= 0x01000001 && type <= 0x01000007)) return {{0, 4}};
  if ((type >= 0x00030002 && type <= 0x00030004) || type == 0x00030006 || type == 0x0003000A || type == 0x0003000F ||
      type == 0x00030010 || (type >= 0x0003001A && type <= 0x0003001C) || type == 0x01010000 || type == 0x01010001)
    return {{0, 2}, {2, 2}};
  if ((type >= 0x00030021 && type <= 0x00030025) || type == 0x01010003 || type == 0x01010004) return {{0, 2}};
  if (type == 0x01010002) return {{0, 2}, {2, 2}, {4, 2}};
  // An unlisted type has no known integers, so its detail bytes pass through in file order.
  return {};
}

// Between the file's byte order and host order; the same swap serves both directions.
void ConvertDetail(std::vector<uint8_t>& detail, uint32_t type, bool bigEndian) {
  // Swapping only for big-endian files presumes a little-endian host.
  if (!bigEndian) return;
  for (const auto& [offset, width] : DetailIntegers(type)) {
    // An integer that does not fit the field stays unswapped. With a 3-byte field and type
    // 0x00030002, the integer at 0 is swapped and the one at 2 is left, since 2 + 2 > 3.
    if (offset + width > detail.size()) continue;
    if (width == 4)
      Swap32InPlace(&detail[offset]);
    else
      Swap16InPlace(&detail[offset]);
  }
}

// Copies a text field into a caller's buffer of `capacity` bytes.
void CopyField(const ByteReader& f, size_t offset, size_t width, char* out, size_t capacity) {
  // The text limit is one byte below the buffer size, so capacity must be at least 1 or the
  // subtraction would wrap.
  KtaCopyText(KtaTextAt(f, offset, width, capacity - 1), out, capacity);
}

}  // namespace

// Place 7 is given to no id, and callers must test for -1 before using the result as an index.
int KtaBlockPlace(uint32_t id) {
  switch (id) {
    case kKtaHeaderBlockId: return 0;
    case kKtaLoginBlockId: return 1;
    case kKtaConfigBlockId: return 2;
    case kKtaLogBlockId: return 3;
    case kKtaSigninBlockId: return 4;
    case kKtaMgrBlockId: return 5;
    case kKtaDataBlockId:
    case kKtaDataBlockAltId: return 6;
    case kKtaCfgHeaderBlockId: return 8;
    default: return -1;
  }
}

std::unique_ptr<CKTADVBlock> MakeKtaBlock(uint32_t id) {
  switch (id) {
    case kKtaHeaderBlockId: return std::make_unique<CKTAHeaderBlock>();
    case kKtaLoginBlockId: return std::make_unique<CKTALoginBlock>();
    case kKtaConfigBlockId: return std::make_unique<CKTAConfigBlock>();
    case kKtaLogBlockId: return std::make_unique<CKTALogBlock>();
    case kKtaSigninBlockId: return std::make_unique<CKTASigninBlock>();
    case kKtaMgrBlockId: return std::make_unique<CKTAMgrBlock>();
    // Both data ids share one class; the id is handed on so that Id() still tells which of them
    // the block was made for.
    case kKtaDataBlockId:
    case kKtaDataBlockAltId: return std::make_unique<CKTADataBlock>(id);
    case kKtaCfgHeaderBlockId: return std::make_unique<CKTACfgHeaderBlock>();
    default: return nullptr;
  }
}

// --- the base ---------------------------------------------------------------------------------

CKTADVBlock::~CKTADVBlock() = default;

// Setting valid_ to 0 is what empties the block: the buffer, byte order and time form stay until
// the next Read. Overrides call this first and then clear their own layout values.
void CKTADVBlock::Reset() {
  valid_ = 0;
  borrowed_ = nullptr;
  modified_ = false;
  crcFlag_ = -1;
}

// The CRC fills the last two bytes, low byte first even in a big-endian file. In a 100-byte block
// it covers bytes 0 to 97 and lies at 98. A block below 18 bytes has no room for header and CRC
// and counts as a mismatch.
bool CKTADVBlock::CheckCrc() const {
  if (valid_ < kKtaBlockHeaderSize + 2) return false;
  return Crc16Update(kCrc16Start, valid_ - 2, Bytes().data()) == Fields().u16At(valid_ - 2, Endian::kLittle);
}

// Works on the buffer, so the block must have been read whole. The CRC covers the block header
// too, so a changed size field has to be stored before this call.
void CKTADVBlock::UpdateCrc() {
  if (valid_ < kKtaBlockHeaderSize + 2) return;
  ByteWriter::Over({buffer_.data(), valid_}).u16At(valid_ - 2, Crc16Update(kCrc16Start, valid_ - 2, buffer_.data()));
}

int CKTADVBlock::Validate() { return 0; }

int CKTADVBlock::Read(std::span<const uint8_t> stored, const BlockScrambleTableData* table, bool bigEndian,
                      KtaTimeForm form, KtaBlockRead how) {
  // This is the virtual Reset, so layout values of an earlier read are cleared as well. Byte order
  // and time form must be set before Validate, which already decodes fields with them.
  Reset();
  big_ = bigEndian;
  form_ = form;
  buffer_.clear();
  // A scrambled block is copied even when only its values are wanted, because unscrambling needs
  // memory it may write to.
  if (how == KtaBlockRead::ValuesOnly && !table) {
    borrowed_ = stored.data();
  } else {
    // The capacity is reserved before the copy, so a block that asks for spare room, as the log
    // block does, can grow within it without moving.
    buffer_.reserve(ReadCapacity(stored.size()));
    buffer_.assign(stored.begin(), stored.end());
    if (table) BlockScrambleApply(*table, 0, buffer_.size(), buffer_.data(), buffer_.data());
  }
  // Set before Validate, since it bounds what Bytes() and Fields() cover.
  valid_ = stored.size();
  if (Validate() != 0) {
    Reset();
    return 2;
  }
  // The check comes after Validate because the data block finds its CRCs through the layout
  // Validate builds. A mismatch is only recorded, and the read still returns 0.
  if (how == KtaBlockRead::Whole) crcFlag_ = CheckCrc() ? 0 : 1;
  return 0;
}

// The size field must equal the number of bytes given, so a block cut short or followed by extra
// bytes is refused. The id at offset 4 is not compared here.
bool CKTADVBlock::HeaderPasses() const {
  if (valid_ < kKtaBlockHeaderSize) return false;
  const ByteReader f = Fields();
  return KtaVersionPasses(f.u32At(8), kKtaBlockVersionLimit) && f.u32At(0) == valid_;
}

ByteWriter CKTADVBlock::Writer() { return ByteWriter::Over({buffer_.data(), valid_}, EndianOf(big_)); }

void CKTADVBlock::Store32(size_t offset, uint32_t value) { Writer().u32At(offset, value); }

void CKTADVBlock::Store16(size_t offset, uint16_t value) { Writer().u16At(offset, value); }

void CKTADVBlock::StoreText(size_t offset, size_t width, const char* text) {
  // Width 0 must leave here, before width - 1 below would wrap.
  if (width == 0 || offset + width > valid_) return;
  const size_t n = text ? strnlen(text, width - 1) : 0;
  // The whole field is zeroed first so that nothing of a longer old text remains; a null text thus
  // just clears the field. With width 16 at most 15 bytes are copied.
  std::memset(&buffer_[offset], 0, width);
  if (n) std::memcpy(&buffer_[offset], text, n);
}

// --- header block -----------------------------------------------------------------------------

int CKTAHeaderBlock::Validate() {
  if (valid_ <= kKtaBlockHeaderSize || !HeaderPasses() || valid_ < 24) return 1;
  // The text length must leave room for the value and the CRC behind the text.
  const uint64_t length = Fields().u32At(20);
  // The sum is 64-bit, so a length near the 32-bit limit cannot wrap and pass. A length of 10
  // needs 40 bytes: text at 24 to 33, value at 34 to 37 and CRC at 38 to 39.
  return 24 + length + 4 + 2 <= valid_ ? 0 : 1;
}

uint32_t CKTAHeaderBlock::Value() const { return Fields().u32At(24 + size_t{Fields().u32At(20)}); }

// --- login block ------------------------------------------------------------------------------

void CKTALoginBlock::Reset() {
  CKTADVBlock::Reset();
  w1_ = w2_ = w3_ = count_ = entrySize_ = 0;
}

int CKTALoginBlock::Validate() {
  if (valid_ < 48 || !HeaderPasses()) return 1;
  const ByteReader f = Fields();
  // The widths are not stored in the order of the texts: the third text's width lies at 24, before
  // the second's at 28.
  const uint64_t w1 = f.u32At(20), w3 = f.u32At(24), w2 = f.u32At(28), count = f.u32At(32), entry = f.u32At(36);
  // An entry holds two integers, the three texts and three more integers. The check also makes
  // entry at least 20, so the division below never meets zero.
  if (entry < 8 + w1 + w2 + w3 + 12) return 1;
  // Dividing first bounds count before the product is formed. The size must then match exactly: 3
  // entries of 60 bytes need 180 + 48 = 228, that is 40 bytes before the table and 8 behind it.
  if (count > (valid_ - 48) / entry || count * entry + 48 != valid_) return 1;
  w1_ = uint32_t(w1);
  w2_ = uint32_t(w2);
  w3_ = uint32_t(w3);
  count_ = uint32_t(count);
  entrySize_ = uint32_t(entry);
  return 0;
}

bool CKTALoginBlock::User(int32_t index, SKtaUser* user) const {
  if (index < 0 || index >= Count()) return false;
  const ByteReader f = Fields();
  const size_t o = EntryOffset(index);
  user->value0 = f.i32At(o);
  user->value4 = f.i32At(o + 4);
  CopyField(f, o + 8, w1_, user->name, sizeof user->name);
  CopyField(f, o + 8 + w1_, w2_, user->text2, sizeof user->text2);
  CopyField(f, o + 8 + size_t{w1_} + w2_, w3_, user->password, sizeof user->password);
  // The three trailing integers follow the texts at their stored widths, not at the sizes of the
  // caller's arrays. Widths 20, 8 and 20 put them at o + 56.
  const size_t tail = o + 8 + size_t{w1_} + w2_ + w3_;
  user->a = f.i32At(tail);
  user->b = f.i32At(tail + 4);
  user->c = f.i32At(tail + 8);
  return true;
}

bool CKTALoginBlock::ClearFlag(int32_t index, size_t offset) {
  if (index < 0 || index >= Count()) return false;
  const size_t at = EntryOffset(index) + 8 + size_t{w1_} + w2_ + w3_ + offset;
  // Only a stored 1 is changed and marks the block modified. Any other value leaves the bytes
  // alone, and the result is still true because it speaks for the index only.
  if (Fields().i32At(at) == 1) {
    Store32(at, 0);
    modified_ = true;
  }
  return true;
}

// --- configuration block ----------------------------------------------------------------------

int CKTAConfigBlock::Validate() {
  // More than 128 bytes guarantees that body[111], byte 127 of the block, can be read by the
  // checks below.
  if (valid_ <= 128 || !HeaderPasses()) return 1;
  const uint8_t* body = Bytes().data() + kKtaBlockHeaderSize;
  if (std::memcmp(body, "QOMB\r\n", 6) != 0) return 1;
  if (body[37] != '!' || body[38] != ' ' || (body[39] != '!' && body[39] != '"')) return 1;
  return body[110] == '\r' && body[111] == '\n' ? 0 : 1;
}

std::string CKTAConfigBlock::Name() const { return KtaTextAt(Fields(), kKtaBlockHeaderSize + 40, 16, 16); }

// --- log block --------------------------------------------------------------------------------

void CKTALogBlock::Reset() {
  CKTADVBlock::Reset();
  w1_ = w2_ = records_ = recordSize_ = 0;
  heads_.clear();
}

int CKTALogBlock::Validate() {
  if (valid_ <= 32 || valid_ < 40 || !HeaderPasses()) return 1;
  const ByteReader f = Fields();
  const uint64_t w1 = f.u32At(16), w2 = f.u32At(20), records = f.u32At(24), size = f.u32At(28);
  // A record must hold a head's fields, so that any record can be read as one.
  if (size < 32 + w1 + w2) return 1;
  // The 40 bytes outside the records are 32 before them and 8 behind. Five records of 84 bytes
  // need 420 + 40 = 460.
  if (records > (valid_ - 40) / size || records * size + 40 != valid_) return 1;
  w1_ = uint32_t(w1);
  w2_ = uint32_t(w2);
  records_ = uint32_t(records);
  recordSize_ = uint32_t(size);
  IndexHeads();
  return 0;
}

// A nonzero first byte marks a head and a zero a continuation. Continuations before the first head
// belong to no entry and are not reachable by index.
void CKTALogBlock::IndexHeads() {
  heads_.clear();
  for (uint32_t r = 0; r < records_; ++r)
    if (Bytes()[RecordOffset(r)] != 0) heads_.push_back(r);
}

int32_t CKTALogBlock::ContinuationCount(uint32_t head) const {
  // The head's record count is believed only as far as continuation records follow it.
  const std::span<const uint8_t> bytes = Bytes();
  // The head's first byte counts the head itself. If head 4 holds 3 and there are 6 records, two
  // continuations are claimed, but only record 5 can follow, so the result is at most 1.
  const int32_t claimed = bytes[RecordOffset(head)] - 1;
  int32_t n = 0;
  while (n < claimed && head + 1 + uint32_t(n) < records_ && bytes[RecordOffset(head + 1 + uint32_t(n))] == 0) ++n;
  return n;
}

bool CKTALogBlock::Entry(int32_t index, SKtaLogEntry* entry) const {
  if (index < 0 || index >= Count()) return false;
  // The index counts heads, while the offset needs the record's place among all records.
  const uint32_t head = heads_[size_t(index)];
  const ByteReader f = Fields();
  const size_t o = RecordOffset(head);
  entry->present = 1;
  entry->continuations = ContinuationCount(head);
  entry->value4 = f.i32At(o + 4);
  entry->recordNumber = static_cast<int32_t>(head);
  entry->time = KtaStampAt(f, o + 16, form_);
  entry->value24 = f.i32At(o + 24);
  entry->type = f.u32At(o + 28);
  CopyField(f, o + 32, w1_, entry->user, sizeof entry->user);
  const auto detail = f.spanAt(o + 32 + w1_, w2_);
  // The detail is copied before it is converted, so the block's own bytes keep the stored order.
  entry->detail.assign(detail.begin(), detail.end());
  ConvertDetail(entry->detail, entry->type, big_);
  return true;
}

bool CKTALogBlock::Continuation(int32_t index, int32_t continuation, SKtaLogDetail* detail) const {
  if (index < 0 || index >= Count()) return false;
  const uint32_t head = heads_[size_t(index)];
  if (continuation < 0 || continuation >= ContinuationCount(head)) return false;
  const uint32_t record = head + 1 + uint32_t(continuation);
  const ByteReader f = Fields();
  const size_t o = RecordOffset(record);
  detail->zero = 0;
  detail->value4 = f.i32At(o + 4);
  detail->recordNumber = static_cast<int32_t>(record);
  // The payload is the rest of the record in file order. Validate ensured a record size of at
  // least 32, so the subtraction cannot wrap.
  const auto payload = f.spanAt(o + 16, recordSize_ - 16);
  detail->payload.assign(payload.begin(), payload.end());
  return true;
}

void CKTALogBlock::Append(uint32_t type, const char* user, const uint8_t* detail, int32_t detailLength, SKtaTime now) {
  const size_t at = RecordOffset(records_);
  // The new record begins where the 8-byte tail was, and a new tail follows it. With five 84-byte
  // records, at is 452, the size grows from 460 to 544 and bytes 452 to 543 are cleared. This
  // clears the CRC too, which stays 0 until UpdateCrc.
  buffer_.resize(valid_ + recordSize_);
  std::memset(&buffer_[at], 0, size_t{recordSize_} + 8);
  // Raised before the stores below, because Writer covers only the valid bytes and drops a field
  // beyond them. The size and count fields must follow, or the next Validate would refuse the
  // block.
  valid_ += recordSize_;
  ++records_;
  Store32(0, static_cast<uint32_t>(valid_));
  Store32(24, records_);
  // A count of 1 makes the record a head without continuations.
  buffer_[at] = 1;
  Store32(at + 4, static_cast<uint32_t>(-1));
  EncodeKtaStamp({now.seconds, 0}, big_, form_, &buffer_[at + 16]);
  Store32(at + 24, 100);
  Store32(at + 28, type);
  StoreText(at + 32, w1_, user);
  std::vector<uint8_t> field(w2_, 0);
  // A longer detail is cut to the field and a shorter one padded with zeros; a null pointer or a
  // length of 0 or less gives an all-zero field.
  const size_t n = detail && detailLength > 0 ? std::min<size_t>(w2_, size_t(detailLength)) : 0;
  if (n) std::memcpy(field.data(), detail, n);
  // The caller passes host order; converting the local copy leaves the caller's bytes as they
  // were.
  ConvertDetail(field, type, big_);
  if (!field.empty()) std::memcpy(&buffer_[at + 32 + w1_], field.data(), field.size());
  modified_ = true;
  IndexHeads();
}

// --- sign-in block ----------------------------------------------------------------------------

void CKTASigninBlock::Reset() {
  CKTADVBlock::Reset();
  w1_ = w2_ = count_ = entrySize_ = 0;
}

int CKTASigninBlock::Validate() {
  if (valid_ < 40 || !HeaderPasses()) return 1;
  const ByteReader f = Fields();
  const uint64_t w1 = f.u32At(16), w2 = f.u32At(20), count = f.u32At(24), entry = f.u32At(28);
  // Requires room for 8 leading bytes, both texts and the time stamp, which also keeps entry from
  // being 0 in the division below.
  if (entry < 8 + w1 + w2 + kKtaStampSize) return 1;
  if (count > (valid_ - 40) / entry || count * entry + 40 != valid_) return 1;
  w1_ = uint32_t(w1);
  w2_ = uint32_t(w2);
  count_ = uint32_t(count);
  entrySize_ = uint32_t(entry);
  return 0;
}

bool CKTASigninBlock::Entry(int32_t index, SKtaSignature* signature) const {
  if (index < 0 || index >= Count()) return false;
  const ByteReader f = Fields();
  const size_t o = EntryOffset(index);
  signature->result = f.i32At(o);
  CopyField(f, o + 8, w1_, signature->name, sizeof signature->name);
  CopyField(f, o + 8 + w1_, w2_, signature->comment, sizeof signature->comment);
  signature->time = KtaStampAt(f, o + 8 + size_t{w1_} + w2_, form_);
  return true;
}

// The index is not checked here; it must lie between 0 and Count() - 1.
int32_t CKTASigninBlock::ResultOf(int32_t index) const { return Fields().i32At(EntryOffset(index)); }

// Neither the index nor the old result is checked, so the caller must make sure that the entry
// exists and is unsigned. Bytes 4 to 7 of the entry stay as stored.
void CKTASigninBlock::Sign(int32_t index, int32_t result, int64_t seconds, const char* name, const char* comment) {
  const size_t o = EntryOffset(index);
  Store32(o, static_cast<uint32_t>(result));
  StoreText(o + 8, w1_, name);
  StoreText(o + 8 + w1_, w2_, comment);
  EncodeKtaStamp({seconds, 0}, big_, form_, &buffer_[o + 8 + size_t{w1_} + w2_]);
  modified_ = true;
}

// --- manager block ----------------------------------------------------------------------------

void CKTAMgrBlock::Reset() {
  CKTADVBlock::Reset();
  l1_ = l2_ = l3_ = servers_ = 0;
}

int CKTAMgrBlock::Validate() {
  if (!HeaderPasses() || valid_ < 30) return 1;
  const ByteReader f = Fields();
  // The texts follow one another with their own lengths; each is checked against what
  // remains before the CRC before the next field is looked for behind it.
  const uint64_t end = valid_ - 2;
  // With lengths 5, 3 and 4, the first text lies at 28, the second length at 33 and its text at
  // 37, the third length at 40 and its text at 44, the server count at 56 and the server table at
  // 60.
  const uint64_t l1 = f.u32At(24);
  if (28 + l1 + 4 > end) return 1;
  const uint64_t l2 = f.u32At(28 + size_t(l1));
  if (32 + l1 + l2 + 4 > end) return 1;
  const uint64_t l3 = f.u32At(32 + size_t(l1 + l2));
  const uint64_t texts = l1 + l2 + l3;
  if (48 + texts > end) return 1;
  const uint64_t servers = f.u32At(44 + size_t(texts));
  // Unlike the other tables, this one need not fill the block exactly; bytes may remain between
  // the last 136-byte server entry and the CRC.
  if (servers > (end - 48 - texts) / 136) return 1;
  l1_ = uint32_t(l1);
  l2_ = uint32_t(l2);
  l3_ = uint32_t(l3);
  servers_ = uint32_t(servers);
  return 0;
}

bool CKTAMgrBlock::PasswordServer(int32_t index, SKtaPasswordServer* server) const {
  if (index < 0 || index >= PasswordServerCount()) return false;
  const ByteReader f = Fields();
  const size_t o = 48 + size_t{l1_} + l2_ + l3_ + 136 * size_t(index);
  server->value = f.u32At(o);
  CopyField(f, o + 8, 128, server->text, sizeof server->text);
  return true;
}

// --- data block -------------------------------------------------------------------------------

void CKTADataBlock::Reset() {
  CKTADVBlock::Reset();
  layout_ = KtaImageLayout{};
}

int CKTADataBlock::Validate() {
  if (valid_ <= 15 || !HeaderPasses()) return 1;
  // The walk fills layout_, on which the CRC methods and View depend. If it fails, Read's Reset
  // clears whatever it had set.
  return WalkKtaImage(Image(), big_, KtaImageRules{true, false}, layout_).ok() ? 0 : 1;
}

bool CKTADataBlock::CheckCrc() const {
  // Every section is checked against its own CRC, and the first mismatch decides.
  for (const KtaSpan& s : KtaCrcSections(layout_))
    if (!KtaSectionCrcMatches(Image(), s)) return false;
  return true;
}

void CKTADataBlock::UpdateCrc() {
  const std::span<uint8_t> image(buffer_.data() + kKtaBlockHeaderSize, valid_ - kKtaBlockHeaderSize);
  for (const KtaSpan& s : KtaCrcSections(layout_)) KtaStoreSectionCrc(image, s);
}

KtaImageView CKTADataBlock::View() const { return KtaImageView(Image(), layout_, big_, form_); }

// --- configuration header block ---------------------------------------------------------------

int CKTACfgHeaderBlock::Validate() {
  if (valid_ <= 40 || !HeaderPasses()) return 1;
  // The length must account for the block exactly: 60 fits only a block of 100 bytes.
  return uint64_t{Fields().u32At(20)} + 40 == valid_ ? 0 : 1;
}

}  // namespace ost
