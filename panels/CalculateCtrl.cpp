/*
 * Computes the minimum, maximum, peak, mean and RMS of each shown channel of the current group
 * between two data numbers, and shows them in a sheet under a line with the section's numbers and
 * times. Notifications start it: one takes the section from the cursors, another from the print
 * range, and both then fill the channel column, the section line and the result rows in that
 * order. Channel column and result columns skip unshown places alike, which keeps row k the same
 * channel in both. A cursor run can open a progress dialog, whose position, total and message are
 * kept under a lock.
 */
#include "panels/CalculateCtrl.h"

#include <algorithm>
#include <cmath>

#include "foundation/MainFrameServices.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelData.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/params/AppSettings.h"
#include "model/transfer/ClipboardText.h"
#include "platform/WideFormat.h"
#include "ui/framework/Root.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr unsigned kSectionTextId = 2603;
constexpr unsigned kChannelTitleId = 2404;
constexpr unsigned kTagNoTitleId = 2532;
constexpr unsigned kTagCommentTitleId = 2533;
constexpr unsigned kProgressTitleId = 2902;
constexpr unsigned kColumnTitleIds[kCalcColumnCount] = {2605, 2606, 2624, 2625, 2626};
constexpr int kSectionLineHeight = 22;
constexpr int kSheetTop = 24;
constexpr COLORREF kPanelBack = 0x025E5E5E;

// These indices select the title in kColumnTitleIds, the sheet column in columns_ and the entry in
// SCalcResult alike, so the order must change in all of them together. The column ids follow it
// too, counted up from kCalcMinColumnId.
constexpr int kColMin = 0;
constexpr int kColMax = 1;
constexpr int kColPeak = 2;
constexpr int kColMean = 3;
constexpr int kColRms = 4;

// Whether a place's copy takes part: a bound channel that is switched on.
bool HasChannel(const CGKtChannelSetting* setting) { return setting && setting->IsShown(); }

const CGKtChannelData* AsStream(CGKtChannel* channel) { return CGCast<CGKtChannelData>(channel); }

bool IsLogStream(const CGKtChannelData& stream) { return CGCast<CGKtChannelDataLog>(&stream) != nullptr; }

}  // namespace

CGCalculateCtrl::CGCalculateCtrl(CGCore* parent, int fontSize)
    : CGSkGroup(parent, kCalcCtrlId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelBack), fontSize_(fontSize) {}

CGCalculateCtrl::~CGCalculateCtrl() {
  // The dialog calls this object's own operations: it must have let go first.
  WaitUntilDialogReleased();
}

void CGCalculateCtrl::Build(int sheetWidth, int sheetHeight) {
  if (sheet_) return;
  const int fs = fontSize_;
  const int h = kSectionLineHeight;
  const COLORREF text = 0x02FFFFFF;
  auto label = [&](int id, uint32_t state, int x, int width, const CString& s, int align) {
    return new CGSkLabel(this, id, state, x, 1, width, h, 1, kPanelBack, align, text, fs, 0, s.c_str());
  };
  // The section line: "Section", start number "-" end number, start time "-" end time; the
  // elapsed and the absolute label of a bound share their place.
  sectionLine_[0] = label(kCalcSectionLabelId, CG_STATE_ACTIVE, 40, 92, LoadLangString(kSectionTextId), CG_ALIGN_LEFT);
  startNumber_ = new CGSkIntDigital(this, kCalcStartNumberId, 7, 132, 1, 64, h, 0, fs);
  sectionLine_[1] = label(1045, CG_STATE_ACTIVE, 196, 16, CString(u"-"), CG_ALIGN_CENTER);
  endNumber_ = new CGSkIntDigital(this, kCalcEndNumberId, 7, 212, 1, 64, h, 0, fs);
  startElapsed_ = label(kCalcStartElapsedId, 0, 301, 160, CString(), CG_ALIGN_CENTER);
  startTime_ = label(kCalcStartTimeId, CG_STATE_ACTIVE, 301, 160, CString(), CG_ALIGN_CENTER);
  sectionLine_[2] = label(1046, CG_STATE_ACTIVE, 461, 16, CString(u"-"), CG_ALIGN_CENTER);
  endElapsed_ = label(kCalcEndElapsedId, 0, 477, 160, CString(), CG_ALIGN_CENTER);
  endTime_ = label(kCalcEndTimeId, CG_STATE_ACTIVE, 477, 160, CString(), CG_ALIGN_CENTER);

  sheet_ = new CGSkDynSheet(this, kCalcSheetId, CG_STATE_ACTIVE, 0, kSheetTop, sheetWidth, sheetHeight, 1, 16,
                            kCalcSheetRows, fs + 4);
  auto* screen = new CGSkSheetScreen(sheet_, 0, CG_STATE_ACTIVE);
  new CGSkVScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 16);
  new CGSkDynSColumn(sheet_, 0, CG_STATE_ACTIVE, 20);
  new CGSkDynSTitleBar(sheet_, kCalcTitleBarId, CG_STATE_ACTIVE, 0, 0, 0, 20);
  const CString channelTitle = LoadLangString(kChannelTitleId);
  channelLine_ = new CGSkSMinMaxChannelLine(sheet_, 0, CG_STATE_ACTIVE, 0, 216, 1, fs, channelTitle.c_str());
  channelLine_->SetSingleRow(1);
  for (int j = 0; j < kCalcColumnCount; ++j) {
    const CString title = LoadLangString(kColumnTitleIds[j]);
    columns_[j] = new CGCalcDigitals(screen, kCalcMinColumnId + j, CG_STATE_ACTIVE, 1, 80, 1, fs, title.c_str());
    columns_[j]->SetAllStatuses(3);
  }
}

