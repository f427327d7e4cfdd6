#include "fileaccess/blocks/NlFileBlocks.h"

#include <cstring>

#include "fileaccess/ReaderHelpers.h"
#include "foundation/ByteOrder.h"

namespace ost {
namespace {

constexpr SNktField kFileLinkFields[] = {{0, ENktField::kGuid}, {16, ENktField::kGuid}, {32, ENktField::k16}};

// The message fields converted when the group field is a 64-bit mask, and when it is a 32-bit
// number followed by 4 raw bytes.
constexpr SNktField kMessageMaskFields[] = {{0, ENktField::kTime},     {16, ENktField::kTime},
                                            {32, ENktField::k64},      {40, ENktField::k64},
                                            {48, ENktField::kDataPos}, {60, ENktField::kDataPos},
                                            {96, ENktField::k16}};
constexpr SNktField kMessageNumberFields[] = {{0, ENktField::kTime},     {16, ENktField::kTime},
                                              {32, ENktField::k64},      {40, ENktField::k32},
                                              {48, ENktField::kDataPos}, {60, ENktField::kDataPos},
                                              {96, ENktField::k16}};

constexpr uint32_t kMessageGroup = 40, kMessageUser = 72, kMessageUserSize = 24;
constexpr uint32_t kMessageText = 104, kMessageTextSize = 68;

// Copies the text of a field as a string: at most width - 1 bytes up to its NUL; the rest of the
// destination stays as it is (zero).
void CopyFieldString(uint8_t* to, const uint8_t* from, size_t width) {
  const std::string_view text = NktFieldText(from, width - 1);
  std::memcpy(to, text.data(), text.size());
}

// The group number of a mask record field: its lowest set bit, -1 for 0 and all ones; the
// following 4 bytes zero.
void StoreGroupFromMask(uint8_t* record, const uint8_t* body) {
  StoreLE32(record + kMessageGroup, static_cast<uint32_t>(LowestSetBit(LoadLE64(body + kMessageGroup))));
  StoreLE32(record + kMessageGroup + 4, 0);
}

}  // namespace

// --- file link -------------------------------------------------------------------------------

std::span<const SNktField> CNLFileLinkInfoBlock::FixedFields() const { return kFileLinkFields; }

int CNLFileLinkInfoBlock::GetLinkFlag(int& flag) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  flag = LoadLE16(v + 32);
  return kBlockOk;
}

int CNLFileLinkInfoBlock::GetLinkId(int which, SNKTGuid& id) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (which != 0 && which != 1) return kBlockIndex;
  id = LoadNktGuid(v + 16 * which);
  return kBlockOk;
}

// --- file comments ---------------------------------------------------------------------------

CNLFileCommentBlock::SLayout CNLFileCommentBlock::Layout() const {
  if (!NktVersionAtLeast(GetVersion(), 0x01010101)) return {256, 56, 200};
  return {328, 68, 260};
}

bool CNLFileCommentBlock::ViewFits() const { return DataBytes() >= kEntries * Layout().entrySize; }

int CNLFileCommentBlock::GetCount(int& count) const {
  if (!View()) return kBlockBadArgument;
  count = kEntries;
  return kBlockOk;
}

int CNLFileCommentBlock::GetEntry(int index, SNLFileComment& entry) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (index < 0 || index >= kEntries) return kBlockIndex;
  const SLayout l = Layout();
  const uint8_t* e = v + static_cast<size_t>(index) * l.entrySize;
  entry.title = NktTrimmedFieldText(e, l.titleSize);
  entry.text = NktTrimmedFieldText(e + l.titleSize, l.textSize);
  return kBlockOk;
}

// --- batch information -----------------------------------------------------------------------

namespace {
constexpr uint32_t kFieldTitle = 8, kFieldText = 96, kFieldStride = 232;
constexpr uint32_t kFieldTitleSize = 88, kFieldTextSize = 144;
constexpr uint32_t kCommentTime = 5576, kCommentTitle = 5592, kCommentText = 5616, kCommentStride = 304;
constexpr uint32_t kCommentTitleSize = 24, kCommentTextSize = 264;
}  // namespace

