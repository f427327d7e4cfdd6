// The pages of the File Information dialog: building, filling and laying out the rows of the
// Basic Info., Batch Info., Batch text, Signature Info. and File Comment pages.
#include <algorithm>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/FileInfo.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/LinkFileManager.h"
#include "panels/FileInfoDlg.h"
#include "reports/widgets/MultilineLabel.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

constexpr COLORREF kRowColor = 0x025E5E5E;
constexpr COLORREF kTextColor = 0x02000000;
constexpr unsigned kCommentText = 2304, kTitleText = 2306, kSignatureText = 2352, kNoneText = 2571;
constexpr int kCalibratedRowId = 1039;
constexpr int kBatchFieldRows = 24;

// The Basic Info. rows: row group id (0: always shown), check box, label.
struct SBasicRow {
  int rowId;
  int checkBox;
  unsigned label;
};
// The check box ids must run without gaps in table order. The builder numbers the values 1067 +
// index, while FillBasicInfo looks them up as check box id + 25, and both must meet: index 9 has
// check box 1051, and 1067 + 9 = 1051 + 25 = 1076. Rows 1302 and 1303 have ids but no row flag, so
// ShowRows leaves them alone.
constexpr SBasicRow kBasicRows[] = {
    {1302, 1042, 2202}, {1031, 1043, 2540}, {0, 1044, 2203},    {0, 1045, 2204},
    {0, 1046, 2205},    {0, 1047, 2206},    {0, 1048, 2207},    {0, 1049, 2208},
    {0, 1050, 2209},    {1032, 1051, 2210}, {1033, 1052, 2221}, {1034, 1053, 2223},
    {1035, 1054, 2222}, {0, 1055, 2224},    {0, 1056, 2225},    {0, 1057, 2226},
    {0, 1058, 2227},    {1036, 1059, 2228}, {1037, 1060, 2229}, {0, 1061, 2230},
    {1040, 1062, 2241}, {1041, 1063, 2242}, {1038, 1064, 2243}, {kCalibratedRowId, 1065, 2244},
    {1303, 1066, 2245},
};
constexpr int kBasicColonId = 1256;  // + row index
// The last table row, index 24, lands on 1091, which is kFileInfoCommentFieldId. That match is how
// the builder and the layout recognise the editable comment row.
constexpr int kBasicValueId = 1067;  // + row index
// The row groups of the optional rows in the order of the row flags.
constexpr int kOptionalRowIds[kFileInfoOptionalRowCount] = {1031, 1032, 1033, 1034, 1035, 1036,
                                                            1037, 1038, 1039, 1040, 1041};

// The number follows the text directly, with no separator: a text "A" and 3 give "A3".
CString Numbered(unsigned textId, int number) {
  CString text;
  text.Format(u"%s%d", LoadLangString(textId).c_str(), number);
  return text;
}

// The same text on two lines, the form in which the batch text, batch comment and file comment
// values get their hint. The batch name's hint is set undoubled.
CString Doubled(const CString& text) { return text + u"\n" + text; }

CGPrimitive* Row(CGCore* parent, int id, int height) {
  return new CGSkGroup(parent, id, CG_STATE_ACTIVE, 0, 0, 700, height, 0, 1, kRowColor);
}

void CheckBox(CGCore* row, int id, int x, int y, int width, const CString& text, int font) {
  new CGSkTogIconButton(row, id, CG_STATE_ACTIVE, x, y, width, 20, 0, kTextColor, font, text.c_str(), 0, 0, 0, 0, 0);
}

void Colon(CGCore* row, int id, int x, int y, int font) {
  new CGSkLabel(row, id, CG_STATE_ACTIVE, x, y, 15, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kTextColor, font, 0,
                u":");
}

// The text starts empty; the Fill methods find the label by its id and set it later. With omit the
// label is a CGSkOmitLabel in place of a CGSkLabel.
void Value(CGCore* row, int id, int x, int y, int width, int font, bool omit = false) {
  if (omit)
    new CGSkOmitLabel(row, id, CG_STATE_ACTIVE, x, y, width, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kTextColor,
                      font, 0, u"");
  else
    new CGSkLabel(row, id, CG_STATE_ACTIVE, x, y, width, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kTextColor, font, 0,
                  u"");
}

