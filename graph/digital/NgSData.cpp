/*
 * Turns the samples of one channel into the texts, fills and marks of a column, on screen and on
 * paper. Bind must copy the channel's settings first, since number format, state texts and colours
 * are taken from these copies, and a row can be read only once a time source is set. For each row
 * GetMinMaxAt or GetValueAt fills an SNgSRowData, FormatValue makes the text, and DrawCell or
 * PrintCell paints the cell before the alarm marks go over it. Screen and paper headers share
 * NgSLayOutTitle, so both break titles by the same rules.
 */
#include "graph/digital/NgSData.h"

#include <cmath>
#include <string>
#include <vector>

#include "graph/digital/NgSDigital.h"
#include "platform/WideFormat.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Digitals.h"

namespace ost {

namespace {

constexpr COLORREF kBlack = 0x02000000;
constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr COLORREF kRed = 0x020000FF;
constexpr COLORREF kGreen = 0x0200FF00;
// The room left of a min/max column's first cell for the alarm marks, and the colour strip.
constexpr int kMarkRoom = 25;
constexpr int kStripHeight = 4;

CString Wide(const std::u16string& s) { return CString(s.c_str()); }

// The bottom of one band and the top of the next come from the same product, so rounding leaves no
// gap: 38 pixels in three bands end at 12, 25 and 38.
RECT Band(const RECT& r, int index, int count) {
  const int h = r.bottom - r.top;
  return RECT{r.left, r.top + h * index / count, r.right, r.top + h * (index + 1) / count};
}

}  // namespace

// Line breaks follow the measured width, not words: CountFittingChars says how many characters the
// first line holds, then how many of the remainder the second holds. The lines must be drawn with
// the same font, or they no longer fit.
std::vector<SNgSTitleLine> NgSLayOutTitle(CDC* dc, CGFont* font, const RECT& area, bool minMax, int room,
                                          const CString& label, const CString& unit) {
  std::vector<SNgSTitleLine> lines;
  const int width = area.right - area.left;
  if (!minMax) {
    const CString title = label + unit;
    const int length = title.GetLength();
    const int c1 = CGNgSColumn::CountFittingChars(dc, font, width, title);
    const CString rest = title.Right(length - c1);
    const int c2 = CGNgSColumn::CountFittingChars(dc, font, width, rest);
    // Less than one character left over means that two lines are enough. With "Pressure[bar]" and
    // ten characters to a line, c1 is 10 and c2 is 3; the second line "ar]" lies inside the unit,
    // so the lines become "Pressure" and "[bar]".
    if (length - c1 - c2 < 1) {
      CString first = title.Left(c1);
      CString second = title.Right(c2);
      // A break inside the unit shows the name over the whole unit.
      if (!unit.IsEmpty() && !second.IsEmpty() && unit.Find(second.c_str()) >= 0) {
        first = label;
        second = unit;
      }
      lines.push_back({Band(area, 0, 2), first});
      lines.push_back({Band(area, 1, 2), second});
    } else {
      lines.push_back({Band(area, 0, 3), title.Left(c1)});
      lines.push_back({Band(area, 1, 3), title.Mid(c1, c2)});
      lines.push_back({Band(area, 2, 3), title.Mid(c1 + c2)});
    }
    return lines;
  }
  const CString title = unit.IsEmpty() ? label + u" " : label + u" " + unit;
  const int length = title.GetLength();
  const int c1 = CGNgSColumn::CountFittingChars(dc, font, width, title);
  const CString rest = title.Right(length - c1);
  RECT labels;
  if (rest.IsEmpty()) {
    lines.push_back({Band(area, 0, 2), title});
    labels = Band(area, 1, 2);
  } else {
    const int c2 = CGNgSColumn::CountFittingChars(dc, font, width, rest);
    lines.push_back({Band(area, 0, 3), title.Left(c1)});
    lines.push_back({Band(area, 1, 3), title.Right(c2)});
    labels = Band(area, 2, 3);
  }
  const int w = labels.right - labels.left;
  // The split lines up with the cells of CGNgSMinMaxData: a column 175 wide with 25 of room gives
  // Max (175 - 25) / 2 = 75 pixels, so it starts at 100, the width of the minimum's cell. Columns
  // of 225, 325 and 425 split at 125, 175 and 225 in the same way.
  const int split = labels.right - (w - room) / 2;
  lines.push_back({RECT{labels.left + room, labels.top, split, labels.bottom}, CString(u"Min")});
  lines.push_back({RECT{split, labels.top, labels.right, labels.bottom}, CString(u"Max")});
  return lines;
}

namespace {

// Upper case, leading blanks gone, and one leading zero of a three-digit exponent removed.
void TidyNumber(CString& text) {
  std::u16string s(text.c_str());
  size_t start = 0;
  while (start < s.size() && (s[start] == u' ' || s[start] == u'\t')) ++start;
  s.erase(0, start);
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  // Upper casing comes first because the search is for a capital E. Four characters after it are a
  // sign and three digits: "1.50E+003" becomes "1.50E+03", while "1.50E+03" has only three and
  // stays.
  const size_t e = s.find(u'E');
  if (e != std::u16string::npos && s.size() - e - 1 >= 4 && s[e + 2] == u'0') s.erase(e + 2, 1);
  text = CString(s.c_str());
}

}  // namespace

const SNgSCellLook& NgSCellLook(NgSRowLook look) { return CGNgSDigital::GetSkin().looks[look]; }

CGSkinState<SNgSDataSkin>& CGNgSData::SkinState() {
  static CGSkinState<SNgSDataSkin> state;
  return state;
}

CGNgSData::CGNgSData(CGCore* screen, int id, uint32_t state, int hasRowStates, int width, int borderWidth,
                     int fontHeight)
    : CGSheetArray(screen, id, state, hasRowStates, width, borderWidth, fontHeight,
                   static_cast<const char16_t*>(nullptr)) {
  SetResizable(false);
}

CGNgSColumn* CGNgSData::Header() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? CGCast<CGNgSColumn>(sheet->GetColumnTitleBar()) : nullptr;
}

