// The document's settings files: which file it reads when it opens (its link file, the template
// or the ".vkt" beside the data file), what it hands a settings object and takes back from one,
// and how it writes its files when it is saved.
//
// Data numbers in a settings file are relative to the first data of the file's range; a
// document of several files keeps one ".vkt" beside every file, each with the marks, notes,
// comments and image states of that file's range.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/ImageMarks.h"
#include "model/params/AppSettings.h"
#include "platform/FileDialog.h"
#include "platform/PathCompare.h"
#include "resources/ResourceIds.h"
#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"

namespace ost {
namespace {

namespace dr = display_record;

constexpr const char16_t* kSettingsExtension = u".vkt";
constexpr const char16_t* kTemplateExtension = u".tkt";
// The analysis table starts with one 4-byte assignment per display group; what is left of it is
// the model records. This size also serves as the test of whether analysisRecords_ holds a
// complete set.
constexpr size_t kAnalysisRecordsSize = dr::kAnalysisTableSize - 4 * kDisplayGroups;
// The loops over these fields run to the record's count but index arrays sized by the document's
// constants. If the two counts differed, the loops would overrun an array or leave entries out, so
// a mismatch stops the build.
static_assert(dr::kSelectHeaderItems.count == kConvertHeaderItemCount);
static_assert(dr::kPrintHeaderItems.count == kPrintHeaderItemCount);
static_assert(dr::kPrintGroupSelection.count == kPrintGroupCount);

// Compares the last three characters without regard to case, so "PLANT.LKT" is a link file.
// SaveSettingsFile picks its whole branch by this test. The length check comes first, so a path of
// one or two characters is simply no link.
bool IsLinkFilePath(const CString& path) { return path.GetLength() >= 3 && path.Right(3).CompareNoCase(u"lkt") == 0; }

// The name without its folder (after the last separator of either kind).
CString FileNameOf(const CString& path) {
  // Both separators are looked for because a path may mix them: in "a/b\c.lkt" the later one is at
  // 3 and the result is "c.lkt". ReverseFind gives -1 for a separator that does not occur, so a
  // bare name comes back whole.
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

// The stored form of a 16-bit setting: a value outside the field is held at its limits.
uint16_t U16(int value) { return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)); }
// 300 is stored as 255 and -1 as 0. A field in which -1 has a meaning must therefore not go
// through this helper or through U16.
uint8_t U8(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 0xFF)); }
// The signed form keeps negative values: -1 stays -1, while 40000 is held at 32767.
int16_t I16(int value) { return static_cast<int16_t>(std::clamp(value, -0x8000, 0x7FFF)); }

// The format word from which on places are bound by the name of their channel.
constexpr uint32_t kFirstFormatBindingByName = 0x03080100;

namespace cr = channel_record;
namespace wl = window_layout;

// The layout as it is stored: a list window of the older kind 4 becomes a list window (kind 3),
// or goes when there is one already; the file's graph flag tells whether a graph window is in it.
void StoreWindowLayout(CSettingFile& file, SSavedWindowLayout layout) {
  // The layout is passed by value, so the rewriting below changes only the stored copy and not the
  // document's saved layout. The count is limited first because it bounds every index that
  // follows.
  layout.count = std::clamp(layout.count, 0, kSavedViewCount);
  int older = -1;
  bool hasList = false;
  for (int i = 0; i < layout.count; ++i) {
    if (layout.kinds[static_cast<size_t>(i)] == 4) older = i;
    if (layout.kinds[static_cast<size_t>(i)] == 3) hasList = true;
  }
  // With a list window already present the entry of kind 4 is taken out and the later ones move
  // down, kinds and placements together so that they stay paired. Kinds {3, 4, 1} become {3, 1}
  // and the count goes from 3 to 2.
  if (older >= 0 && hasList) {
    for (int i = older; i + 1 < layout.count; ++i) {
      layout.kinds[static_cast<size_t>(i)] = layout.kinds[static_cast<size_t>(i) + 1];
      layout.placements[static_cast<size_t>(i)] = layout.placements[static_cast<size_t>(i) + 1];
    }
    --layout.count;
  } else if (older >= 0) {
    layout.kinds[static_cast<size_t>(older)] = 3;
  }
  // The limit of the file comes after the conversion, so that a removed entry frees its slot for a
  // later window instead of costing one.
  layout.count = std::min(layout.count, static_cast<int>(wl::kMaxWindows));
  CDisplayRecord& r = file.Record();
  const CRecordSpan w = r.WindowLayout();
  w.Set(wl::kCount, static_cast<int16_t>(layout.count));
  // Every slot is written, the unused ones as zeros, because the same settings object can be
  // filled more than once and a shorter layout would otherwise leave windows of the longer one
  // behind.
  for (uint32_t i = 0; i < wl::kMaxWindows; ++i) {
    const bool used = static_cast<int>(i) < layout.count;
    w.Set(wl::kViewKinds, i, used ? static_cast<int16_t>(layout.kinds[i]) : int16_t{0});
    r.SetWindowPlacement(i, used ? layout.placements[i] : WINDOWPLACEMENT{});
  }
  // The flag is worked out from the stored words, so it has to come after the loop.
  // ApplyGroupSettings later uses it to choose between the two stored Y-axis area widths.
  file.SetGraphFlag(WindowLayoutHasGraph(w));
}

// The stored count is limited to the slots the record has, as a file may hold any number there.
// All slots are copied, but only those below the count belong to the layout.
SSavedWindowLayout ReadWindowLayout(const CDisplayRecord& r) {
  SSavedWindowLayout layout;
  const CRecordSpan w = r.WindowLayout();
  layout.count = std::clamp<int>(w.Get(wl::kCount), 0, static_cast<int>(wl::kMaxWindows));
  for (uint32_t i = 0; i < wl::kMaxWindows; ++i) {
    layout.kinds[i] = w.Get(wl::kViewKinds, i);
    layout.placements[i] = r.GetWindowPlacement(i);
  }
  return layout;
}