// LayoutOtherPages takes a page's first child to be this column and walks the rows below it, so
// nothing may be added to those pages ahead of it.
CGPrimitive* Column(CGCore* page) {
  auto* column =
      new CGSkRowColumn(page, 0, CG_STATE_ACTIVE, 0, 0, 700, 500, 0, 0, CG_INHERIT_COLOR, CG_LAYOUT_TOP_TO_BOTTOM, 0);
  column->SetMargins(0, 5, 5, 5, 5);
  return column;
}

// Scales a Normal size to the Large mode of the pages that state no Large table of their own.
int L(int normal, bool isNormal) { return isNormal ? normal : normal * 3 / 2; }

// A null element is skipped. Each of the four numbers is scaled on its own and rounded down, so a
// 15 wide colon becomes 22 wide in the Large mode.
void Place(CGPrimitive* e, bool normal, int x, int y, int w, int h) {
  if (e) e->SetPosSize(L(x, normal), L(y, normal), L(w, normal), L(h, normal));
}

// The zone comes from the document, but the order of the date parts and the month style come from
// the program-wide settings, so the same document can read differently under other settings.
CString DateTimeText(const CGDataDoc& doc, int64_t seconds, int ms) {
  TIME_ZONE_INFORMATION zone{};
  doc.GetTimeZoneInformation(zone);
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), seconds, ms, text);
  return text;
}

// Null when the document has no block manager or the manager has no such info; callers have to
// test the result.
const CGBasicFileInfo* LastInfo(const CGDataDoc& doc) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  return blocks ? blocks->GetLastBasicInfo() : nullptr;
}

}  // namespace

CString FileInfoCalibratedList(const CGDataDoc& doc) {
  CString list;
  int names = 0;
  CGChannelManager* channels = doc.GetChannelManager();
  // Without a channel manager the count is 0, the loop does not run and the answer is the "None"
  // text.
  const int count = channels ? channels->GetChannelCount() : 0;
  for (int i = 0; i < count; ++i) {
    const auto* setting = channels->GetChannelSetting(i);
    // A channel without a setting is passed over, whereas a state of -1 ends the whole list, even
    // if later channels are corrected. States 1, 0, 2, -1, 1 therefore list channels 0 and 2.
    if (!setting) continue;
    const int state = setting->GetCalibrationValue();
    if (state == -1) break;
    if (state <= 0) continue;
    // The limit is tested when a 23rd name is about to be added, so exactly 22 corrected channels
    // show no dots. The dots follow the 22nd name without a comma.
    if (names == 22) {
      list += u"...";
      break;
    }
    // The line break stands in for the comma between the 11th and the 12th name.
    if (names == 11)
      list += u"\n";
    else if (names > 0)
      list += u",";
    list += setting->GetNameText();
    ++names;
  }
  return names == 0 ? LoadLangString(kNoneText) : list;
}

// ---- Building

void CGFileInfoRoot::BuildBasicInfoPage(CGPrimitive* page) {
  const int font = CGGetBaseFontSize();
  CGPrimitive* column = Column(page);
  // This spacer has an id because LayoutBasicInfoPage looks it up to resize it. The spacers of the
  // other pages have id 0 and are resized through the geometry recorded in LayoutOtherPages.
  new CGSkGroup(column, 1301, CG_STATE_ACTIVE, 0, 0, 700, 10, 0, 1, kRowColor);
  for (size_t i = 0; i < std::size(kBasicRows); ++i) {
    const SBasicRow& def = kBasicRows[i];
    const bool calibrated = def.rowId == kCalibratedRowId;
    // Rows with id 0 cannot be found by id later; the layout reaches them through their check
    // box's parent, so each check box must stay a direct child of its row.
    CGPrimitive* row = Row(column, def.rowId, calibrated ? 50 : 20);
    CheckBox(row, def.checkBox, 20, 0, 200, LoadLangString(def.label), font);
    Colon(row, kBasicColonId + static_cast<int>(i), 220, 0, font);
    const int valueId = kBasicValueId + static_cast<int>(i);
    if (i == 0) {
      Value(row, valueId, 240, 0, 700, font, true);
    } else if (calibrated) {
      // The list of corrected channels can hold a line break, so this value is a multiline label
      // in a row of 50 instead of 20.
      CreateOpeTabbedMultilineLabel(row, valueId, CG_STATE_ACTIVE, 240, 5, 600, 40, 0, 0, 0, CG_INHERIT_COLOR,
                                    CG_INHERIT_COLOR, CG_ALIGN_LEFT, kTextColor, font, 0, 20, SOpeLabelText(u""));
    } else if (valueId == kFileInfoCommentFieldId) {
      // The one value the user can edit. FillBasicInfo does not touch it, as its text is no part
      // of the recorded file information.
      const CGTextEditStyle style{1, kTextColor, 0x02FFFFFF, CG_ALIGN_LEFT, font};
      new CGSkText(row, valueId, CG_STATE_ACTIVE, 240, 0, 455, 20, style, u"", kFileInfoCommentUnits);
    } else {
      Value(row, valueId, 240, 0, 360, font);
    }
  }
}

