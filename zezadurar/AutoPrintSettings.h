// The automatic print/convert settings image: a 104-byte header with the settings common to all
// tasks (SAPSettingHeader), followed by 50 task settings records of 2,272 bytes
// (SAPTaskSetting), each with its 336-byte header-item block (SAPHeaderItemSelect); 113,704
// bytes in all. The same bytes are the settings file "Config/~default.vop", the exported ".vop"
// files, and (one record) the body of every task file the print service hands to the runner.
//
// In memory the image is a plain record of fields; it meets bytes only through
// SerializeSettingImage / ParseSettingImage (and the record forms), field by field, all numbers
// little-endian. Texts are UTF-16 arrays, NUL-terminated inside the array; a writer puts zeros
// after the NUL. Reserved bytes are written as zero and never read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/ByteView.h"
#include "platform/CString.h"

namespace ost {

inline constexpr uint32_t kSettingVersion = 0x03100100;
inline constexpr const char16_t* kSettingProductName = u"Ostrevan";
inline constexpr size_t kSettingHeaderSize = 104;
inline constexpr size_t kTaskSettingSize = 2272;
inline constexpr size_t kHeaderItemSelectSize = 336;
inline constexpr int kTaskSettingCount = 50;
inline constexpr size_t kSettingImageSize = kSettingHeaderSize + kTaskSettingCount * kTaskSettingSize;
static_assert(kSettingImageSize == 113704);

// ExecuteMode
inline constexpr uint8_t kExecuteAuto = 0;
inline constexpr uint8_t kExecuteInterval = 1;
// SaveAction
inline constexpr uint8_t kSaveActionOff = 0;
inline constexpr uint8_t kSaveActionCopy = 1;
inline constexpr uint8_t kSaveActionMove = 2;
// TaskType
inline constexpr uint8_t kTaskTypePrint = 0;
inline constexpr uint8_t kTaskTypePdf = 1;
inline constexpr uint8_t kTaskTypeConvert = 2;
// DeviceKinds bits
inline constexpr uint32_t kDeviceKindTq = 1u << 0;  // "TQ/TN/TV"
inline constexpr uint32_t kDeviceKindKt = 1u << 1;  // "KT/HB"
inline constexpr uint32_t kDeviceKindZy = 1u << 2;  // "Zy"
// FileKind
inline constexpr uint32_t kFileKindData = 0;
inline constexpr uint32_t kFileKindReport = 1;
inline constexpr uint32_t kFileKindManual = 2;

inline constexpr int kHeaderItemFlagCount = 58;

struct SAPSettingHeader {
  uint32_t Version = 0;
  char16_t ProductName[32] = {};
  uint8_t ExecuteMode = 0;
  uint8_t SaveAction = 0;
  uint32_t PasswordOn = 0;
  uint32_t IntervalHours = 0;
  uint32_t OutputLanguage = 0;
  uint8_t ReferenceHour = 0;
  uint8_t ReferenceMinute = 0;
  uint8_t ReferenceSecond = 0;
  uint32_t TaskCount = 0;
};

struct SAPHeaderItemSelect {
  // 0-21 the file items, 22 "Comment", 23 "Batch No.", 24 "Lot No.", 25-27 "Comment1-3",
  // 28-51 "Title1-24", 52-54 "Signature1-3", 55-57 "Signature1-3Comment".
  uint8_t Items[kHeaderItemFlagCount] = {};
  char16_t CommentText[136] = {};
};

struct SAPTaskSetting {
  uint8_t TaskOn = 0;
  uint8_t RangeAll = 0;
  uint8_t Statistics = 0;
  uint8_t ColorPrint = 0;
  uint8_t Legend = 0;
  uint8_t SerialNoPrefix = 0;
  uint8_t PrintGroups[60] = {};
  uint8_t TaskType = 0;
  int16_t TaskIndex = 0;
  int16_t PaperSize = 0;
  int16_t Orientation = 0;
  int16_t LineThick = 0;
  int16_t ActiveYAxisNo = 0;
  int16_t YAxisColumnNum = 0;
  int16_t PrintGraphFormat = 0;
  int16_t GraphGrid = 0;
  int16_t GraphSubGrid = 0;
  int16_t CircularSplit = 0;
  int16_t CircularSubSplit = 0;
  uint32_t DeviceKinds = 0;
  uint32_t FileKind = 0;
  uint32_t ChannelNameKind = 0;
  uint32_t YAxisZone = 0;
  uint32_t LegendPosition = 0;
  uint32_t GraphFontSize = 0;
  uint32_t PrintTypes = 0;
  uint32_t ReportKinds = 0;
  uint32_t OutputFormat = 0;
  uint32_t ConvertData = 0;
  uint32_t ConvertGroupFrom = 0;
  uint32_t ConvertGroupTo = 0;
  uint32_t ConvertStep = 0;
  uint32_t PageCombination = 0;
  uint8_t RangeStart[3] = {};
  uint8_t RangeEnd[3] = {};
  char16_t PrinterName[256] = {};
  char16_t ReservedText[80] = {};
  char16_t TaskName[32] = {};
  char16_t SearchFolder[260] = {};
  char16_t OutputFolder[260] = {};
  SAPHeaderItemSelect HeaderItems;
};

struct SAPSettingImage {
  SAPSettingHeader header;
  std::array<SAPTaskSetting, kTaskSettingCount> tasks;
};

// --- Texts in fixed arrays ---

// The text of an array up to its first NUL (the whole array when it has none).
template <size_t N>
CString FieldText(const char16_t (&field)[N]) {
  return CString(field, static_cast<int>(WideLength(field, N)));
}
// Puts a text into an array, cut to N - 1 units, zeros after it.
template <size_t N>
void SetFieldText(char16_t (&field)[N], std::u16string_view text) {
  const size_t n = text.size() < N ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : u'\0';
}

// --- Bytes ---

void SerializeTaskSetting(const SAPTaskSetting& record, ByteWriter& out);  // 2,272 bytes
bool ParseTaskSetting(ByteReader& in, SAPTaskSetting& record);             // false when short
std::vector<uint8_t> SerializeSettingImage(const SAPSettingImage& image);  // 113,704 bytes
// Reads the first 113,704 bytes; false when fewer are given. Validity is IsValidSettingImage's.
bool ParseSettingImage(std::span<const uint8_t> bytes, SAPSettingImage& image);

// True when the bytes are a settings image: exactly 113,704 of them, Version 0x03100100 and
// ProductName exactly "Ostrevan".
bool IsValidSettingImage(std::span<const uint8_t> bytes);
// The two field tests alone, on a parsed image.
bool HasValidSettingFields(const SAPSettingHeader& header);

// --- Defaults ---

// The header defaults and every record's defaults, all records off, on a zeroed image.
void SetDefaultSettingImage(SAPSettingImage& image);
// For every record whose TaskOn is 0: the record defaults (TaskOn stays 0); CommentText keeps
// what it holds. Records that are on are not touched.
void SetDefaultsOfDisabledTasks(SAPSettingImage& image);
// The defaults of record `index` (TaskOn 0, TaskIndex and TaskName of the index, both folders
// the user's documents folder when there is one; the folders keep their text otherwise).
// CommentText is not touched.
void SetTaskSettingDefaults(SAPTaskSetting& record, int index);

// --- Checks ---

// True when the folders of active tasks collide: a SearchFolder equal to an OutputFolder of an
// active task (its own included), compared after NormalizeFolderPath. `message` (when given)
// receives the text; `show` puts it in the numbered error box.
bool CheckFolderDuplicates(const SAPSettingImage& image, CString* message = nullptr, bool show = true);

// The number of records among the header's TaskCount (at most 50) whose TaskOn is not 0.
int CountEnabledTasks(const SAPSettingImage& image);

}  // namespace ost