// Writes one place of a group in the form ApplyChannelRecord reads. The channel goes in twice, as
// its index and as its name, because the reader binds by one or the other depending on the format
// word of the file.
void StoreChannelRecord(const CGKtChannelSetting& s, const CRecordSpan& c) {
  const CGKtDefaultChSetting* bound = s.GetBoundChannel();
  const int index = bound ? bound->GetIndexInManager() : -1;
  c.Set(cr::kShown, U8(s.IsOn()));
  // A place with no channel, or with an index that does not fit below the marker, gets
  // kNoFileChannel. The reader takes that value as "unbound" before it looks at the name.
  c.Set(cr::kFileChannel, index >= 0 && index < cr::kNoFileChannel ? static_cast<uint16_t>(index) : cr::kNoFileChannel);
  // The number format is the place's exponent form, which the decimals and copies of the place read.
  c.Set(cr::kNumberFormat, I16(s.GetLogDisplay()));
  c.Set(cr::kYAxisNumber, I16(s.GetDisplayPlace()));
  c.Set(cr::kYAxisMode, I16(s.GetAttributeD()));
  c.Set(cr::kScaleType, I16(s.GetScaleKind()));
  c.Set(cr::kTitleChoice, I16(s.GetAttributeF()));
  c.SetText(cr::kTitle, s.GetCommentText().c_str());
  c.Set(cr::kScaleMin, s.GetScaleLow());
  c.Set(cr::kScaleMax, s.GetScaleHigh());
  c.Set(cr::kZoneMin, s.GetZoneLow());
  c.Set(cr::kZoneMax, s.GetZoneHigh());
  // The arrays start at zero, so marks that the setting does not fill in are stored as unused and
  // not as stray memory.
  int32_t used[kAlarmMarkCount] = {};
  double values[kAlarmMarkCount] = {};
  uint32_t colours[kAlarmMarkCount] = {};
  s.GetAlarmMarks(kAlarmMarkCount, used, values, colours);
  for (uint32_t i = 0; i < kAlarmMarkCount; ++i) {
    c.Set(cr::kTripUsed, i, U8(used[i]));
    c.Set(cr::kTripValues, i, values[i]);
    c.Set(cr::kTripColors, i, colours[i]);
  }
  c.Set(cr::kColor, static_cast<uint32_t>(s.GetColour()));
  c.Set(cr::kGridUsed, U8(s.GetAttributeB()));
  c.Set(cr::kGridValue, s.GetGridStep());
  c.SetText(cr::kFileChannelName, bound ? bound->GetNameText() : u"");
}

// One place from its record. `group` is the group's record, whose place at the record's
// Y-axis number names the channel owning the axis in the older files.
void ApplyChannelRecord(CGKtChannelSetting& s, int place, const CRecordSpan& c, const CRecordSpan& group, bool byName) {
  // The order matters here: the axis and the binding are settled first, the plain values follow,
  // and the span comes last because it is read from the channel bound above.
  s.SetOn(c.Get(cr::kShown));
  const uint16_t fileChannel = c.Get(cr::kFileChannel);
  int axis = c.Get(cr::kYAxisNumber);
  // An axis number outside the group's places falls back to the place's own number. The value is
  // used below to find a record inside the group, so it must be in range before that: place 3 with
  // a stored axis of -1 uses axis 3.
  if (axis < 0 || axis >= kPlaceCount) axis = place;
  if (byName) {
    // A place stored without a channel binds to none, whatever channel has an empty name.
    int found = -1;
    if (fileChannel != cr::kNoFileChannel)
      s.BindToChannelByName(c.GetText(cr::kFileChannelName).c_str(), found);
    else
      s.Unbind();
    // In this form the axis attribute is the index of the place's own channel, or -1 when the
    // place is unbound.
    s.SetAttributeC(found);
  } else {
    s.BindToChannel(fileChannel);  // none for 0xFFFF or any index past the channels
    const CRecordSpan owner =
        group.Sub(group_record::kFirstChannel + static_cast<uint64_t>(axis) * cr::kSize, cr::kSize);
    // The older form takes the axis attribute from the record of the place that the axis number
    // points to. With axis 2 it is the file channel of the group's third place. The signed cast
    // turns 0xFFFF into -1, the same "none" as in the branch above.
    s.SetAttributeC(static_cast<int16_t>(owner.Get(cr::kFileChannel)));
  }
  s.SetLogDisplay(c.Get(cr::kNumberFormat));
  s.SetDisplayPlace(axis);
  s.SetAttributeD(c.Get(cr::kYAxisMode));
  s.SetScaleKind(c.Get(cr::kScaleType));
  s.SetAttributeF(c.Get(cr::kTitleChoice));
  s.SetCommentText(CString(c.GetText(cr::kTitle).c_str()).c_str());
  s.SetScaleLow(c.Get(cr::kScaleMin));
  s.SetScaleHigh(c.Get(cr::kScaleMax));
  s.SetZoneLow(c.Get(cr::kZoneMin));
  s.SetZoneHigh(c.Get(cr::kZoneMax));
  s.SetColour(c.Get(cr::kColor));
  s.SetAttributeB(c.Get(cr::kGridUsed));
  s.SetGridStep(c.Get(cr::kGridValue));
  int32_t used[kAlarmMarkCount];
  double values[kAlarmMarkCount];
  uint32_t colours[kAlarmMarkCount];
  for (uint32_t i = 0; i < kAlarmMarkCount; ++i) {
    used[i] = c.Get(cr::kTripUsed, i);
    values[i] = c.Get(cr::kTripValues, i);
    colours[i] = c.Get(cr::kTripColors, i);
  }
  s.SetAlarmMarks(kAlarmMarkCount, used, values, colours);
  // The span is the bound channel's own.
  if (const CGKtDefaultChSetting* bound = s.GetBoundChannel()) s.SetSpanFromChannel(*bound);
}

}  // namespace

// The allocation does not throw; a failure gives an empty pointer, so each caller tests the result
// before using it.
std::unique_ptr<CSettingFile> CGDataDoc::MakeSettingFile() {
  return std::unique_ptr<CSettingFile>(new (std::nothrow) CSettingFile);
}