int CNLBatchInfoBlock::GetBatchKind(int32_t& kind) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  kind = static_cast<int32_t>(LoadLE32(v));
  return kind < 0 ? kBlockBadArgument : kBlockOk;
}

int CNLBatchInfoBlock::GetLotNumber(int32_t& lot) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  lot = static_cast<int32_t>(LoadLE32(v + 4));
  return kBlockOk;
}

int CNLBatchInfoBlock::GetBatchName(std::string_view& name) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  name = NktTrimmedFieldText(v + kFixedSize, DataBytes() - kFixedSize);
  return kBlockOk;
}

int CNLBatchInfoBlock::GetTextField(int index, SNKTBatchTextField& field) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (index < 0 || index >= kTextFields) return kBlockIndex;
  const size_t at = static_cast<size_t>(index) * kFieldStride;
  field.title = NktTrimmedFieldText(v + kFieldTitle + at, kFieldTitleSize);
  field.text = NktTrimmedFieldText(v + kFieldText + at, kFieldTextSize);
  return kBlockOk;
}

int CNLBatchInfoBlock::GetBatchComment(int index, SNKTBatchComment& comment) const {
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  if (index < 0 || index >= kComments) return kBlockIndex;
  const size_t at = static_cast<size_t>(index) * kCommentStride;
  comment.time = LoadNktTime(v + kCommentTime + at);
  comment.title = NktTrimmedFieldText(v + kCommentTitle + at, kCommentTitleSize);
  comment.text = NktTrimmedFieldText(v + kCommentText + at, kCommentTextSize);
  return kBlockOk;
}

// --- message ---------------------------------------------------------------------------------

std::span<const SNktField> CNLMessageBlock::FixedFields() const {
  return NktVersionAtLeast(GetVersion(), kNlMessageMaskVersion + 1) ? std::span<const SNktField>(kMessageNumberFields)
                                                                    : std::span<const SNktField>(kMessageMaskFields);
}

int CNLMessageBlock::GetMessage(NlMessageRecord& message) const {
  message.fill(0);
  const uint8_t* v = View();
  if (!v) return kBlockBadArgument;
  uint8_t* m = message.data();
  const uint32_t version = GetVersion();
  if (!NktVersionAtLeast(version, kNlMessageMaskOnly + 1)) {
    // The oldest layout: the texts as strings, the cause (99) and bytes 101-103 not taken.
    std::memcpy(m, v, kMessageGroup);
    StoreGroupFromMask(m, v);
    std::memcpy(m + 48, v + 48, kMessageUser - 48);
    CopyFieldString(m + kMessageUser, v + kMessageUser, kMessageUserSize);
    std::memcpy(m + 96, v + 96, 3);  // kind and byte 98
    m[100] = v[100];
    CopyFieldString(m + kMessageText, v + kMessageText, kMessageTextSize);
    return kBlockOk;
  }
  std::memcpy(m, v, kNlMessageSize);
  if (version == kNlMessageMaskVersion) StoreGroupFromMask(m, v);
  return kBlockOk;
}

// --- marks -----------------------------------------------------------------------------------

int CNLMarksBlock::Read(CBlockInput& input, CBlockFactory& factory) {
  messages_.clear();
  const int r = TNktCompoundBlock::Read(input, factory);
  if (r != kBlockOk) return r;
  for (const auto& child : Children())
    if (child->GetId() == kNlMessageBlockId) messages_.push_back(child.get());
  return kBlockOk;
}

int CNLMarksBlock::GetMessage(int index, NlMessageRecord& message) const {
  message.fill(0);
  if (index < 0 || static_cast<size_t>(index) >= messages_.size()) return kBlockIndex;
  const auto* block = dynamic_cast<const CNLMessageBlock*>(messages_[static_cast<size_t>(index)]);
  return block ? block->GetMessage(message) : kBlockBadArgument;
}

int CNLMarksBlock::GetImageCount(int& count) const {
  count = 0;
  return kBlockNotAvailable;
}

}  // namespace ost