// Either page may be null and is then left out; the Fill methods cope with that because they test
// each widget they look up.
void CGFileInfoRoot::BuildBatchPages(CGPrimitive* batchPage, CGPrimitive* textPage) {
  const int font = CGGetBaseFontSize();
  if (batchPage) {
    CGPrimitive* column = Column(batchPage);
    new CGSkGroup(column, 0, CG_STATE_ACTIVE, 0, 0, 700, 10, 0, 1, kRowColor);
    CGPrimitive* name = Row(column, 0, 20);
    CheckBox(name, 1092, 20, 0, 200, LoadLangString(2302), font);
    Colon(name, 1281, 220, 0, font);
    Value(name, 1097, 240, 0, 450, font, true);
    CGPrimitive* lot = Row(column, 0, 20);
    CheckBox(lot, 1093, 20, 0, 200, LoadLangString(2303), font);
    Colon(lot, 1282, 220, 0, font);
    Value(lot, 1098, 240, 0, 360, font);
    // One row holds three lines: the time (1101 + n) at 0, the comment text (1104 + n) at 20 and
    // its title (1098 + n) at 40. The ids do not follow the order on screen, so FillBatchInfo has
    // to match them by number.
    for (int n = 1; n <= 3; ++n) {
      CGPrimitive* row = Row(column, 0, 60);
      CheckBox(row, 1093 + n, 20, 0, 200, Numbered(kCommentText, n), font);
      Colon(row, 1288 + n, 220, 0, font);
      Colon(row, 1291 + n, 220, 20, font);
      Colon(row, 1285 + n, 220, 40, font);
      Value(row, 1101 + n, 240, 0, 360, font);
      Value(row, 1104 + n, 240, 20, 450, font, true);
      Value(row, 1098 + n, 240, 40, 450, font);
    }
  }
  if (textPage) {
    CGPrimitive* column = Column(textPage);
    new CGSkGroup(column, 0, CG_STATE_ACTIVE, 0, 0, 700, 10, 0, 1, kRowColor);
    // Row groups, check boxes, titles and texts take id blocks 25 apart for 24 rows: 1108-1131,
    // 1133-1156, 1158-1181 and 1183-1206. More than 24 rows would need new ids, since a 25th check
    // box would be 1157 and a 26th would collide with the first title at 1158.
    for (int n = 1; n <= kBatchFieldRows; ++n) {
      CGPrimitive* row = Row(column, 1107 + n, 20);
      CheckBox(row, 1132 + n, 20, 0, 100, Numbered(kTitleText, n), font);
      Colon(row, 0, 120, 0, font);
      Value(row, 1157 + n, 135, 0, 200, font, true);
      new CGSkLabel(row, 0, CG_STATE_ACTIVE, 350, 0, 85, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kTextColor, font, 0,
                    LoadLangString(2307).c_str());
      Colon(row, 0, 435, 0, font);
      Value(row, 1182 + n, 450, 0, 250, font, true);
    }
  }
}

void CGFileInfoRoot::BuildSignaturePage(CGPrimitive* page) {
  const int font = CGGetBaseFontSize();
  CGPrimitive* column = Column(page);
  // The note line comes ahead of the three signature blocks and stays empty unless
  // FillSignatureInfo finds a reason for it.
  CGPrimitive* note = Row(column, 0, 20);
  Value(note, 1214, 20, 0, 700, font);
  for (int k = 1; k <= 3; ++k) {
    CGPrimitive* block = Row(column, 1303 + k, 100);
    CheckBox(block, 1207 + k, 20, 0, 200, Numbered(kSignatureText, k), font);
    Colon(block, 1294 + k, 220, 0, font);
    Value(block, 1214 + k, 240, 0, 360, font);
    Value(block, 1217 + k, 240, 20, 360, font);
    Value(block, 1220 + k, 240, 40, 360, font);
    CString comment;
    comment.Format(u"%s%d%s", LoadLangString(kSignatureText).c_str(), k, LoadLangString(kCommentText).c_str());
    CheckBox(block, 1210 + k, 20, 60, 200, comment, font);
    Colon(block, 1297 + k, 220, 60, font);
    Value(block, 1223 + k, 240, 60, 360, font);
  }
}

