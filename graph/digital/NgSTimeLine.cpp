/*
 * Turns the sample time of a row into text and paints it, with the row's mark, as the time column
 * of a sheet, both on screen and in print. Nothing is stored per row: GetTimeText asks the time
 * source whenever a row is painted. The plain line takes its decimals from the shortest sample
 * interval of its channels, while the extended line follows a format code that also decides its
 * title and width. Widths change only through FitWidth, so it has to run after the channels or the
 * format code are set. Mouse presses select rows, and two hooks shared by all lines pass
 * selections and double clicks on.
 */
#include "graph/digital/NgSTimeLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/PreciseTime.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "graph/digital/NgSData.h"
#include "platform/WideFormat.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kBlack = 0x02000000;
constexpr unsigned kRelativeTitleId = 2423;
constexpr unsigned kAbsoluteTitleId = 2422;

// Both hooks are one per process, not per line; a null hook means the event is not passed on.
NgRowSelectHook g_rowSelectHook = nullptr;
NgTimeDoubleClickHook g_doubleClickHook = nullptr;

struct Titles {
  // Tells titles that were set, even to empty texts, from none at all; UpdateTitle loads the
  // language strings only while this is false.
  bool set = false;
  CString relative;
  CString absolute;
};
Titles& TitleTexts() {
  static Titles titles;
  return titles;
}

CString Wide(const std::u16string& s) { return CString(s.c_str()); }

void UpperCase(std::u16string& s) {
  for (char16_t& c : s) {
    // Only a to z are changed, so digits, separators and accented letters pass through as they
    // are.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
}

// The UTC fields of whole seconds since 1970 (the zone of no offset).
SYSTEMTIME UtcFields(int64_t seconds) {
  static const TIME_ZONE_INFORMATION utc{};
  return UtcSecondsToLocalTime(utc, seconds);
}

// The fraction of a time rounded to `decimals` places, the carry taken into the seconds; the
// rounded fraction as a whole number of 10^-decimals units.
int64_t RoundTime(SPreciseTime& t, int decimals) {
  // A fraction outside 0 to 1, or one that is not a number, counts as 0, so the rounding below
  // starts from a valid value.
  if (!std::isfinite(t.fraction) || t.fraction < 0.0 || t.fraction >= 1.0) t.fraction = 0.0;
  PreciseTimeRoundFraction(t, decimals);
  const double scale = std::pow(10.0, decimals);
  // Rounded, not cut: 0.29 * 100 is slightly below 29 in binary floating point, and a plain cast
  // would give 28.
  int64_t units = std::llround(t.fraction * scale);
  const int64_t whole = static_cast<int64_t>(scale);
  // Keeps the result within the digits shown, for instance at most 999 for three decimals.
  if (units >= whole) units = whole - 1;
  if (units < 0) units = 0;
  return units;
}

}  // namespace

// Writes a span by its format: 93784 seconds with "%D %H:%M:%S" give "1 02:03:04". Hours are taken
// modulo 24, so whole days appear only through %D. A negative span counts as 0 and a null format
// gives an empty text.
CString NgFormatSpan(int64_t seconds, const char16_t* format) {
  const uint64_t size = seconds < 0 ? 0 : static_cast<uint64_t>(seconds);
  std::u16string out;
  for (const char16_t* p = format; p && *p; ++p) {
    // A percent sign at the very end has no letter after it and is copied as it stands.
    if (*p != u'%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case u'D': out += FormatWide(u"%I64u", static_cast<unsigned long long>(size / 86400)); break;
      case u'H': out += FormatWide(u"%02d", static_cast<int>(size / 3600 % 24)); break;
      case u'M': out += FormatWide(u"%02d", static_cast<int>(size / 60 % 60)); break;
      case u'S': out += FormatWide(u"%02d", static_cast<int>(size % 60)); break;
      // An unknown letter is written without its percent sign, so "%%" yields a single one.
      default: out += *p;
    }
  }
  return Wide(out);
}

// ---- Skins and hooks

CGSkinState<SSkSLineSkin>& CGNgSTimeLine::SkinState() {
  static CGSkinState<SSkSLineSkin> state;
  return state;
}

