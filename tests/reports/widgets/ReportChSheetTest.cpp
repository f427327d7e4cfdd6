// The report channel sheet on a skinned root: rows R01 on, Increment, the sum-scale buttons, the
// name modes, the picker, and rows whose channel index the channel list cannot answer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/data/ChannelSettings.h"
#include "reports/widgets/ReportChSheet.h"
#include "tests/reports/widgets/GadgetFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/sheet/DynamicSheet.h"
#include "ui/sheet/SheetArray.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

using test::GadgetRoot;

constexpr int kRows = 60;

// n channels named "CH<i>" with tag "T<i>"; slot `nullAt` (when given) left null.
struct Channels {
  explicit Channels(int n, int nullAt = -1) {
    for (int i = 0; i < n; ++i) {
      auto c = std::make_unique<CGKtDefaultChSetting>();
      CString name, tag;
      name.Format(u"CH%d", i);
      tag.Format(u"T%d", i);
      c->SetName(name);
      c->SetTag(tag);
      owned.push_back(std::move(c));
      table.push_back(i == nullAt ? nullptr : owned.back().get());
    }
  }
  int count() const { return static_cast<int>(table.size()); }
  std::vector<std::unique_ptr<CGKtDefaultChSetting>> owned;
  std::vector<const CGKtDefaultChSetting*> table;
};

CString RowText(const CGSkReportChSheet* s, int row) {
  CString text;
  s->GetChannelColumn()->GetRowText(row, &text);
  return text;
}

struct RowValues {
  int channel = -99;
  int scale = -99;
};

RowValues ReadRow(const CGSkReportChSheet* s, int row) {
  RowValues v;
  s->GetRow(row, &v.channel, &v.scale);
  return v;
}

class ReportChSheetTest : public test::ReportGadgetTest {
 protected:
  void SetUp() override {
    test::ReportGadgetTest::SetUp();
    ApplyStyle(CGSkinStyleKind::dark);
  }
  void TearDown() override {
    CGSkReportChSheet::SetChannelPicker(nullptr);
    test::ReportGadgetTest::TearDown();
  }
  CGSkReportChSheet* Build(test::TestScreen& screen, const Channels& channels) {
    CGSkReportChSheet* sheet = nullptr;
    screen.Show<GadgetRoot>([&](GadgetRoot* root) {
      sheet = CGNew<CGSkReportChSheet>(root, 1060, CG_STATE_ACTIVE, 0, 25, 635, 460);
      sheet->BuildSheet(kRows);
      sheet->SetChannels(channels.count(), channels.table.data());
    });
    return sheet;
  }
};

TEST_F(ReportChSheetTest, RowsStartNumberedWithoutChannels) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  ASSERT_NE(s->GetSheet(), nullptr);
  EXPECT_EQ(s->GetSheet()->GetRowCount(), kRows);
  for (int row : {0, 59}) {
    EXPECT_EQ(RowText(s, row), CString(u"None"));
    EXPECT_EQ(ReadRow(s, row).channel, -1);
    EXPECT_EQ(ReadRow(s, row).scale, 0);
  }
  EXPECT_EQ(s->GetChannelColumn()->GetTitle(), CString(u"Channel"));
  // Rows outside the sheet are ignored both ways.
  s->SetRow(60, 3, 1);
  s->SetRow(-1, 3, 1);
  EXPECT_EQ(ReadRow(s, 60).channel, -99);
}