CGCalcDigitals* CGCalculateCtrl::GetColumn(int index) const {
  return index >= 0 && index < kCalcColumnCount ? columns_[index] : nullptr;
}

void CGCalculateCtrl::SetLabelMode(int on) {
  for (CGCalcDigitals* c : columns_) {
    if (c) c->SetLabelSwitch(on);
  }
}

// ---- Notifications

void CGCalculateCtrl::OnNotify(int code, void* data) {
  auto* doc = static_cast<CGDataDoc*>(data);
  switch (code) {
    case kCalcNotifyRecompute:
      CalculateCursorSection(doc);
      return;
    case kCalcNotifyPrintRange:
      CalculatePrintRange(doc);
      return;
    case kCalcNotifyDateFormat:
    case kCalcNotifyTimeZone:
      RefreshAbsoluteTimes(doc);
      return;
    default:
      CGSkGroup::OnNotify(code, data);
  }
}

// Caches what the later steps and BuildCopyText need, so a copy made afterwards uses the name mode
// and channel count of the last calculation. Both calculations call it before they fill anything.
void CGCalculateCtrl::ReadDocumentModes(CGDataDoc& doc) {
  dataKind_ = doc.GetFileKindCode();
  nameMode_ = doc.GetDisplayParams().GetYAxisParam().GetChannelNameMode();
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  visibleChannels_ = group ? group->CountVisibleChannels() : 0;
}

void CGCalculateCtrl::CalculateCursorSection(CGDataDoc* doc) {
  if (!doc || !sheet_) return;
  ReadDocumentModes(*doc);
  const SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  // An unset cursor (negative) falls back to the first or the last data number: with 1000 samples
  // and no cursors the section is 0 to 999. An empty document gives 0 and -1, which
  // FillSectionNumbers and CalculateSheet recognise by the negative end.
  sectionStart_ = cursor.GetCursorA() >= 0 ? cursor.GetCursorA() : 0;
  sectionEnd_ = cursor.GetCursorB() >= 0 ? cursor.GetCursorB() : doc->GetDataCount() - 1;
  FillChannelColumn(*doc);
  FillSectionNumbers(*doc);
  FillSectionTimes(*doc);
  CalculateSheet(*doc, true);
}

void CGCalculateCtrl::CalculatePrintRange(CGDataDoc* doc) {
  if (!doc || !sheet_) return;
  ReadDocumentModes(*doc);
  SPreciseTime start;
  SPreciseTime end;
  doc->GetPrintRangeTimes(start, end);
  sectionStart_ = doc->GetDataNoAtTimeAll(start);
  sectionEnd_ = doc->GetDataNoAtTimeAll(end);
  FillChannelColumn(*doc);
  FillSectionNumbers(*doc);
  FillSectionTimes(*doc);
  CalculateSheet(*doc, false);
}