CGSkinState<SSkinImage>& CGNgSTimeLine::MarkState() {
  static CGSkinState<SSkinImage> state;
  return state;
}

void CGNgSTimeLine::ResetSkins() {
  SkinState().Reset();
  MarkState().Reset();
}

void CGNgSTimeLine::SetRowSelectHook(NgRowSelectHook hook) { g_rowSelectHook = hook; }
NgRowSelectHook CGNgSTimeLine::GetRowSelectHook() { return g_rowSelectHook; }
void CGNgSTimeLine::SetTimeDoubleClickHook(NgTimeDoubleClickHook hook) { g_doubleClickHook = hook; }
NgTimeDoubleClickHook CGNgSTimeLine::GetTimeDoubleClickHook() { return g_doubleClickHook; }
void CGNgSTimeLine::ResetHooks() {
  g_rowSelectHook = nullptr;
  g_doubleClickHook = nullptr;
}

// ---- The plain line

CGNgSTimeLine::CGNgSTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth,
                             int fontHeight, const char16_t* title)
    : CGSkSLine(sheet, id, state, hasRowStates, width, borderWidth, fontHeight, title, CG_ALIGN_RIGHT, 0,
                static_cast<const char16_t*>(nullptr)),
      timeFont_(CGGetFont(std::max(1, fontHeight), GetSkin().FontStyle, 0)),
      baseWidth_(width) {
  SetResizable(false);
}

void CGNgSTimeLine::SetChannels(int count, CGNgChannel* const* channels) {
  // The list holds plain pointers and owns no channel, so it must be set again before a channel in
  // it goes away. A count of 0 or a null array leaves it empty.
  channels_.clear();
  if (count <= 0 || !channels) return;
  channels_.assign(channels, channels + count);
}

double CGNgSTimeLine::GetMinimumInterval() const {
  // Stays the result when there are no channels or none has a finite interval.
  double minimum = kNgNoInterval;
  for (const CGNgChannel* channel : channels_) {
    if (!channel) continue;
    const double interval = channel->GetSampleInterval();
    // An interval that is not a number counts as none.
    if (std::isfinite(interval)) minimum = std::min(minimum, interval);
  }
  return minimum;
}

// Counts the decimals needed to write the shortest interval, by dropping trailing zeros from its
// four-decimal text: 0.25 becomes "0.2500" and gives 2, 1.0 gives 0.
int CGNgSTimeLine::GetSecondDecimals() const {
  const std::u16string text = FormatWide(u"%.4f", GetMinimumInterval());
  if (text.size() < 4) return 0;
  int decimals = 4;
  // The bound stops the loop at the decimal point, so zeros of the whole part, as in "10.0000",
  // are not counted.
  for (size_t i = text.size(); i > text.size() - 4 && text[i - 1] == u'0'; --i) --decimals;
  return decimals;
}

void CGNgSTimeLine::GetTimeText(int64_t row, CString& text) const {
  text.Empty();
  if (!timeSource_) return;
  SPreciseTime t = timeSource_->GetTimeAt(row);
  const int d = GetSecondDecimals();
  // The time is rounded to the decimals shown before it is split, so a carry reaches the clock.
  const int64_t units = d > 0 ? RoundTime(t, d) : 0;
  const SYSTEMTIME utc = UtcFields(t.seconds);
  SYSTEMTIME local{};
  // These values and the empty date remain when the conversion to local time below does not
  // succeed.
  int hour = -1, minute = -1, second = -1;
  CString date;
  // The null zone means the system's current one, looked up on every call, unlike the extended
  // line, which keeps the zone it read when it was made.
  if (utc.wYear != 0 && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    hour = local.wHour;
    minute = local.wMinute;
    second = local.wSecond;
    FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), local, date);
  }
  if (d > 0) {
    // The decimals are also the zero-padded field width: 5 units at two decimals print as ".05",
    // not ".5".
    text = Wide(
        FormatWide(u"%s %02d:%02d:%02d.%0*I64d", date.c_str(), hour, minute, second, d, static_cast<long long>(units)));
  } else {
    text = Wide(FormatWide(u"%s %02d:%02d:%02d", date.c_str(), hour, minute, second));
  }
}