// Increment over the selection (or every row), from the first selected row's channel.
TEST_F(ReportChSheetTest, IncrementAssignsAscendingChannelsUntilTheListEnds) {
  struct Case {
    const char* what;
    int start, end;    // selection, -1 none
    int firstChannel;  // written to the first selected row (R01 without a selection)
    int channelCount, nullAt;
    std::vector<int> expect;  // channel indexes of rows start..start+size-1
  };
  const Case cases[] = {
      {"R03-R05 from 10 of 12", 2, 4, 10, 12, -1, {10, 11, -1}},
      {"selection given end first", 4, 2, 10, 12, -1, {10, 11, -1}},
      {"R01 empty, nothing selected", -1, -1, -1, 12, -1, std::vector<int>(kRows, -1)},
      {"from an index at the count", 2, 4, 12, 12, -1, {-1, -1, -1}},
      {"from an index far past the count", 2, 4, 12199, 12, -1, {-1, -1, -1}},
      {"from a null slot", 2, 4, 5, 12, 5, {-1, -1, -1}},
      {"over a null slot", 2, 4, 4, 12, 5, {4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestScreen screen({.client = {640, 490}});
    Channels channels(c.channelCount, c.nullAt);
    CGSkReportChSheet* s = Build(screen, channels);
    const int first = c.start < 0 ? 0 : std::min(c.start, c.end);
    for (int row = 0; row < kRows; ++row) s->SetRow(row, row == first ? c.firstChannel : 7, 0);
    s->GetSheet()->SetSelection(c.start, c.end);
    s->GetIncrementButton()->FireEvent(CG_EVENT_CLICKED);  // the "Increment" button
    for (size_t i = 0; i < c.expect.size(); ++i) {
      const int row = first + static_cast<int>(i);
      const int want = c.expect[i];
      EXPECT_EQ(ReadRow(s, row).channel, want) << "row " << row;
      CString label;
      if (want >= 0 && channels.table[static_cast<size_t>(want)]) {
        label.Format(u"CH%d", want);
      } else {
        label = u"None";
      }
      EXPECT_EQ(RowText(s, row), label) << "row " << row;
    }
    // Rows outside the selection keep what they held.
    if (c.start >= 0) {
      EXPECT_EQ(ReadRow(s, first + 3).channel, 7);
    }
  }
}

// A row keeps the index it was given, whether or not the list can answer it.
TEST_F(ReportChSheetTest, SetRowKeepsIndexesTheListCannotAnswer) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12, 3);
  CGSkReportChSheet* s = Build(screen, channels);
  struct Case {
    int channel, scale;
    const char16_t* text;
  };
  const Case cases[] = {{0, 1, u"CH0"},      {11, 4, u"CH11"}, {12, 2, u"None"},
                        {12199, 3, u"None"}, {3, 0, u"None"},  {-1, 2, u"None"}};
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    s->SetRow(i, c.channel, c.scale);
    EXPECT_EQ(RowText(s, i), CString(c.text)) << c.channel;
    EXPECT_EQ(ReadRow(s, i).channel, c.channel);
    EXPECT_EQ(ReadRow(s, i).scale, c.scale);
  }
  // Mode 1: assigned rows by tag number, the others stay None and keep their index.
  s->SetNameMode(1);
  EXPECT_EQ(s->GetChannelColumn()->GetTitle(), CString(u"Tag No."));
  const char16_t* const tagTexts[] = {u"T0", u"T11", u"None", u"None", u"None", u"None"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(RowText(s, i), CString(tagTexts[i])) << i;
    EXPECT_EQ(ReadRow(s, i).channel, cases[i].channel);
  }
  s->SetNameMode(2);
  EXPECT_EQ(s->GetChannelColumn()->GetTitle(), CString(u"Tag Comment"));
  s->SetNameMode(0);
  EXPECT_EQ(RowText(s, 1), CString(u"CH11"));
}

TEST_F(ReportChSheetTest, ScaleButtonsSetTheSelectedRows) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  s->SetScale(2);  // "/min", nothing selected: every row
  for (int row = 0; row < kRows; ++row) EXPECT_EQ(ReadRow(s, row).scale, 2) << row;
  s->GetSheet()->SetSelection(6, 4);
  s->GetScaleButton(4)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(ReadRow(s, 3).scale, 2);
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(ReadRow(s, row).scale, 4);
  EXPECT_EQ(ReadRow(s, 7).scale, 2);
  // The radio button of the chosen scale holds 1 for the row, the others 0.
  int index = 0;
  for (CGCore* c = s->GetScaleColumn()->GetFirstChild(); c; c = c->GetNextSibling(), ++index) {
    int on = -1;
    CGCast<CGSheetArray>(c)->GetRowInt(5, &on);
    EXPECT_EQ(on, index == 4 ? 1 : 0) << index;
  }
  EXPECT_EQ(index, 5);
}