// The callers go on only when this returns 1. They pass an extension when the path is that of a
// data file, and null when the path already names the settings file itself, as for a link file or
// a template.
int CGDataDoc::ReadSettingsFile(CSettingFile& file, const char16_t* path, const char16_t* extension) {
  return file.Load(path, extension);
}

// ---- Opening

int CGDataDoc::LoadSettingsAndLinks(const char16_t* path) {
  // Three sources are tried in a fixed order. A document with a link file uses only that;
  // otherwise a template is tried when its use flag is 1, and the settings beside the data file
  // are read when no template was applied. The result of the last read is returned.
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  if (!file) return kSettingLoadPartial;
  int last = kSettingLoadDone;
  if (!GetLinkFilePath().IsEmpty()) {
    const CString linkPath = GetLinkFilePath();
    last = ReadSettingsFile(*file, linkPath.c_str(), nullptr);
    if (last == 1) {
      // Joining the members the link names is the link's joining; the file is then applied
      // whole only when every member it counts was taken in.
      LoadLinkMembers(*file);
      ClearEditMarks();
      const SSettingLinkHeader& link = file->LinkHeader();
      // Added in 64 bits so that two large counts from the file cannot overflow. The sign of each
      // is tested separately, since -1 and 3 would otherwise pass as two members.
      const int64_t members = static_cast<int64_t>(link.joinPrevious) + link.joinNext;
      const bool counted = link.joinPrevious >= 0 && link.joinNext >= 0;
      // The link counts the files before and after the opened one, hence the extra 1: one before
      // and two after need four files in the document. When the numbers differ, the data numbers
      // in the link would not fit the joined range, so marks are taken from the files' own
      // settings instead.
      if (counted && blocks_ && blocks_->GetFileCount() == members + 1) {
        ApplySettingsFile(*file);
      } else {
        LoadMarksFromFiles();
      }
      // Reached for either outcome above, but not when the link file could not be read; then the
      // path name stays as it was and only the result reports it.
      SetPathPending(true);
      SetPathName(linkPath.c_str(), 1);
    }
  } else {
    bool templateRead = false;
    if (TemplateFileInfoManager::GetUseFlag() == 1) {
      last = LoadTemplate(*file);
      templateRead = last == 1;
    }
    if (templateRead) {
      // A template sets the appearance only. The marks belong to the data, so they still come from
      // the files' own settings.
      LoadMarksFromFiles();
    } else {
      // The object carries the document's present settings before the read. The call can also
      // refresh savedLayout_ when this document is the active one.
      FillSettingsFile(*file);
      last = ReadSettingsFile(*file, path, kSettingsExtension);
      if (last == 1) {
        ApplySettingsFile(*file);
      } else {
        LoadMarksFromFiles();
      }
    }
  }
  file->Close();
  return last;
}

// Cursors and analysis tables are left alone, since they refer to particular data while a template
// serves many files. On a failed read nothing is applied, and the caller goes on to the file
// beside the data.
int CGDataDoc::LoadTemplate(CSettingFile& file) {
  const CString templatePath = TemplateFileInfoManager::GetTemplatePath();
  const int result = ReadSettingsFile(file, templatePath.c_str(), nullptr);
  if (result == 1) ApplyDisplaySettings(file, false);
  return result;
}

// Applies a file that covers the document's whole range, so the offset is 0 throughout. Image
// states are given without a block, which offers them to every file block.
void CGDataDoc::ApplySettingsFile(CSettingFile& file) {
  ApplyDisplaySettings(file, true);
  ApplyMarks(file, 0);
  // Notes and comments at offset 0; the current file block records the file's comment count.
  ApplySettingNotesAndComments(*this, file, 0);
  ApplyImageStates(file, nullptr);
}

// ---- What a settings object takes from the document

void CGDataDoc::FillSettingsFile(CSettingFile& file, bool withCursors) {
  // The counterpart of ApplyDisplaySettings: a field added here needs its line there too. It does
  // not write the marks, notes, images or analysis tables; the save adds those afterwards where
  // they are wanted.
  CDisplayRecord& r = file.Record();
  const SCursorParam& cursor = display_.GetCursorParam();
  // Whole-range saves store the cursors as they are. A save of one file out of several leaves them
  // out here and has StoreCursorRange write them relative to that file.
  if (withCursors) {
    r.Set(dr::kCursorA, cursor.GetCursorA());
    r.Set(dr::kCursorB, cursor.GetCursorB());
  }
  r.Set(dr::kShowCursorValue, U8(cursor.GetShowValue()));
  r.Set(dr::kCursorTransparency, U8(cursor.GetTransparency()));
  r.Set(dr::kShowAlarm, U8(display_.GetShowAlarm()));
  r.Set(dr::kShowLegend, U8(display_.GetLegendParam().GetShowLegend()));
  r.Set(dr::kLegendMode, U8(display_.GetLegendParam().GetLegendMode()));
  r.Set(dr::kTwoValueMode, U8(display_.GetTwoValueMode()));
  r.Set(dr::kWaveThickness, U16(display_.GetWaveThickness()));
  r.Set(dr::kCircleGraphAlarmPosition, U16(display_.GetCircleAlarmPosition()));
  r.Set(dr::kRoundScale, static_cast<int32_t>(display_.GetRoundScale()));
  const STimeAxisParam& time = display_.GetTimeAxisParam();
  r.Set(dr::kTimeDisplayMode, time.GetTimeDisplayMode());
  r.Set(dr::kGridIntervalIndex, U16(time.GetGridIntervalIndex()));
  r.Set(dr::kTimeAxisGridDensity, U16(time.GetTAxisGridDensity()));
  r.Set(dr::kTimeAxisGridShow, U16(time.GetTAxisGridShow()));
  const SYAxisParam& y = display_.GetYAxisParam();
  for (int g = 0; g < kDisplayGroups; ++g) {
    int32_t legend = 0, place = 0;
    y.GetGroupAxis(g, legend, place);
    // Both are 16-bit fields; -1 (none) is stored as 0xFFFF and read back as -1.
    r.Span().Set(dr::kFirstYAxisValues, static_cast<uint32_t>(g), static_cast<uint16_t>(legend));
    r.Span().Set(dr::kSecondYAxisValues, static_cast<uint32_t>(g), static_cast<uint16_t>(place));
  }
  r.Set(dr::kYAxisZoomMode, U16(y.GetZoomMode()));
  r.Set(dr::kChannelNameMode, U16(y.GetChannelNameMode()));
  r.Set(dr::kYAxisGridDensity, U16(y.GetGridDensity()));
  r.Set(dr::kYAxisClip, U8(y.GetClip()));
  // The document of the active window stores its windows as they stand now, and keeps them as
  // its saved layout; another document stores the layout it was last given.
  if (GetDataDocApplication().GetActiveDocument() == this)
    savedLayout_ = GetDataDocCommandHost().GetCurrentLayout(*this);
  StoreWindowLayout(file, savedLayout_);
  StoreGroupSettings(file);
  FillPrintSettings(file);
}

