// Check, label and channel lines; icon, label and cyclic button columns; check values.
#include <gtest/gtest.h>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/sheet/ButtonColumns.h"
#include "ui/sheet/Lines.h"

namespace ost {
namespace {

using test::SheetScreen;

// A sheet whose line column is built by the test (the fixture's own line column is left out).
template <class Line>
struct LineSheet {
  Line* line = nullptr;
  // Declared after line, because building the sheet runs the callback that sets it.
  SheetScreen s;
  // A line column is a child of the sheet itself, while the other columns belong to the sheet
  // screen; make therefore receives the sheet and columns receives the screen. A lineWidth of 0
  // keeps the fixture from adding its own line column.
  template <class Make>
  LineSheet(int rowHeight, Make make, std::function<void(CGSheetScreen*)> columns = nullptr)
      : s({.rows = 6, .rowHeight = rowHeight, .lineWidth = 0, .columns = [&, make, columns](CGSheetScreen* screen) {
             // The callback is handed the screen, so the sheet is reached through its parent.
             line = make(CGCast<CGSheet>(screen->GetParent()));
             if (columns) columns(screen);
           }}) {
    // Tests go through the typed pointer; the fixture's own one is left null.
    s.line = nullptr;
    s.Refresh();
  }
};

TEST(CheckLine, TheBoxTogglesAndTheNumberSelects) {
  LineSheet<CGSCheckLine> l(
      20, [](CGSheet* sheet) { return new CGSCheckLine(sheet, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"No.", 1, nullptr); });
  test::EventRecord events;
  events.Watch(l.line, "check", {CG_EVENT_VALUE_CHANGED});
  RECT r;
  l.line->GetRowRect(2, &r);
  const int y = (r.top + r.bottom) / 2;
  // The box spans the first 20 pixels, the same as the row height here: 19 is its last pixel and
  // 20 already belongs to the number.
  l.s.screen.Click({r.left + 19, y});
  EXPECT_EQ(l.line->GetCheck(2), 1);
  EXPECT_EQ(events.events.size(), 1u);
  int64_t start, end;
  l.s.sheet->GetSelection(&start, &end);
  // A click on the box ticks the row without selecting it; the click on the number below does the
  // reverse.
  EXPECT_EQ(start, -1);
  l.s.screen.Advance(1000);
  l.s.screen.Click({r.left + 20, y});
  EXPECT_EQ(l.line->GetCheck(2), 1);
  l.s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(start, 2);
  // Pressed, dragged off the row and released elsewhere: unchanged, no event.
  events.Clear();
  l.s.screen.Advance(1000);
  l.s.screen.Press({r.left + 5, y});
  // The value flips on the press, before the release. Moving 40 pixels down, two rows away, puts
  // the old value back, and the event is left to a release on the same row.
  EXPECT_EQ(l.line->GetCheck(2), 0);
  l.s.screen.Move({r.left + 5, y + 40});
  EXPECT_EQ(l.line->GetCheck(2), 1);
  l.s.screen.Release({r.left + 5, y + 40});
  EXPECT_EQ(l.line->GetCheck(2), 1);
  EXPECT_TRUE(events.events.empty());
  // The press mode is static and shared by all check lines, so one left on would leak into the
  // next press anywhere.
  EXPECT_FALSE(CGSCheckLine::PressMode());
}

TEST(ChannelLine, FittedFontsColoursAndLooks) {
  LineSheet<CGSChannelLine> l(
      16, [](CGSheet* sheet) { return new CGSChannelLine(sheet, 0, CG_STATE_ACTIVE, 1, 60, 1, 0, 12, 0u); });
  CDC* dc = CGGetBackDC(l.s.root);
  const CString wide(u"A very long channel name");
  CGFont* fitted = l.line->GetFittingFont(dc, wide);
  // The text is far too wide for 60 pixels at size 12, so a smaller font is chosen, but never
  // under 4.
  EXPECT_LT(CGFont::GetHeight(fitted), 12);
  EXPECT_GE(CGFont::GetHeight(fitted), 4);
  // A text that fits gets the column's own font object back, not an equal copy.
  EXPECT_EQ(l.line->GetFittingFont(dc, u"CH1"), l.line->GetFont());
  for (int64_t row = 0; row < 6; ++row) {
    l.line->SetRowText(row, CString(Utf8ToUtf16("CH" + std::to_string(row + 1))));
    l.line->SetRowColor(row, row % 2 ? 0x020000FF : 0x0200C000);
  }
  l.line->SetRowText(1, wide);
  l.line->SetRowState(3, CG_STATE_VISIBLE);
  // Position -1 appends, so the new row is number 6. It starts with colour 0, meaning none was
  // set.
  l.s.sheet->InsertRows(-1, 1);
  EXPECT_EQ(l.line->GetRowColor(6), 0u);
  l.line->SetRowText(6, u"new");
  l.s.Refresh();
  test::ExpectSheetGolden(l.s.screen, "channel_line");
  // The mouse selects nothing here.
  l.s.screen.Click(l.s.CellPoint(l.line, 2));
  int64_t start, end;
  l.s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(start, -1);
}

TEST(CyclicLabels, ClicksAdvanceAndIndexesWrap) {
  CGSCyclicLabels* cyclic = nullptr;
  SheetScreen s({.rows = 3, .columns = [&](CGSheetScreen* screen) {
                   cyclic = new CGSCyclicLabels(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Mode", 3, nullptr);
                 }});
  const CString texts[] = {CString(u"A"), CString(u"B"), CString(u"C")};
  cyclic->SetTexts(texts, 3);
  auto shown = [&](int64_t row) {
    CString text;
    cyclic->GetRowValueText(row, &text);
    return Utf16ToUtf8(text.view());
  };
  // Rows start at the first label, so three clicks show B, C and then A again.
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    s.screen.Advance(1000);
    s.screen.Click(s.CellPoint(cyclic, 0));
    seen += shown(0);
  }
  EXPECT_EQ(seen, "BCA");
  s.screen.Advance(1000);
  s.screen.Press(s.CellPoint(cyclic, 0));
  // Released two rows away, the press does not advance the label.
  s.screen.Move(s.CellPoint(cyclic, 2));
  s.screen.Release(s.CellPoint(cyclic, 2));
  EXPECT_EQ(shown(0), "A");
  struct Case {
    int index;
    const char* text;
  };
  // Indexes wrap in both directions: 5 is 3 + 2 and gives C, -4 is -6 + 2 and gives C as well. A
  // bare % is not enough, since -4 % 3 is -1 in C++.
  for (const Case& c : {Case{5, "C"}, Case{-1, "C"}, Case{-3, "A"}, Case{-4, "C"}}) {
    cyclic->SetRowInt(1, c.index);
    EXPECT_EQ(shown(1), c.text) << c.index;
  }
  cyclic->SetRowValueText(1, u"B");
  EXPECT_EQ(shown(1), "B");
  // The text is looked up among the labels with case respected; one that is not found leaves the
  // row as it was.
  cyclic->SetRowValueText(1, u"b");
  EXPECT_EQ(shown(1), "B");
}

TEST(CyclicLabels, NoLabelsDrawNoneAndIgnoreClicks) {
  CGSCyclicLabels* cyclic = nullptr;
  SheetScreen s({.rows = 3, .columns = [&](CGSheetScreen* screen) {
                   cyclic = new CGSCyclicLabels(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"Mode", 0, nullptr);
                 }});
  test::EventRecord events;
  events.Watch(cyclic, "cyclic", {CG_EVENT_VALUE_CHANGED});
  // With a label count of 0 there is nothing to wrap by, and a remainder by zero must not be
  // reached.
  s.screen.Click(s.CellPoint(cyclic, 1));
  EXPECT_TRUE(events.events.empty());
  // Filled beforehand to show that the read leaves the caller's text alone when there is no label.
  CString text(u"kept");
  cyclic->GetRowValueText(1, &text);
  EXPECT_EQ(text, CString(u"kept"));
}

TEST(ToggleIcons, ImageIndexFollowsValueStateAndStrip) {
  CGSTogIconButtons* two = nullptr;
  CGSTogIconButtons* four = nullptr;
  SheetScreen s({.rows = 2, .columns = [&](CGSheetScreen* screen) {
                   two = new CGSTogIconButtons(screen, 0, CG_STATE_ACTIVE, 1, 30, 1, 12, u"", 2, 16, 16, 0, 0);
                   four = new CGSTogIconButtons(screen, 0, CG_STATE_ACTIVE, 1, 30, 1, 12, u"", 4, 16, 16, 0, 0);
                 }});
  for (CGSTogIconButtons* c : {two, four}) {
    c->SetRowInt(0, 1);
    c->SetRowInt(1, 1);
    c->SetRowState(1, CG_STATE_VISIBLE);
  }
  // With two images the index is the value, also on the disabled row. With four, a disabled row
  // uses the second pair: 1 + 2 = 3. A value of -5 gives image 0, so the index stays inside the
  // strip.
  EXPECT_EQ(two->ImageIndex(0), 1);
  EXPECT_EQ(two->ImageIndex(1), 1);
  EXPECT_EQ(four->ImageIndex(1), 3);
  four->SetRowInt(0, -5);
  EXPECT_EQ(four->ImageIndex(0), 0);
}

TEST(CheckValues, AValueClickTicksTheRowAndOpensTheEditor) {
  CGSCheckValues* column = nullptr;
  CGSTogLabelButtons* labels = nullptr;
  SheetScreen s({.rows = 3, .scripted = true, .columns = [&](CGSheetScreen* screen) {
                   column = new CGSCheckValues(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Check");
                   labels = new CGSTogLabelButtons(screen, 0, CG_STATE_ACTIVE, 1, 70, 1, 12, u"Push", 0, 0x02C0C0C0,
                                                   0x02404040);
                 }});
  // Both parts are dereferenced below, so a missing one has to end the test here.
  ASSERT_NE(column->CheckPart(), nullptr);
  ASSERT_NE(column->ValuePart(), nullptr);
  test::EventRecord events;
  events.Watch(column->CheckPart(), "check", {CG_EVENT_VALUE_CHANGED});
  const POINT value = s.CellPoint(column->ValuePart(), 1);
  // The second click shows that a value click sets the tick and does not flip it: the row stays at
  // 1 while the editor opens once more.
  for (int i = 0; i < 2; ++i) {
    s.screen.Advance(1000);
    s.screen.Click(value);
    int checked = -1;
    column->GetRowInt(1, &checked);
    EXPECT_EQ(checked, 1);
    ASSERT_EQ(s.screen.Scripted()->opened.size(), static_cast<size_t>(i + 1));
    s.screen.Scripted()->textEdit->CommitWith(u"5e12", 0);
    // Lets the commit be handled before the next click or read.
    s.screen.Pump();
  }
  double v = 0;
  column->GetRowDouble(1, &v);
  // No range has been set yet, so 5e12 is cut to the column's default maximum.
  EXPECT_EQ(v, 999999999.0);
  column->SetRange(-1, 1);
  // Text set from code is limited too: 5 becomes 1. The older value was not touched by the range
  // change in a way this test relies on.
  column->SetRowValueText(1, u"5");
  column->GetRowDouble(1, &v);
  EXPECT_EQ(v, 1);
  // Ticking through the value part raised no event on the check part; a click on the box itself,
  // next, does.
  EXPECT_TRUE(events.events.empty());
  s.screen.Advance(1000);
  s.screen.Click(s.CellPoint(column->CheckPart(), 1));
  int checked = -1;
  column->GetRowInt(1, &checked);
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(events.events, std::vector<std::string>{"check 1"});

  for (int64_t row = 0; row < 3; ++row) labels->SetRowText(row, u"Go");
  // One row on and two off, so the image holds both looks.
  labels->SetRowInt(0, 1);
  s.Refresh();
  test::ExpectSheetGolden(s.screen, "check_values_label_buttons");
}

}  // namespace
}  // namespace ost
