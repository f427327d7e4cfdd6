// The superimposed display's cursor information on two builder-made data documents under a real
// superimposed graph: rows of each source's group, data numbers and their signed difference with
// an unsigned time span, a cursor between a source's samples left blank, the copy text of both
// sources (source 1's header of three TABs), a typed number of source 1 landing on source 0's
// axis, a source without data, and the grid in both font size modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "model/data/ChannelSettings.h"
#include "model/document/Groups.h"
#include "panels/DualCursorGroup.h"
#include "platform/TextCodec.h"
#include "platform/window/Clipboard.h"
#include "superimposed/DualGraphRoot.h"
#include "superimposed/graph/DualWaveform.h"
#include "tests/panels/DualCursorFixture.h"
#include "tests/superimposed/DualDocFixture.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Digital.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Labels.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::At;
using test::kTen;
using test::Split;
using test::U8;
using DualCursorGroupTest = test::DualCursorFixture;

TEST_F(DualCursorGroupTest, NumbersTimesAndValuesOfBothSources) {
  CGDualDoc& dual = Build();
  dual.SetCursorA(At(10, 40));
  dual.SetCursorB(At(10, 35));  // B before A
  panel_->OnNotify(4, &dual);
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    CGDataDoc* doc = s == 0 ? a_ : b_;
    const int channels = doc->GetGroupDataManager()->GetGroup(0)->CountVisibleChannels();
    ASSERT_GT(channels, 0);
    EXPECT_EQ(Group(s).GetSheet()->GetRowCount(), channels);
    EXPECT_EQ(Group(s).GetDocument(), &dual);
  }
  // Source 0 counts from 10:00, source 1 from 10:30.
  EXPECT_EQ(Field(0, 0), "2400");
  EXPECT_EQ(Field(0, 1), "2100");
  EXPECT_EQ(Field(0, 2), "-300");
  EXPECT_EQ(Field(1, 0), "600");
  EXPECT_EQ(Field(1, 1), "300");
  EXPECT_EQ(Field(1, 2), "-300");
  CString span;
  Group(1).GetDifferenceTime()->GetText(&span);
  EXPECT_EQ(U8(span), "00:05:00.000");  // a span, without sign
  // The values as the documents read them at those numbers; B-A by the status table.
  double expected = 0;
  int status = -1;
  Channel(b_, 0)->GetValueAtIndex(300, expected, status);
  double shown = 0;
  Group(1).GetValueColumn(1)->GetRowDouble(0, &shown);
  EXPECT_DOUBLE_EQ(shown, expected);
  EXPECT_EQ(Group(1).GetValueColumn(1)->GetRowStatus(0), status);
  double va = 0, vb = 0;
  int sa = -1, sb = -1;
  Channel(a_, 0)->GetValueAtIndex(2400, va, sa);
  Channel(a_, 0)->GetValueAtIndex(2100, vb, sb);
  EXPECT_EQ(Group(0).GetDifferenceColumn()->GetRowStatus(0), CursorDifferenceStatus(sa, sb));
  if (sa == 0 && sb == 0) {
    Group(0).GetDifferenceColumn()->GetRowDouble(0, &shown);
    EXPECT_DOUBLE_EQ(shown, vb - va);
  }

  // Cursor A unset: its field and time blank, Value A empty, every difference invalid.
  dual.SetCursorA({-1, 0});
  panel_->OnNotify(8, &dual);
  EXPECT_EQ(Field(0, 0), "");
  EXPECT_EQ(Field(0, 1), "2100");
  EXPECT_EQ(Field(0, 2), "");
  EXPECT_EQ(Group(0).GetValueColumn(0)->GetRowStatus(0), 3);
  EXPECT_EQ(Group(0).GetDifferenceColumn()->GetRowStatus(0), 11);
  CString cell;
  Group(0).GetDifferenceColumn()->GetRowValueText(0, &cell);
  EXPECT_EQ(U8(cell), "INVALID");
}

