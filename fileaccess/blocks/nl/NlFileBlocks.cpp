/*
 * Decodes the link, comment, batch and message bodies of an NL file, some of whose layouts depend
 * on the block version. A body gets a view only if its size meets the block's record rule, and the
 * getters work on that view. Messages of different versions are brought into one 172-byte record.
 * The marks block reaches its messages through a list of child pointers that Read builds, so Read
 * has to succeed before messages can be fetched.
 */
#include "fileaccess/blocks/nl/NlFileBlocks.h"

#include "fileaccess/ReaderHelpers.h"

namespace ost {
namespace {

constexpr SNktField kFileLinkFields[] = {{0, ENktField::kGuid}, {16, ENktField::kGuid}, {32, ENktField::k16}};

// The message fields converted when the group field is a 64-bit mask, and when it is a 32-bit
// number followed by 4 raw bytes.
constexpr SNktField kMessageMaskFields[] = {{0, ENktField::kTime}, {16, ENktField::kTime},    {32, ENktField::k64},
                                            {40, ENktField::k64},  {48, ENktField::kDataPos}, {60, ENktField::kDataPos},
                                            {96, ENktField::k16}};
// Differs from the mask table only at 40. The number fills four bytes, so an eight-byte conversion
// would move it into bytes 44-47.
constexpr SNktField kMessageNumberFields[] = {
    {0, ENktField::kTime},     {16, ENktField::kTime},    {32, ENktField::k64}, {40, ENktField::k32},
    {48, ENktField::kDataPos}, {60, ENktField::kDataPos}, {96, ENktField::k16}};

constexpr uint32_t kMessageGroup = 40, kMessageUser = 72, kMessageUserSize = 24;
constexpr uint32_t kMessageText = 104, kMessageTextSize = 68;

// Copies the text of a field as a string: at most width - 1 bytes up to its NUL; the rest of the
// destination stays as it is (zero).
void CopyFieldString(ByteWriter& to, const ByteReader& from, size_t at, size_t width) {
  // One byte is held back for the NUL: of the 24-byte user field at 72, at most 23 bytes are
  // copied and byte 95 stays zero.
  const std::string_view text = NktFieldTextAt(from, at, width - 1);
  to.bytesAt(at, text.data(), text.size());
}

// The group number of a mask record field: its lowest set bit, -1 for 0 and all ones; the
// following 4 bytes zero.
void StoreGroupFromMask(ByteWriter& record, const ByteReader& body) {
  record.u32At(kMessageGroup, static_cast<uint32_t>(LowestSetBit(body.u64At(kMessageGroup))));
  record.u32At(kMessageGroup + 4, 0);
}

}  // namespace

// --- file link -------------------------------------------------------------------------------

std::span<const SNktField> CNLFileLinkInfoBlock::FixedFields() const { return kFileLinkFields; }

int CNLFileLinkInfoBlock::GetLinkFlag(int& flag) const {
  uint16_t stored = 0;
  const int r = Field(32, stored);
  // The unsigned 16 bits widen to 0 to 65535, so the flag is never negative.
  if (r == kBlockOk) flag = stored;
  return r;
}

int CNLFileLinkInfoBlock::GetLinkId(int which, SNKTGuid& id) const {
  if (!HasView()) return kBlockBadArgument;
  if (which != 0 && which != 1) return kBlockIndex;
  return Field(16 * which, id);
}

// --- file comments ---------------------------------------------------------------------------

CNLFileCommentBlock::SLayout CNLFileCommentBlock::Layout() const {
  // An entry is its title plus its text: 56 + 200 = 256 in the older layout, 68 + 260 = 328 in the
  // newer one.
  if (!NktVersionAtLeast(GetVersion(), 0x01010101)) return {256, 56, 200};
  return {328, 68, 260};
}

// Eight entries need 2048 bytes in the older layout and 2624 in the newer one.
SRecordSize CNLFileCommentBlock::RecordSizeRule() const { return RecordOfAtLeast(kEntries * Layout().entrySize); }

int CNLFileCommentBlock::GetCount(int& count) const {
  if (!HasView()) return kBlockBadArgument;
  count = kEntries;
  return kBlockOk;
}

int CNLFileCommentBlock::GetEntry(int index, SNLFileComment& entry) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || index >= kEntries) return kBlockIndex;
  const SLayout l = Layout();
  // In the 328-byte layout entry 2 starts at 656 and its text at 656 + 68 = 724.
  const ByteReader e = View().subAt(static_cast<size_t>(index) * l.entrySize, l.entrySize);
  const SNLFileComment read{NktTrimmedFieldTextAt(e, 0, l.titleSize),
                            NktTrimmedFieldTextAt(e, l.titleSize, l.textSize)};
  if (!e.ok()) return kBlockBadArgument;
  entry = read;
  return kBlockOk;
}

// --- batch information -----------------------------------------------------------------------

namespace {
// The areas join without gaps: 8 + 24 * 232 = 5576, where the comments begin, and 5576 + 3 * 304 =
// 6488, the fixed size. A changed stride or count moves what follows.
constexpr uint32_t kFieldTitle = 8, kFieldText = 96, kFieldStride = 232;
constexpr uint32_t kFieldTitleSize = 88, kFieldTextSize = 144;
constexpr uint32_t kCommentTime = 5576, kCommentTitle = 5592, kCommentText = 5616, kCommentStride = 304;
constexpr uint32_t kCommentTitleSize = 24, kCommentTextSize = 264;
}  // namespace