void CGNgSData::Bind() {
  // Without a channel the copies of an earlier Bind stay as they are. Bind has to run again after
  // a change of the channel's settings or of labelKind_, as painting reads the copies.
  if (!channel_) return;
  label_.Empty();
  channel_->GetLabel(labelKind_, &label_);
  unit_.Empty();
  channel_->GetUnit(&unit_);
  zeroText_.Empty();
  channel_->GetExtraText1(&zeroText_);
  oneText_.Empty();
  channel_->GetExtraText2(&oneText_);
  decimals_ = channel_->GetDecimals();
  colour_ = channel_->GetColor();
  displayKind_ = channel_->GetValueDisplayKind();
  // A negative count of decimals from a channel setting prints none.
  const int d = decimals_ < 0 ? 0 : decimals_;
  // The doubled percent sign survives this first formatting: with two decimals the result is
  // "%.2lE" or "%.2lf", the format FormatNumber then applies to the value.
  numberFormat_ = Wide(channel_->GetNotation() == 1 ? FormatWide(u"%%.%dlE", d) : FormatWide(u"%%.%dlf", d));
  // A channel that is not valid gets state 0, which hides its column but leaves it in place among
  // the others.
  SetState(channel_->IsValid() ? CG_STATE_ACTIVE : 0);
}

void CGNgSData::UpdatePrintColour() { printColour_ = CGIsColorPrint() ? colour_ : kBlack; }

void CGNgSData::GetBracketedUnit(CString& text) const {
  text = unit_.IsEmpty() ? CString() : CString(u"[") + unit_ + u"]";
}

void CGNgSData::FormatValue(int status, double value, CString& text) const {
  if (status != CG_SAMPLE_VALID) {
    CGSheetStatusText(status, &text);
    return;
  }
  if (channel_ && channel_->IsStepLine()) {
    // An on/off state: the value to four decimal places against 0.
    const bool zero = std::round(value * 1e4) / 1e4 == 0.0;
    // Rounding makes a tiny residue count as off: 0.00004 * 1e4 rounds to 0, 0.00006 * 1e4 to 1.
    // Whatever is not 0 then is on, negative values included.
    const CString& stateText = zero ? zeroText_ : oneText_;
    if (useStateTexts_ && !stateText.IsEmpty()) {
      text = stateText;
    } else {
      text = CString(zero ? u"0" : u"1");
    }
    return;
  }
  FormatNumber(value, text);
}

