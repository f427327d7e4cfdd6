// Builders of the viewer's settings files and superimposed-display files for tests, fuzz seeds
// and benchmarks. Every byte is laid field by field from the format tables: the 256-byte
// header, the 536-byte link header, the 2,354,000-byte display record with its defaults, the
// list entries, the older header and link header of the maker's older products, the display
// records of the older versions together with the current record each must become, and the
// ".OVD" files of both layouts. Nothing here uses the settings library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/MarkedRecord.h"

namespace ost::test {

inline constexpr size_t kVktRecordSize = 2354000;
inline constexpr size_t kVktRecordBeforeAnalysis = 2339592;

// A UTF-16LE text in a fixed field of `units` units, cut to units - 1 and zero-filled.
void PutText16(ByteWriter& b, size_t at, const std::u16string& text, size_t units);
// The kind text of a file kind, by the builder's own table.
std::u16string VktKindText(uint32_t kind);

// --- header and link header ---------------------------------------------------------------

struct VktHeaderSpec {
  uint32_t kind = 1;
  std::u16string title = u"Ostrevan Settings File";
  std::optional<std::u16string> kindText{};  // the kind's own text when not given
  std::u16string product = u"Ostrevan";
  uint32_t version = 0x03040100;
  uint32_t formatWord = 0x03100100;
};
std::vector<uint8_t> VktHeader(const VktHeaderSpec& spec);

struct VktLinkSpec {
  int32_t joinNext = 0;
  int32_t joinPrevious = 0;
  std::u16string fileName;
};
std::vector<uint8_t> VktLinkHeader(const VktLinkSpec& spec);

// The 208-byte header of the older products (8-bit texts given as bytes).
struct OlderHeaderSpec {
  std::string title{};
  std::string product = "FENEXPLORER";
  std::string kindText = "Display Settings File";
  uint32_t formatWord = 0x01010100;
  uint32_t kind = 1;
  uint32_t version = 0x01000001;
};
std::vector<uint8_t> OlderHeader(const OlderHeaderSpec& spec);
// The 272-byte older link header.
std::vector<uint8_t> OlderLinkHeader(const std::string& name, int32_t joinNext, int32_t joinPrevious,
                                     uint32_t formatWord);

// --- display record -----------------------------------------------------------------------

// The record of a new settings file, every field at its default ("GROUP 1" ... "GROUP 200").
ByteWriter DefaultVktRecord();

// --- list entries -------------------------------------------------------------------------

struct VktMarkSpec {
  uint32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0;
  int64_t time = 0;
  uint32_t milliseconds = 0;
  int64_t dataNumber = 0;
  std::u16string firstText, secondText;
  uint32_t kind = 1;
  int64_t secondTime = 0;
  uint32_t secondMilliseconds = 0;
  uint32_t textColor = 0, color = 0;
};
std::vector<uint8_t> VktMarkEntry(const VktMarkSpec& m);      // 312 bytes
std::vector<uint8_t> VktMarkRecord304(const VktMarkSpec& m);  // the 304 bytes without list header
// 688 bytes: group, data number, then the note's remaining 672 bytes all `fill`.
std::vector<uint8_t> VktMarkNoteEntry(int32_t group, int64_t dataNumber, uint8_t fill);
std::vector<uint8_t> VktRangeCommentEntry(int32_t group, int64_t start, int64_t end, int64_t third,
                                          const std::u16string& text);
std::vector<uint8_t> VktImageMarkEntry(uint16_t kind, int16_t subNumber, int64_t imageNumber);

// --- older display records ----------------------------------------------------------------

// The formats of this program's earlier versions whose display record is converted.
std::vector<uint32_t> OlderVktFormats();
uint32_t OlderVktRecordSize(uint32_t formatWord);
uint32_t OlderVktMarkSize(uint32_t formatWord);

struct OlderVktRecord {
  std::vector<uint8_t> older;            // the record as the version wrote it
  ByteWriter expected = MarkedRecord();  // the first kVktRecordBeforeAnalysis bytes of the current record
};
// An older record whose blocks hold pseudo-random bytes (seeded by the format word) and whose
// counts are the given ones (a format without a range-comment list ignores that count).
OlderVktRecord BuildOlderVktRecord(uint32_t formatWord, int32_t marks = 0, int32_t notes = 0, int32_t images = 0,
                                   int32_t comments = 0);

// --- superimposed-display file --------------------------------------------------------------

struct OvdTime {
  int64_t seconds = -1;
  double fraction = 0.0;
};
struct OvdSourceSpec {
  std::u16string folder;
  int64_t group = -1;
  uint8_t legendMode = 0;
  std::vector<std::u16string> names;
  std::optional<int32_t> storedCount;  // the count field when it is to lie
};
struct OvdSpec {
  uint32_t formatWord = 0x03040100;
  uint32_t baseKind = 0, superimposedKind = 0;
  uint32_t placement[11] = {};
  OvdTime cursorA, cursorB;
  OvdTime range1{0, 0.0}, range2{0, 0.0};
  int16_t value1 = -1, value2 = -1;
  uint16_t value3 = 0, waveThickness = 1;
  double factor = 0.0;
  uint8_t showCursorValue = 1, transparency = 70, showAlarm = 0, showLegend = 1;
  uint32_t timeDisplayMode = 0x1123, timeAxisValue = 0;
  uint16_t gridDensity = 0, gridIndex = 4;
  uint8_t gridShow = 1;
  uint16_t zoom = 1, yGridDensity = 1, channelNameMode = 0;
  uint8_t yClip = 0;
  uint16_t print[6] = {0, 0, 2, 1, 16, 0};
  uint32_t recordMarkColor = 0x0200B4FF, viewerMarkColor = 0x0200FF00;
  uint8_t colorMode = 0;
  int64_t printStart = 0, printEnd = 0;
  int32_t fontHeight = 2, legendPosition = 3;
  std::u16string printText;
  OvdSourceSpec base{u"", -1, 1, {}, {}};
  OvdSourceSpec superimposed;
};
// The file in the current layout, or with format word 0x03010100 / 0x03020100 the older
// 710-byte block (font height and legend position are not in it).
std::vector<uint8_t> OvdFile(const OvdSpec& spec);

}  // namespace ost::test
