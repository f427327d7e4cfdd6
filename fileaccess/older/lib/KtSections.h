// The user table (section type 1), parameter data (2), operation log (3), signatures (6), the
// type-10 records and the holder of the data image (4, 5) of the secured sectioned container.
// Numbers are big-endian and texts 8-bit without a terminating zero; a counted section keeps its
// CRC right behind its last record, the parameter section in its last two bytes.
//
// User table                          Operation log
//   0  u16  number of users             0  u16/u32 number of records (16-bit for form 0)
//   2  u8   user-management flag        4  u8      form: 0 44-byte, 1 64-byte records
//   3  u8   form: >= 2 40-byte records  8          records, then the CRC
//   8       records, then the CRC
//
// Signature table                     Type-10 section
//   0  u16  number of records           0  u16  number of records
//   8       128-byte records, CRC       8       32-byte records, CRC
//
// Only what the viewer changes is written: a user marked invalid, a record appended to the log (or
// a log made for it) and a signature record; the rest of every section is kept as read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileaccess/older/lib/KtSectionBuffer.h"

namespace ost {

inline constexpr size_t kKtUserRecordShort = 36;
inline constexpr size_t kKtUserRecordLong = 40;
inline constexpr size_t kKtLogRecordShort = 44;
inline constexpr size_t kKtLogRecordLong = 64;
inline constexpr size_t kKtSignatureRecordSize = 128;
inline constexpr size_t kKtType10RecordSize = 32;
inline constexpr size_t kKtParameterHeaderSize = 176;
inline constexpr uint8_t kKtUserInvalid = 2;
inline constexpr uint8_t kKtLogCategoryViewer = 4;
inline constexpr uint8_t kKtLogKindUserInvalidated = 32;
inline constexpr size_t kKtUserNameLength = 20;

// --- User table ------------------------------------------------------------------------------

struct SKtUser {
  int32_t kind;
  int32_t level;
  char name[21];
  char secondText[9];  // the user's second text: 4 characters in 36-byte records, 8 in 40-byte ones
  int32_t state;       // 2: the user is invalid
  char thirdText[9];   // the user's third text: 6 or 8 characters
};

class KtUserTable final : public KtSectionBuffer {
 public:
  int Parse();
  int Count() const { return static_cast<int>(count_); }
  int ManagementFlag() const { return Fields().u8At(2); }
  size_t RecordSize() const { return Fields().u8At(3) >= 2 ? kKtUserRecordLong : kKtUserRecordShort; }
  // Kind, level, name and the two texts (converted, trailing blanks kept) and the state.
  int GetUser(int index, SKtUser* user) const;
  // Kind and level only.
  int GetUserForCheck(int index, int* kind, int* level) const;
  // Copies the user's name (20 characters and a zero), sets the state to invalid and writes the
  // table's CRC.
  int Invalidate(int index, char name[21]);

 private:
  void ClearParsed() override { count_ = 0; }
  size_t count_ = 0;
};

// --- Parameter data --------------------------------------------------------------------------

// The fields named by their offset are read as the header holds them, but no caller uses them and
// their meaning is not recorded, so their offset is their name.
struct SKtParameterHeader {
  uint32_t familyFlags;  // 0x07040008 KT100P, 0x08040008 KT200P
  uint16_t value8;       // unused (see above)
  char identification[17];
  uint32_t lookupKey;  // the value by which a parameter file is looked for
  char text64[65];     // unused (see above)
  int8_t byte128;      // unused (see above)
  int8_t byte129;      // unused (see above)
  char text130[21];    // unused (see above)
  int64_t time;
  int32_t eighths;
  char text160[17];  // unused (see above)
  uint32_t valueA;   // the container info's values, filled by the sectioned file object
  uint32_t valueB;
};

class KtParameterSection final : public KtSectionBuffer {
 public:
  int Parse();
  int GetHeader(SKtParameterHeader* header) const;
};

// --- Operation log ---------------------------------------------------------------------------

struct SKtLogRecord {
  int64_t time;
  int32_t eighths;
  uint32_t sequence;
  uint32_t detailInt0;  // the operation-log record's first detail number
  uint32_t detailInt1;  // its second detail number
  int32_t category;
  int32_t kind;
  char userName[21];
  int32_t longForm;    // the fields below are filled for 64-byte records only
  uint32_t value44;    // unused: no caller reads it and its meaning is not recorded
  uint8_t detail[14];  // 13 bytes and a terminating zero
};

class KtOperationLog final : public KtSectionBuffer {
 public:
  int Parse();
  int Count() const { return static_cast<int>(count_); }
  // 44 or 64; 0 for a form the log does not know (it reads as empty).
  size_t RecordSize() const;
  int GetRecord(int index, SKtLogRecord* record) const;
  // Appends a record copied from the last one with the time `now` (seconds since 1970), the next
  // sequence number, the category of the viewer, the kind and the user name; *newSize receives
  // the section's new size. 2 when the form is unknown or a 16-bit count is full.
  int Append(uint8_t kind, const char* userName, int64_t now, uint32_t* newSize);
  // False when Append would refuse (a form the log does not know, or a full 16-bit count).
  bool CanAppend() const;
  // Makes a log of one 64-byte record (section size 74).
  int Create(uint8_t kind, const char* userName, int64_t now, uint32_t* newSize);

 private:
  void ClearParsed() override { count_ = 0; }
  size_t count_ = 0;
};

// --- Signatures ------------------------------------------------------------------------------

struct SKtSignature {
  int32_t kind;
  char signer[21];
  char text1[33];
  int64_t time;
  int32_t eighths;
  char text2[33];
};

class KtSignatureTable final : public KtSectionBuffer {
 public:
  int Parse();
  int Count() const { return static_cast<int>(count_); }
  int GetSignature(int index, SKtSignature* signature) const;
  // Writes record `index`: kind, the user name, text 1 converted into the recorder's character
  // set, the signing time (seconds since 1970) as local time and text 2, each text padded with
  // blanks; then the table's CRC.
  int WriteSignature(int index, int kind, const char* userName, const char* text1, int64_t time, const char* text2);

 private:
  void ClearParsed() override { count_ = 0; }
  size_t count_ = 0;
};

// --- Type-10 records and the data image's bytes ----------------------------------------------

class KtType10Section final : public KtSectionBuffer {
 public:
  int Parse();
  int Count() const { return static_cast<int>(count_); }

 private:
  void ClearParsed() override { count_ = 0; }
  size_t count_ = 0;
};

// Owns the bytes of a data-image section for CKtDataImage, which borrows them.
class KtDataSection final : public KtSectionBuffer {
 public:
  int Parse() { return HasBuffer() ? kKtSectionOk : kKtSectionNoBuffer; }
};

// A section of a type the sectioned file object does not interpret, kept to be written back.
class KtKeptSection final : public KtSectionBuffer {};

// The time of a recorder time record as seconds since 1970 and its eighths byte (-1 and -1 when
// the record holds no time), as the data image hands its times out.
SKtTime KtTimeOfRecord(RecorderTimeRecord record);

}  // namespace ost