// Starts from the width given at construction, not the current one, so repeated calls do not add
// up. With a base width of 125, a base font size of 12 and two decimals the result is 125 + 2 * 7
// = 139.
void CGNgSTimeLine::FitWidth() { SetWidth(baseWidth_ + GetSecondDecimals() * ((CGGetBaseFontSize() + 2) / 2)); }

// Picks the picture in the mark strip, or -1 for no mark. The three conditions add 1, 2 and 4, so
// each combination has its own frame from 0 to 7: row state 0, kind 1 and three marks give 7.
int CGNgSTimeLine::MarkFrameOf(int64_t row) const {
  if (!markSource_) return -1;
  const int count = markSource_->GetMarkCount(row);
  if (count <= 0) return -1;
  return (GetRowState(row) == 0 ? 1 : 0) + (markSource_->GetMarkKind(row) == 1 ? 2 : 0) + (count > 1 ? 4 : 0);
}

void CGNgSTimeLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  if (!dc) return;
  const SSkSLineSkin& skin = GetSkin();
  const bool selected = IsRowSelected(row);
  const bool end = IsSelectionEnd(row);
  const bool enabled = GetRowState(row) == CG_STATE_ACTIVE;
  // The fill has to come before the nine-patch, or it would cover it.
  dc->FillSolidRect(r, NgSCellLook(NgSRowLookOf(selected, end, row)).fill);
  // Frames come in pairs, the second of a pair for rows that are not active: 0 for even rows, 2
  // for the ends of the selection, 4 for odd rows, 6 for rows inside the selection. An inactive
  // selection end thus takes frame 3.
  const int frame = (selected ? (end ? 2 : 6) : ((row & 1) == 0 ? 0 : 4)) + (enabled ? 0 : 1);
  CGSkSheet::DrawNinePatch(dc, r, skin.Cell, SkinState().Images(0), frame);
  const RECT inner{r.left + skin.Cell.EdgeLeft, r.top + skin.Cell.EdgeTop, r.right - skin.Cell.EdgeRight,
                   r.bottom - skin.Cell.EdgeBottom};
  CString text;
  GetTimeText(row, text);
  if (!selected) {
    CGDrawTextInRect(dc, inner, 5, CG_ALIGN_RIGHT, POINT{0, 0}, enabled ? skin.TextColor : skin.DisabledTextColor,
                     timeFont_, text, 0);
  } else {
    const POINT offset{skin.SelectedOffsetX, skin.SelectedOffsetY};
    // The shadow is offset from the already shifted text, and is drawn first so that the text lies
    // on top of it.
    const POINT shadow{offset.x + skin.ShadowOffsetX, offset.y + skin.ShadowOffsetY};
    CGDrawTextInRect(dc, inner, 5, CG_ALIGN_RIGHT, shadow, skin.ShadowColor, timeFont_, text, 0);
    CGDrawTextInRect(dc, inner, 5, CG_ALIGN_RIGHT, offset,
                     enabled ? skin.SelectedTextColor : skin.SelectedDisabledTextColor, timeFont_, text, 0);
  }
  const int markFrame = MarkFrameOf(row);
  if (markFrame < 0) return;
  const SSkinImage& mark = GetMarkSkin();
  const CGSkinImageBitmaps& images = MarkState().Images(0);
  // The mark sits at the left edge, at the far end from the right-aligned time.
  RECT box{inner.left, inner.top, inner.left + mark.FrameWidth, inner.bottom};
  CGDrawStripImageMasked(dc, &box, images.Image(), images.Mask(), mark.FrameWidth, mark.FrameHeight, markFrame);
}

void CGNgSTimeLine::Draw(CDC* dc) { CGSkSLine::Draw(dc); }
void CGNgSTimeLine::DrawRow(CDC* dc, int64_t row) { CGSkSLine::DrawRow(dc, row); }