void CGNgSData::FormatNumber(double value, CString& text) const {
  // The value is already in the unit of its kind: 90 with the minutes kind is an hour and a half,
  // "01:30". Infinities and NaN have no whole count, so they skip this branch and go through the
  // number format.
  if (NgIsDurationKind(displayKind_) && std::isfinite(value)) {
    // Whole seconds (minutes, hours) of the magnitude in 64 bits; a negative duration is its
    // magnitude after a minus sign.
    int64_t n = 0;
    CGSecondsToInt64(std::fabs(value) + 0.5, &n);
    const long long v = n;
    std::u16string s = value < 0 && n != 0 ? u"-" : u"";
    switch (displayKind_) {
      case kNgDurationSeconds:
        // Days appear only from one full day on: 90061 seconds give "1d 01:01:01", while 86399
        // give "23:59:59".
        if (v >= 86400) {
          s += FormatWide(u"%I64dd %02d:%02d:%02d", v / 86400, static_cast<int>(v % 86400 / 3600),
                          static_cast<int>(v % 3600 / 60), static_cast<int>(v % 60));
        } else {
          s += FormatWide(u"%02d:%02d:%02d", static_cast<int>(v / 3600), static_cast<int>(v % 3600 / 60),
                          static_cast<int>(v % 60));
        }
        break;
      case kNgDurationMinutes:
        if (v >= 1440) {
          s += FormatWide(u"%I64dd %02d:%02d", v / 1440, static_cast<int>(v % 1440 / 60), static_cast<int>(v % 60));
        } else {
          s += FormatWide(u"%02d:%02d", static_cast<int>(v / 60), static_cast<int>(v % 60));
        }
        break;
      default:
        if (v >= 24) {
          s += FormatWide(u"%I64dd %02d", v / 24, static_cast<int>(v % 24));
        } else {
          s += FormatWide(u"%02d", static_cast<int>(v));
        }
    }
    text = Wide(s);
    return;
  }
  text = Wide(FormatWide(numberFormat_.c_str(), value));
  CGApplyDecimalSeparator(&text);
  TidyNumber(text);
}

bool CGNgSData::GetMinMaxAt(int64_t row, SNgSRowData& out) const {
  if (!timeSource_ || !channel_) return false;
  const SPreciseTime t = timeSource_->GetTimeAt(row);
  channel_->GetMinMaxAtEx(t, out.inside, out.exact, out.minimum, out.maximum, out.word);
  return true;
}

bool CGNgSData::GetValueAt(int64_t row, SNgSRowData& out) const {
  if (!timeSource_ || !channel_) return false;
  const SPreciseTime t = timeSource_->GetTimeAt(row);
  // The default word of SNgSRowData is the one for min/max data, so the single-value default is
  // set before the channel is asked. The value itself goes into `minimum`; `maximum` is not
  // written.
  out.word = kNgNoValueWord;
  channel_->GetValueAtEx(t, out.inside, out.exact, out.minimum, out.word);
  return true;
}

void CGNgSData::ScalePrintLayout(int scale) {
  CGSheetArray::ScalePrintLayout(scale);
  // This is the only place where printFont_ is set, and PrintCell draws with it, so the layout
  // must be scaled before cells are printed. The lower limit of 1 keeps a small scale from asking
  // for a height of 0.
  printFont_ = CGGetFont(std::max(1, scale * CGAdjustFontSizeForLocale(GetFontSize())), 0, 0);
}

// ---- Screen cells

void CGNgSData::DrawCell(CDC* dc, const RECT& cell, NgSRowLook look, bool enabled, const SNgSRowData& data,
                         const CString& text) {
  const SNgSCellLook& c = NgSCellLook(look);
  // The fill comes before the early return: a cell without text must still be painted whole,
  // because the scroll area does not clear the background under it.
  CGFillRectWithBorders(dc, cell, 1, c.fill, c.left, c.top, c.right, c.bottom);
  if (text.IsEmpty() || !Shows(data)) return;
  RECT inner = cell;
  const int b = GetFrameWidth();
  InflateRect(&inner, -b, -b);
  // The full text colour needs both an exact sample at the row's time and an enabled row;
  // otherwise the dim colour is used.
  CGDrawTextInRect(dc, inner, 4, CG_ALIGN_RIGHT, data.exact && enabled ? c.text : c.dimText, GetFont(), text, 1);
}

void CGNgSData::DrawAlarmMarks(CDC* dc, const RECT& r, bool selected, bool selectionEnd, const SNgSRowData& data) {
  if (!alarmMarksShown_ || !Shows(data) || CGNgChannel::GetStatusField(data.word) == CG_SAMPLE_NO_DATA) return;
  const SSkinImage& mark = GetSkin().alarmMark;
  const CGSkinImageBitmaps& images = SkinState().Images(1);
  if (mark.FrameWidth <= 0) return;
  int x = r.left + 1;
  for (int level = 0; level < 4; ++level) {
    RECT box{x, r.top, x + mark.FrameWidth, r.bottom};
    // Neighbouring marks share a one-pixel edge: with frames 6 wide they start 1, 6, 11 and 16
    // pixels from the row's left.
    x = box.right - 1;
    // Bits 0 to 3 of the word hold the four levels. An active mark at an exact sample, in a row
    // inside the selection, takes frame 0 + 4 + 0 + 1 = 5.
    const bool active = (data.word >> level) & 1;
    const int frame = NgSAlarmFrame(active, selected, data.exact, selectionEnd);
    CGDrawStripImageMasked(dc, &box, images.Image(), images.Mask(), mark.FrameWidth, mark.FrameHeight, frame);
  }
}

