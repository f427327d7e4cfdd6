// The list entries of the viewer's settings files and the records they share with the data
// document: the 312-byte mark (an 8-byte list header and the mark's 304-byte record), the
// 688-byte mark note, the 144-byte range comment, the 16-byte image mark, the 536-byte link
// header and the 44-byte window placement.
//
// Each entry has an encoder and a decoder working on exactly its stored size. Encoders write
// the current format word into every entry that carries one and zero into every byte the
// layout leaves unused; texts are cut to their field less one unit and zero-terminated.
// Decoders read texts up to their field's end when a field lacks its terminator.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/WinTypes.h"

namespace ost {

// --- Mark (312 bytes; the mark's own record is the 304 bytes after the list header) -------

inline constexpr size_t kSettingMarkSize = 312;
inline constexpr size_t kMarkRecordSize = 304;
inline constexpr size_t kMarkFirstTextUnits = 32;
inline constexpr size_t kMarkSecondTextUnits = 72;

// The values a to i are fields of the editable mark that the file carries unchanged.
struct SSettingMark {
  uint32_t valueA = 0;
  uint32_t valueB = 0;
  uint32_t valueC = 0;
  int64_t time = 0;  // whole seconds
  uint32_t milliseconds = 0;
  uint32_t valueD = 0;
  int64_t dataNumber = 0;  // relative to the first data number of the saved range
  std::u16string firstText;
  std::u16string secondText;
  uint32_t valueE = 0;
  uint32_t valueF = 0;
  uint32_t valueG = 0;
  uint32_t kind = 0;  // 1 viewer mark, other values recorder marks
  int64_t secondTime = 0;
  uint32_t secondMilliseconds = 0;
  uint32_t valueH = 0;
  uint32_t textColor = 0;
  uint32_t color = 0;
  uint32_t valueI = 0;
  friend bool operator==(const SSettingMark&, const SSettingMark&) = default;
};

void EncodeSettingMark(const SSettingMark& mark, std::span<uint8_t, kSettingMarkSize> out);
SSettingMark DecodeSettingMark(std::span<const uint8_t, kSettingMarkSize> in);
// The mark's own 304-byte record (the list entry without its 8-byte list header).
void EncodeMarkRecord(const SSettingMark& mark, std::span<uint8_t, kMarkRecordSize> out);
SSettingMark DecodeMarkRecord(std::span<const uint8_t, kMarkRecordSize> in);

// --- Mark note (688 bytes) ---------------------------------------------------------------

inline constexpr size_t kSettingMarkNoteSize = 688;
inline constexpr size_t kMarkNoteRecordSize = 680;

struct SSettingMarkNote {
  int32_t group = 0;
  // The note's 680-byte record; its first 8 bytes are its data number (an int64 relative to
  // the first data number of the saved range), the rest belongs to the note.
  std::array<uint8_t, kMarkNoteRecordSize> record{};
  int64_t DataNumber() const;
  void SetDataNumber(int64_t dataNumber);
  friend bool operator==(const SSettingMarkNote&, const SSettingMarkNote&) = default;
};

void EncodeSettingMarkNote(const SSettingMarkNote& note, std::span<uint8_t, kSettingMarkNoteSize> out);
SSettingMarkNote DecodeSettingMarkNote(std::span<const uint8_t, kSettingMarkNoteSize> in);

// --- Range comment (144 bytes) -----------------------------------------------------------

inline constexpr size_t kSettingRangeCommentSize = 144;
inline constexpr size_t kRangeCommentTextUnits = 56;

struct SSettingRangeComment {
  int32_t group = 0;
  int64_t start = 0;  // data numbers relative to the first data number of the saved range
  int64_t end = 0;
  int64_t third = 0;  // the comment record's third value, kept unchanged
  std::u16string text;
  friend bool operator==(const SSettingRangeComment&, const SSettingRangeComment&) = default;
};

void EncodeSettingRangeComment(const SSettingRangeComment& comment, std::span<uint8_t, kSettingRangeCommentSize> out);
SSettingRangeComment DecodeSettingRangeComment(std::span<const uint8_t, kSettingRangeCommentSize> in);

// --- Image mark (16 bytes) ---------------------------------------------------------------

inline constexpr size_t kSettingImageMarkSize = 16;

struct SSettingImageMark {
  uint16_t kind = 1;      // written as 1 for kind 1 and 2 for every other kind
  int16_t subNumber = 0;  // the low 16 bits of the image's sub number
  int64_t imageNumber = 0;
  friend bool operator==(const SSettingImageMark&, const SSettingImageMark&) = default;
};

void EncodeSettingImageMark(const SSettingImageMark& image, std::span<uint8_t, kSettingImageMarkSize> out);
SSettingImageMark DecodeSettingImageMark(std::span<const uint8_t, kSettingImageMarkSize> in);

// --- Link header (536 bytes) -------------------------------------------------------------

inline constexpr size_t kSettingLinkHeaderSize = 536;
inline constexpr size_t kLinkFileNameUnits = 260;

struct SSettingLinkHeader {
  int32_t joinNext = 0;      // how many times the next file of the chain is joined
  int32_t joinPrevious = 0;  // how many times the previous file is joined before the first
  std::u16string fileName;   // the chain's first data file, without folder
  friend bool operator==(const SSettingLinkHeader&, const SSettingLinkHeader&) = default;
};

void EncodeSettingLinkHeader(const SSettingLinkHeader& link, std::span<uint8_t, kSettingLinkHeaderSize> out);
SSettingLinkHeader DecodeSettingLinkHeader(std::span<const uint8_t, kSettingLinkHeaderSize> in);

// --- Window placement (44 bytes) ---------------------------------------------------------

inline constexpr size_t kWindowPlacementSize = 44;

void EncodeWindowPlacement(const WINDOWPLACEMENT& placement, std::span<uint8_t, kWindowPlacementSize> out);
WINDOWPLACEMENT DecodeWindowPlacement(std::span<const uint8_t, kWindowPlacementSize> in);

}  // namespace ost