void CGNgSTimeLine::PrintRow(CDC* dc, const RECT& r, int64_t row) {
  if (!dc) return;
  const int s = CGGetPrintScale();
  // No top edge is drawn; the line there is the bottom edge of the row above.
  CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, kBlack);
  CString text;
  GetTimeText(row, text);
  CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_RIGHT, kBlack, GetPrintFont(), text, 1);
  if (!markSource_) return;
  const int count = markSource_->GetMarkCount(row);
  if (count <= 0) return;
  // All distances are multiplied by the print scale, so the flag keeps its proportions at printer
  // resolution. At scale 1 it is 11 wide and 4 less than the row in height.
  const int L = r.left + 2 * s, T = r.top + 2 * s, R = r.left + 13 * s, B = r.bottom - 2 * s;
  const int w = R - L, h = B - T;
  const POINT points[6] = {
      {L, T},         {L + s, T}, {R, T + static_cast<int>(0.33 * h)}, {L + 2 * s, T + static_cast<int>(0.66 * h)},
      {L + 2 * s, B}, {L, B}};
  const COLORREF fill = CGIsColorPrint() ? markSource_->GetMarkDisplayColour(row) : kBlack;
  CGDrawFilledPolygon(dc, 6, points, fill, kBlack);
  // Two crossing strokes form a plus sign beside the flag's pole, telling that the row has more
  // than one mark.
  if (count >= 2) {
    const int y = T + static_cast<int>(0.7 * h);
    CGDrawLine(dc, R, y, L + static_cast<int>(0.5 * w), y, s, kBlack);
    const int x = L + static_cast<int>(0.75 * w);
    CGDrawLine(dc, x, B - s, x, T + static_cast<int>(0.5 * h), s, kBlack);
  }
}

void CGNgSTimeLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  ForEachPrintedRow([&](int64_t row, const RECT& r) { PrintRow(dc, r, row); });
}

// ---- Row selection

void CGNgSTimeLine::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  // With Shift held the base class handles the press; the select hook then runs on the release
  // only.
  if (flags & MK_SHIFT) {
    CGSkSLine::OnLButtonDown(flags, point);
    return;
  }
  CGSheet* sheet = GetSheet();
  if (!sheet) return;
  int64_t row = RowFromPoint(point);
  // A press that hits no row selects the one the clamped lookup gives instead.
  if (row < 0) row = RowFromPointClamped(point);
  sheet->SetSelection(row, row);
  // The selection change may destroy this line, so the guard is asked before the hook is called.
  CGElementGuard guard(this);
  SelectionChanged();
  if (guard.Alive() && g_rowSelectHook) g_rowSelectHook(sheet);
}

void CGNgSTimeLine::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  // Only noted here; the double-click hook runs on the release that follows, after the base class
  // has finished its own handling.
  if (RowFromPoint(point) >= 0) doubleClickPending_ = 1;
}

void CGNgSTimeLine::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGElementGuard guard(this);
  CGSkSLine::OnLButtonUp(flags, point);
  if (!guard.Alive()) return;
  if (doubleClickPending_ && g_doubleClickHook) {
    // Cleared before the call, because the hook may destroy this line and no member may be touched
    // afterwards.
    doubleClickPending_ = 0;
    g_doubleClickHook(this);
    if (!guard.Alive()) return;
  }
  if (g_rowSelectHook) {
    if (CGSheet* sheet = GetSheet()) g_rowSelectHook(sheet);
  }
}

// ---- The extended line

void CGNgSTimeLineEx::SetTitles(const CString& relative, const CString& absolute) {
  // Lines that already exist keep their title until their next UpdateTitle, which SetTimeFormat
  // triggers.
  Titles& t = TitleTexts();
  t.set = true;
  t.relative = relative;
  t.absolute = absolute;
}

void CGNgSTimeLineEx::ResetTitles() { TitleTexts() = Titles{}; }

CGNgSTimeLineEx::CGNgSTimeLineEx(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth,
                                 int fontHeight, const char16_t* title)
    : CGNgSTimeLine(sheet, id, state, hasRowStates, width, borderWidth, fontHeight, title) {
  // Replaces the title handed to the constructor by the one that fits the format code.
  UpdateTitle();
  GetTimeZoneInformation(&zone_);
}