// The colons stand at 240 and the values at 255 here, not at 220 and 240 as on the batch and
// signature pages. This page is scaled evenly in the Large mode, so the special columns of
// LayoutOtherPages do not apply to it.
void CGFileInfoRoot::BuildFileCommentPage(CGPrimitive* page) {
  const int font = CGGetBaseFontSize();
  CGPrimitive* column = Column(page);
  new CGSkGroup(column, 0, CG_STATE_ACTIVE, 0, 0, 700, 10, 0, 1, kRowColor);
  for (int n = 1; n <= 8; ++n) {
    CGPrimitive* row = Row(column, 1226 + n, 20);
    CheckBox(row, 1235 + n, 20, 0, 220, Numbered(kCommentText, n), font);
    Colon(row, 1306 + n, 240, 0, font);
    Value(row, 1244 + n, 255, 0, 450, font, true);
  }
}

// ---- Flags and rows

void CGFileInfoRoot::EvaluateDocument(CGDataDoc& doc) {
  // The flags are raised here and not lowered, so evaluating a second document would keep what the
  // first one set. This has to run before ShowRows and FillBasicInfo, which both read the row
  // flags.
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGBatchInfo* batch = blocks ? blocks->GetLastBatchInfo() : nullptr;
  if (batch && batch->IsBatchOn()) batch_ = true;
  const CGFileBlock* last = blocks ? blocks->GetLastBlock() : nullptr;
  if (last && last->GetSignInfo()) signature_ = true;
  const CGFileComment* comments = blocks ? blocks->GetLastFileComment() : nullptr;
  if (comments && comments->IsLoaded()) fileComment_ = true;
  if (doc.IsTimeZoneFamily()) calibration_ = true;

  const CGBasicFileInfo* info = LastInfo(doc);
  // The counts are not in the order of the rows: index 2 belongs to kRowCommCh and index 3 to
  // kRowExtCh. A count of -1 means the row is not shown, while a count of 0 still shows it.
  const std::array<int32_t, 6>& counts = doc.GetChannelCounts();
  const auto set = [&](EFileInfoRow row, bool on) {
    if (on) rows_[row] = true;
  };
  set(kRowProcessType, info && info->GetRecordMode() != -1);
  set(kRowMathCh, counts[1] != -1);
  set(kRowExtCh, counts[3] != -1);
  set(kRowCommCh, counts[2] != -1);
  set(kRowCtrlCh, counts[4] != -1 && counts[5] != -1);
  const SFATime trigger = info ? info->GetTriggerTime() : SFATime{-1, -1, 1000};
  set(kRowTriggerTime, trigger.seconds >= 0 && trigger.numerator >= 0);
  set(kRowTriggerNo, info && info->GetTriggerScan() != -1);
  set(kRowInternalData, info && info->GetExistFlag() != -1);
  // A single channel with a state other than -1 brings up the row, even if that state is 0. With
  // states 0, 0, -1 the row appears and its list reads "None".
  bool corrected = false;
  if (CGChannelManager* channels = doc.GetChannelManager()) {
    const int count = channels->GetChannelCount();
    for (int i = 0; i < count && !corrected; ++i)
      if (const auto* setting = channels->GetChannelSetting(i)) corrected = setting->GetCalibrationValue() != -1;
  }
  set(kRowCalibrated, corrected);
  // One value, the started-by kind of the last info, decides both the started-by and the
  // stopped-by row.
  const bool started = info && info->GetStartedByKind() != 0;
  set(kRowStartedBy, started);
  set(kRowStoppedBy, started);
}

// Works from the flags alone, so EvaluateDocument has to come first. A row whose page was not
// built is skipped.
void CGFileInfoRoot::ShowRows() {
  for (int i = 0; i < kFileInfoOptionalRowCount; ++i)
    if (CGPrimitive* row = Widget(kOptionalRowIds[i]))
      row->SetState(rows_[static_cast<size_t>(i)] ? CG_STATE_ACTIVE : 0);
}

// ---- Filling

