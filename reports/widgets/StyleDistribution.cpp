/*
 * Builds one record of widget values per style and hands it out to the widget classes through
 * tables of steps. A getter returns the cached Light or Dark record, and the matching apply call
 * walks its table from top to bottom, each step passing one part of the record to one class. Some
 * steps also store their part in a shared set of copies, which GetPendingWidgetCopies exposes. The
 * channel sheet's texts skip the tables but follow the same pattern. If a recorder is set, it
 * hears a step's name just before that step runs.
 */
#include "reports/widgets/StyleDistribution.h"

#include <utility>

#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/RangeComment.h"
#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "reports/widgets/MultilineLabel.h"
#include "reports/widgets/OnOffLabels.h"
#include "reports/widgets/ReportChSheet.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "reports/widgets/WaitProgressBar.h"
#include "ui/skin/ListButtons.h"
#include "ui/skin/SkinSortColumns.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

// Palette-relative colours, as the styles store them.
constexpr COLORREF kLightText = 0x2333333;
// The same value as PaletteRgb(221, 221, 221), the Dark title colour of the channel columns; the
// light one matches PaletteRgb(51, 51, 51) in the same way.
constexpr COLORREF kDarkText = 0x2DDDDDD;

// One set for the whole program, created on first use and written without a lock. It holds
// whatever was applied last, with no note of which style that was.
SPendingWidgetCopies& Pending() {
  static SPendingWidgetCopies copies;
  return copies;
}

// Empty until SetStyleDistributionRecorder fills it. Calling an empty std::function throws, so
// callers test it first.
std::function<void(const char*)>& Recorder() {
  static std::function<void(const char*)> recorder;
  return recorder;
}

// One table row. The name serves only the recorder and need not match the function called:
// "CGSkListColumnBtn::SetStyle" runs SetSkin. The second member is a plain function pointer, so
// the lambdas in the tables cannot capture anything and must reach shared state through functions
// such as Pending().
template <class Record>
struct Step {
  const char* setter;
  void (*apply)(const Record&);
};