// The code is read in hex digits: the lowest picks the clock, the next the date part, 0x100 adds
// the row number, and 0x1000 in the top digit means absolute time. So 0x1023 shows year, month,
// day and a clock with milliseconds. The width is left to FitWidth.
void CGNgSTimeLineEx::SetTimeFormat(int code) {
  code_ = code;
  UpdateTitle();
}

void CGNgSTimeLineEx::UpdateTitle() {
  const Titles& t = TitleTexts();
  const bool absolute = (code_ & 0xF000) == 0x1000;
  CString title =
      t.set ? (absolute ? t.absolute : t.relative) : LoadLangString(absolute ? kAbsoluteTitleId : kRelativeTitleId);
  if (code_ & 0x100) title += u"[No.]";
  SetText(title);
}

void CGNgSTimeLineEx::GetTimeText(int64_t row, CString& text) const {
  text.Empty();
  CGNgTime* source = GetTimeSource();
  if (!source) return;
  const int clock = code_ & 0xF;
  const int datePart = code_ & 0xF0;
  const bool names = CGGetMonthStyle() == 1;
  std::u16string s;
  int milliseconds = 0;
  if ((code_ & 0xF000) == 0x1000) {
    SPreciseTime t = source->GetTimeAt(row);
    // Rounded to the millisecond before the split: 56.9996 s shows 57.000, never 56.1000.
    milliseconds = static_cast<int>(RoundTime(t, 3));
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, t.seconds);
    if (datePart == 0x10 || datePart == 0x20) {
      CString date;
      FormatDateText(datePart == 0x10 ? kDateMonthDay : kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), local,
                     date);
      s += date.c_str();
      s += u' ';
    }
    if (clock == 1) {
      s += FormatWide(u"%02d:%02d", local.wHour, local.wMinute);
    } else if (clock == 2 || clock == 3) {
      s += FormatWide(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    }
    if (names) UpperCase(s);
  } else {
    // Elapsed time counts from row 0, so a row 90.25 seconds after it shows "00:01:30.250" with
    // clock 3.
    SPreciseTime elapsed = PreciseTimeDiff(source->GetTimeAt(row), source->GetTimeAt(0));
    milliseconds = static_cast<int>(RoundTime(elapsed, 3));
    std::u16string format;
    if (datePart == 0x30) format += u"%D ";
    if (clock == 1) {
      format += u"%H:%M";
    } else if (clock == 2 || clock == 3) {
      format += u"%H:%M:%S";
    }
    if (!format.empty()) {
      s = NgFormatSpan(elapsed.seconds, format.c_str()).c_str();
      if (names) UpperCase(s);
    }
  }
  if (clock == 3) s += FormatWide(u".%03d", milliseconds);
  // Padded to eight digits, so row 42 reads "[00000042]", the ten characters FitWidth reserves.
  if (code_ & 0x100) s += FormatWide(u"[%08I64d]", static_cast<long long>(row));
  text = Wide(s);
}

// Adds up the characters GetTimeText writes for the same code and must be changed along with it.
// Code 0x1023 needs 11 + 12 = 23 characters; at a base font size of 12 that makes 6 * 23 + 35 =
// 173.
void CGNgSTimeLineEx::FitWidth() {
  int characters = 0;
  switch (code_ & 0xF0) {
    case 0x10: characters += 6; break;
    case 0x20: characters += 11; break;
    case 0x30: characters += 4; break;
    default: break;
  }
  switch (code_ & 0xF) {
    case 1: characters += 5; break;
    case 2: characters += 8; break;
    case 3: characters += 12; break;
    default: break;
  }
  if (code_ & 0x100) characters += 10;
  SetWidth((CGGetBaseFontSize() / 2) * characters + 35);
}

void CGNgSTimeLineEx2::SetLogFont(const LOGFONTW& logFont) {
  CGNgSTimeLineEx::SetLogFont(logFont);
  // The cells are drawn with the time font, so it has to follow the new font as well; when no font
  // is obtained, the former one stays in use.
  if (CGFont* font = CGGetFontIndirect(logFont)) SetTimeFont(font);
}

}  // namespace ost