// ---- Paper cells

void CGNgSData::PrintCell(CDC* dc, const RECT& cell, const SNgSRowData& data, const CString& text) {
  CGDrawRectEdges(dc, cell, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, kBlack);
  if (text.IsEmpty() || !Shows(data)) return;
  RECT inner = cell;
  inner.right -= 2 * CGGetPrintScale();
  CGDrawTextInRect(dc, inner, 0, CG_ALIGN_RIGHT, kBlack, printFont_, text, 1);
}

void CGNgSData::PrintAlarmMarks(CDC* dc, const RECT& r, const SNgSRowData& data) {
  if (!alarmMarksShown_ || !Shows(data) || CGNgChannel::GetStatusField(data.word) == CG_SAMPLE_NO_DATA) return;
  const int s = CGGetPrintScale();
  const int w = s * GetSkin().alarmMark.FrameWidth;
  const bool colour = CGIsColorPrint();
  int x = r.left + 2 * s;
  for (int level = 0; level < 4; ++level) {
    const RECT box{x, r.top + 2 * s, x + w, r.bottom - 2 * s};
    const bool active = (data.word >> level) & 1;
    const COLORREF fill = colour ? (active ? kRed : kGreen) : (active ? kBlack : kWhite);
    CGDrawFrameRect(dc, box, s, 1, kBlack, fill);
    x += w + s;
  }
}

// ---- Header

void CGNgSData::DrawHeaderWith(CDC* dc, int top, int bottom, int look, bool minMax) {
  CGNgSColumn* header = Header();
  if (!dc || !header) return;
  RECT r;
  GetRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  CGFont* font = header->GetFont();
  const uint32_t state = GetEffectiveState() & header->GetEffectiveState();
  const int button = IsTitleButton();
  auto cell = [&](const RECT& rc, bool framed, const CString& text) {
    switch (look) {
      case 1: header->DrawPressedTitleCell(dc, rc, framed, button, state, font, text); break;
      case 2: header->DrawHoverTitleCell(dc, rc, framed, button, state, font, text); break;
      default: header->DrawTitleCell(dc, rc, framed, button, state, font, text);
    }
  };
  // The frame is drawn once with no text; the title lines follow unframed, since a framed cell
  // would paint over the lines before it.
  cell(r, true, CString());
  CString unit;
  GetBracketedUnit(unit);
  const RECT area{r.left, r.top, r.right, r.bottom - kStripHeight};
  for (const SNgSTitleLine& line : NgSLayOutTitle(dc, font, area, minMax, kMarkRoom, label_, unit)) {
    cell(line.r, false, line.text);
  }
  const RECT strip{r.left - 1, r.bottom - kStripHeight, r.right, r.bottom};
  CGDrawFrameRect(dc, strip, 1, 1, kBlack, colour_);
  if (!current_) return;
  const SSkinImage& mark = GetSkin().currentMark;
  const CGSkinImageBitmaps& images = SkinState().Images(0);
  const int w = mark.FrameWidth, h = mark.FrameHeight;
  // The image holds a pair of frames for each corner: the third corner, top right, uses frame 4,
  // or 5 when column and header have no state in common.
  const int off = state == 0 ? 1 : 0;
  const POINT corners[4] = {{r.left + 1, r.top + 1},
                            {r.left + 1, r.bottom - h - kStripHeight},
                            {r.right - w - 1, r.top + 1},
                            {r.right - w - 1, r.bottom - h - kStripHeight}};
  for (int i = 0; i < 4; ++i) {
    RECT box{corners[i].x, corners[i].y, corners[i].x + w, corners[i].y + h};
    CGDrawStripImageMasked(dc, &box, images.Image(), images.Mask(), w, h, 2 * i + off);
  }
}