// The setters in the order the style routines hand the record over.
const Step<SSheetWidgetStyle> kSheetSteps[] = {
    // The multi-line labels' one colour setter (their text colour).
    {"CGOpeMultilineLabel::SetStyle",
     [](const SSheetWidgetStyle& s) {
       Pending().MultilineTextColor = s.MultilineTextColor;
       CGOpeMultilineLabel::ApplyTextColor(s.MultilineTextColor);
     }},
    {"CGSkSortSColumn::SetStyle",
     [](const SSheetWidgetStyle& s) {
       Pending().SortMark = s.SortMark;
       CGSkSortSColumn::SetStyle(s.SortMark.ImageId, s.SortMark.MaskId, s.SortMark.FrameWidth, s.SortMark.FrameHeight);
     }},
    {"CGReportSChannel::ApplySkin", [](const SSheetWidgetStyle& s) { CGReportSChannel::ApplySkin(s.SheetTitle); }},
    {"CGSkManualSChannel::ApplySkin",
     [](const SSheetWidgetStyle& s) { CGSkManualSChannel::ApplySkin(s.SheetTitle); }},
    {"CGSkListColumnBtn::SetStyle", [](const SSheetWidgetStyle& s) { CGSkListColumnBtn::SetSkin(s.ListColumnBtn); }},
    {"CGSkListScreen::SetStyle",
     [](const SSheetWidgetStyle& s) { CGSkListScroll::SetListScreenSkin(s.ListScreen); }},
    {"CGSkTLogSNums::ApplySkin", [](const SSheetWidgetStyle& s) { CGSkTLogSNums::ApplySkin(s.SheetTitle); }},
    {"CGSkLogDispButton::SetStyle", [](const SSheetWidgetStyle& s) { CGSkLogDispButton::SetSkin(s.LogDispButton); }},
    {"CGSkSBoolLabelLine::SetStyle",
     [](const SSheetWidgetStyle& s) {
       Pending().BoolLabelLine = s.BoolLabelLine;
       const SBoolLabelLineSkin& b = s.BoolLabelLine;
       // The skin is nested (frame, colour, check mark) while the class takes one flat record, so
       // the values are copied across by name. A field added to either side also needs a line
       // here.
       SBoolLabelLineStyle line;
       line.frameImageId = b.Frame.ImageId;
       line.frameMaskId = b.Frame.MaskId;
       line.frameWidth = b.Frame.FrameWidth;
       line.frameHeight = b.Frame.FrameHeight;
       line.left = b.Frame.EdgeLeft;
       line.top = b.Frame.EdgeTop;
       line.right = b.Frame.EdgeRight;
       line.bottom = b.Frame.EdgeBottom;
       line.textColor = b.TextColor;
       line.checkImageId = b.CheckMark.ImageId;
       line.checkMaskId = b.CheckMark.MaskId;
       line.checkWidth = b.CheckMark.FrameWidth;
       line.checkHeight = b.CheckMark.FrameHeight;
       CGSkSBoolLabelLine::SetStyle(line);
     }},
    {"CGSkSLabelsEx::SetStyle",
     [](const SSheetWidgetStyle& s) {
       Pending().TimeLabels = s.TimeLabels;
       STimeLabelsStyle labels;
       // Index i is the position in the record, 0 to 2, and not the look number, which for the
       // last entry is 4. The class takes the edges as a plain array in the order left, top,
       // right, bottom.
       for (int i = 0; i < 3; ++i) {
         labels.fill[i] = s.TimeLabels.FillColors[i];
         labels.text[i] = s.TimeLabels.TextColors[i];
         const SSkBorderColors& e = s.TimeLabels.EdgeColors[i];
         labels.edges[i][0] = e.Left;
         labels.edges[i][1] = e.Top;
         labels.edges[i][2] = e.Right;
         labels.edges[i][3] = e.Bottom;
       }
       CGSkSLabelsEx::SetStyle(labels);
     }},
    {"CGReportSDateTimeLine::ApplyTitleIcon",
     [](const SSheetWidgetStyle& s) { CGReportSDateTimeLine::ApplyTitleIcon(s.DateTimeTitleIcon); }},
    {"CGReportSTagUnitLine::ApplyTitleIcon",
     [](const SSheetWidgetStyle& s) { CGReportSTagUnitLine::ApplyTitleIcon(s.TagUnitTitleIcon); }},
    {"CGZRRangeComment::SetStyle",
     [](const SSheetWidgetStyle& s) { SetRangeCommentColours(s.RangeComment.First, s.RangeComment.Second); }},
    {"CGSkWaitProgressBar::ApplySkin",
     [](const SSheetWidgetStyle& s) {
       Pending().WaitProgressBar = s.WaitProgressBar;
       const SSkinFrame& t = s.WaitProgressBar.Trough;
       const SSkinImage& c = s.WaitProgressBar.Chunk;
       // Filled by position: eight trough values, then four chunk values. The order has to follow
       // the fields of SWaitProgressBarSkin.
       CGSkWaitProgressBar::ApplySkin(SWaitProgressBarSkin{t.ImageId, t.MaskId, t.FrameWidth, t.FrameHeight, t.EdgeLeft,
                                                           t.EdgeTop, t.EdgeRight, t.EdgeBottom, c.ImageId, c.MaskId,
                                                           c.FrameWidth, c.FrameHeight});
     }},
    {"CGSkFilterButton::SetStyle", [](const SSheetWidgetStyle& s) { CGSkFilterButton::SetSkin(s.FilterButton); }},
};

