/*
 * Turns a period kind and a start date into evenly spaced columns with downward labels, on screen
 * and in print. Both paths take the column count from the graph area when there is one, then scale
 * by the screen width or the print width. Draw and PrintDraw follow the same steps: positions,
 * labels, stride, text. The kind and the date have to be set first, since the count and the labels
 * come from them.
 */
#include "integration/screens/SummationTAxis.h"

#include <algorithm>
#include <cmath>

#include "foundation/lang/LangStrings.h"
#include "integration/screens/SummationGraphPorts.h"
#include "platform/gdi/DC.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelColor = 0x025E5E5E;
constexpr COLORREF kPrintBlack = 0x02000000;

// Heights by kind (daily, weekly, monthly, yearly) in the Normal mode.
constexpr int kNormalHeights[] = {41, 60, 20, 20};

}  // namespace

// Century years are leap only when divisible by 400: February has 28 days in 1900 and 29 in 2000.
int SummationDaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The division rounds up: with a pitch of 10 and a label 12 high, (12 + 9) / 10 = 2, so every
// second column is labelled. The result is at least 1, which keeps the drawing loops advancing.
int CGSummationTAxis::GetLabelStride(int barWidth, int gap, int labelHeight) {
  const int pitch = barWidth + gap;
  if (pitch <= 0) return 1;
  return std::max(1, (labelHeight + pitch - 1) / pitch);
}

CGSummationTAxis::CGSummationTAxis(CGCore* parent)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelColor), fontSize_(CGGetBaseFontSize()) {
  font_ = CGGetFont(fontSize_, 0, -900);
}

void CGSummationTAxis::SetDate(int year, int month, int day) {
  year_ = year;
  month_ = month;
  day_ = day;
}

int CGSummationTAxis::GetColumnCount() const {
  switch (kind_) {
    case 0: return 24;
    case 1: return 7;
    case 2: return SummationDaysInMonth(year_, month_);
    case 3: return 12;
    default: return 0;
  }
}

// The scale uses this shared count, while Draw asks only for the axis's own columns. If the area
// reports 31, a 28-day February is spaced like a 31-day month.
int CGSummationTAxis::SharedColumnCount() const {
  const ISummationGraphArea* area = FindSummationGraphArea(this);
  return area ? area->GetColumnCount() : GetColumnCount();
}

double CGSummationTAxis::Scale() const {
  const int n = SharedColumnCount();
  const double s = static_cast<double>(GetWidth()) / (50.0 * n + 30.0);
  // At this floor a bar is still 1 pixel wide and the pitch 2; on a very narrow axis the columns
  // then run past its right edge.
  return s < 0.05 ? 0.05 : s;
}

int CGSummationTAxis::GetColumnPositions(int* barWidth, int* gap, int n, int* positions) const {
  const double s = Scale();
  if (barWidth) *barWidth = static_cast<int>(20 * s);
  if (gap) *gap = static_cast<int>(30 * s);
  const int count = std::max(0, std::min(SharedColumnCount(), n));
  // Each edge comes from the unrounded scale, so truncation does not add up along the axis. With
  // 24 columns and a width of 615, s = 615 / 1230 = 0.5: the edges fall at 15, 40, 65. A null
  // array still returns the count.
  for (int i = 0; i < count && positions; ++i) positions[i] = static_cast<int>((50.0 * i + 30.0) * s);
  return count;
}

int CGSummationTAxis::GetColumnCentres(int n, int* centres) const {
  const double s = Scale();
  const int count = std::max(0, std::min(SharedColumnCount(), n));
  for (int i = 0; i < count && centres; ++i) centres[i] = static_cast<int>(((i + 0.5) * 20 + 30.0 * (i + 1)) * s);
  return count;
}

double CGSummationTAxis::PrintScaleFactor() const {
  const int k = CGGetPrintScale();
  const int n = SharedColumnCount();
  // With k = 4 and 7 columns this is 960 + 560 = 1520 units; a print width of 3040 gives s = 2, so
  // bars are 160 wide and the first starts at 240.
  const double units = (n + 1) * 30.0 * k + n * 20.0 * k;
  const double s = units > 0 ? static_cast<double>(GetPrintWidth()) / units : 0.05;
  return s < 0.05 ? 0.05 : s;
}

int CGSummationTAxis::GetPrintColumnPositions(int* barWidth, int* gap, int n, int* positions) const {
  const int k = CGGetPrintScale();
  const double s = PrintScaleFactor();
  if (barWidth) *barWidth = static_cast<int>(20.0 * k * s);
  if (gap) *gap = static_cast<int>(30.0 * k * s);
  const int count = std::max(0, std::min(SharedColumnCount(), n));
  for (int i = 0; i < count && positions; ++i) positions[i] = static_cast<int>((30.0 * k + 50.0 * k * i) * s);
  return count;
}