TEST_F(DualCursorGroupTest, ACursorBetweenTheSamplesOfSourceOneBlanksIt) {
  // Source 1 samples once a minute: a cursor 30 s from them finds none within half a step.
  CGDualDoc& dual = Build(kTen + 1800, 60000, 61);
  dual.SetCursorA(At(10, 40, 30));
  dual.SetCursorB(At(10, 41));
  panel_->OnNotify(4, &dual);
  EXPECT_EQ(Field(0, 0), "2430");
  EXPECT_EQ(Field(1, 0), "");
  EXPECT_EQ(Field(1, 1), "11");
  EXPECT_EQ(Field(1, 2), "");
  EXPECT_EQ(Group(1).GetValueColumn(0)->GetRowStatus(0), 3);
  EXPECT_NE(Group(1).GetValueColumn(1)->GetRowStatus(0), 3);
}

TEST_F(DualCursorGroupTest, TheCopyTextOfBothSources) {
  CGDualDoc& dual = Build();
  dual.SetCursorA(At(10, 31));
  dual.SetCursorB(At(10, 32));
  panel_->OnNotify(4, &dual);
  CString text;
  panel_->BuildCopyText(text);
  const std::vector<std::string> lines = Split(U8(text), "\r\n");
  const int64_t rows0 = Group(0).GetSheet()->GetRowCount();
  const int64_t rows1 = Group(1).GetSheet()->GetRowCount();
  ASSERT_EQ(static_cast<int64_t>(lines.size()), 4 + rows0 + 4 + rows1 + 1);
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[0], "\tCursor A\tCursor B\tDifference");
  EXPECT_EQ(lines[1], "Data No.\t1860\t1920\t60");
  EXPECT_EQ(lines[2].rfind("Absolute Time\t", 0), 0u) << lines[2];
  EXPECT_EQ(Split(lines[2], "\t").back(), "00:01:00.000");
  EXPECT_EQ(lines[3], "Channel\tValue A\tValue B\tValue B-A");
  for (int64_t r = 0; r < rows0; ++r) EXPECT_EQ(Split(lines[4 + r], "\t").size(), 4u) << lines[4 + r];
  const size_t second = static_cast<size_t>(4 + rows0);
  EXPECT_EQ(lines[second], "\t\t\t");
  EXPECT_EQ(lines[second + 1], "Data No.\t60\t120\t60");

  // The clipboard gets the same text whole; Ctrl+C and the button use this copy.
  MemoryClipboard clipboard;
  IClipboard* previous = &SystemClipboard();
  SetSystemClipboard(&clipboard);
  panel_->CopyToClipboard();
  SetSystemClipboard(previous == &clipboard ? nullptr : previous);
  ASSERT_TRUE(clipboard.GetText().has_value());
  EXPECT_EQ(*clipboard.GetText(), text.str());

  // The time base of neither kind leaves the time row's label empty.
  dual.GetTimeAxisParam().mode = (dual.GetTimeAxisParam().mode & ~0xF000u) | 0x3000u;
  panel_->OnNotify(16, &dual);
  CString caption;
  Group(0).GetTimeCaption()->GetText(&caption);
  EXPECT_EQ(U8(caption), "");
}