void CGNgSData::PrintHeaderWith(CDC* dc, int top, int bottom, bool minMax) {
  if (!dc) return;
  const int s = CGGetPrintScale();
  RECT r;
  GetPrintRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  CGDrawRectEdges(dc, r, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_RIGHT, kBlack);
  const RECT strip{r.left, r.bottom - kStripHeight * s, r.right, r.bottom};
  CGDrawFrameRect(dc, strip, 1, 1, kBlack, printColour_);
  int height = 12;
  // Without a header of the expected class the height stays 12. The font grows with the print
  // scale just as the strip and the mark room do, so titles break on paper much as on screen.
  if (CGNgSColumn* header = Header()) height = header->GetHeaderFontHeight();
  CGFont* font = CGGetFont(std::max(1, height * s), 0, 0);
  CString unit;
  GetBracketedUnit(unit);
  const RECT area{r.left, r.top, r.right, strip.top};
  for (const SNgSTitleLine& line : NgSLayOutTitle(dc, font, area, minMax, kMarkRoom * s, label_, unit)) {
    CGDrawTextInRect(dc, line.r, CG_ALIGN_CENTER, kBlack, font, line.text, 1);
  }
}

// ---- Min/max columns

int CGNgSMinMaxData::GetMinimumCellWidth() const {
  // NgSLayOutTitle and the header's GetPreferredWidth count on these widths; changing one alone
  // moves the Max title off its cells.
  const bool duration = NgIsDurationKind(GetDisplayKind());
  if (CGFontSizeType::IsNormal()) return duration ? 125 : 100;
  return duration ? 225 : 175;
}

void CGNgSMinMaxData::DrawOneRow(CDC* dc, int64_t row, const RECT& r) {
  SNgSRowData data;
  // One read serves both cells and the marks. If it fails, the texts stay empty but the cells are
  // still filled.
  const bool read = GetMinMaxAt(row, data);
  const bool selected = IsRowSelected(row);
  const bool end = IsSelectionEnd(row);
  const NgSRowLook look = NgSRowLookOf(selected, end, row);
  const bool enabled = GetRowState(row) == CG_STATE_ACTIVE;
  const int c = GetMinimumCellWidth();
  const RECT first{r.left, r.top, r.left + c, r.bottom};
  const RECT second{r.left + c, r.top, r.right, r.bottom};
  CString low, high;
  if (read && Shows(data)) {
    FormatValue(CGNgChannel::GetStatusField(data.word), data.minimum, low);
    // The word carries a separate status for the maximum, so one cell can show a value and the
    // other a status text.
    FormatValue(CGNgChannel::GetMaxStatusField(data.word), data.maximum, high);
  }
  DrawCell(dc, first, look, enabled, data, low);
  DrawCell(dc, second, look, enabled, data, high);
  // The marks come last, as DrawCell would fill over them; they lie in the left part of the
  // minimum's cell.
  if (read) DrawAlarmMarks(dc, r, selected, end, data);
}

void CGNgSMinMaxData::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawOneRow(dc, row, r); });
}

void CGNgSMinMaxData::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawOneRow(dc, row, r);
}

void CGNgSMinMaxData::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int s = CGGetPrintScale();
  const int c = GetMinimumCellWidth() * s;
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    SNgSRowData data;
    // Paper has no row looks: selection, parity and row state play no part here.
    const bool read = GetMinMaxAt(row, data);
    CString low, high;
    if (read && Shows(data)) {
      FormatValue(CGNgChannel::GetStatusField(data.word), data.minimum, low);
      FormatValue(CGNgChannel::GetMaxStatusField(data.word), data.maximum, high);
    }
    PrintCell(dc, RECT{r.left, r.top, r.left + c, r.bottom}, data, low);
    PrintCell(dc, RECT{r.left + c, r.top, r.right, r.bottom}, data, high);
    if (read) PrintAlarmMarks(dc, r, data);
  });
}

// ---- Single-value columns

void CGNgSNormalData::DrawOneRow(CDC* dc, int64_t row, const RECT& r) {
  SNgSRowData data;
  const bool read = GetValueAt(row, data);
  const bool selected = IsRowSelected(row);
  const bool end = IsSelectionEnd(row);
  const bool enabled = GetRowState(row) == CG_STATE_ACTIVE;
  CString text;
  if (read && Shows(data)) FormatValue(CGNgChannel::GetStatusField(data.word), data.minimum, text);
  // The text is aligned right and the marks start at the left, so both share the one cell.
  DrawCell(dc, r, NgSRowLookOf(selected, end, row), enabled, data, text);
  if (read) DrawAlarmMarks(dc, r, selected, end, data);
}

void CGNgSNormalData::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawOneRow(dc, row, r); });
}

void CGNgSNormalData::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawOneRow(dc, row, r);
}

void CGNgSNormalData::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    SNgSRowData data;
    const bool read = GetValueAt(row, data);
    CString text;
    if (read && Shows(data)) FormatValue(CGNgChannel::GetStatusField(data.word), data.minimum, text);
    PrintCell(dc, r, data, text);
    if (read) PrintAlarmMarks(dc, r, data);
  });
}

}  // namespace ost