int CGSummationTAxis::GetPrintColumnCentres(int n, int* centres) const {
  const int k = CGGetPrintScale();
  const double s = PrintScaleFactor();
  const int count = std::max(0, std::min(SharedColumnCount(), n));
  for (int i = 0; i < count && centres; ++i) {
    centres[i] = static_cast<int>(((i + 0.5) * 20.0 * k + (i + 1) * 30.0 * k) * s);
  }
  return count;
}

std::vector<CString> CGSummationTAxis::GetLabels(int count) const {
  std::vector<CString> labels;
  CString text;
  switch (kind_) {
    case 0:
      for (int h = 0; h < std::min(count, 24); ++h) {
        text.Format(u"%02d:00", h);
        labels.push_back(text);
      }
      break;
    case 1: {
      static constexpr unsigned kNames[] = {IDS_RPT_SUN, IDS_RPT_MON, IDS_RPT_TUE, IDS_RPT_WED,
                                            IDS_RPT_THU, IDS_RPT_FRI, IDS_RPT_SAT};
      const int days = SummationDaysInMonth(year_, month_);
      for (int j = 0; j < std::min(count, 7); ++j) {
        int d = day_ + j;
        // A week can cross a month end: from day 28 of a 30-day month, j = 3 gives 31, which
        // becomes 1. The names start at Sunday whatever the date, so the start day has to be a
        // Sunday.
        if (d > days) d -= days;
        text.Format(u"%d (%s)", d, LoadLangString(kNames[j]).c_str());
        labels.push_back(text);
      }
      break;
    }
    case 2:
      for (int d = 1; d <= std::min(count, SummationDaysInMonth(year_, month_)); ++d) {
        text.Format(u"%d", d);
        labels.push_back(text);
      }
      break;
    case 3:
      for (int m = 1; m <= std::min(count, 12); ++m) {
        text.Format(u"%d", m);
        labels.push_back(text);
      }
      break;
    default: break;
  }
  return labels;
}

void CGSummationTAxis::Draw(CDC* dc) {
  CGSkGroup::Draw(dc);
  if (!dc || kind_ < 0 || kind_ > 3) return;
  RECT r;
  GetRectInRoot(&r);
  const int n = GetColumnCount();
  std::vector<int> positions(std::max(n, 0));
  int barWidth = 0, gap = 0;
  const int count = GetColumnPositions(&barWidth, &gap, n, positions.data());
  const std::vector<CString> labels = GetLabels(count);
  const int stride = GetLabelStride(barWidth, gap, fontSize_);
  const COLORREF color = GetSummationAxisColor();
  for (int i = 0; i < count && i < static_cast<int>(labels.size()); i += stride) {
    // The text runs downwards, so its font size lies across the bar. A bar of 10 with a font of 12
    // gives -1: the label starts 1 pixel left of the bar and stays centred.
    CGDrawTextAt(dc, r.left + positions[i] + (barWidth - fontSize_) / 2, r.top + 3, TA_BOTTOM, color, font_, labels[i]);
  }
}

void CGSummationTAxis::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || kind_ < 0 || kind_ > 3) return;
  const int k = CGGetPrintScale();
  RECT r;
  GetPrintRectInRoot(&r);
  const int n = GetColumnCount();
  std::vector<int> positions(std::max(n, 0));
  int barWidth = 0, gap = 0;
  const int count = GetPrintColumnPositions(&barWidth, &gap, n, positions.data());
  const std::vector<CString> labels = GetLabels(count);
  const int size = k * fontSize_;
  const int stride = GetLabelStride(barWidth, gap, size);
  CGFont* font = CGGetFont(size, 0, -900);
  for (int i = 0; i < count && i < static_cast<int>(labels.size()); i += stride) {
    CGDrawTextAt(dc, r.left + positions[i] + (barWidth - size) / 2, r.top + 3 * k, TA_BOTTOM, kPrintBlack, font,
                 labels[i]);
  }
}

void CGSummationTAxis::Layout() {
  if (kind_ < 0 || kind_ > 3) return;
  const int h = kNormalHeights[kind_];
  SetHeight(CGFontSizeType::IsLarge() ? 2 * h : h);
}

void CGSummationTAxis::ScalePrintLayout(int scale) {
  if (kind_ < 0 || kind_ > 3) return;
  SetPrintHeight(static_cast<int64_t>(scale) * kNormalHeights[kind_]);
}

void CGSummationTAxis::SetLogFont(const LOGFONTW& logFont) {
  // A LOGFONTW height may be negative; the stride and the centring need its magnitude.
  fontSize_ = std::abs(static_cast<int>(logFont.lfHeight));
  font_ = CGGetFontByFace(logFont.lfFaceName, logFont.lfHeight, 0, -900);
}

}  // namespace ost