void CGCalculateCtrl::RefreshAbsoluteTimes(CGDataDoc* doc) {
  if (!doc || !sheet_) return;
  // Works from the seconds that FillSectionTimes kept, without asking the document for them again,
  // because a new date format or time zone changes the text and not the moment.
  if (sectionStart_ >= 0) SetAbsoluteTimeLabel(*doc, startTime_, startSeconds_, startMs_);
  if (sectionEnd_ >= 0) SetAbsoluteTimeLabel(*doc, endTime_, endSeconds_, endMs_);
}

// ---- The channel column and the section line

CString CGCalculateCtrl::ColumnTitle() const {
  switch (nameMode_) {
    case 0:
      return LoadLangString(kChannelTitleId);
    case 1:
      return LoadLangString(kTagNoTitleId);
    case 2:
      return LoadLangString(kTagCommentTitleId);
    default:
      return CString();
  }
}

void CGCalculateCtrl::FillChannelColumn(CGDataDoc& doc) {
  channelLine_->SetSingleRow(1);
  channelLine_->SetText(ColumnTitle());
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  int rows = 0;
  // First pass: count the shown channels, so that the sheet has its rows before the second pass
  // fills them. The bool adds 0 or 1.
  for (int place = 0; group && place < kCalcRowCount; ++place) rows += HasChannel(group->GetChannelSetting(place));
  sheet_->SetRowCount(rows);
  sheet_->LayoutAll();
  int k = 0;
  for (int place = 0; group && place < kCalcRowCount; ++place) {
    const CGKtChannelSetting* setting = group->GetChannelSetting(place);
    // k moves on for shown channels alone, so the rows close up: with places 0 and 2 shown, place
    // 2 lands in row 1. CalculateSheet numbers its rows the same way, and the two must stay alike.
    if (!HasChannel(setting)) continue;
    CString text;
    CString unit;
    setting->GetLabel(nameMode_, &text);
    setting->GetUnit(&unit);
    if (!unit.IsEmpty()) text = text + CString(u"[") + unit + CString(u"]");
    channelLine_->SetRowText(k, text);
    channelLine_->SetRowColor(k, setting->GetColor());
    ++k;
  }
}

void CGCalculateCtrl::FillSectionNumbers(CGDataDoc& doc) {
  // State 7 stands for a number without a value; BuildCopyText tests for it and copies an empty
  // cell. It is set first so that a section without data does not keep the numbers of the previous
  // one.
  startNumber_->SetState(7);
  endNumber_->SetState(7);
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  if (blocks && blocks->GetDataCount() > 0 && sectionStart_ >= 0 && sectionEnd_ >= 0) {
    startNumber_->SetState(CG_STATE_VISIBLE);
    endNumber_->SetState(CG_STATE_VISIBLE);
    startNumber_->SetValue(sectionStart_);
    endNumber_->SetValue(sectionEnd_);
  }
}

CString CGCalculateCtrl::FormatElapsed(int64_t seconds, int milliseconds) {
  // 90061 seconds and 5 ms give 1 day and a rest of 3661, hence "1 01:01:01.005"; 3661 seconds
  // with the same milliseconds give "01:01:01.005", with no day count.
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  const int h = static_cast<int>(rest / 3600);
  const int m = static_cast<int>(rest / 60 % 60);
  const int s = static_cast<int>(rest % 60);
  const std::u16string span = days == 0 ? FormatWide(u"%02d:%02d:%02d", h, m, s)
                                        : FormatWide(u"%I64d %02d:%02d:%02d", static_cast<long long>(days), h, m, s);
  return CString(FormatWide(u"%s.%03d", span.c_str(), milliseconds));
}

void CGCalculateCtrl::SetAbsoluteTimeLabel(CGDataDoc& doc, CGSkLabel* label, int64_t seconds, int milliseconds) {
  TIME_ZONE_INFORMATION zone{};
  doc.GetTimeZoneInformation(zone);
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, GetDateFormat(), GetMonthFormat(), seconds, milliseconds, text);
  label->SetText(text);
}