int CNLBatchInfoBlock::GetBatchKind(int32_t& kind) const {
  const int r = Field(0, kind);
  return r != kBlockOk || kind < 0 ? kBlockBadArgument : kBlockOk;
}

int CNLBatchInfoBlock::GetLotNumber(int32_t& lot) const { return Field(4, lot); }

int CNLBatchInfoBlock::GetBatchName(std::string_view& name) const {
  if (!HasView()) return kBlockBadArgument;
  // The view needs at least 6488 bytes, so this unsigned difference can't wrap; a body of 6500
  // bytes leaves 12 for the name.
  name = NktTrimmedFieldTextAt(View(), kFixedSize, DataBytes() - kFixedSize);
  return kBlockOk;
}

int CNLBatchInfoBlock::GetTextField(int index, SNKTBatchTextField& field) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || index >= kTextFields) return kBlockIndex;
  const ByteReader v = View();
  const size_t at = static_cast<size_t>(index) * kFieldStride;
  const SNKTBatchTextField read{NktTrimmedFieldTextAt(v, kFieldTitle + at, kFieldTitleSize),
                                NktTrimmedFieldTextAt(v, kFieldText + at, kFieldTextSize)};
  if (!v.ok()) return kBlockBadArgument;
  field = read;
  return kBlockOk;
}

int CNLBatchInfoBlock::GetBatchComment(int index, SNKTBatchComment& comment) const {
  if (!HasView()) return kBlockBadArgument;
  if (index < 0 || index >= kComments) return kBlockIndex;
  const ByteReader v = View();
  // Comment 2 is 608 bytes on: its time at 6184, title at 6200 and text at 6224, ending at 6488.
  const size_t at = static_cast<size_t>(index) * kCommentStride;
  SNKTBatchComment read;
  read.time = NktTimeAt(v, kCommentTime + at);
  read.title = NktTrimmedFieldTextAt(v, kCommentTitle + at, kCommentTitleSize);
  read.text = NktTrimmedFieldTextAt(v, kCommentText + at, kCommentTextSize);
  if (!v.ok()) return kBlockBadArgument;
  comment = read;
  return kBlockOk;
}

// --- message ---------------------------------------------------------------------------------

std::span<const SNktField> CNLMessageBlock::FixedFields() const {
  // The + 1 turns the test into "above the last mask version": 0x01020100 still takes the 64-bit
  // table, 0x01020101 the 32-bit one.
  return NktVersionAtLeast(GetVersion(), kNlMessageMaskVersion + 1) ? std::span<const SNktField>(kMessageNumberFields)
                                                                    : std::span<const SNktField>(kMessageMaskFields);
}

int CNLMessageBlock::GetMessage(NlMessageRecord& message) const {
  // Zeroed first, so that fields and string tails not copied below read as zero, also when there
  // is no view.
  message.fill(0);
  if (!HasView()) return kBlockBadArgument;
  const ByteReader v = View();
  ByteWriter m = ByteWriter::Over(message);
  const uint32_t version = GetVersion();
  if (!NktVersionAtLeast(version, kNlMessageMaskOnly + 1)) {
    // The oldest layout: the texts as strings, the cause (99) and bytes 101-103 not taken.
    m.bytesAt(0, v.spanAt(0, kMessageGroup));
    StoreGroupFromMask(m, v);
    m.bytesAt(48, v.spanAt(48, kMessageUser - 48));
    CopyFieldString(m, v, kMessageUser, kMessageUserSize);
    m.bytesAt(96, v.spanAt(96, 3));  // kind and byte 98
    m.u8At(100, v.u8At(100));
    CopyFieldString(m, v, kMessageText, kMessageTextSize);
    return kBlockOk;
  }
  m.bytesAt(0, v.spanAt(0, kNlMessageSize));
  // This has to follow the copy of the whole body, which would otherwise put the mask back over
  // the group number.
  if (version == kNlMessageMaskVersion) StoreGroupFromMask(m, v);
  return kBlockOk;
}

// --- marks -----------------------------------------------------------------------------------

int CNLMarksBlock::Read(CBlockInput& input, CBlockFactory& factory) {
  // The list holds plain pointers to blocks that the children own. It is emptied first, so a
  // failed read leaves no pointer to an earlier child in it.
  messages_.clear();
  const int r = TNktCompoundBlock::Read(input, factory);
  if (r != kBlockOk) return r;
  messages_.reserve(Children().size());
  for (const auto& child : Children())
    if (child->GetId() == kNlMessageBlockId) messages_.push_back(child.get());
  return kBlockOk;
}

int CNLMarksBlock::GetMessage(int index, NlMessageRecord& message) const {
  message.fill(0);
  if (index < 0 || static_cast<size_t>(index) >= messages_.size()) return kBlockIndex;
  // The list was filled by id alone, so the class is checked here.
  const auto* block = BlockAs<CNLMessageBlock>(messages_[static_cast<size_t>(index)]);
  return block ? block->GetMessage(message) : kBlockBadArgument;
}

int CNLMarksBlock::GetImageCount(int& count) const {
  count = 0;
  return kBlockNotAvailable;
}

}  // namespace ost