void CGFileInfoRoot::FillBasicInfo(CGDataDoc& doc) {
  // Values are addressed by the check box of their row, which keeps the ids below the same as
  // those in kBasicRows. A missing widget is ignored.
  const auto value = [&](int checkBox, const CString& text) {
    if (CGPrimitive* v = Widget(checkBox + kFileInfoBasicValueOffset)) v->SetText(text);
  };
  const auto number = [](int64_t n) {
    CString text;
    text.Format(u"%lld", static_cast<long long>(n));
    return text;
  };
  // With several blocks the start condition and started-by text come from the first info, the stop
  // side and most single values from the last, so the page describes the whole span of the data.
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGBasicFileInfo* first = blocks ? blocks->GetFirstBasicInfo() : nullptr;
  const CGBasicFileInfo* last = blocks ? blocks->GetLastBasicInfo() : nullptr;
  const std::array<int32_t, 6>& counts = doc.GetChannelCounts();

  value(1042, doc.GetFileNamesText());
  // A record mode other than 0 and 1 leaves the value empty although the row is shown.
  if (rows_[kRowProcessType] && last) {
    if (last->GetRecordMode() == 0) value(1043, LoadLangString(2246));
    if (last->GetRecordMode() == 1) value(1043, LoadLangString(2247));
  }
  value(1044, doc.GetModelName());
  value(1045, doc.GetHeaderText());  // the file header's serial number
  if (last) value(1046, CString(last->GetDeviceText()));
  // Every block is looked at, since one block with a positive correction flag is enough to report
  // the correction for the document.
  bool corrected = false;
  for (int i = 0; blocks && i < blocks->GetBlockCount(); ++i)
    if (const CGFileBlock* block = blocks->GetBlock(i))
      if (const CGBasicFileInfo* info = block->GetBasicFileInfo(); info && info->GetTimeCorrectionFlag() > 0)
        corrected = true;
  value(1047, LoadLangString(corrected ? 2123 : kNoneText));
  if (first) value(1048, first->GetStartConditionText(0));
  if (last) value(1049, last->GetStopConditionText(0));
  if (rows_[kRowStartedBy] && first) value(1062, first->GetStartedByText(0));
  if (rows_[kRowStoppedBy] && last) value(1063, last->GetStoppedByText(0));
  value(1050, number(counts[0]));
  if (rows_[kRowMathCh]) value(1051, number(counts[1]));
  if (rows_[kRowExtCh]) value(1052, number(counts[3]));
  if (rows_[kRowCommCh]) value(1053, number(counts[2]));
  if (rows_[kRowCtrlCh]) {
    CString text;
    // Both counts share one value: 4 and 8 show as "4/8". That is why the row flag asks for both
    // to differ from -1.
    text.Format(u"%d/%d", counts[4], counts[5]);
    value(1054, text);
  }
  const int64_t dataCount = blocks ? blocks->GetDataCount() : 0;
  value(1055, number(dataCount));
  CString interval;
  // The decimal separator is changed in the finished text, so it has to follow the formatting.
  FormatLangString(&interval, 1131, doc.GetSamplingInterval());
  CGApplyDecimalSeparator(&interval);
  value(1056, interval);
  const auto timeText = [&](int64_t seconds, int ms) {
    CString text = DateTimeText(doc, seconds, ms);
    // The offset is added just for documents that use the file's own time zone. Bias holds the
    // minutes to add to local time to get UTC, so nine hours ahead of UTC is -540; the daylight
    // part of the zone is not passed on.
    if (doc.UsesFileTimeZone()) {
      TIME_ZONE_INFORMATION zone{};
      doc.GetTimeZoneInformation(zone);
      CString offset;
      FormatUtcOffset(zone.Bias, offset);
      text += offset;
    }
    return text;
  };
  const auto dataTime = [&](int64_t n) {
    int64_t seconds = 0;
    int ms = 0;
    doc.GetTimeOfDataNoParts(n, seconds, ms);
    return timeText(seconds, ms);
  };
  value(1057, dataTime(0));
  // Data numbers start at 0, so 100 data end at number 99. Without data the number is held at 0
  // instead of -1, and the start and end rows show the same time.
  value(1058, dataTime(dataCount < 1 ? 0 : dataCount - 1));
  if (rows_[kRowTriggerTime] && last) {
    const SFATime trigger = last->GetTriggerTime();
    // The numerator is passed as milliseconds without scaling.
    value(1059, timeText(trigger.seconds, static_cast<int>(trigger.numerator)));
  }
  if (rows_[kRowTriggerNo] && last) value(1060, number(last->GetTriggerScan()));
  // As with the time correction, one block with a positive device flag marks the whole document,
  // whichever block it is.
  bool damaged = false;
  for (int i = 0; blocks && i < blocks->GetBlockCount(); ++i)
    if (const CGFileBlock* block = blocks->GetBlock(i))
      if (const CGBasicFileInfo* info = block->GetBasicFileInfo(); info && info->GetDeviceFlag() > 0) damaged = true;
  value(1061, LoadLangString(damaged ? 2269 : 2268));
  // The flag has three cases: -1 hides the row, 0 shows the "None" text and other values show text
  // 2560.
  if (rows_[kRowInternalData] && last) value(1064, LoadLangString(last->GetExistFlag() != 0 ? 2560 : kNoneText));
  if (rows_[kRowCalibrated]) value(1065, FileInfoCalibratedList(doc));
}