void CGCalculateCtrl::FillSectionTimes(CGDataDoc& doc) {
  for (CGSkLabel* l : {startElapsed_, endElapsed_, startTime_, endTime_}) l->SetText(CString());
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  if (!blocks || blocks->GetDataCount() <= 0) return;
  // Ties a section bound to the members that keep its time and to its two labels, so both ends go
  // through the same code. The pointers lead to startSeconds_, startMs_ and their end twins, which
  // RefreshAbsoluteTimes reads later.
  struct Bound {
    int64_t n;
    int64_t* seconds;
    int* ms;
    CGSkLabel* absolute;
    CGSkLabel* elapsed;
  };
  const Bound bounds[2] = {{sectionStart_, &startSeconds_, &startMs_, startTime_, startElapsed_},
                           {sectionEnd_, &endSeconds_, &endMs_, endTime_, endElapsed_}};
  for (const Bound& b : bounds) {
    if (b.n < 0) continue;
    doc.GetTimeOfDataNoParts(b.n, *b.seconds, *b.ms);
    SetAbsoluteTimeLabel(doc, b.absolute, *b.seconds, *b.ms);
    int64_t elapsedSeconds = 0;
    int elapsedMs = 0;
    doc.GetCountDuration(b.n, elapsedSeconds, elapsedMs);
    b.elapsed->SetText(FormatElapsed(elapsedSeconds, elapsedMs));
  }
  UpdateTimeLabelVisibility(doc);
}

void CGCalculateCtrl::UpdateTimeLabelVisibility(CGDataDoc& doc) {
  // Each pair of labels occupies one place, so exactly one of the two may be active. BuildCopyText
  // reads these states to copy the text on display.
  const bool absolute = doc.GetDisplayParams().GetTimeAxisParam().GetTimeBase() == 0x1000;
  startElapsed_->SetState(absolute ? 0 : CG_STATE_ACTIVE);
  endElapsed_->SetState(absolute ? 0 : CG_STATE_ACTIVE);
  startTime_->SetState(absolute ? CG_STATE_ACTIVE : 0);
  endTime_->SetState(absolute ? CG_STATE_ACTIVE : 0);
}

// ---- The calculation

bool CGCalculateCtrl::Step() {
  // Counts the finished part first and then asks for a cancel; true means go on with the next
  // part.
  StepProgress();
  return !IsCancelRequested();
}

bool CGCalculateCtrl::CalcPointChannel(const CGKtChannelData& s, int64_t a, int64_t b, SCalcResult& out) {
  // A channel counts as four parts: minimum, maximum with peak, mean, RMS. CalculateSheet sets the
  // progress total to four per channel, so a part added here must be added there. False means
  // cancelled, with `out` possibly filled in part.
  if (IsCancelRequested()) return false;
  out.values[kColMin] = s.GetMinValue(a, b, out.statuses[kColMin]);
  if (!Step()) return false;
  out.values[kColMax] = s.GetMaxValue(a, b, out.statuses[kColMax]);
  out.values[kColPeak] = out.values[kColMax] - out.values[kColMin];
  out.statuses[kColPeak] = out.statuses[kColMax] | out.statuses[kColMin];
  if (!Step()) return false;
  out.values[kColMean] = s.GetMeanValue(a, b, out.statuses[kColMean]);
  if (!Step()) return false;
  out.values[kColRms] = s.GetRmsValue(a, b, out.statuses[kColRms]);
  // StepProgress and not Step: the channel is complete, so a cancel arriving now still keeps it
  // and takes effect at the start of the next one.
  StepProgress();
  return true;
}

