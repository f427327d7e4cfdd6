#include "fileaccess/blocks/NktFileBlocks.h"

#include <cstring>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

constexpr SNktField kCommonFileFmtFields[] = {{8, ENktField::k32}, {12, ENktField::k32}};
constexpr SNktField kFileInfoFields[] = {{0, ENktField::kGuid}};
constexpr SNktField kTimeZoneFields[] = {{0, ENktField::k32}, {12, ENktField::k32}};
constexpr SNktField kFirstWordFields[] = {{0, ENktField::k32}};
constexpr SNktField kStartStopFields[] = {{0, ENktField::kGuid}, {16, ENktField::k64}, {24, ENktField::k64},
                                          {32, ENktField::k64}, {40, ENktField::k16}, {42, ENktField::k16},
                                          {44, ENktField::k16}, {46, ENktField::k16}};
constexpr SNktField kBatchFields[] = {{0, ENktField::k32},
                                      {4, ENktField::k32},
                                      {1928, ENktField::kTime},
                                      {1928 + 120, ENktField::kTime},
                                      {1928 + 240, ENktField::kTime}};

}  // namespace

// --- common file format ----------------------------------------------------------------------

std::span<const SNktField> CNKTCommonFileFmtBlock::FixedFields() const { return kCommonFileFmtFields; }

int CNKTCommonFileFmtBlock::GetFormatValue1(uint32_t& value) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  value = LoadLE32(v + 8);
  return kBlockOk;
}

int CNKTCommonFileFmtBlock::GetBody(const uint8_t*& body) const {
  body = View();
  return body ? kBlockOk : kBlockBadArgument;
}

// --- file information ------------------------------------------------------------------------

std::span<const SNktField> CNKTFileInfoBlock::FixedFields() const { return kFileInfoFields; }

int CNKTFileInfoBlock::GetFileGuid(SNKTGuid& guid) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  guid = LoadNktGuid(v);
  return kBlockOk;
}

// --- time zone -------------------------------------------------------------------------------

std::span<const SNktField> CNKTTimeZoneInfoBlock::FixedFields() const { return kTimeZoneFields; }

int CNKTTimeZoneInfoBlock::GetTimeZone(SNKTTimeZone& zone) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  zone.bias = static_cast<int32_t>(LoadLE32(v));
  std::memcpy(zone.standard.data(), v + 4, 4);
  std::memcpy(zone.daylight.data(), v + 8, 4);
  zone.further = LoadLE32(v + 12);
  return kBlockOk;
}

// --- file attribute --------------------------------------------------------------------------

std::span<const SNktField> CNKTFileAttributeBlock::FixedFields() const { return kFirstWordFields; }

bool CNKTFileAttributeBlock::IsSecured() const {
  const uint8_t* v = View();
  return v && (LoadLE32(v) & 1u) != 0;
}

// --- start/stop information ------------------------------------------------------------------

std::span<const SNktField> CNKTStartStopInfoBlock::FixedFields() const { return kStartStopFields; }

int CNKTStartStopInfoBlock::GetRecordingGuid(SNKTGuid& guid) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  guid = LoadNktGuid(v);
  return kBlockOk;
}

int CNKTStartStopInfoBlock::Load64At(uint32_t offset, int64_t& value) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  value = static_cast<int64_t>(LoadLE64(v + offset));
  return kBlockOk;
}

int CNKTStartStopInfoBlock::Load16At(uint32_t offset, uint16_t& value) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  value = LoadLE16(v + offset);
  return kBlockOk;
}

int CNKTStartStopInfoBlock::GetStartCause(int& cause) const {
  uint16_t v = 0;
  const int r = Load16At(44, v);
  if (r == kBlockOk) cause = v;
  return r;
}

int CNKTStartStopInfoBlock::GetStopCause(int& cause) const {
  uint16_t v = 0;
  const int r = Load16At(46, v);
  if (r == kBlockOk) cause = v;
  return r;
}

// --- encryption information ------------------------------------------------------------------

std::span<const SNktField> CNKTEncryptionInfoBlock::FixedFields() const { return kFirstWordFields; }

int CNKTEncryptionInfoBlock::GetKey(uint32_t& key) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  key = LoadLE32(v);
  return kBlockOk;
}

int CNKTEncryptionInfoBlock::SetKey(uint32_t key) {
  uint8_t* v = MutableView();
  if (!v) return kBlockBadArgument;
  StoreLE32(v, key);
  SetModified();
  return kBlockOk;
}

// --- batch information -----------------------------------------------------------------------

std::span<const SNktField> CNKTBatchInfoBlock::FixedFields() const { return kBatchFields; }

int CNKTBatchInfoBlock::GetBatchKind(uint32_t& kind) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  kind = LoadLE32(v);
  return kBlockOk;
}

int CNKTBatchInfoBlock::GetLotNumber(uint32_t& lot) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  lot = LoadLE32(v + 4);
  return kBlockOk;
}

int CNKTBatchInfoBlock::GetBatchName(std::string_view& name) const {
  const uint8_t* v = View();
  name = v ? NktTrimmedFieldText(v + kFixedSize, DataBytes() - kFixedSize) : std::string_view();
  return kBlockOk;
}

int CNKTBatchInfoBlock::GetTextField(int index, SNKTBatchTextField& field) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (index < 0 || index >= kTextFields) return kBlockIndex;
  const uint8_t* f = v + kTextFieldOffset + static_cast<uint32_t>(index) * kTextFieldSize;
  field.title = NktFieldText(f, 32);
  field.text = NktFieldText(f + 32, 48);
  return kBlockOk;
}

int CNKTBatchInfoBlock::GetBatchComment(int index, SNKTBatchComment& comment) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (index < 0 || index >= kComments) return kBlockIndex;
  const uint8_t* c = v + kCommentOffset + static_cast<uint32_t>(index) * kCommentSize;
  comment.time = LoadNktTime(c);
  comment.title = NktFieldText(c + 16, 24);
  comment.text = NktFieldText(c + 40, 80);
  return kBlockOk;
}

}  // namespace ost