// Must stay in step with ApplyPrintSettings, which reads the same fields back. Besides the print
// parameters it stores the document's own header item selection at the end.
void CGDataDoc::FillPrintSettings(CSettingFile& file) const {
  CDisplayRecord& r = file.Record();
  const SPrintParam& p = print_;
  r.Set(dr::kPrintRange, U16(p.GetPrintRange()));
  r.Set(dr::kPrintPageMode, U16(p.GetPageMode()));
  r.Set(dr::kPrintLineWidth, U16(p.GetLineWidth()));
  r.Set(dr::kPrintYAxisNumber, U16(p.GetYAxisNumber()));
  r.Set(dr::kPrintGrid, U16(p.GetGrid()));
  r.Set(dr::kPrintSubGrid, U16(p.GetSubGrid()));
  r.Set(dr::kPrintCircularInterval, U16(p.GetCircularInterval()));
  r.Set(dr::kPrintCircularSubInterval, U16(p.GetCircularSubInterval()));
  r.Set(dr::kPrintRecordMarkColor, p.GetMarkColors()[0]);
  r.Set(dr::kPrintViewerMarkColor, p.GetMarkColors()[1]);
  r.Set(dr::kPrintColorMode, U8(p.GetColorMode()));
  r.Set(dr::kPrintImageMarkOccupation, U16(p.GetImageMarkOccupation()));
  r.Set(dr::kPrintFontHeight, static_cast<int32_t>(p.GetFontHeight()));
  r.Set(dr::kPrintRangeStart, p.GetStartTime().seconds);
  r.Set(dr::kPrintRangeEnd, p.GetEndTime().seconds);
  r.Span().SetText(dr::kPrintText, p.GetText().c_str());
  for (uint32_t i = 0; i < dr::kPrintHeaderItems.count; ++i)
    r.Span().Set(dr::kPrintHeaderItems, i, p.GetHeaderItemFlags()[i]);
  r.Set(dr::kPrintGroupMode, static_cast<int32_t>(p.GetPrintGroupMode()));
  r.Set(dr::kPrintLegendPosition, static_cast<int32_t>(p.GetLegendPosition()));
  int count = 0;
  std::array<uint8_t, kPrintGroupCount> groups{};
  // The array starts at zero, so a group that is not filled in by the call is stored as not
  // selected.
  p.GetSelectedGroups(count, groups.data());
  for (uint32_t i = 0; i < dr::kPrintGroupSelection.count; ++i) r.Span().Set(dr::kPrintGroupSelection, i, groups[i]);
  std::array<uint8_t, kConvertHeaderItemCount> items{};
  GetHeaderItems(items.data());
  for (uint32_t i = 0; i < dr::kSelectHeaderItems.count; ++i) r.Span().Set(dr::kSelectHeaderItems, i, items[i]);
}

// Replaces all print parameters held in the record and then the document's header items. It runs
// for templates as well, since ApplyDisplaySettings calls it whatever its cursor argument is.
void CGDataDoc::ApplyPrintSettings(const CSettingFile& file) {
  const CDisplayRecord& r = file.Record();
  SPrintParam& p = print_;
  p.SetPrintRange(r.Get(dr::kPrintRange));
  p.SetPageMode(r.Get(dr::kPrintPageMode));
  p.SetLineWidth(r.Get(dr::kPrintLineWidth));
  p.SetYAxisNumber(r.Get(dr::kPrintYAxisNumber));
  p.SetGrid(r.Get(dr::kPrintGrid));
  p.SetSubGrid(r.Get(dr::kPrintSubGrid));
  p.SetCircularInterval(r.Get(dr::kPrintCircularInterval));
  p.SetCircularSubInterval(r.Get(dr::kPrintCircularSubInterval));
  const uint32_t colours[2] = {r.Get(dr::kPrintRecordMarkColor), r.Get(dr::kPrintViewerMarkColor)};
  p.SetMarkColors(2, colours);
  p.SetColorMode(r.Get(dr::kPrintColorMode));
  p.SetImageMarkOccupation(r.Get(dr::kPrintImageMarkOccupation));
  p.SetFontHeight(r.Get(dr::kPrintFontHeight));
  // The range's times are kept in whole seconds.
  p.SetStartTime(r.Get(dr::kPrintRangeStart));
  p.SetEndTime(r.Get(dr::kPrintRangeEnd));
  p.SetText(CString(r.Span().GetText(dr::kPrintText).c_str()).c_str());
  for (uint32_t i = 0; i < dr::kPrintHeaderItems.count; ++i)
    p.GetHeaderItemFlags()[i] = r.Span().Get(dr::kPrintHeaderItems, i);
  p.SetPrintGroupMode(r.Get(dr::kPrintGroupMode));
  p.SetLegendPosition(r.Get(dr::kPrintLegendPosition));
  std::array<uint8_t, kPrintGroupCount> groups{};
  for (uint32_t i = 0; i < dr::kPrintGroupSelection.count; ++i) groups[i] = r.Span().Get(dr::kPrintGroupSelection, i);
  // The selection is handed over complete, one flag per print group, so groups that were selected
  // before and are not in the file become unselected.
  p.SetSelectedGroups(kPrintGroupCount, groups.data());
  std::array<uint8_t, kConvertHeaderItemCount> items{};
  for (uint32_t i = 0; i < dr::kSelectHeaderItems.count; ++i) items[i] = r.Span().Get(dr::kSelectHeaderItems, i);
  SetHeaderItems(items.data());
}