TEST_F(ReportChSheetTest, PickerAnswersAreShownAndUnknownOnesAreNone) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  // Without a picker a click does nothing.
  s->SetRow(0, 4, 0);
  s->PickChannel(0);
  EXPECT_EQ(ReadRow(s, 0).channel, 4);
  static int answer = 0;
  static int askedCurrent = -99;
  static CGRoot* root = nullptr;
  static CGPrimitive* wheelWhilePicking = nullptr;
  root = CGGetRoot(s);
  ASSERT_NE(root, nullptr);
  root->SetWheelTarget(s->GetChannelColumn());
  CGSkReportChSheet::SetChannelPicker([](int count, const CGKtDefaultChSetting* const*, int current) {
    askedCurrent = current;
    wheelWhilePicking = root->GetWheelTarget();
    return count == 12 ? answer : -7;
  });
  struct Case {
    int answer, stored;
    const char16_t* text;
  };
  for (const Case& c : {Case{9, 9, u"CH9"}, Case{-1, -1, u"None"}, Case{-5, -5, u"None"}, Case{12, 12, u"None"}}) {
    answer = c.answer;
    s->PickChannel(0);
    EXPECT_EQ(ReadRow(s, 0).channel, c.stored) << c.answer;
    EXPECT_EQ(RowText(s, 0), CString(c.text)) << c.answer;
  }
  EXPECT_EQ(askedCurrent, -5);  // the answer before, kept as it came
  // The wheel target is released while the picker runs and given back afterwards.
  EXPECT_EQ(wheelWhilePicking, nullptr);
  EXPECT_EQ(root->GetWheelTarget(), s->GetChannelColumn());
  // From the column's click, on its current row.
  answer = 2;
  s->GetSheet()->SetCurrentRow(5);
  s->GetChannelColumn()->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(ReadRow(s, 5).channel, 2);
  EXPECT_EQ(RowText(s, 5), CString(u"CH2"));
}

TEST_F(ReportChSheetTest, ButtonsFollowTheirColumnsWidth) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  CGPrimitive* increment = s->GetIncrementButton();
  ASSERT_NE(increment, nullptr);
  const int64_t before = increment->GetWidth();
  const int64_t column = s->GetChannelColumn()->GetWidth();
  s->GetChannelColumn()->ResizeBy(40);
  EXPECT_EQ(s->GetChannelColumn()->GetWidth(), column + 40);
  EXPECT_EQ(increment->GetWidth(), column + 40);
  EXPECT_EQ(increment->GetWidth() - before, column - before + 40);
}

// The buttons stay above their columns when the sheet scrolls sideways; the corner above the
// row numbers stays where it is.
TEST_F(ReportChSheetTest, TheButtonBarFollowsAHorizontalScroll) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  EXPECT_EQ(s->GetLine()->IsTitleButton(), 1);
  EXPECT_FALSE(s->GetChannelColumn()->GetHeaderFlag());
  EXPECT_FALSE(s->GetScaleColumn()->GetHeaderFlag());
  // Wider columns than the view, so that the screen can scroll.
  s->GetChannelColumn()->ResizeBy(130);
  s->GetSheet()->LayoutAll();
  auto leftInRoot = [](const CGPrimitive* e) {
    CGRect64 r;
    e->GetRectInRoot(&r);
    return r.left;
  };
  CGDynSheet* sheet = s->GetSheet();
  ASSERT_NE(sheet->GetTitleCorner(), nullptr);
  const int64_t corner = leftInRoot(sheet->GetTitleCorner());
  for (const int64_t x : {int64_t{0}, int64_t{90}, int64_t{5000}}) {
    sheet->ScrollToX(x);
    screen.Pump();
    const int64_t scrolled = sheet->GetScrollArea()->GetScrollPosition().x;
    if (x > 0) {
      EXPECT_GT(scrolled, 0) << x;
    }
    EXPECT_EQ(leftInRoot(s->GetIncrementButton()), leftInRoot(s->GetChannelColumn())) << x;
    EXPECT_EQ(leftInRoot(s->GetScaleButton(4)), leftInRoot(CGCast<CGPrimitive>(s->GetScaleColumn()->GetLastChild())))
        << x;
    EXPECT_EQ(leftInRoot(sheet->GetTitleCorner()), corner) << x;
  }
}

