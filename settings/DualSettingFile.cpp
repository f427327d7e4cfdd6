#include "settings/DualSettingFile.h"

#include <new>

#include "foundation/SystemUtil.h"
#include "settings/SettingLayout.h"
#include "settings/SettingLists.h"
#include "settings/SettingTexts.h"

namespace ost {
namespace {

namespace df = dual_file;

SPreciseTime GetTime(const CRecordSpan& r, uint32_t offset) {
  return {r.Get(SField<int64_t>{offset}), r.Get(SField<double>{offset + 8})};
}
void SetTime(const CRecordSpan& r, uint32_t offset, const SPreciseTime& t) {
  r.Set(SField<int64_t>{offset}, t.seconds);
  r.Set(SField<double>{offset + 8}, t.fraction);
}
constexpr SPreciseTime kNoCursor{-1, 0.0};

// A group index from the file: one of the 200 groups, else none.
int GroupOf(int64_t stored) { return stored >= 0 && stored < 200 ? static_cast<int>(stored) : -1; }

// The older 710-byte block: {offset in the block, size, offset in the file's current layout}.
struct SMove {
  uint32_t from, size, to;
};
constexpr SMove kOlderMoves[] = {
    {0, 44, df::kWindowPlacement},
    {44, 16, df::kCursorA},
    {60, 16, df::kCursorB},
    {76, 16, df::kRangeTime1},
    {92, 16, df::kRangeTime2},
    {108, 2, df::kDisplayValue1.offset},
    {110, 2, df::kDisplayValue2.offset},
    {112, 2, df::kDisplayValue3.offset},
    {116, 8, df::kDisplayFactor.offset},
    {124, 2, df::kWaveThickness.offset},
    {126, 4, df::kShowCursorValue.offset},  // show cursor value, transparency, alarm, legend
    {132, 16, df::kTimeAxisBlock},
    {148, 2, df::kYAxisZoomMode.offset},
    {150, 2, df::kYAxisGridDensity.offset},
    {152, 2, df::kChannelNameMode.offset},
    {154, 2, df::kYAxisClip.offset},  // its low byte is the flag
    {164, 12, df::kPrintBlock},       // range, page mode, line width, Y-axis number, grid, sub grid
    {176, 4, df::kPrintRecordMarkColor.offset},
    {180, 4, df::kPrintViewerMarkColor.offset},
    {184, 4, df::kPrintColorMode.offset},  // its low byte is the mode
    {188, 8, df::kPrintRangeStart.offset},
    {196, 8, df::kPrintRangeEnd.offset},
    {204, 253 * 2, df::kPrintText.offset},  // the field's last three units stay zero
};

// The header of the current layout for the two sources' kinds.
void WriteDualHeader(const CRecordSpan& h, uint32_t baseKind, uint32_t superimposedKind) {
  h.Fill(0, 0, df::kHeaderSize);
  h.SetText(df::kTitle, kDualSettingFileTitle);
  h.Set(df::kFormatWord, kDualFormatWord);
  h.Set(df::kBaseKind, baseKind);
  h.Set(df::kSuperimposedKind, superimposedKind);
  h.SetText(df::kBaseKindText, SettingKindText(baseKind));
  h.Set(df::kBaseKindVersion, kDualFormatWord);
  h.SetText(df::kSuperimposedKindText, SettingKindText(superimposedKind));
  h.Set(df::kSuperimposedKindVersion, kDualFormatWord);
  h.SetText(df::kProductName, kSettingProductName);
  h.Set(df::kProductVersion, kDualFormatWord);
}

// The folder of a path with its trailing separator; empty for a bare name.
CString FolderOfPath(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  return slash < 0 ? CString() : path.Left(slash + 1);
}

}  // namespace

uint32_t DualSourceKind(const IDualSourceDoc* document) {
  if (!document) return 0;
  const uint32_t kind = document->IsDisplayData() ? kSettingKindDisplay : kSettingKindEvent;
  return document->GetFileNames().size() > 1 ? kind | kSettingKindLinkBit : kind;
}

CDualSettingFile::CDualSettingFile() {
  SetSourceKinds(0, 0);
  SetBlockDefaults();
  sources_[0].legendMode = 1;
}

CDualSettingFile::~CDualSettingFile() { Close(); }

void CDualSettingFile::Close() {
  if (file_.IsOpen()) file_.Close();
}

void CDualSettingFile::SetSourceKinds(uint32_t baseKind, uint32_t superimposedKind) {
  WriteDualHeader(Image(), baseKind, superimposedKind);
}

uint32_t CDualSettingFile::FormatWord() const { return Image().Get(df::kFormatWord); }

uint32_t CDualSettingFile::SourceKind(int source) const {
  return Image().Get(source == 1 ? df::kSuperimposedKind : df::kBaseKind);
}

void CDualSettingFile::SetBlockDefaults() {
  const CRecordSpan r = Image();
  r.Fill(df::kHeaderSize, 0, df::kFixedSize - df::kHeaderSize);
  SetTime(r, df::kCursorA, kNoCursor);
  SetTime(r, df::kCursorB, kNoCursor);
  r.Set(df::kDisplayValue1, int16_t{-1});
  r.Set(df::kDisplayValue2, int16_t{-1});
  r.Set(df::kWaveThickness, uint16_t{1});
  r.Set(df::kShowCursorValue, uint8_t{1});
  r.Set(df::kCursorTransparency, uint8_t{70});
  r.Set(df::kShowLegend, uint8_t{1});
  r.Set(df::kTimeDisplayMode, uint32_t{0x1123});
  r.Set(df::kGridIntervalIndex, uint16_t{4});
  r.Set(df::kTimeAxisGridShow, uint8_t{1});
  r.Set(df::kYAxisZoomMode, uint16_t{1});
  r.Set(df::kYAxisGridDensity, uint16_t{1});
  r.Set(df::kPrintLineWidth, uint16_t{2});
  r.Set(df::kPrintYAxisNumber, uint16_t{1});
  r.Set(df::kPrintGrid, uint16_t{16});
  r.Set(df::kPrintRecordMarkColor, uint32_t{0x0200B4FF});
  r.Set(df::kPrintViewerMarkColor, uint32_t{0x0200FF00});
  r.Set(df::kPrintFontHeight, int32_t{2});
  r.Set(df::kPrintLegendPosition, int32_t{3});
}

int CDualSettingFile::Load(const char16_t* path) {
  Close();
  if (!path || SettingPathLength(path, u"") >= kSettingMaxPath) return kSettingLoadRefused;
  return LoadSettingPath(file_, path, [this](ISettingInput& in) { return LoadFrom(in); });
}

int CDualSettingFile::LoadBytes(std::span<const uint8_t> bytes) {
  CByteSettingInput in(bytes);
  return LoadFrom(in);
}

int CDualSettingFile::LoadFrom(ISettingInput& in) {
  auto shortRead = [&in] { return in.Failed() ? kSettingLoadPartial : kSettingLoadRefused; };
  try {
    if (!in.Read(image_.data(), df::kHeaderSize)) return shortRead();
    const uint32_t formatWord = FormatWord();
    if (formatWord == kDualFormatWord) {
      if (!in.Read(image_.data() + df::kHeaderSize, df::kFixedSize - df::kHeaderSize)) return shortRead();
    } else if (formatWord == kDualOlderFormatWord1 || formatWord == kDualOlderFormatWord2) {
      std::array<uint8_t, df::kOlderBlockSize> older;
      if (!in.Read(older.data(), older.size())) return shortRead();
      SetBlockDefaults();
      for (const SMove& m : kOlderMoves) Image().CopyIn(m.to, older.data() + m.from, m.size);
      if (formatWord == kDualOlderFormatWord1) Image().Set(df::kTimeAxisGridShow, uint8_t{1});
    } else {
      return kSettingLoadRefused;
    }

    for (SDualSourceRecord& source : sources_) {
      std::array<uint8_t, df::kSourceRecordSize> bytes;
      if (!in.Read(bytes.data(), bytes.size())) return shortRead();
      const CRecordSpan r(bytes.data(), bytes.size());
      SDualSourceRecord record;
      record.folder = r.GetText(df::kSourceFolder);
      record.groupIndex = r.Get(df::kSourceGroup);
      record.legendMode = r.Get(df::kSourceLegendMode);
      const int32_t count = r.Get(df::kSourceFileCount);
      if (count > 0) {
        if (static_cast<uint64_t>(count) > in.Remaining() / df::kFileNameSize) return shortRead();
        std::vector<uint8_t> names(static_cast<size_t>(count) * df::kFileNameSize);
        if (!in.Read(names.data(), names.size())) return shortRead();
        record.fileNames.reserve(static_cast<size_t>(count));
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
          record.fileNames.push_back(ReadTextField(names.data() + i * df::kFileNameSize, df::kFileNameUnits));
      }
      source = std::move(record);
    }
    return kSettingLoadDone;
  } catch (const std::bad_alloc&) {
    return kSettingLoadPartial;
  }
}

void CDualSettingFile::WriteTo(std::vector<uint8_t>& out) const {
  size_t names = sources_[0].fileNames.size() + sources_[1].fileNames.size();
  out.assign(df::kFixedSize + 2 * df::kSourceRecordSize + names * df::kFileNameSize, 0);
  std::copy(image_.begin(), image_.end(), out.begin());
  // Written always in the current layout, whatever layout was read.
  WriteDualHeader(CRecordSpan(out.data(), df::kHeaderSize), SourceKind(0), SourceKind(1));
  size_t at = df::kFixedSize;
  for (const SDualSourceRecord& source : sources_) {
    const CRecordSpan r(out.data() + at, df::kSourceRecordSize);
    r.SetText(df::kSourceFolder, source.folder);
    r.Set(df::kSourceGroup, source.groupIndex);
    r.Set(df::kSourceLegendMode, source.legendMode);
    r.Set(df::kSourceFileCount, static_cast<int32_t>(source.fileNames.size()));
    at += df::kSourceRecordSize;
    for (const std::u16string& name : source.fileNames) {
      WriteTextField(out.data() + at, df::kFileNameUnits, name);
      at += df::kFileNameSize;
    }
  }
}

std::vector<uint8_t> CDualSettingFile::SaveBytes() const {
  std::vector<uint8_t> bytes;
  WriteTo(bytes);
  return bytes;
}

int CDualSettingFile::Save(const char16_t* path, const char16_t* extension) {
  if (!path || SettingPathLength(path, extension) >= kSettingMaxPath) return kSettingSaveFailed;
  CString full(path);
  if (extension) full += extension;
  if (full.GetLength() < 3 || full.Right(3).CompareNoCase(u"OVD") != 0) return kSettingSaveFailed;
  std::vector<uint8_t> bytes;
  WriteTo(bytes);
  return SaveSettingPath(full, failureHook_,
                         [&](ISettingOutput& out) { return out.Write(bytes.data(), bytes.size()); });
}

void CDualSettingFile::StoreDualDocument(IDualDoc& doc, uint32_t baseKind, uint32_t superimposedKind,
                                         IDualDocumentPort& port) {
  SetSourceKinds(baseKind, superimposedKind);
  const CRecordSpan r = Image();

  WINDOWPLACEMENT placement = doc.GetWindowPlacement();
  if (port.GetDualWindowPlacement(doc, &placement)) doc.SetWindowPlacement(placement);
  EncodeWindowPlacement(
      placement, std::span<uint8_t, kWindowPlacementSize>(image_.data() + df::kWindowPlacement, kWindowPlacementSize));

  SDualSource current[2];
  doc.GetSources(current);
  for (int i = 0; i < 2; ++i) {
    SDualSourceRecord record;
    record.legendMode = i == 0 ? 1 : 0;
    if (IDualSourceDoc* source = doc.GetSourceDoc(i)) {
      CString folder = source->GetFolder();
      if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') folder += u'/';
      record.folder = folder.str();
      for (const CString& name : source->GetFileNames()) record.fileNames.push_back(name.str());
      record.groupIndex = current[i].groupIndex;
      record.legendMode = doc.GetLegendMode(i);
    }
    sources_[i] = std::move(record);
  }

  SetTime(r, df::kCursorA, doc.GetCursorA());
  SetTime(r, df::kCursorB, doc.GetCursorB());
  SetTime(r, df::kRangeTime1, doc.GetDisplayRangeTime(0));
  SetTime(r, df::kRangeTime2, doc.GetDisplayRangeTime(1));
  r.Set(df::kDisplayValue1, static_cast<int16_t>(doc.GetDisplayValue(0)));
  r.Set(df::kDisplayValue2, static_cast<int16_t>(doc.GetDisplayValue(1)));
  r.Set(df::kDisplayValue3, static_cast<uint16_t>(doc.GetThirdDisplayValue()));
  r.Set(df::kWaveThickness, doc.GetWaveThickness());
  r.Set(df::kDisplayFactor, doc.GetDisplayFactor());
  r.Set(df::kShowCursorValue, doc.GetShowCursorValue());
  r.Set(df::kCursorTransparency, doc.GetCursorTransparency());
  r.Set(df::kShowAlarm, doc.GetShowAlarm());
  r.Set(df::kShowLegend, doc.GetShowLegend());

  const SDualTimeAxisParam time = doc.GetTimeAxisParam();
  r.Set(df::kTimeDisplayMode, time.timeDisplayMode);
  r.Set(df::kTimeAxisValue, doc.GetTimeAxisValue());
  r.Set(df::kTimeAxisGridDensity, time.gridDensity);
  r.Set(df::kGridIntervalIndex, time.gridIntervalIndex);
  r.Set(df::kTimeAxisGridShow, time.gridShow);

  r.Set(df::kYAxisZoomMode, doc.GetYAxisZoomMode());
  r.Set(df::kYAxisGridDensity, doc.GetYAxisGridDensity());
  r.Set(df::kChannelNameMode, doc.GetChannelNameMode());
  r.Set(df::kYAxisClip, doc.GetYAxisClip());

  const SDualPrintParam print = doc.GetPrintParam();
  r.Fill(df::kPrintBlock, 0, df::kFixedSize - df::kPrintBlock);
  r.Set(df::kPrintRange, print.range);
  r.Set(df::kPrintPageMode, print.pageMode);
  r.Set(df::kPrintLineWidth, print.lineWidth);
  r.Set(df::kPrintYAxisNumber, print.yAxisNumber);
  r.Set(df::kPrintGrid, print.grid);
  r.Set(df::kPrintSubGrid, print.subGrid);
  r.Set(df::kPrintRecordMarkColor, print.recordMarkColor);
  r.Set(df::kPrintViewerMarkColor, print.viewerMarkColor);
  r.Set(df::kPrintColorMode, print.colorMode);
  r.Set(df::kPrintRangeStart, print.rangeStart);
  r.Set(df::kPrintRangeEnd, print.rangeEnd);
  r.Set(df::kPrintFontHeight, print.fontHeight);
  r.Set(df::kPrintLegendPosition, print.legendPosition);
  r.SetText(df::kPrintText, print.text);
}

void CDualSettingFile::ApplyToDualDocument(IDualDoc& doc) const {
  const CRecordSpan r = Image();
  SDualSource current[2];
  doc.GetSources(current);
  for (int i = 0; i < 2; ++i) current[i].groupIndex = GroupOf(sources_[i].groupIndex);
  doc.SetSources(current);
  for (int i = 0; i < 2; ++i) doc.SetLegendMode(i, sources_[i].legendMode);

  doc.SetCursorA(GetTime(r, df::kCursorA));
  doc.SetCursorB(GetTime(r, df::kCursorB));
  doc.SetDisplayRangeTime(0, GetTime(r, df::kRangeTime1));
  doc.SetDisplayRangeTime(1, GetTime(r, df::kRangeTime2));
  doc.SetDisplayValue(0, r.Get(df::kDisplayValue1));
  doc.SetDisplayValue(1, r.Get(df::kDisplayValue2));
  doc.SetThirdDisplayValue(r.Get(df::kDisplayValue3));
  doc.SetWaveThickness(r.Get(df::kWaveThickness));
  doc.SetDisplayFactor(r.Get(df::kDisplayFactor));
  doc.SetShowCursorValue(r.Get(df::kShowCursorValue));
  doc.SetCursorTransparency(r.Get(df::kCursorTransparency));
  doc.SetShowAlarm(r.Get(df::kShowAlarm));
  doc.SetShowLegend(r.Get(df::kShowLegend));

  SDualTimeAxisParam time;
  time.timeDisplayMode = r.Get(df::kTimeDisplayMode);
  time.gridDensity = r.Get(df::kTimeAxisGridDensity);
  time.gridIntervalIndex = r.Get(df::kGridIntervalIndex);
  time.gridShow = r.Get(df::kTimeAxisGridShow);
  doc.SetTimeAxisParam(time);
  doc.SetTimeAxisValue(r.Get(df::kTimeAxisValue));

  doc.SetYAxisZoomMode(r.Get(df::kYAxisZoomMode));
  doc.SetYAxisGridDensity(r.Get(df::kYAxisGridDensity));
  doc.SetChannelNameMode(r.Get(df::kChannelNameMode));
  doc.SetYAxisClip(r.Get(df::kYAxisClip));

  SDualPrintParam print;
  print.range = r.Get(df::kPrintRange);
  print.pageMode = r.Get(df::kPrintPageMode);
  print.lineWidth = r.Get(df::kPrintLineWidth);
  print.yAxisNumber = r.Get(df::kPrintYAxisNumber);
  print.grid = r.Get(df::kPrintGrid);
  print.subGrid = r.Get(df::kPrintSubGrid);
  print.recordMarkColor = r.Get(df::kPrintRecordMarkColor);
  print.viewerMarkColor = r.Get(df::kPrintViewerMarkColor);
  print.colorMode = r.Get(df::kPrintColorMode);
  print.rangeStart = r.Get(df::kPrintRangeStart);
  print.rangeEnd = r.Get(df::kPrintRangeEnd);
  print.fontHeight = r.Get(df::kPrintFontHeight);
  print.legendPosition = r.Get(df::kPrintLegendPosition);
  print.text = r.GetText(df::kPrintText);
  doc.SetPrintParam(print);

  doc.SetWindowPlacement(DecodeWindowPlacement(
      std::span<const uint8_t, kWindowPlacementSize>(image_.data() + df::kWindowPlacement, kWindowPlacementSize)));
}

int CDualSettingFile::OpenSourceDocuments(const char16_t* path, IDualDocumentPort& port, IDualSourceDoc** opened,
                                          SDualSource sources[2]) {
  if (opened) *opened = nullptr;
  const CString ovdFolder = FolderOfPath(CString(path ? path : u""));
  int documents = 0;
  for (int i = 0; i < 2; ++i) {
    const SDualSourceRecord& record = sources_[i];
    sources[i] = SDualSource{nullptr, 0, GroupOf(record.groupIndex)};
    if (record.fileNames.empty()) continue;
    if (i == 1 && sources[0].document) {
      const SDualSourceRecord& base = sources_[0];
      if (base.fileNames.size() == record.fileNames.size() &&
          CString(base.folder).CompareNoCase(record.folder.c_str()) == 0 &&
          CString(base.fileNames[0]).CompareNoCase(record.fileNames[0].c_str()) == 0) {
        sources[1].document = sources[0].document;
        sources[1].fileNumber = sources[0].fileNumber;
        continue;
      }
    }
    // The first file: in the stored folder when it is one of this system's (absolute, ending
    // with a separator) and holds the file, else in the folder of the ".OVD".
    CString found;
    CString folder;
    const CString stored(record.folder);
    const CString candidates[2] = {
        stored.GetLength() > 0 && stored[0] == u'/' && stored[stored.GetLength() - 1] == u'/' ? stored : CString(),
        ovdFolder};
    for (int c = 0; c < 2 && found.IsEmpty(); ++c) {
      if (c == 0 && candidates[0].IsEmpty()) continue;
      CString first;
      if (JoinPlainFileName(candidates[c], CString(record.fileNames[0]), &first) && IsRegularFile(first.c_str())) {
        found = first;
        folder = candidates[c];
      }
    }
    if (found.IsEmpty()) continue;
    std::vector<CString> chain;
    bool safe = true;
    for (const std::u16string& name : record.fileNames) {
      CString joined;
      if (!JoinPlainFileName(folder, CString(name), &joined)) {
        safe = false;
        break;
      }
      chain.push_back(joined);
    }
    if (!safe) continue;
    IDualSourceDoc* document = port.OpenDataDocument(found);
    if (!document) {
      SetTime(Image(), df::kCursorA, kNoCursor);
      SetTime(Image(), df::kCursorB, kNoCursor);
      continue;
    }
    if (chain.size() > 1) port.SetJoinedFiles(document, chain);
    sources[i].document = document;
    sources[i].fileNumber = ++documents;
    if (opened && !*opened) *opened = document;
  }
  return documents > 0 ? 1 : 0;
}

}  // namespace ost