const Step<SButtonLegendStyle> kButtonLegendSteps[] = {
    {"CGSkReportChSheet::SetButtonStyle",
     [](const SButtonLegendStyle& s) {
       Pending().IncrementButton = s.IncrementButton;
       Pending().SumScaleButton = s.SumScaleButton;
       // Translates this module's button record into the sheet's own type, by position. The unused
       // first value is passed along so that the other three land in their places.
       const auto record = [](const SChSheetButtonStyle& b) {
         return CGSkReportChSheet::ButtonStyle{b.Unused, b.ImageId, b.IconA, b.IconB};
       };
       CGSkReportChSheet::SetButtonStyle(record(s.IncrementButton), record(s.SumScaleButton));
     }},
    // The legend lists keep the icon in both of their skin sets.
    {"CGZRLegendList::SetStyle",
     [](const SButtonLegendStyle& s) {
       // Reads both current sets, changes only the three icon fields and writes both back, so the
       // lists' other skin values survive. Set 1 is passed first and set 0 second; swapping them
       // would exchange the two looks.
       SNgLegendListSkin first = CGNgLegendList::GetSkin(1), second = CGNgLegendList::GetSkin(0);
       for (SNgLegendListSkin* k : {&first, &second}) {
         k->iconImage = s.LegendIcon.ImageId;
         k->iconWidth = s.LegendIcon.FrameWidth;
         k->iconHeight = s.LegendIcon.FrameHeight;
       }
       CGNgLegendList::SetSkin(first, second);
     }},
};

// Takes the table by reference so that its length N is deduced, and a new row needs no count to be
// updated. Rows run in array order; an exception from one leaves the later classes with their old
// values.
template <class Record, size_t N>
void Apply(const Step<Record> (&steps)[N], const Record& record) {
  for (const Step<Record>& s : steps) {
    // The name is reported before the setter runs, so the recorder sees the call order and not the
    // result.
    if (Recorder()) Recorder()(s.setter);
    s.apply(record);
  }
}

SSheetWidgetStyle MakeSheetStyle(CGSkinStyleKind kind) {
  // Every kind other than dark yields the Light values.
  const bool dark = kind == CGSkinStyleKind::dark;
  SSheetWidgetStyle s;
  s.MultilineTextColor = dark ? kDarkText : kLightText;
  s.SortMark = dark ? SSkinImage{25100, 25101, 7, 5} : SSkinImage{25000, 25001, 7, 5};

  // The leading 2 is the palette flag in the top byte and the rest is blue, green, red: 0x2B2D1FF
  // is red 255, green 209, blue 178.
  const COLORREF fills[3] = {dark ? 0x2333333u : 0x2FFFFFFu, dark ? 0x22D4B7Au : 0x2B2D1FFu,
                             dark ? 0x21A656Du : 0x2A0E7EEu};
  const COLORREF shade = dark ? 0x2232323u : 0x2333333u;
  for (int i = 0; i < 3; ++i) {
    s.TimeLabels.FillColors[i] = fills[i];
    s.TimeLabels.TextColors[i] = dark ? kDarkText : kLightText;
    // Two edges repeat the fill and so blend into it; the other two take the shade, which is the
    // same for all three looks.
    s.TimeLabels.EdgeColors[i] = {fills[i], fills[i], shade, shade};
  }

  s.BoolLabelLine.Frame = dark ? SSkinFrame{25106, 0, 5, 20, 2, 2, 2, 2} : SSkinFrame{25003, 0, 3, 17, 1, 1, 1, 1};
  s.BoolLabelLine.TextColor = dark ? kDarkText : kLightText;
  s.BoolLabelLine.CheckMark = dark ? SSkinImage{25107, 25108, 18, 18} : SSkinImage{25004, 25005, 18, 18};

  // Taken from the same record that ApplyReportWidgetSkins uses, so both routes give the columns
  // equal titles and icons. The values are copied, as are the list skins below.
  const SReportWidgetSkins& report = GetReportWidgetSkins(kind);
  s.SheetTitle = report.ChannelTitle;
  s.DateTimeTitleIcon = report.DateTimeTitleIcon;
  s.TagUnitTitleIcon = report.TagUnitTitleIcon;

  const SSkListSkins& lists = CGGetListSkins(kind);
  s.ListColumnBtn = lists.ListColumnBtn;
  s.ListScreen = lists.ListScreen;
  s.LogDispButton = lists.LogDispButton;
  s.FilterButton = lists.FilterButton;

  // The range comments keep one pair in both styles.
  s.RangeComment = {RGB(255, 255, 153), RGB(0, 0, 0)};

  s.WaitProgressBar = dark ? SWaitBarSkin{{21105, 0, 15, 10, 7, 4, 7, 4}, {21106, 0, 9, 6}}
                           : SWaitBarSkin{{20005, 0, 9, 9, 4, 5, 4, 3}, {20006, 0, 11, 10}};
  return s;
}