bool CGCalculateCtrl::CalcMinMaxChannel(const CGKtChannelData& x, const CGKtChannelData& n, int64_t a, int64_t b,
                                        SCalcResult& out) {
  if (IsCancelRequested()) return false;
  // One population of both streams' samples.
  auto pick = [](double vx, int sx, double vn, int sn, bool takeN, double& value, int& status) {
    // The x value is the default and also supplies the status when neither stream has a value.
    // With status 3 for x and 0 for n the result is n's; when both are 0, `takeN` decides, for
    // example minima 5 and 2 give 2.
    value = vx;
    status = sx;
    if (sx != 0 && sn == 0) {
      value = vn;
      status = 0;
    } else if (sx == 0 && sn == 0 && takeN) {
      value = vn;
    }
  };
  {
    int sx = 3;
    int sn = 3;
    const double mx = x.GetMinValue(a, b, sx);
    const double mn = n.GetMinValue(a, b, sn);
    pick(mx, sx, mn, sn, mn < mx, out.values[kColMin], out.statuses[kColMin]);
  }
  if (!Step()) return false;
  {
    int sx = 3;
    int sn = 3;
    const double mx = x.GetMaxValue(a, b, sx);
    const double mn = n.GetMaxValue(a, b, sn);
    pick(mx, sx, mn, sn, mn > mx, out.values[kColMax], out.statuses[kColMax]);
  }
  out.values[kColPeak] = out.values[kColMax] - out.values[kColMin];
  out.statuses[kColPeak] = out.statuses[kColMax] | out.statuses[kColMin];
  if (!Step()) return false;
  const bool log = IsLogStream(x);
  {
    int64_t nx = 0;
    int64_t nn = 0;
    int sx = 3;
    int sn = 3;
    // Adds sums and sample counts instead of averaging two means: sums of 30 over 3 samples and 10
    // over 2 give 40 / 5 = 8, where the means 10 and 5 would average to 7.5.
    const double sumX = x.GetSum(a, b, nx, sx);
    const double sumN = n.GetSum(a, b, nn, sn);
    double mean = 0.0;
    int status = 3;
    if (sn == 0) {
      mean = sx == 0 ? (sumX + sumN) / static_cast<double>(nx + nn) : sumN / static_cast<double>(nn);
      status = 0;
    } else if (sx == 0) {
      mean = sumX / static_cast<double>(nx);
      status = 0;
    } else {
      status = sx;
    }
    out.values[kColMean] = status == 0 && !log ? x.ToEngineering(mean) : mean;
    out.statuses[kColMean] = status;
  }
  if (!Step()) return false;
  {
    int64_t nx = 0;
    int64_t nn = 0;
    int sx = 3;
    int sn = 3;
    const double rx = x.GetRms(a, b, nx, sx);
    const double rn = n.GetRms(a, b, nn, sn);
    double rms = 0.0;
    int status = 3;
    if (sn == 0) {
      // Squaring gives back each stream's mean square, which is weighted by its sample count: RMS
      // 5 over 1 sample and RMS 1 over 2 samples give sqrt((25 + 2) / 3) = 3.
      rms = sx == 0 ? std::sqrt((rn * rn * static_cast<double>(nn) + rx * rx * static_cast<double>(nx)) /
                                static_cast<double>(nx + nn))
                    : rn;
      status = 0;
    } else {
      rms = rx;
      status = sx;
    }
    out.values[kColRms] = status == 0 && !log ? x.ToEngineering(rms) : rms;
    out.statuses[kColRms] = status;
  }
  StepProgress();
  return true;
}