TEST_F(DualCursorGroupTest, ATypedNumberOfSourceOneLandsOnSourceZerosAxis) {
  CGDualDoc& dual = Build(kTen + 5 * 3600, 1000, 3601, true, kTimeAxisSynchronous);  // source 1 from 15:00
  PlaceWindows(At(15, 0));
  dual.SetCursorA(At(10, 1));
  dual.SetCursorB(At(10, 2));
  panel_->OnNotify(4, &dual);
  ASSERT_EQ(Field(1, 0), "60");
  host_.modified = false;
  // The document's notification (8) comes back to the panel through its views.
  Group(1).GetNumberField(0)->SetValue(int64_t{300});
  Group(1).GetNumberField(0)->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_TRUE(PreciseTimeEqual(dual.GetCursorA(), At(10, 5)));
  EXPECT_TRUE(host_.modified);
  panel_->OnNotify(8, &dual);
  EXPECT_EQ(Field(1, 0), "300");
  EXPECT_EQ(Field(0, 0), "300");
  // Past the data: the last data number.
  Group(0).MoveCursor(1, 1'000'000'000);
  EXPECT_TRUE(PreciseTimeEqual(dual.GetCursorB(), At(11, 0)));
}

TEST_F(DualCursorGroupTest, ASourceWithoutDataShowsAndCopiesNothing) {
  CGDualDoc& dual = Build(0, 1000, 0, false);
  dual.SetCursorA(At(10, 1));
  panel_->OnNotify(4, &dual);
  EXPECT_EQ(Field(0, 0), "60");
  EXPECT_EQ(Group(1).GetSheet()->GetRowCount(), 0);
  EXPECT_EQ(Field(1, 0), "");
  CString text;
  EXPECT_EQ(Group(1).GetCopyText(1, text), 0);
  EXPECT_TRUE(text.IsEmpty());
  // A number typed into the empty source moves nothing.
  const SPreciseTime before = dual.GetCursorA();
  Group(1).MoveCursor(0, 5);
  EXPECT_TRUE(PreciseTimeEqual(dual.GetCursorA(), before));
  // The panel lets go of a document that goes.
  panel_->OnNotify(4, nullptr);
  EXPECT_EQ(Group(0).GetDocument(), nullptr);
  EXPECT_EQ(Group(0).GetSheet()->GetRowCount(), 0);
  EXPECT_EQ(Field(0, 0), "");
}

TEST_F(DualCursorGroupTest, TheGridInBothFontSizeModes) {
  Build();
  struct Case {
    int mode, k;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}}) {
    SCOPED_TRACE(c.mode);
    CGFontSizeType::SetMode(c.mode);
    const int h = CGDualCursorGroup::GetGroupHeight();
    const int base = CGGetBaseFontSize();
    EXPECT_EQ(h, c.k * 2 * (5 * base + 31) + 80 * c.k);
    panel_->SetPosSize(0, 0, 521 * c.k, 2 * h + 1);
    panel_->LayoutAll();
    EXPECT_EQ(Group(1).Rect().top, h + 1);
    EXPECT_EQ(Group(0).GetHeight(), h);
    const CGRect64 sheet = Group(1).GetSheet()->Rect();
    EXPECT_EQ(sheet.left, 0);
    EXPECT_EQ(Group(1).GetSheet()->GetWidth(), 521 * c.k);
    EXPECT_EQ(Group(1).GetSheet()->GetHeight(), h - (c.k == 1 ? 80 : 158));
    EXPECT_EQ(Group(0).GetNumberField(1)->Rect().left, 313 * c.k);
    EXPECT_EQ(Group(0).GetNumberField(1)->GetWidth(), 96 * c.k);
    EXPECT_EQ(Group(0).GetTimeManager(0)->GetHeight(), 30 * c.k);
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// 50 channels of tag comments as long as they can be, in one group, point or min/max data.
test::NktFileSpec WideFile(int64_t start, bool minMax) {
  test::DualFileSpec f;
  f.scans = 601;
  f.firstSeconds = start;
  test::NktFileSpec s = test::DualNktFile(f);
  s.data.kind = minMax ? kNktMinMaxDataKind : 0;
  s.channels.clear();
  test::NktGroupSpec group;
  group.info.number = 1;
  group.info.name = "Wide";
  group.info.on = {1, 1, 1, 1};
  for (int i = 0; i < 50; ++i) {
    test::NktChannelSpec c;
    c.key = {1, static_cast<uint16_t>(i + 1)};
    c.format = 2;
    c.decimals = 1;
    c.unit = "m3/h";
    // 32 characters, the most a comment holds.
    c.comment = "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " feed water flow north boiler";
    c.tag = "FI-" + std::to_string(100 + i);
    c.disp.version2 = true;
    c.disp.displayFlag = 1;
    c.disp.span2 = 1000;
    s.channels.push_back(c);
    group.places.push_back(c.key);
  }
  s.groups = std::vector<test::NktGroupSpec>{group};
  return s;
}

class DualCursorWideTest : public test::DualCursorFixture, public ::testing::WithParamInterface<bool> {
 protected:
  CGDataDoc* Load(const test::NktFileSpec& file, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(file)));
    auto* doc = new CGDataDoc(master_.get(), 0);
    doc->NewDocument();
    EXPECT_EQ(doc->LoadDocument(Utf8ToUtf16(path).c_str()), 1) << name;
    return doc;
  }
};