// Through posted clicks: a channel cell asks the picker for its row, a sum-scale button sets
// the selected rows.
TEST_F(ReportChSheetTest, ClicksReachThePickerAndTheButtons) {
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  static int askedRows = 0;
  CGSkReportChSheet::SetChannelPicker([](int, const CGKtDefaultChSetting* const*, int) {
    ++askedRows;
    return 9;
  });
  RECT cell{};
  s->GetChannelColumn()->GetRowRect(3, &cell);
  ASSERT_GT(cell.bottom, cell.top);
  screen.Click(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  EXPECT_EQ(askedRows, 1);
  EXPECT_EQ(ReadRow(s, 3).channel, 9);
  EXPECT_EQ(RowText(s, 3), CString(u"CH9"));
  EXPECT_EQ(ReadRow(s, 2).channel, -1);

  s->GetSheet()->SetSelection(3, 3);
  CGRect64 hour;
  s->GetScaleButton(3)->GetRectInRoot(&hour);
  ASSERT_GT(hour.right, hour.left);
  screen.Click(POINT{static_cast<int>((hour.left + hour.right) / 2), static_cast<int>((hour.top + hour.bottom) / 2)});
  EXPECT_EQ(ReadRow(s, 3).scale, 3);
  EXPECT_EQ(ReadRow(s, 4).scale, 0);
}

// Texts handed over by the language refresh: a sheet built afterwards shows them.
TEST_F(ReportChSheetTest, SheetsBuiltAfterATextHandOverShowIt) {
  CGSkReportChSheet::TextTable saved;
  for (int i = 0; i < CGSkReportChSheet::kTextCount; ++i) saved[static_cast<size_t>(i)] = CGSkReportChSheet::Text(i);
  CGSkReportChSheet::TextTable texts = saved;
  texts[1] = u"Kanal";
  texts[3] = u"Tag-Nr.";
  texts[12] = u"Keiner";
  texts[17] = u"/Tag";
  CGSkReportChSheet::SetTexts(texts);
  test::TestScreen screen({.client = {640, 490}});
  Channels channels(12);
  CGSkReportChSheet* s = Build(screen, channels);
  EXPECT_EQ(s->GetChannelColumn()->GetTitle(), CString(u"Kanal"));
  EXPECT_EQ(RowText(s, 0), CString(u"Keiner"));
  s->SetRow(1, 12, 0);
  EXPECT_EQ(RowText(s, 1), CString(u"Keiner"));
  s->SetNameMode(1);
  EXPECT_EQ(s->GetChannelColumn()->GetTitle(), CString(u"Tag-Nr."));
  const auto* lastRadio = CGCast<CGSheetArray>(s->GetScaleColumn()->GetLastChild());
  ASSERT_NE(lastRadio, nullptr);
  EXPECT_EQ(lastRadio->GetTitle(), CString(u"/Tag"));
  CGSkReportChSheet::SetTexts(saved);
}

// A few rows with channels, scales and an unknown index, in both styles (reviewed once by eye).
TEST_F(ReportChSheetTest, LooksInBothStyles) {
  test::TempFolder dir("report_channel_sheet");
  Channels channels(12);
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    test::TestScreen screen({.client = {640, 490}});
    ApplyStyle(kind);
    CGSkReportChSheet* s = Build(screen, channels);
    s->SetRow(0, 0, 0);
    s->SetRow(1, 1, 1);
    s->SetRow(2, 11, 2);
    s->SetRow(3, 12, 3);
    s->SetRow(4, -1, 4);
    s->GetSheet()->SetSelection(1, 2);
    s->GetSheet()->Redraw();
    screen.Pump();
    const std::string name =
        kind == CGSkinStyleKind::light ? "report_channel_sheet_light" : "report_channel_sheet_dark";
    const std::string png = dir.path() + "/" + name + ".png";
    ASSERT_TRUE(screen.WritePng(png));
    test::ExpectGolden(png, name);
  }
}

}  // namespace
}  // namespace ost