// Takes over everything except marks, notes, comments and image states, which ApplySettingsFile
// adds. The flag covers more than its name says: it also decides whether the analysis tables are
// replaced.
void CGDataDoc::ApplyDisplaySettings(const CSettingFile& file, bool withCursors) {
  const CDisplayRecord& r = file.Record();
  SCursorParam& cursor = display_.GetCursorParam();
  if (withCursors) {
    cursor.SetCursorA(r.Get(dr::kCursorA));
    cursor.SetCursorB(r.Get(dr::kCursorB));
  }
  cursor.SetShowValue(r.Get(dr::kShowCursorValue));
  cursor.SetTransparency(r.Get(dr::kCursorTransparency));
  display_.SetShowAlarm(r.Get(dr::kShowAlarm));
  display_.GetLegendParam().SetShowLegend(r.Get(dr::kShowLegend));
  display_.GetLegendParam().SetLegendMode(r.Get(dr::kLegendMode));
  display_.SetTwoValueMode(r.Get(dr::kTwoValueMode));
  display_.SetWaveThickness(r.Get(dr::kWaveThickness));
  display_.SetCircleAlarmPosition(r.Get(dr::kCircleGraphAlarmPosition));
  display_.SetRoundScale(r.Get(dr::kRoundScale));
  STimeAxisParam& time = display_.GetTimeAxisParam();
  time.SetTimeDisplayMode(r.Get(dr::kTimeDisplayMode));
  time.SetGridIntervalIndex(r.Get(dr::kGridIntervalIndex));
  time.SetTAxisGridDensity(r.Get(dr::kTimeAxisGridDensity));
  time.SetTAxisGridShow(r.Get(dr::kTimeAxisGridShow));
  SYAxisParam& y = display_.GetYAxisParam();
  for (int g = 0; g < kDisplayGroups; ++g) {
    // The field is unsigned, so "none" would arrive as 65535 without the cast to a signed 16-bit
    // value.
    const auto legend = static_cast<int16_t>(r.Span().Get(dr::kFirstYAxisValues, static_cast<uint32_t>(g)));
    const auto place = static_cast<int16_t>(r.Span().Get(dr::kSecondYAxisValues, static_cast<uint32_t>(g)));
    y.SetGroupAxis(g, legend, place);
  }
  y.SetZoomMode(r.Get(dr::kYAxisZoomMode));
  y.SetChannelNameMode(r.Get(dr::kChannelNameMode));
  y.SetGridDensity(r.Get(dr::kYAxisGridDensity));
  y.SetClip(r.Get(dr::kYAxisClip));
  // Only remembers the layout; no window is opened or moved here. FillSettingsFile stores this
  // copy again as long as the document is not the active one.
  savedLayout_ = ReadWindowLayout(r);
  ApplyGroupSettings(file);
  ApplyPrintSettings(file);
  if (withCursors) ApplyAnalysisTables(file);
}

// The count is limited when the layout is taken in, so that savedLayout_ never holds a count
// beyond the views it has room for.
void CGDataDoc::SetSavedWindowLayout(const SSavedWindowLayout& layout) {
  savedLayout_ = layout;
  savedLayout_.count = std::clamp(layout.count, 0, kSavedViewCount);
}

// Writes the current group and then every group with all its places. Without groups only the
// current group index is stored.
void CGDataDoc::StoreGroupSettings(CSettingFile& file) const {
  CDisplayRecord& r = file.Record();
  const int current = GetCurrentGroupIndex();
  // An index outside the groups is not written, and the record keeps the value it already has.
  if (current >= 0 && current < kDisplayGroups) r.Set(dr::kCurrentGroup, static_cast<int32_t>(current));
  if (!groups_) return;
  for (int g = 0; g < kDisplayGroups; ++g) {
    const CGZRGroupData* group = groups_->GetGroup(g);
    const CRecordSpan gr = r.Group(static_cast<uint32_t>(g));
    // A missing group or an empty record span skips just this group; the others keep their
    // numbers, because both sides are addressed by the same index.
    if (!group || gr.size() == 0) continue;
    gr.SetText(group_record::kName, group->GetName().c_str());
    // The group keeps one Y-axis area width for both stored values.
    gr.Set(group_record::kValue1, I16(group->GetYAxisAreaWidth()));
    gr.Set(group_record::kValue2, I16(group->GetYAxisAreaWidth()));
    gr.Set(group_record::kValue3, I16(group->GetColourOverview()));
    for (int place = 0; place < kPlaceCount; ++place) {
      if (const CGKtChannelSetting* s = group->GetChannelSetting(place))
        StoreChannelRecord(*s, r.Channel(static_cast<uint32_t>(g), static_cast<uint32_t>(place)));
    }
  }
}

// Reads what StoreGroupSettings wrote. Places are set on the existing groups and channel settings;
// nothing is created here, so a missing group or place is passed over.
void CGDataDoc::ApplyGroupSettings(const CSettingFile& file) {
  const CDisplayRecord& r = file.Record();
  if (!groups_) return;
  const int32_t current = r.Get(dr::kCurrentGroup);
  if (current >= 0 && current < kDisplayGroups) groups_->SetCurrentGroupIndex(current);
  // One decision for the whole file: from this format on, places follow the channel's name, and in
  // older files they follow its index.
  const bool byName = file.FormatWord() >= kFirstFormatBindingByName;
  for (int g = 0; g < kDisplayGroups; ++g) {
    CGZRGroupData* group = groups_->GetGroup(g);
    const CRecordSpan gr = r.Group(static_cast<uint32_t>(g));
    if (!group || gr.size() == 0) continue;
    group->SetName(CString(gr.GetText(group_record::kName).c_str()).c_str());
    // The graph screens' width when a graph window was stored, the other screens' otherwise.
    group->SetYAxisAreaWidth(gr.Get(file.GraphFlag() ? group_record::kValue1 : group_record::kValue2));
    group->SetColourOverview(gr.Get(group_record::kValue3));
    for (int place = 0; place < kPlaceCount; ++place) {
      if (CGKtChannelSetting* s = group->GetChannelSetting(place))
        ApplyChannelRecord(*s, place, r.Channel(static_cast<uint32_t>(g), static_cast<uint32_t>(place)), gr, byName);
    }
    // Done once after all places of the group are set, because the places' channels and axes must
    // be final before a list is built from them.
    group->RebuildDisplayList();
  }
}

