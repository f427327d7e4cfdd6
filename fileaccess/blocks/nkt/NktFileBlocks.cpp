/*
 * Reads the blocks that describe a file as a whole, from its format and identifier to its batch
 * data. Field tables name the numbers to convert between file and host order; text and single
 * bytes are left out of them. Simple getters read one field at a fixed offset, while the
 * structured ones fill a local value, check the reader once and only then assign the result. Texts
 * come back as string views rather than copies, so they depend on the storage behind them. SetKey
 * is the one method here that changes a body.
 */
#include "fileaccess/blocks/nkt/NktFileBlocks.h"

namespace ost {
namespace {

constexpr SNktField kCommonFileFmtFields[] = {{8, ENktField::k32}, {12, ENktField::k32}};
constexpr SNktField kFileInfoFields[] = {{0, ENktField::kGuid}};
// Bytes 4 to 11 hold the two daylight saving rules as single bytes and need no conversion.
constexpr SNktField kTimeZoneFields[] = {{0, ENktField::k32}, {12, ENktField::k32}};
// Shared by the file attribute and encryption information blocks, whose first word is the only
// number converted.
constexpr SNktField kFirstWordFields[] = {{0, ENktField::k32}};
constexpr SNktField kStartStopFields[] = {{0, ENktField::kGuid}, {16, ENktField::k64}, {24, ENktField::k64},
                                          {32, ENktField::k64},  {40, ENktField::k16}, {42, ENktField::k16},
                                          {44, ENktField::k16},  {46, ENktField::k16}};
// The last three entries are the times of the comments, 120 bytes apart at 1928, 2048 and 2168.
// They must follow kCommentOffset and kCommentSize if the layout changes.
constexpr SNktField kBatchFields[] = {{0, ENktField::k32},
                                      {4, ENktField::k32},
                                      {1928, ENktField::kTime},
                                      {1928 + 120, ENktField::kTime},
                                      {1928 + 240, ENktField::kTime}};

}  // namespace

// --- common file format ----------------------------------------------------------------------

std::span<const SNktField> CNKTCommonFileFmtBlock::FixedFields() const { return kCommonFileFmtFields; }

int CNKTCommonFileFmtBlock::GetFormatValue1(uint32_t& value) const { return Field(8, value); }

int CNKTCommonFileFmtBlock::GetBody(const uint8_t*& body) const {
  // The pointer leads into the block's own view and is set to null on failure, so an old value
  // cannot be used by mistake.
  body = HasView() ? View().data() : nullptr;
  return body ? kBlockOk : kBlockBadArgument;
}

// --- file information ------------------------------------------------------------------------

std::span<const SNktField> CNKTFileInfoBlock::FixedFields() const { return kFileInfoFields; }

int CNKTFileInfoBlock::GetFileGuid(SNKTGuid& guid) const { return Field(0, guid); }

// --- time zone -------------------------------------------------------------------------------

std::span<const SNktField> CNKTTimeZoneInfoBlock::FixedFields() const { return kTimeZoneFields; }

int CNKTTimeZoneInfoBlock::GetTimeZone(SNKTTimeZone& zone) const {
  const ByteReader v = View();
  SNKTTimeZone z;
  z.bias = v.i32At(0);
  v.bytesAt(4, z.standard.data(), 4);
  v.bytesAt(8, z.daylight.data(), 4);
  z.further = v.u32At(12);
  // One check covers the four reads above, and the caller's zone is not touched unless they all
  // succeeded.
  if (!v.ok()) return kBlockBadArgument;
  zone = z;
  return kBlockOk;
}

// --- file attribute --------------------------------------------------------------------------

std::span<const SNktField> CNKTFileAttributeBlock::FixedFields() const { return kFirstWordFields; }

bool CNKTFileAttributeBlock::IsSecured() const {
  uint32_t bits = 0;
  // A failed read gives the same answer as a clear bit. Other bits do not matter: 3 is secured, 2
  // is not.
  return Field(0, bits) == kBlockOk && (bits & 1u) != 0;
}

// --- start/stop information ------------------------------------------------------------------

std::span<const SNktField> CNKTStartStopInfoBlock::FixedFields() const { return kStartStopFields; }

int CNKTStartStopInfoBlock::GetRecordingGuid(SNKTGuid& guid) const { return Field(0, guid); }

int CNKTStartStopInfoBlock::GetStartCause(int& cause) const {
  uint16_t v = 0;
  const int r = Field(44, v);
  // The 16-bit value is widened without a sign, so 0xFFFF becomes 65535 and not -1. On failure the
  // caller's value is kept.
  if (r == kBlockOk) cause = v;
  return r;
}

int CNKTStartStopInfoBlock::GetStopCause(int& cause) const {
  uint16_t v = 0;
  const int r = Field(46, v);
  if (r == kBlockOk) cause = v;
  return r;
}

// --- encryption information ------------------------------------------------------------------

std::span<const SNktField> CNKTEncryptionInfoBlock::FixedFields() const { return kFirstWordFields; }

int CNKTEncryptionInfoBlock::GetKey(uint32_t& key) const { return Field(0, key); }

int CNKTEncryptionInfoBlock::SetKey(uint32_t key) {
  ByteWriter v = MutableView();
  // The block is marked modified only after the write succeeded.
  if (!v.u32At(0, key).ok()) return kBlockBadArgument;
  SetModified();
  return kBlockOk;
}

// --- batch information -----------------------------------------------------------------------

std::span<const SNktField> CNKTBatchInfoBlock::FixedFields() const { return kBatchFields; }

int CNKTBatchInfoBlock::GetBatchKind(uint32_t& kind) const { return Field(0, kind); }

int CNKTBatchInfoBlock::GetLotNumber(uint32_t& lot) const { return Field(4, lot); }

int CNKTBatchInfoBlock::GetBatchName(std::string_view& name) const {
  const ByteReader v = View();
  // The name takes whatever follows the fixed part: a body of 2300 bytes leaves 12 for it. The
  // subtraction relies on the minimum size set by RecordSizeRule. A block without a view gives an
  // empty name and still kBlockOk.
  name = HasView() ? NktTrimmedFieldTextAt(v, kFixedSize, DataBytes() - kFixedSize) : std::string_view();
  return kBlockOk;
}

int CNKTBatchInfoBlock::GetTextField(int index, SNKTBatchTextField& field) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || index >= kTextFields) return kBlockIndex;
  // The last field, index 23, starts at 8 + 23 * 80 = 1848 and ends at 1928, exactly where the
  // comments begin. The index is checked first because a negative one would wrap in the cast.
  const ByteReader f = View().subAt(kTextFieldOffset + static_cast<uint32_t>(index) * kTextFieldSize, kTextFieldSize);
  const std::string_view title = NktFieldTextAt(f, 0, 32), text = NktFieldTextAt(f, 32, 48);
  if (!f.ok()) return kBlockBadArgument;
  field.title = title;
  field.text = text;
  return kBlockOk;
}

int CNKTBatchInfoBlock::GetBatchComment(int index, SNKTBatchComment& comment) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || index >= kComments) return kBlockIndex;
  // Index 2 starts at 1928 + 2 * 120 = 2168 and ends at 2288, the end of the fixed part. Each
  // comment is 16 bytes of time, 24 of title and 80 of text.
  const ByteReader c = View().subAt(kCommentOffset + static_cast<uint32_t>(index) * kCommentSize, kCommentSize);
  SNKTBatchComment out;
  out.time = NktTimeAt(c, 0);
  out.title = NktFieldTextAt(c, 16, 24);
  out.text = NktFieldTextAt(c, 40, 80);
  if (!c.ok()) return kBlockBadArgument;
  comment = out;
  return kBlockOk;
}

}  // namespace ost