void CGCalculateCtrl::CalculateSheet(CGDataDoc& doc, bool withProgress) {
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  int64_t a = sectionStart_;
  int64_t b = sectionEnd_;
  // Runs in the print path too, because the calculation methods ask for a cancel there as well.
  ResetProgressFlags();
  if (withProgress) {
    SetProgressPos(0);
    SetProgressTotal(0);
    SetProgressMessage(CString());
    // The bounds in order; the section line keeps them as given.
    if (b < a) std::swap(a, b);
    int64_t work = 0;
    // For an empty document the section 0 to -1 was swapped to -1 and 0 and is caught here. Both
    // bounds become -1 and work stays 0, so no dialog opens.
    if (a < 0 || b < 0) {
      a = b = -1;
    } else if (group) {
      // Estimates the samples to visit, both bounds included: 8 channels from 100 to 599 make 8 *
      // 500 = 4000.
      work = static_cast<int64_t>(group->GetChannelCount()) * (b - a + 1);
    }
    if (work > kCalcProgressThreshold) {
      int channels = 0;
      for (int place = 0; place < kCalcRowCount; ++place) channels += HasChannel(group->GetChannelSetting(place));
      // Set before the dialog opens so that it finds its range. A data kind with neither bit set
      // calculates nothing and therefore has a total of 0.
      SetProgressTotal((dataKind_ & 3u) ? 4 * channels : 0);
      ShowProgressDialog(*this);
    }
  }
  int i = 0;
  for (int place = 0; group && place < kCalcRowCount; ++place) {
    const CGKtChannelSetting* setting = group->GetChannelSetting(place);
    if (!HasChannel(setting)) continue;
    if (withProgress) {
      CString label;
      setting->GetLabel(nameMode_, &label);
      SetProgressMessage(label);
    }
    SCalcResult result;
    bool done = true;
    // The maximum and minimum streams win when both bits are set. A missing stream leaves `done`
    // true: the row is still written, which keeps the later rows beside their channel names.
    if (dataKind_ & 2u) {
      const CGKtChannelData* x = AsStream(setting->GetMaxStream());
      const CGKtChannelData* n = AsStream(setting->GetMinStream());
      if (x && n) done = CalcMinMaxChannel(*x, *n, a, b, result);
    } else if (dataKind_ & 1u) {
      const CGKtChannelData* s = AsStream(setting->GetValueStream());
      if (s) done = CalcPointChannel(*s, a, b, result);
    }
    // A cancelled channel is dropped whole, since its results are incomplete; its row and the ones
    // after it get status 3 below.
    if (!done) break;
    const int decimals = setting->GetDecimals();
    const int exponent = 0;
    const bool twoState = setting->IsStepLine() != 0;
    CString zeroText;
    CString oneText;
    if (twoState) {
      setting->GetState0Text(&zeroText);
      setting->GetState1Text(&oneText);
    }
    for (int j = 0; j < kCalcColumnCount; ++j) {
      CGCalcDigitals* c = columns_[j];
      // The columns are reused from run to run, so the row's state texts and label flag are
      // cleared before a two-state channel sets them again.
      c->SetRowReference(i, 0, 0.0, CString());
      c->SetRowReference(i, 1, 0.0, CString());
      c->SetRowLabelFlag(i, 0);
      c->SetRowDouble(i, result.values[j]);
      c->SetRowStatus(i, result.statuses[j]);
      c->SetRowExpFormat(i, exponent);
      int places = decimals;
      if (twoState) {
        // A two-state channel's minimum and maximum get its texts for the values 0 and 1. Its mean
        // can lie between the two states, so it has two decimals; peak and RMS use the channel's
        // own decimals.
        if (j == kColMin || j == kColMax) {
          places = 0;
          c->SetRowReference(i, 0, 0.0, zeroText);
          c->SetRowReference(i, 1, 1.0, oneText);
          c->SetRowLabelFlag(i, 1);
        } else if (j == kColMean) {
          places = 2;
        }
      }
      c->SetRowDecimals(i, places);
    }
    ++i;
  }
  // Blanks what an earlier run with more channels left in the remaining rows, up to kCalcRowCount.
  for (int row = i; row < kCalcRowCount; ++row) {
    for (CGCalcDigitals* c : columns_) c->SetRowStatus(row, 3);
  }
}

// ---- The clipboard text

void CGCalculateCtrl::BuildCopyText(CString& text) const {
  // Needs the built controls, which CopyToClipboard checks for. In the title line and the channel
  // rows each cell, the last included, is followed by a tab; the section line has tabs between its
  // cells alone.
  const CString tab(kCellSeparator);
  const CString br(kLineBreak);
  auto number = [](const CGSkIntDigital* field) {
    if (field->GetState() == 7) return CString();
    int value = 0;
    field->GetValue(&value);
    return CString(FormatWide(u"%d", value));
  };
  auto shown = [](const CGSkLabel* absolute, const CGSkLabel* elapsed) {
    CString s;
    (absolute->GetState() == CG_STATE_ACTIVE ? absolute : elapsed)->GetText(&s);
    return s;
  };
  text = LoadLangString(kSectionTextId) + tab + number(startNumber_) + tab + number(endNumber_) + tab +
         shown(startTime_, startElapsed_) + tab + shown(endTime_, endElapsed_) + br;
  text += ColumnTitle() + tab;
  const CGCalcDigitals* taken[kCalcColumnCount] = {};
  int count = 0;
  for (const CGCalcDigitals* c : columns_) {
    if (c->GetState() == 0) continue;
    CString title;
    c->GetText(&title);
    text += title + tab;
    taken[count++] = c;
  }
  text += br;
  // The rows the sheet has: never more than were counted, never past the sheet's own.
  const int64_t rows = std::min<int64_t>(std::max(visibleChannels_, 0), sheet_->GetRowCount());
  for (int64_t k = 0; k < rows; ++k) {
    CString cell;
    channelLine_->GetRowText(k, &cell);
    text += cell + tab;
    for (int j = 0; j < count; ++j) {
      cell = CString();
      taken[j]->GetRowValueText(k, &cell);
      text += cell + tab;
    }
    text += br;
  }
}