// Cursors become numbers relative to the file's first data. A cursor outside the range takes the
// position of the other one: for the range 1000 to 1999 with cursors at 1500 and 2500, both are
// stored as 500. If neither is inside, both are stored as -1.
void CGDataDoc::StoreCursorRange(CSettingFile& file, int64_t first, int64_t last) const {
  auto relative = [&](int64_t n) { return n >= first && n <= last ? n - first : int64_t{-1}; };
  int64_t a = relative(display_.GetCursorParam().GetCursorA());
  int64_t b = relative(display_.GetCursorParam().GetCursorB());
  if (b == -1) b = a;
  if (a == -1) a = b;
  file.Record().Set(dr::kCursorA, a);
  file.Record().Set(dr::kCursorB, b);
}

// Collects the marks, notes, comments and image states between the two data numbers and replaces
// the lists in the settings object. With a block only that file's images are asked for; with null
// the entries of all blocks that are not placeholders are joined in block order.
void CGDataDoc::StoreListsOfRange(CSettingFile& file, const CGFileBlock* block, int64_t first, int64_t last,
                                  bool allNotes) {
  file.SetMarks(editMarks_->SaveBlockEntries(first, last));
  FillSettingNotesAndComments(*this, file, first, last, allNotes);
  std::vector<SSettingImageMark> images;
  if (CImageDataManager* manager = GetImageDataManager()) {
    if (block) {
      images = manager->SaveBlockEntries(block, first, last);
    } else if (blocks_) {
      for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
        const CGFileBlock* each = blocks_->GetBlock(i);
        if (each->IsPlaceholder()) continue;
        std::vector<SSettingImageMark> part = manager->SaveBlockEntries(each, first, last);
        images.insert(images.end(), part.begin(), part.end());
      }
    }
  }
  file.SetImageMarks(std::move(images));
}

// Stores the group assigned to each row and, behind it, the model records. The records are copied
// only when the set is complete; otherwise that part of the record is left as it is.
void CGDataDoc::StoreAnalysisTables(CSettingFile& file) const {
  CDisplayRecord& r = file.Record();
  r.Set(dr::kAnalysisChannelCount, static_cast<uint32_t>(kDisplayGroups));
  for (int i = 0; i < kDisplayGroups; ++i)
    r.Span().Set(dr::kAnalysisAssignment, static_cast<uint32_t>(i), channelOrder_[static_cast<size_t>(i)]);
  if (analysisRecords_.size() == kAnalysisRecordsSize)
    std::memcpy(r.data() + dr::kAnalysisRecords, analysisRecords_.data(), kAnalysisRecordsSize);
}

// Always takes a complete set of records, so after this call the size test in GetAnalysisRowModel
// and StoreAnalysisTables holds.
void CGDataDoc::ApplyAnalysisTables(const CSettingFile& file) {
  const CDisplayRecord& r = file.Record();
  for (int i = 0; i < kDisplayGroups; ++i)
    channelOrder_[static_cast<size_t>(i)] = r.Span().Get(dr::kAnalysisAssignment, static_cast<uint32_t>(i));
  analysisRecords_.assign(r.data() + dr::kAnalysisRecords, r.data() + dr::kAnalysisRecords + kAnalysisRecordsSize);
}

namespace {
constexpr size_t kAnalysisNameUnits = dr::kAnalysisRecordSize / 2;
// Longest name that is written, in UTF-16 units. Reading goes by the size of the slot instead.
constexpr int kAnalysisStoredNameUnits = 32;
bool ValidAnalysisRow(int row) { return row >= 0 && row < kDisplayGroups; }
}  // namespace

// Gives -1 for a row outside the table, so a caller can pass any number.
int CGDataDoc::GetAnalysisRowGroup(int row) const {
  return ValidAnalysisRow(row) ? channelOrder_[static_cast<size_t>(row)] : -1;
}

void CGDataDoc::SetAnalysisRowGroup(int row, int group) {
  if (ValidAnalysisRow(row)) channelOrder_[static_cast<size_t>(row)] = group;
}

// The name is kept as UTF-16 units, low byte first, up to a zero unit or the end of the slot, so a
// name that fills its slot needs no terminator. The bytes 41 00 42 00 00 00 read as "AB". The
// result is empty when no complete set of records exists yet.
CString CGDataDoc::GetAnalysisRowModel(int row) const {
  if (!ValidAnalysisRow(row) || analysisRecords_.size() != kAnalysisRecordsSize) return CString();
  const uint8_t* slot = analysisRecords_.data() + static_cast<size_t>(row) * dr::kAnalysisRecordSize;
  std::u16string name;
  for (size_t k = 0; k < kAnalysisNameUnits; ++k) {
    const char16_t unit = static_cast<char16_t>(slot[2 * k] | (slot[2 * k + 1] << 8));
    if (unit == 0) break;
    name.push_back(unit);
  }
  return CString(name);
}