void CGFileInfoRoot::FillBatchInfo(CGDataDoc& doc) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGBatchInfo* batch = blocks ? blocks->GetLastBatchInfo() : nullptr;
  if (!batch) return;
  const _SFABatchInfo& record = batch->GetBatchRecord();
  // The name sits in a fixed array, so its length is measured against the array's size and not
  // left to a terminator.
  const CString name(record.batchName, static_cast<int>(WideLength(record.batchName, std::size(record.batchName))));
  if (CGPrimitive* v = Widget(1097)) {
    v->SetText(name);
    v->SetHintText(name);
  }
  if (CGPrimitive* v = Widget(1098)) v->SetText(batch->GetLotNumberText());
  for (int n = 1; n <= 3; ++n) {
    const char16_t* title = batch->GetBatchCommentTitle(n - 1);
    const char16_t* text = batch->GetBatchCommentText(n - 1);
    const CString t = title ? CString(title) : CString();
    const CString x = text ? CString(text) : CString();
    // An entry with neither title nor text is passed over before its time is set, so no lone time
    // appears. One of the two is enough to show the entry.
    if (t.IsEmpty() && x.IsEmpty()) continue;
    const SFATime time = batch->GetBatchCommentTime(n - 1);
    // Negative seconds mean no time, and the time line stays blank.
    const CString when =
        time.seconds >= 0 ? DateTimeText(doc, time.seconds, static_cast<int>(time.numerator)) : CString();
    if (CGPrimitive* v = Widget(1098 + n)) v->SetText(t);
    if (CGPrimitive* v = Widget(1101 + n)) v->SetText(when);
    if (CGPrimitive* v = Widget(1104 + n)) {
      v->SetText(x);
      if (!x.IsEmpty()) v->SetHintText(Doubled(x));
    }
  }
}

void CGFileInfoRoot::FillBatchText(CGDataDoc& doc) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGBatchInfo* batch = blocks ? blocks->GetLastBatchInfo() : nullptr;
  if (!batch) return;
  // A count the file gives past the rows there are shows all of them, never more.
  const int fields = std::clamp(batch->GetTextFieldCount(), 0, kBatchFieldRows);
  // Rows count from 1 and the fields below from 0, so field i belongs to row 1108 + i.
  for (int n = 1; n <= kBatchFieldRows; ++n)
    if (CGPrimitive* row = Widget(1107 + n)) row->SetState(n <= fields ? CG_STATE_ACTIVE : 0);
  for (int i = 0; i < fields; ++i) {
    const char16_t* title = batch->GetTextFieldTitle(i);
    const char16_t* text = batch->GetTextFieldText(i);
    const CString t = title ? CString(title) : CString();
    CString x = text ? CString(text) : CString();
    // Texts of up to 40 units stay whole; one of 41 keeps 37 and gains three dots, which makes 40
    // again. The hint below is built from this shortened text.
    if (x.GetLength() > 40) x = x.Left(37) + u"...";
    if (CGPrimitive* v = Widget(1158 + i)) {
      v->SetText(t);
      if (!t.IsEmpty()) v->SetHintText(Doubled(t));
    }
    if (CGPrimitive* v = Widget(1183 + i)) {
      v->SetText(x);
      if (!x.IsEmpty()) v->SetHintText(Doubled(x));
    }
  }
}