void CGCalculateCtrl::CopyToClipboard() {
  if (!sheet_) return;
  CopyTextToClipboard([this](CString& text) {
    BuildCopyText(text);
    return true;
  });
}

// ---- Sizes

void CGCalculateCtrl::Layout() {
  if (sheet_) SetSize(sheet_->GetWidth(), sheet_->Rect().top + sheet_->GetHeight());
  CGSkGroup::Layout();
}

void CGCalculateCtrl::GetContentSize(int64_t& width, int64_t& height) const {
  width = GetWidth();
  height = 0;
  if (!sheet_) return;
  const CGPrimitive* titleBar = sheet_->GetColumnTitleBar();
  // Counts the shown channels and not the sheet's height on screen, so content that needs
  // scrolling is measured in full: a section line of 22, a title bar of 20 and 3 rows of 16 give
  // 90.
  height = startNumber_->GetHeight() + (titleBar ? titleBar->GetHeight() : 0) +
           static_cast<int64_t>(std::max(visibleChannels_, 0)) * sheet_->GetRowHeight();
}

void CGCalculateCtrl::GetPrintContentSize(int64_t& width, int64_t& height) const {
  GetContentSize(width, height);
  width *= CGGetPrintScale();
  height *= CGGetPrintScale();
}

void CGCalculateCtrl::ScalePrintLayout(int scale) {
  CGSkGroup::ScalePrintLayout(scale);
  if (!sheet_) return;
  int64_t width = 0;
  int64_t height = 0;
  GetContentSize(width, height);
  const int k = CGGetPrintScale();
  int64_t printHeight = height * k;
  // The printed height is capped at the parent's; the sheet then gets what remains after the
  // section line.
  if (const auto* parent = CGCast<CGPrimitive>(GetParent())) printHeight = std::min(printHeight, parent->GetPrintHeight());
  SetPrintSize(GetWidth() * k, printHeight);
  sheet_->SetPrintHeight(printHeight - startNumber_->GetPrintHeight());
}

// ---- The progress dialog's side

void CGCalculateCtrl::GetProgressRange(double& minimum, double& maximum) {
  minimum = 0.0;
  maximum = GetProgressTotal();
}

void CGCalculateCtrl::GetProgressPosition(double& position) { position = GetProgressPos(); }

void CGCalculateCtrl::GetProgressTitle(CString& text) { text = LoadLangString(kProgressTitleId); }

void CGCalculateCtrl::GetProgressMessage(CDC*, CFont*, int, CString& text) { text = GetProgressMessageText(); }

// This and the other progress accessors each take HolderLock, a plain std::mutex that one thread
// must not lock twice, so none of them may call another or be called with the lock held.
void CGCalculateCtrl::SetProgressPos(int position) {
  std::lock_guard<std::mutex> guard(HolderLock());
  progressPos_ = position;
}

int CGCalculateCtrl::GetProgressPos() {
  std::lock_guard<std::mutex> guard(HolderLock());
  return progressPos_;
}

void CGCalculateCtrl::SetProgressTotal(int total) {
  std::lock_guard<std::mutex> guard(HolderLock());
  progressTotal_ = total;
}

int CGCalculateCtrl::GetProgressTotal() {
  std::lock_guard<std::mutex> guard(HolderLock());
  return progressTotal_;
}

void CGCalculateCtrl::StepProgress() {
  std::lock_guard<std::mutex> guard(HolderLock());
  ++progressPos_;
}

void CGCalculateCtrl::SetProgressMessage(const CString& text) {
  std::lock_guard<std::mutex> guard(HolderLock());
  progressMessage_ = text;
}

CString CGCalculateCtrl::GetProgressMessageText() {
  std::lock_guard<std::mutex> guard(HolderLock());
  // Returns a copy, made while the lock is held, so the reader does not touch a string that
  // SetProgressMessage is replacing.
  return progressMessage_;
}

}  // namespace ost