void CGDataDoc::SetAnalysisRowModel(int row, const CString& name) {
  if (!ValidAnalysisRow(row)) return;
  // The first name set in a document creates the whole table with zeros, so the other rows read as
  // empty names.
  if (analysisRecords_.size() != kAnalysisRecordsSize) analysisRecords_.assign(kAnalysisRecordsSize, 0);
  uint8_t* slot = analysisRecords_.data() + static_cast<size_t>(row) * dr::kAnalysisRecordSize;
  // The slot is cleared first; without this a shorter name would be followed by the rest of the
  // longer one it replaces.
  std::memset(slot, 0, dr::kAnalysisRecordSize);
  const std::u16string_view units = name.view().substr(0, kAnalysisStoredNameUnits);
  for (size_t k = 0; k < units.size(); ++k) {
    slot[2 * k] = static_cast<uint8_t>(units[k] & 0xFF);
    slot[2 * k + 1] = static_cast<uint8_t>(units[k] >> 8);
  }
}

// An invalid row reads as state 0. These states are not part of the stored tables: neither
// StoreAnalysisTables nor ApplyAnalysisTables touches them.
int CGDataDoc::GetAnalysisRowState(int row) const {
  return ValidAnalysisRow(row) ? groupStates_[static_cast<size_t>(row)] : 0;
}

void CGDataDoc::SetAnalysisRowState(int row, int state) {
  if (ValidAnalysisRow(row)) groupStates_[static_cast<size_t>(row)] = state;
}

// Only rows in state 1 move to 3; a row in another state keeps it. The loop does not stop at the
// first match, since several rows may be assigned the same group.
void CGDataDoc::MarkAnalysisGroupChanged(int group) {
  for (int row = 0; row < kDisplayGroups; ++row) {
    if (channelOrder_[static_cast<size_t>(row)] == group && groupStates_[static_cast<size_t>(row)] == 1)
      groupStates_[static_cast<size_t>(row)] = 3;
  }
}

// Stores how many files lie before and after the opened one, the counts LoadSettingsAndLinks
// checks on opening, and the opened file's name without its folder. A document without a link
// stores a default header.
void CGDataDoc::StoreLinkHeader(CSettingFile& file) const {
  SSettingLinkHeader link;
  if (link_) {
    link.joinNext = link_->GetMembersAfter();
    link.joinPrevious = link_->GetMembersBefore();
    const CGLinkFileInfo* opened = link_->GetOpenedEntry();
    if (const char16_t* path = opened ? opened->GetPath(0) : nullptr) link.fileName = FileNameOf(CString(path)).c_str();
  }
  file.SetLinkHeader(link);
}

// ---- What the document takes back

void CGDataDoc::ApplyMarks(const CSettingFile& file, int64_t offset) {
  // Works on a copy because entries without a time are completed here and the settings file is
  // const. Data numbers in the copy stay relative; the offset is handed on separately when the
  // marks are loaded.
  std::vector<SSettingMark> marks = file.Marks();
  for (SSettingMark& mark : marks) {
    if (mark.time == 0 && mark.milliseconds == 0) {
      int64_t seconds = 0;
      int ms = 0;
      // The time is looked up at the number in the joined range: data number 10 of a file that
      // begins at 1000 gives the time of data 1010.
      GetTimeOfDataNoParts(AddDataNumbers(mark.dataNumber, offset), seconds, ms);
      mark.time = seconds;
      mark.milliseconds = static_cast<uint32_t>(ms);
    }
  }
  editMarks_->LoadBlockEntries(marks, offset, GetGuiStyleValue());
}

// Passes the stored states to the image manager, for one block or for every real file block.
// Nothing happens when there is no manager or the file has no image entries.
void CGDataDoc::ApplyImageStates(const CSettingFile& file, const CGFileBlock* block) {
  CImageDataManager* manager = GetImageDataManager();
  if (!manager || file.ImageMarks().empty()) return;
  if (block) {
    manager->LoadBlockEntries(block, file.ImageMarks(), 0);
    return;
  }
  // A whole file's entries do not name their file: each is offered to every file block.
  if (!blocks_) return;
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    const CGFileBlock* each = blocks_->GetBlock(i);
    if (!each->IsPlaceholder()) manager->LoadBlockEntries(each, file.ImageMarks(), 0);
  }
}

// Takes only the marks from a member's settings and leaves its display settings unused, so joining
// a file does not change the look of the document. Returns 0 when nothing was applied, which
// includes a readable file without marks.
int CGDataDoc::ApplyMemberMarks(const char16_t* memberPath, int64_t offset) {
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  if (!file || ReadSettingsFile(*file, memberPath, kSettingsExtension) != 1 || file->Marks().empty()) return 0;
  ApplyMarks(*file, offset);
  return 1;
}

int CGDataDoc::ApplyMemberImageStates(const char16_t* memberPath) {
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  if (!file || ReadSettingsFile(*file, memberPath, kSettingsExtension) != 1) return 0;
  // The member's images were taken in at its offset already: only their states change here.
  const CGFileBlock* block = blocks_ ? blocks_->FindBlockByPath(memberPath) : nullptr;
  ApplyImageStates(*file, block);
  return 1;
}

// ---- Saving

int CGDataDoc::SendSettingsFileToServer(const CString& path) {
  // Turns the upload's result, where 0 means success, into the 1 and 0 used by the save methods. A
  // document that was not downloaded has nothing to send and counts as successful.
  if (!download_) return 1;
  return download_->UploadSettingsFile(path.c_str()) == 0 ? 1 : 0;
}