TEST_P(DualCursorWideTest, FiftyChannelsOfLongLabelsCopyWhole) {
  const bool minMax = GetParam();
  a_ = Load(WideFile(kTen, minMax), "A.tsd");
  b_ = Load(WideFile(kTen + 60, minMax), "B.tsd");
  CGDualDoc& dual = MakeDual();
  dual.CollectCandidates();
  dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(b_, 0));
  dual.SetChannelNameMode(2);
  screen_ = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {900, 500}});
  root_ = CGDualGraphRoot::Create(&dual, 0, 3, nullptr, nullptr, 1);
  ASSERT_NE(root_, nullptr);
  screen_->Host(root_);
  panel_ = std::make_unique<CGDualCursorGroup>(nullptr, 12);
  panel_->Build();
  panel_->SetPosSize(0, 0, 521, 2 * CGDualCursorGroup::GetGroupHeight());
  panel_->LayoutAll();
  dual.SetCursorA(At(10, 2));
  dual.SetCursorB(At(10, 3));
  panel_->OnNotify(4, &dual);
  const int rows = minMax ? 100 : 50;
  EXPECT_EQ(Group(0).GetSheet()->GetRowCount(), rows);
  EXPECT_EQ(Group(1).GetSheet()->GetRowCount(), rows);
  CString text;
  panel_->BuildCopyText(text);
  EXPECT_GT(text.GetLength(), minMax ? 8192 : 4096);
  const std::vector<std::string> lines = Split(U8(text), "\r\n");
  ASSERT_EQ(lines.size(), static_cast<size_t>(2 * (4 + rows) + 1));
  EXPECT_EQ(lines[3], minMax ? "Tag Comment\t\tValue A\tValue B\tValue B-A" : "Tag Comment\tValue A\tValue B\tValue B-A");
  const std::string first = "L00 feed water flow north boiler[m3/h]\t";
  EXPECT_EQ(lines[4].rfind(first + (minMax ? "Max\t" : ""), 0), 0u) << lines[4];
  if (minMax) {
    EXPECT_EQ(lines[5].rfind(first + "Min\t", 0), 0u) << lines[5];
  }
  const std::string& last = lines[static_cast<size_t>(2 * (4 + rows) - 1)];
  EXPECT_EQ(last.rfind("L49 feed water flow north boiler[m3/h]\t", 0), 0u) << last;
  for (size_t k = 4; k < static_cast<size_t>(4 + rows); ++k)
    EXPECT_EQ(Split(lines[k], "\t").size(), minMax ? 5u : 4u) << lines[k];
  // Through the clipboard, whole.
  MemoryClipboard clipboard;
  IClipboard* previous = &SystemClipboard();
  SetSystemClipboard(&clipboard);
  panel_->CopyToClipboard();
  SetSystemClipboard(previous == &clipboard ? nullptr : previous);
  ASSERT_TRUE(clipboard.GetText().has_value());
  EXPECT_EQ(*clipboard.GetText(), text.str());
  // The printed height counts two rows a channel for min/max data.
  int64_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  panel_->GetPrintContentSizes(w0, h0, w1, h1);
  EXPECT_EQ(h0, 24 + 30 + 24 + 20 + rows * Group(0).GetSheet()->GetRowHeight());
  EXPECT_EQ(w0, 96 + 96 + 112 + 108);
}

INSTANTIATE_TEST_SUITE_P(PointAndMinMax, DualCursorWideTest, ::testing::Bool());

}  // namespace
}  // namespace ost