SButtonLegendStyle MakeButtonLegendStyle(CGSkinStyleKind kind) {
  SButtonLegendStyle s;
  // Both buttons look the same in Light and Dark; only the legend icon depends on the style. The
  // leading 0 fills the unused field.
  s.IncrementButton = {0, 20124, 10, 10};
  s.SumScaleButton = {0, 20130, 10, 10};
  s.LegendIcon = kind == CGSkinStyleKind::dark ? SSkinImage{25130, 0, 16, 16} : SSkinImage{25020, 0, 16, 16};
  return s;
}

}  // namespace

// The position is the meaning: entry i names text i of ChannelSheetTexts, so entries must not be
// reordered or dropped. The 0 at index 5 holds the place of the unused text. Too few ids would
// still compile and leave zeros at the end.
const std::array<unsigned, kChannelSheetTextCount>& ChannelSheetTextIds() {
  static const std::array<unsigned, kChannelSheetTextCount> ids = {
      1551, 2404, 2533, 2532, 3579, 0, 3547, 3681, 3682, 3683, 3684, 3685, 3203, 3670, 3671, 3672, 3673, 3674};
  return ids;
}

// The first call builds both styles, whichever is asked for. Later calls return the same two
// objects, so a reference may be kept.
const SSheetWidgetStyle& GetSheetWidgetStyle(CGSkinStyleKind kind) {
  static const SSheetWidgetStyle light = MakeSheetStyle(CGSkinStyleKind::light);
  static const SSheetWidgetStyle dark = MakeSheetStyle(CGSkinStyleKind::dark);
  return kind == CGSkinStyleKind::dark ? dark : light;
}

const SButtonLegendStyle& GetButtonLegendStyle(CGSkinStyleKind kind) {
  static const SButtonLegendStyle light = MakeButtonLegendStyle(CGSkinStyleKind::light);
  static const SButtonLegendStyle dark = MakeButtonLegendStyle(CGSkinStyleKind::dark);
  return kind == CGSkinStyleKind::dark ? dark : light;
}

void ApplySheetWidgetStyle(const SSheetWidgetStyle& style) { Apply(kSheetSteps, style); }

void ApplyButtonLegendStyle(const SButtonLegendStyle& style) { Apply(kButtonLegendSteps, style); }

void ApplyChannelSheetTexts(const ChannelSheetTexts& texts) {
  // This call has no table row, so it reports its name itself, in the same order as Apply: name
  // first, then the copy, then the class.
  if (Recorder()) Recorder()("CGSkReportChSheet::SetTexts");
  Pending().ChSheetTexts = texts;
  CGSkReportChSheet::SetTexts(texts);
}

// Returns the live set, not a snapshot: the next apply call changes what the reference shows. Copy
// it to compare two styles.
const SPendingWidgetCopies& GetPendingWidgetCopies() { return Pending(); }

// Replaces the previous recorder. It stays in place until the next call here, so whatever it
// captures by reference must live that long.
void SetStyleDistributionRecorder(std::function<void(const char* setter)> recorder) {
  Recorder() = std::move(recorder);
}

}  // namespace ost