// Three ways of saving: a link file gets everything under the given path, a document of several
// files gets one settings file per data file, and a single file gets its own. Outside the link
// case the given path is not written to; the names come from the blocks.
int CGDataDoc::SaveSettingsFile(const char16_t* path) {
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  if (!file || !path) return 0;
  const uint32_t kind = IsDisplayData() ? kSettingKindDisplay : kSettingKindEvent;
  const int64_t count = GetDataCount();
  const CString target(path);
  IDataDocApplication& app = GetDataDocApplication();

  if (IsLinkFilePath(target)) {
    StoreLinkHeader(*file);
    FillSettingsFile(*file, true);
    StoreListsOfRange(*file, nullptr, 0, count, true);
    StoreAnalysisTables(*file);
    const int written = file->Save(kSettingKindLinkBit | kind, path, nullptr);
    if (written && GetDocNumber() == 0 && blocks_ && blocks_->GetFileCount() > 1)
      SetDocNumber(app.ActivateOrForwardFile(path, this));
    return written ? 1 : 0;
  }

  if (!blocks_) return 0;
  CGFileBlock* reference = blocks_->GetReferenceBlock();
  if (blocks_->GetFileCount() > 1) {
    // Every file whose content changed is written, and the reference file always; a failed
    // write does not stop the others, but the save fails and the document stays modified.
    bool allWritten = true;
    for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
      CGFileBlock* block = blocks_->GetBlock(i);
      // This test comes before the one for changes, so a block whose logging flag is set is not
      // written even when it is the reference.
      if (block->IsPlaceholder() || block->GetLoggingFlag()) continue;
      const int64_t first = blocks_->GetBlockOffset(block);
      // The last data number is included in the range: a file starting at 1000 with 500 data
      // covers 1000 to 1499. For an empty file it lies one below the first, so no cursor can fall
      // inside.
      const int64_t last = first + block->GetDataCount() - 1;
      // The number of comments is compared with the number last loaded or saved, so a comment that
      // was added to or removed from this file's range is noticed even when the block's flag is
      // not set.
      const int comments = rangeComments_->CountAllCommentsOverlapping(first, last);
      const bool changed = block->GetMarksChanged() || block->GetNotesChanged() || block->GetImageMarksChanged() ||
                           block->GetRangeCommentsChanged() || comments != block->GetRangeCommentsLoaded();
      if (block != reference && !changed) continue;
      // One settings object serves all blocks, so each pass must set everything that differs
      // between files. That is why the cursors are always written by StoreCursorRange and the
      // lists are replaced, not added to.
      FillSettingsFile(*file);
      StoreCursorRange(*file, first, last);
      StoreListsOfRange(*file, block, first, last, false);
      StoreAnalysisTables(*file);
      bool ok = file->Save(kind, block->GetPath().c_str(), kSettingsExtension) != 0;
      if (ok && block == reference && block->GetDocNumber() == 0)
        block->SetDocNumber(app.ActivateOrForwardFile(block->GetPath().c_str(), this));
      // The upload counts as part of the write. If it fails, the block keeps its change flags
      // although the local file is written, and the next save tries it again.
      if (ok) ok = SendSettingsFileToServer(block->GetPath() + kSettingsExtension) != 0;
      if (ok) {
        // What the file now holds is what was written: the block counts as unchanged.
        block->SetMarksChanged(0);
        block->SetNotesChanged(0);
        block->SetImageMarksChanged(0);
        block->SetRangeCommentsChanged(0);
        block->SetRangeCommentsLoaded(static_cast<int>(file->RangeComments().size()));
      }
      allWritten = allWritten && ok;
    }
    return allWritten ? 1 : 0;
  }

  if (!reference) return 0;
  // While the logging flag is set no settings file is written; the save still reports success and
  // makes sure that the document has a number.
  if (reference->GetLoggingFlag()) {
    if (GetDocNumber() == 0) RegisterDocNumber();
    return 1;
  }
  FillSettingsFile(*file, true);
  StoreListsOfRange(*file, nullptr, 0, count, true);
  StoreAnalysisTables(*file);
  if (!file->Save(kind, reference->GetPath().c_str(), kSettingsExtension)) return 0;
  return SendSettingsFileToServer(reference->GetPath() + kSettingsExtension);
}

// Returns 1 only when the template was written and, where needed, sent to the server. Cancelling
// the dialog gives 0 without a message; each failure shows one.
int CGDataDoc::SaveTemplateCommand() {
  const CString chosenTemplate = TemplateFileInfoManager::GetChosenTemplate();
  SSaveFileRequest request;
  if (TemplateFileInfoManager::GetUseFlag() == 1 && !chosenTemplate.IsEmpty()) {
    request.proposedName = chosenTemplate;
  } else {
    CString folder = TemplateFileInfoManager::GetLastDataFolder();
    // The separator is added only to a folder that lacks one. An empty folder stays empty, because
    // a slash in front would turn the bare file name into a path from the root.
    if (!folder.IsEmpty() && folder.Right(1) != u"/" && folder.Right(1) != u"\\") folder += u"/";
    request.proposedName = folder + u"default.tkt";
  }
  request.filter = LoadLangString(IDS_TEMPLATE_FILE) + u" " + LoadLangString(IDS_TEMPLATE_FILE_FILTER);
  request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  CString chosen;
  if (!SystemSaveFileDialog().Show(request, chosen)) return 0;

  // The chosen path less its extension, with ".tkt".
  const int dot = chosen.ReverseFind(u'.');
  const int slash = std::max(chosen.ReverseFind(u'/'), chosen.ReverseFind(u'\\'));
  // Only a dot after the last separator starts an extension. "C:/v1.2/plant" has its dot at 5 and
  // its separator at 7 and stays whole, while "C:/data/plant.tkt" loses ".tkt", which the save
  // then adds again.
  if (dot > slash) chosen = chosen.Left(dot);
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  IDataDocApplication& app = GetDataDocApplication();
  if (!file) {
    app.ShowErrorMessage(kErrorCannotWrite);
    return 0;
  }
  // Called without cursors, and no lists or analysis tables follow, so the template holds only
  // settings that make sense for other data.
  FillSettingsFile(*file);
  if (!file->Save(kSettingKindTemplate, chosen.c_str(), kTemplateExtension)) {
    app.ShowErrorMessage(kErrorCannotWrite);
    return 0;
  }
  // A server document's "default.tkt" in the download folder goes back to the server.
  if (download_) {
    CString written = chosen + kTemplateExtension;
    CString serverDefault(download_->GetDownloadFolder().c_str());
    if (!serverDefault.IsEmpty() && serverDefault.Right(1) != u"/") serverDefault += u"/";
    serverDefault += u"default.tkt";
    // The paths must match exactly; a template saved under another name or in another folder stays
    // local. When the upload fails the command reports an error, but the local file remains.
    if (written == serverDefault && !SendSettingsFileToServer(written)) {
      app.ShowErrorMessage(kErrorCannotWrite);
      return 0;
    }
  }
  return 1;
}

}  // namespace ost