void CGFileInfoRoot::FillSignatureInfo(CGDataDoc& doc) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGBasicFileInfo* last = LastInfo(doc);
  const CGFileBlock* lastBlock = blocks ? blocks->GetLastBlock() : nullptr;
  CString note;
  const CGLinkFileManager* links = doc.GetLinkFileManager();
  // The note appears when the last info has record mode 1, the document has no link file path and
  // its link manager holds several files. It then names the file of the last block.
  if (last && last->GetRecordMode() == 1 && doc.GetLinkFilePath().IsEmpty() && links && links->HasSeveralFiles() &&
      lastBlock) {
    CString path(lastBlock->GetPath());
    // Both kinds of separator count, and the later one wins. For "D:\run\x7.dat" the slash is at 6
    // and the name starts at 7; with no separator the result is -1 and Mid(0) keeps the whole
    // path.
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    FormatLangString(&note, 2354, path.Mid(slash + 1).c_str());
  }
  // Set ahead of the return below, so the note also shows when there is no signature info.
  if (CGPrimitive* v = Widget(1214)) v->SetText(note);
  const CGSignInfo* sign = blocks ? blocks->GetLastSignInfo() : nullptr;
  if (!sign) return;
  for (int k = 1; k <= std::min(sign->GetSignatureCount(), 3); ++k) {
    _SFASignatureInfo r{};
    // A signature that cannot be read leaves its block as built, and the next one still goes to
    // its own block.
    if (!sign->GetSignature(k - 1, r)) continue;
    const auto field = [](const char16_t* text, size_t units) {
      return CString(text, static_cast<int>(WideLength(text, units)));
    };
    const CString title = field(r.levelName, std::size(r.levelName));
    // The check boxes take the level's own name if it is marked as named and is not empty;
    // otherwise they keep the numbered texts from BuildSignaturePage.
    if (r.levelNamed != 0 && !title.IsEmpty()) {
      if (CGPrimitive* box = Widget(1207 + k)) box->SetText(title);
      if (CGPrimitive* box = Widget(1210 + k)) box->SetText(title + u" " + LoadLangString(kCommentText));
    }
    const auto set = [&](const CString& signer, const CString& time, const CString& result, const CString& comment) {
      if (CGPrimitive* v = Widget(1214 + k)) v->SetText(signer);
      if (CGPrimitive* v = Widget(1217 + k)) v->SetText(time);
      if (CGPrimitive* v = Widget(1220 + k)) v->SetText(result);
      if (CGPrimitive* v = Widget(1223 + k)) v->SetText(comment);
    };
    const CString none = LoadLangString(2355);
    const CString signer = field(r.firstText, std::size(r.firstText));
    const CString comment = field(r.secondText, std::size(r.secondText));
    const CString time = DateTimeText(doc, r.time.seconds, static_cast<int>(r.time.numerator));
    // Result -1 puts the same placeholder text in signer, time and comment, so the record's own
    // fields are not shown. Results 0 and 1 differ in the result text alone, and other values
    // leave the block's four values empty.
    if (r.result == -1) set(none, none, LoadLangString(2353), none);
    if (r.result == 0) set(signer, time, LoadLangString(3343), comment);
    if (r.result == 1) set(signer, time, LoadLangString(3344), comment);
  }
}

void CGFileInfoRoot::FillFileComment(CGDataDoc& doc) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const CGFileComment* comments = blocks ? blocks->GetLastFileComment() : nullptr;
  if (!comments) return;
  // Comments past the eight rows are left out; rows past the count keep their numbered check box
  // text and an empty value.
  for (int i = 0; i < std::min(comments->GetCommentCount(), 8); ++i) {
    const char16_t* title = comments->GetCommentTitle(i);
    const char16_t* text = comments->GetCommentText(i);
    // A null title and an empty one both fall back to the numbered text, so the check box does not
    // lose its label.
    if (CGPrimitive* box = Widget(1236 + i))
      box->SetText(title && *title ? CString(title) : Numbered(kCommentText, i + 1));
    const CString x = text ? CString(text) : CString();
    if (CGPrimitive* v = Widget(1245 + i)) {
      v->SetText(x);
      if (!x.IsEmpty()) v->SetHintText(Doubled(x));
    }
  }
}

// ---- Layout

