// CDualSettingFile: the superimposed-display file (".OVD"): which files and groups the two
// sources show, the cursors, the display and print values of the superimposed document and
// the placement of its window; and the opening of the sources' data files again.
//
// File layout: a 324-byte header, five blocks (window placement 44, cursor and display 88,
// time axis 16, Y axis 8, print 560 bytes), then for each of the two sources a 540-byte
// source record followed by its file names (256 units each). Files of format 0x03010100 and
// 0x03020100 hold one older 710-byte block in place of the five blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CFile.h"
#include "settings/DualDocument.h"
#include "settings/RecordImage.h"
#include "settings/SettingStreams.h"

namespace ost {

inline constexpr uint32_t kDualFormatWord = 0x03040100;
inline constexpr uint32_t kDualOlderFormatWord1 = 0x03010100;
inline constexpr uint32_t kDualOlderFormatWord2 = 0x03020100;

// Offsets from the start of the file.
namespace dual_file {
inline constexpr uint32_t kHeaderSize = 324;
inline constexpr SText kTitle{0, 60};
inline constexpr SField<uint32_t> kFormatWord{120};
inline constexpr SField<uint32_t> kBaseKind{124};
inline constexpr SField<uint32_t> kSuperimposedKind{128};
inline constexpr SText kBaseKindText{132, 30};
inline constexpr SField<uint32_t> kBaseKindVersion{192};
inline constexpr SText kSuperimposedKindText{196, 30};
inline constexpr SField<uint32_t> kSuperimposedKindVersion{256};
inline constexpr SText kProductName{260, 30};
inline constexpr SField<uint32_t> kProductVersion{320};

inline constexpr uint32_t kWindowPlacement = 324;
// Cursor and display block.
inline constexpr uint32_t kCursorBlock = 368;
inline constexpr uint32_t kCursorA = 368;  // 16-byte times: int64 seconds, double fraction
inline constexpr uint32_t kCursorB = 384;
inline constexpr uint32_t kRangeTime1 = 400;
inline constexpr uint32_t kRangeTime2 = 416;
inline constexpr SField<int16_t> kDisplayValue1{432};
inline constexpr SField<int16_t> kDisplayValue2{434};
inline constexpr SField<uint16_t> kDisplayValue3{436};
inline constexpr SField<uint16_t> kWaveThickness{438};
inline constexpr SField<double> kDisplayFactor{440};
inline constexpr SField<uint8_t> kShowCursorValue{448};
inline constexpr SField<uint8_t> kCursorTransparency{449};
inline constexpr SField<uint8_t> kShowAlarm{450};
inline constexpr SField<uint8_t> kShowLegend{451};
// Time-axis block.
inline constexpr uint32_t kTimeAxisBlock = 456;
inline constexpr SField<uint32_t> kTimeDisplayMode{456};
inline constexpr SField<uint32_t> kTimeAxisValue{460};
inline constexpr SField<uint16_t> kTimeAxisGridDensity{464};
inline constexpr SField<uint16_t> kGridIntervalIndex{466};
inline constexpr SField<uint8_t> kTimeAxisGridShow{468};
// Y-axis block.
inline constexpr uint32_t kYAxisBlock = 472;
inline constexpr SField<uint16_t> kYAxisZoomMode{472};
inline constexpr SField<uint16_t> kYAxisGridDensity{474};
inline constexpr SField<uint16_t> kChannelNameMode{476};
inline constexpr SField<uint8_t> kYAxisClip{478};
// Print block.
inline constexpr uint32_t kPrintBlock = 480;
inline constexpr SField<uint16_t> kPrintRange{480};
inline constexpr SField<uint16_t> kPrintPageMode{482};
inline constexpr SField<uint16_t> kPrintLineWidth{484};
inline constexpr SField<uint16_t> kPrintYAxisNumber{486};
inline constexpr SField<uint16_t> kPrintGrid{488};
inline constexpr SField<uint16_t> kPrintSubGrid{490};
inline constexpr SField<uint32_t> kPrintRecordMarkColor{492};
inline constexpr SField<uint32_t> kPrintViewerMarkColor{496};
inline constexpr SField<uint8_t> kPrintColorMode{500};
inline constexpr SField<int64_t> kPrintRangeStart{504};
inline constexpr SField<int64_t> kPrintRangeEnd{512};
inline constexpr SField<int32_t> kPrintFontHeight{520};
inline constexpr SField<int32_t> kPrintLegendPosition{524};
inline constexpr SText kPrintText{528, 256};

inline constexpr uint32_t kFixedSize = 1040;  // the header and the five blocks
inline constexpr uint32_t kOlderBlockSize = 710;

// Source record (offsets inside its 540 bytes) and the file names after it.
inline constexpr uint32_t kSourceRecordSize = 540;
inline constexpr SText kSourceFolder{0, 260};
inline constexpr SField<int64_t> kSourceGroup{520};
inline constexpr SField<uint8_t> kSourceLegendMode{528};
inline constexpr SField<int32_t> kSourceFileCount{536};
inline constexpr uint32_t kFileNameUnits = 256;
inline constexpr uint32_t kFileNameSize = 512;
}  // namespace dual_file

// One source as the file keeps it.
struct SDualSourceRecord {
  std::u16string folder;  // where the files lay when saved, with a trailing separator
  int64_t groupIndex = -1;
  uint8_t legendMode = 0;
  std::vector<std::u16string> fileNames;  // name and extension, chain order
  friend bool operator==(const SDualSourceRecord&, const SDualSourceRecord&) = default;
};

// The kind a source is saved with: 0 no source, 1 display data, 2 event data, plus 16 for a
// chain of several files.
uint32_t DualSourceKind(const IDualSourceDoc* document);

class CDualSettingFile {
 public:
  // The defaults: empty kinds, the blocks' defaults, no files, no groups, legend mode 1 for
  // the base source.
  CDualSettingFile();
  virtual ~CDualSettingFile();
  CDualSettingFile(const CDualSettingFile&) = delete;
  CDualSettingFile& operator=(const CDualSettingFile&) = delete;

