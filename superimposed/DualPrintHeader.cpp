/*
 * Turns the facts about up to two sources into a fixed array of eleven text lines and draws them
 * on the printed page. ScalePrintLayout picks the font and reserves the height; PrintDraw then
 * fetches the facts, has DualHeaderLines build the texts and hands each one to DrawLabelLine. The
 * comment boxes share the header's rectangle, so they are drawn first and the width they take is
 * removed from the text lines.
 */
#include "superimposed/DualPrintHeader.h"

#include <algorithm>
#include <cmath>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "resources/ResourceIds.h"
#include "screens/PrintHeader.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Whole seconds and milliseconds of a time: rounded (1000 carries into the seconds) or cut.
void SplitTime(const SPreciseTime& t, bool round, int64_t& seconds, int& ms) {
  // A fraction that is not finite counts as 0, since converting it to an integer would be
  // undefined.
  const double f = std::isfinite(t.fraction) ? t.fraction : 0.0;
  // A fraction of 0.9996 gives 1000 when rounded, which becomes one more second and 0 ms, and 999
  // when cut.
  const int64_t m = static_cast<int64_t>(std::floor(f * 1000.0 + (round ? 0.5 : 0.0)));
  seconds = t.seconds + m / 1000;
  ms = static_cast<int>(m % 1000);
}

CString TimeText(const TIME_ZONE_INFORMATION& zone, const SPreciseTime& t, bool round) {
  int64_t seconds = 0;
  int ms = 0;
  SplitTime(t, round, seconds, ms);
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), seconds, ms, text);
  return text;
}

CString Waveform(int n) {
  CString text;
  FormatLangString(&text, IDS_TREND_WAVEFORM, n);
  return text;
}

}  // namespace

CString FormatDualRangeText(const TIME_ZONE_INFORMATION& zone, bool usesFileZone, const SPreciseTime& start,
                            const SPreciseTime& end, bool roundMs) {
  CString text = TimeText(zone, start, roundMs);
  text += u" - ";
  text += TimeText(zone, end, roundMs);
  if (usesFileZone) {
    CString offset;
    FormatUtcOffset(zone.Bias, offset);
    text += offset;
  }
  return text;
}

std::array<SDualHeaderLine, kDualHeaderLines> DualHeaderLines(const SDualHeaderFacts& facts) {
  std::array<SDualHeaderLine, kDualHeaderLines> lines;
  CString ranges[2];
  // The main range is in the reference source's time, so it goes to source 0 when that is present
  // and otherwise to source 1. Beside source 0, source 1 shows only the second range, and its
  // value stays empty when there is none.
  if (facts.hasRange && (facts.src[0].present || facts.src[1].present)) {
    if (facts.src[0].present) {
      const SDualHeaderSource& s = facts.src[0];
      ranges[0] = FormatDualRangeText(s.zone, s.usesFileZone, facts.start, facts.end, true);
      if (facts.src[1].present && facts.hasSecondRange) {
        const SDualHeaderSource& t = facts.src[1];
        ranges[1] = FormatDualRangeText(t.zone, t.usesFileZone, facts.secondStart, facts.secondEnd, false);
      }
    } else {
      const SDualHeaderSource& s = facts.src[1];
      ranges[1] = FormatDualRangeText(s.zone, s.usesFileZone, facts.start, facts.end, true);
    }
  }
  // Source i fills rows 5i to 5i + 3, with its labels kept even when it is absent. Rows 4 and 9
  // are not assigned, and their empty labels come out as blank lines.
  for (int i = 0; i < 2; ++i) {
    const SDualHeaderSource& s = facts.src[i];
    const int base = i * 5;
    lines[base] = {Waveform(i + 1), CString(), false};
    lines[base + 1] = {LoadLangString(IDS_HDR_FILE_NAME), s.present ? s.title : CString(), true};
    lines[base + 2] = {LoadLangString(IDS_HDR_PRINT_GROUP), s.present ? s.group : CString(), true};
    lines[base + 3] = {LoadLangString(IDS_HDR_PRINT_RANGE), ranges[i], true};
  }
  lines[10] = {LoadLangString(IDS_STR_COMMENT), facts.comment, true};
  return lines;
}