void CGFileInfoRoot::LayoutBasicInfoPage(bool normal) {
  if (CGPrimitive* spacer = Widget(1301)) spacer->SetSize(normal ? 700 : 1100, normal ? 10 : 15);
  for (size_t i = 0; i < std::size(kBasicRows); ++i) {
    const SBasicRow& def = kBasicRows[i];
    CGPrimitive* box = Widget(def.checkBox);
    // Most rows have id 0, so the row is taken from its check box. A row without a check box is
    // skipped, together with its colon and value.
    CGPrimitive* row = box ? CGCast<CGPrimitive>(box->GetParent()) : nullptr;
    if (!row) continue;
    const bool calibrated = def.rowId == kCalibratedRowId;
    row->SetSize(normal ? 700 : 1100, calibrated ? (normal ? 50 : 75) : (normal ? 20 : 30));
    box->SetPosSize(normal ? 20 : 30, 0, normal ? 200 : 400, normal ? 20 : 30);
    if (CGPrimitive* colon = Widget(kBasicColonId + static_cast<int>(i)))
      colon->SetPosSize(normal ? 220 : 430, 0, normal ? 15 : 22, normal ? 20 : 30);
    CGPrimitive* v = Widget(kBasicValueId + static_cast<int>(i));
    if (!v) continue;
    // The Large columns are set by hand, not at three halves: the check box runs from 30 to 430,
    // the colon from 430 to 452, and the value starts at 460.
    const int x = normal ? 240 : 460;
    if (i == 0)
      v->SetPosSize(x, 0, 700, normal ? 20 : 30);
    else if (calibrated)
      v->SetPosSize(x, normal ? 5 : 7, normal ? 600 : 900, normal ? 30 : 45);
    else if (kBasicValueId + static_cast<int>(i) == kFileInfoCommentFieldId)
      v->SetPosSize(x, 0, normal ? 455 : 682, normal ? 30 - 10 : 30);
    else
      v->SetPosSize(x, 0, normal ? 360 : 640, normal ? 20 : 30);
  }
}

void CGFileInfoRoot::LayoutOtherPages(bool normal) {
  // The rows and elements of the other pages keep the Normal geometry they were made with, three
  // halves of it in the Large mode.
  if (normalGeometry_.empty())
    for (int id : {kFileInfoBatchPageId, kFileInfoBatchTextPageId, kFileInfoSignaturePageId, kFileInfoCommentPageId}) {
      // Recorded once, while the elements still have the positions they were built with. Recording
      // again after a Large layout would scale scaled numbers, turning 20 into 30 and then 45. The
      // list holds plain pointers, so the recorded elements must live as long as it is used.
      CGPrimitive* page = Widget(id);
      CGPrimitive* column = page ? CGCast<CGPrimitive>(page->GetFirstChild()) : nullptr;
      for (CGCore* r = column ? column->GetFirstChild() : nullptr; r; r = r->GetNextSibling()) {
        auto* row = CGCast<CGPrimitive>(r);
        if (!row) continue;
        // Visits the row itself first, then its first child and that child's siblings. Deeper
        // levels are not visited, so an element nested further down would keep its size.
        for (CGCore* c = row; c; c = c == row ? row->GetFirstChild() : c->GetNextSibling()) {
          auto* e = CGCast<CGPrimitive>(c);
          if (!e) continue;
          RECT rect{};
          e->GetRect(&rect);
          normalGeometry_.push_back({e, rect});
        }
      }
    }
  // Batch Info. and Signature Info. widen their check boxes and values further in the Large mode:
  // the columns at 20, 220 and 240 move to 30, 430 and 460, and the 200 and 360 wide elements
  // become 400 and 640 wide.
  const auto wider = [](const CGPrimitive* e) {
    // The walk starts at the element and climbs through its parents, so elements with id 0 are
    // matched by the page they sit on.
    for (const CGCore* c = e; c; c = c->GetParent())
      if (c->GetId() == kFileInfoBatchPageId || c->GetId() == kFileInfoSignaturePageId) return true;
    return false;
  };
  for (const auto& [e, r] : normalGeometry_) {
    const int width = r.right - r.left;
    // Row groups are scaled evenly even on the two widened pages: 700 x 20 becomes 1050 x 30. In
    // the Normal mode Place puts back the recorded rectangle unchanged.
    if (normal || !wider(e) || CGCast<CGGroup>(e)) {
      Place(e, normal, r.left, r.top, width, r.bottom - r.top);
      continue;
    }
    const int x = r.left == 20 ? 30 : r.left == 220 ? 430 : r.left == 240 ? 460 : L(r.left, false);
    // Widths outside the two special cases grow by three halves: a 450 wide value becomes 675 and
    // a 15 wide colon 22. Top and height are scaled the same way on all four pages.
    const int w = width == 200 ? 400 : width == 360 ? 640 : L(width, false);
    e->SetPosSize(x, L(r.top, false), w, L(r.bottom - r.top, false));
  }
}

}  // namespace ost