  // 1 read; -1 cannot be opened, a block comes short or the format word is unknown; 0 a read
  // failed for another reason than the end of the file.
  int Load(const char16_t* path);
  int LoadBytes(std::span<const uint8_t> bytes);
  // 0 when the path with its extension (4 units when none) reaches 260 units, does not end in
  // "OVD" (in any case), or any step of the rewrite fails; the old file is then unchanged.
  int Save(const char16_t* path, const char16_t* extension = nullptr);
  std::vector<uint8_t> SaveBytes() const;
  void Close();

  // Fills the object from a superimposed document: the header from the sources' kinds, the
  // window placement from the main frame (also handed to the document), the sources and the
  // document's values.
  void StoreDualDocument(IDualDoc& document, uint32_t baseKind, uint32_t superimposedKind, IDualDocumentPort& port);
  // Sets the sources' groups and legend modes, the cursors and the display, time-axis, Y-axis
  // and print values and the window placement in the document.
  void ApplyToDualDocument(IDualDoc& document) const;
  // Opens the data files of the loaded sources: each source's first file in its stored
  // folder, else in the folder of the ".OVD" at `path`; a chain gets all its files from the
  // folder where the first was found; two sources naming the same files share one document.
  // Fills both sources (document, file number, group) and *opened with the first document
  // opened; 1 when at least one document was opened, else 0.
  int OpenSourceDocuments(const char16_t* path, IDualDocumentPort& port, IDualSourceDoc** opened,
                          SDualSource sources[2]);
  // The open superimposed display, or null.
  static IDualDoc* FindOpenDualDocument(IDualDocumentPort& port) { return port.FindOpenDualDocument(); }

  // The header and the five blocks as the file stores them (the format word as read).
  CRecordSpan Image() { return CRecordSpan(image_.data(), image_.size()); }
  CRecordSpan Image() const { return ReadSpan(image_.data(), image_.size()); }  // for reading
  uint32_t FormatWord() const;
  uint32_t SourceKind(int source) const;
  const SDualSourceRecord& Source(int source) const { return sources_[source == 1 ? 1 : 0]; }
  void SetSource(int source, SDualSourceRecord record) { sources_[source == 1 ? 1 : 0] = std::move(record); }
  void SetSourceKinds(uint32_t baseKind, uint32_t superimposedKind);

  void SetSaveFailureHook(CAtomicFile::FailureHook hook) { failureHook_ = std::move(hook); }

 private:
  int LoadFrom(ISettingInput& in);
  void SetBlockDefaults();
  void WriteTo(std::vector<uint8_t>& out) const;

  CFile file_;
  std::array<uint8_t, dual_file::kFixedSize> image_{};
  SDualSourceRecord sources_[2];
  CAtomicFile::FailureHook failureHook_;
};

}  // namespace ost