CGDualPrintHeader::CGDualPrintHeader(CGCore* parent, int id, uint32_t state)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0) {}

// The height calculation and the drawing both come through here with scale x base size as line
// height, so the boxes drawn match the height reserved for them.
SPrintCommentBoxLayout CGDualPrintHeader::BoxLayout(int lineHeight) const {
  return LayOutPrintCommentBoxes(GetPrintCommentBoxes(), GetPrintWidth(), PrintCommentBoxResolution(0), lineHeight);
}

void CGDualPrintHeader::ScalePrintLayout(int scale) {
  const int base = CGGetBaseFontSize();
  font_ = CGGetFont(scale * base, 0, 0);
  const int64_t lines = static_cast<int64_t>(scale) * base * kDualHeaderLines;
  SetPrintHeight(std::max<int64_t>(lines, BoxLayout(scale * base).Height()));
}

void CGDualPrintHeader::DrawLabelLine(CDC* dc, CGFont* font, const RECT& line, int b, int s,
                                      const SDualHeaderLine& text) {
  if (text.label.IsEmpty()) return;
  const int half = b / 2;
  int x = line.left;
  CGDrawTextInRect(dc, RECT{x, line.top, line.right, line.bottom}, CG_ALIGN_LEFT, CG_BLACK, font, text.label, 0);
  if (!text.colon) return;
  // With base size 12 and scale 4, half is 6: the colon stands 24 x 6 x 4 = 576 to the right of
  // the label, and the value starts 12 + 24 = 36 after the colon.
  x += 24 * half * s;
  CGDrawTextInRect(dc, RECT{x, line.top, line.right, line.bottom}, CG_ALIGN_LEFT, CG_BLACK, font, CString(u":"), 0);
  if (text.value.IsEmpty()) return;
  x += (half * s) / 2 + half * s;
  SIZE whole{};
  CString value = text.value;
  // The huge limit makes this call measure the full text without cutting it. The second call below
  // shortens `value` in place, so the full size has to be taken first.
  CGFitTextToWidth(&whole, font, 1 << 30, &value);
  if (line.right - x >= whole.cx) {
    CGDrawTextInRect(dc, RECT{x, line.top, line.right, line.bottom}, CG_ALIGN_LEFT, CG_BLACK, font, value, 0);
    return;
  }
  const int right = line.right - 10 * s;
  SIZE cut{};
  CGFitTextToWidth(&cut, font, right - x, &value);
  CGDrawTextInRect(dc, RECT{x, line.top, right, line.bottom}, CG_ALIGN_LEFT, CG_BLACK, font, value, 0);
  // The dots sit in the strip of 10 x s kept free at the right, near the bottom of the full text's
  // height.
  CGDrawEllipsisDots(dc, POINT{right, line.top + whole.cy - 2 * s}, CG_BLACK, s);
}

void CGDualPrintHeader::PrintDraw(CDC* dc, CPrintInfo*) {
  if (!dc) return;
  const SDualHeaderFacts facts = source_ ? source_->GetHeaderFacts() : SDualHeaderFacts{};
  const auto lines = DualHeaderLines(facts);
  const int b = CGGetBaseFontSize();
  const int s = CGGetPrintScale();
  // Drawing before any ScalePrintLayout call still works, with the same font size worked out from
  // the print scale.
  CGFont* font = font_ ? font_ : CGGetFont(b * s, 0, 0);
  RECT r;
  GetPrintRectInRoot(&r);
  // The comment boxes at the right, as on every page header; the lines end a half row before.
  r.right -= DrawPrintCommentBoxes(dc, r, BoxLayout(b * s), font, s, b);
  for (int i = 0; i < kDualHeaderLines; ++i) {
    const int top = r.top + i * b * s;
    DrawLabelLine(dc, font, RECT{r.left, top, r.right, top + b * s}, b, s, lines[i]);
  }
}

}  // namespace ost
