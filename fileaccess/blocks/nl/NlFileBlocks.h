// The file-level blocks of an NL file (the data files of the PC logging software): file link
// information, file comments, batch information, and the marks with their messages. The file
// information, time zone, start/stop information and data blocks are the NKT classes.
//
// The NL bodies convert only some of their fields when the byte-order flag is 0: every double,
// raw byte group and every integer of the batch and file-comment blocks is taken as stored
// (little-endian). Texts are NUL-terminated UTF-8 inside their fields; the accessors hand them
// out with their trailing blanks removed (the message texts as they lie).
//
//   file link 0x03000200 (34 bytes): 0 SNKTGuid; 16 SNKTGuid; 32 uint16 link flag
//   file comments 0x03000300: 8 entries, title + text; 256-byte entries (56 + 200) up to
//     version 0x01010100, 328-byte entries (68 + 260) from 0x01010101
//   batch 0x03003100: 0 int32 kind; 4 int32 lot; 8 + 232 i title (88) and 96 + 232 i text (144),
//     i < 24; 5576 + 304 i SNKTTime, 5592 + 304 i title (24), 5616 + 304 i text (264), i < 3;
//     6488 the batch name to the end
//   marks 0x02002100 (compound) > messages 0x02002300 (172 bytes): 0 SNKTTime; 16 SNKTTime;
//     32 int64 value; 40 group field; 48 2 x SNKTDataPos; 72 user (24); 96 int16 kind; 98 byte;
//     99 int8 cause; 100 byte; 101 3 bytes; 104 text (68)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/nkt/NktBlockBase.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"

namespace ost {

inline constexpr uint32_t kNlFileLinkInfoBlockId = 0x03000200;
inline constexpr uint32_t kNlFileCommentBlockId = 0x03000300;
inline constexpr uint32_t kNlBatchInfoBlockId = 0x03003100;
inline constexpr uint32_t kNlMarksBlockId = 0x02002100;
inline constexpr uint32_t kNlMessageBlockId = 0x02002300;

inline constexpr uint32_t kNlMessageSize = 172;
using NlMessageRecord = std::array<uint8_t, kNlMessageSize>;

// Versions of the message body: up to kNlMessageMaskOnly the group field is a mask and the
// cause is not stored; up to kNlMessageMaskVersion it is a 64-bit mask; above, a 32-bit number.
inline constexpr uint32_t kNlMessageMaskOnly = 0x01010100;
inline constexpr uint32_t kNlMessageMaskVersion = 0x01020100;

class CNLFileLinkInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kSize = 34;

  // The stored 16-bit flag.
  int GetLinkFlag(int& flag) const;
  // Identifier 0 or 1 (kBlockIndex for another).
  int GetLinkId(int which, SNKTGuid& id) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kSize); }
  std::span<const SNktField> FixedFields() const override;
};

struct SNLFileComment {
  std::string_view title;
  std::string_view text;
};

// Nothing is converted. The view needs all eight entries of the version's layout.
class CNLFileCommentBlock final : public TNktSingleBlock<0x01020100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr int kEntries = 8;

  int GetCount(int& count) const;
  int GetEntry(int index, SNLFileComment& entry) const;

 protected:
  SRecordSize RecordSizeRule() const override;

 private:
  struct SLayout {
    uint32_t entrySize, titleSize, textSize;
  };
  SLayout Layout() const;
};

// Nothing is converted. The view needs the fixed part (6488 bytes); the batch name runs from there
// to the end of the data.
class CNLBatchInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 6488;
  static constexpr int kTextFields = 24;
  static constexpr int kComments = 3;

  // kBlockBadArgument for a negative kind (the kind is handed out either way).
  int GetBatchKind(int32_t& kind) const;
  int GetLotNumber(int32_t& lot) const;
  int GetBatchName(std::string_view& name) const;
  static int GetTextFieldCount() { return kTextFields; }
  static int GetBatchCommentCount() { return kComments; }
  int GetTextField(int index, SNKTBatchTextField& field) const;
  int GetBatchComment(int index, SNKTBatchComment& comment) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
};

// A message. A body of any size but 172 bytes is left as it lies and has no view.
class CNLMessageBlock final : public TNktSingleBlock<0x01030100> {
 public:
  using TNktBlock::TNktBlock;

  // The message as a record of the body's layout: the group field reduced to a group number
  // (bytes 40-43; 44-47 zero) where the version stores a mask to be reduced, the cause zero where
  // the version does not store it. kBlockBadArgument without a view.
  int GetMessage(NlMessageRecord& message) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kNlMessageSize); }
  std::span<const SNktField> FixedFields() const override;
};

// The messages among its children, in file order. NL files carry no image marks.
class CNLMarksBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // Reads the children, then indexes the message children.
  int Read(CBlockInput& input, CBlockFactory& factory) override;

  int GetMessageCount() const { return static_cast<int>(messages_.size()); }
  // kBlockIndex outside 0 to count - 1; kBlockBadArgument when the child is not a message block
  // or has no view.
  int GetMessage(int index, NlMessageRecord& message) const;
  // Image queries: not available in this format.
  int GetImageCount(int& count) const;

 private:
  std::vector<const CFileBlock*> messages_;
};

}  // namespace ost
