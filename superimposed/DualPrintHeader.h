// CGDualPrintHeader: the text block at the top of every printed page of a superimposed display,
// with the program's comment boxes at its right as on every page header (screens/PrintHeader.h;
// the header is at least as tall as they are). Eleven lines: for each source a title line
// ("Waveform1", "Waveform2"), its file, its group and its printed time range, an empty line,
// and last the print comment. Source 0's range is
// the print range in its own time and zone; source 1's is the same stretch of the plot in
// source 1's time and zone. It prints only; on screen it is empty.
//
// The header reads what it prints once per page from its facts source (the display root, which
// has the document and converts the times); the texts follow from the facts alone
// (DualHeaderLines), so they can be checked without a printer.
#pragma once

#include <array>

#include "foundation/PreciseTime.h"
#include "platform/CString.h"
#include "platform/TimeZone.h"
#include "platform/WinTypes.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGFont;
struct SPrintCommentBoxLayout;

inline constexpr int kDualHeaderLines = 11;

struct SDualHeaderSource {
  bool present = false;
  CString title;
  CString group;
  // The zone its times are shown in, and whether that is the file's own zone (then the UTC
  // offset follows the range).
  TIME_ZONE_INFORMATION zone{};
  bool usesFileZone = false;
};

struct SDualHeaderFacts {
  SDualHeaderSource src[2];
  // The ordered print range in the reference source's time (source 0's, else source 1's).
  bool hasRange = false;
  SPreciseTime start{-1, 0};
  SPreciseTime end{-1, 0};
  // The same stretch in source 1's time, when both sources are there.
  bool hasSecondRange = false;
  SPreciseTime secondStart{-1, 0};
  SPreciseTime secondEnd{-1, 0};
  CString comment;
};

class IDualHeaderFactsSource {
 public:
  virtual ~IDualHeaderFactsSource() = default;
  virtual SDualHeaderFacts GetHeaderFacts() const = 0;
};

// "start - end" in the zone with the configured date order and month style, the UTC offset
// after it for a file's own zone. `roundMs`: the milliseconds rounded (a rounding to 1000
// carries into the seconds), else cut.
CString FormatDualRangeText(const TIME_ZONE_INFORMATION& zone, bool usesFileZone, const SPreciseTime& start,
                            const SPreciseTime& end, bool roundMs);

struct SDualHeaderLine {
  CString label;  // empty: an empty line
  CString value;
  bool colon = false;
};
std::array<SDualHeaderLine, kDualHeaderLines> DualHeaderLines(const SDualHeaderFacts& facts);

class CGDualPrintHeader : public CGPrimitive {
  CG_CLASS(CGDualPrintHeader, CGPrimitive)

 public:
  CGDualPrintHeader(CGCore* parent, int id, uint32_t state);

  void SetFactsSource(const IDualHeaderFactsSource* source) { source_ = source; }
  CGFont* GetHeaderFont() const { return font_; }

  // The font of base font size x scale; the print height is 11 lines of it, or the comment
  // boxes' height when that is more.
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  // One line: the label, ":" 24 half-lines further, the value after it; a value too wide is
  // cut 10 x s before the right edge and followed by three dots.
  static void DrawLabelLine(CDC* dc, CGFont* font, const RECT& line, int baseFontSize, int scale,
                            const SDualHeaderLine& text);

 private:
  SPrintCommentBoxLayout BoxLayout(int lineHeight) const;

  const IDualHeaderFactsSource* source_ = nullptr;
  CGFont* font_ = nullptr;
};

}  // namespace ost
