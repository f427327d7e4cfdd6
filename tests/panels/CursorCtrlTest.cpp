// The cursor-value table on scripted data documents: rows by assigned place (Max before Min for
// min/max data), the data numbers and their difference, blanks without cursor A, the B-A status
// table, durations, the copy text, a typed data number moving the cursor, and documents in the
// background.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "panels/CursorCtrl.h"
#include "platform/TextCodec.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/support/ScriptedDataFile.h"
#include "ui/framework/Digital.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::COpener;
using test::CTopApplication;
using test::U8;

test::SScriptedFileShape Shape(bool minMax) {
  test::SScriptedFileShape shape;
  shape.dataCount = 100;
  shape.storageTypes.assign(50, 2);
  shape.minMax = minMax;
  return shape;
}

// 50 channels; only the given places stay assigned.
struct Opened : test::COpenedDoc {
  Opened(bool minMax, std::vector<int> places) : COpenedDoc(Shape(minMax)) {
    CGZRGroupData* group = doc.GetGroupDataManager()->GetCurrentGroup();
    for (int place = 0; place < 50; ++place) {
      if (std::find(places.begin(), places.end(), place) == places.end()) group->GetChannelSetting(place)->Unbind();
    }
  }
  void Cursors(int64_t a, int64_t b) {
    doc.GetDisplayParams().GetCursorParam().cursorA = a;
    doc.GetDisplayParams().GetCursorParam().cursorB = b;
  }
};

std::vector<std::string> Split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size()) out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

class CursorCtrl : public ::testing::Test {
 protected:
  void SetUp() override { SetDataDocApplication(&app_); }
  void TearDown() override { SetDataDocApplication(nullptr); }
  CTopApplication app_;
  CGCursorCtrl table_{nullptr, 12};
  void Build() { table_.Build(300); }
  std::string Field(int which) const {
    CGIntDigital* f = table_.GetNumberField(which);
    if (f->GetState() & CG_STATE_MASKED_TEXT) return "";
    int64_t v = 0;
    f->GetValue(&v);
    return std::to_string(v);
  }
  std::string Cell(const CGSDigitals* c, int64_t row) const {
    CString t;
    c->GetRowValueText(row, &t);
    return U8(t);
  }
};

TEST_F(CursorCtrl, RowsFollowTheAssignedPlacesMaxBeforeMin) {
  Build();
  for (bool minMax : {false, true}) {
    SCOPED_TRACE(minMax);
    Opened d(minMax, {0, 5, 49});
    ASSERT_TRUE(d.ok);
    app_.top = &d.doc;
    d.Cursors(10, 20);
    table_.OnNotify(4, &d.doc);
    ASSERT_EQ(table_.GetSheet()->GetRowCount(), minMax ? 6 : 3);
    CString text;
    table_.BuildCopyText(text);
    const std::vector<std::string> lines = Split(U8(text), "\r\n");
    ASSERT_EQ(lines.size(), 4u + (minMax ? 6 : 3) + 1);  // the last CR LF leaves an empty rest
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[0], "\tCursor A\tCursor B\tDifference");
    EXPECT_EQ(lines[1], "Data No.\t10\t20\t10");
    EXPECT_EQ(Split(lines[3], "\t").size(), minMax ? 5u : 4u);
    if (minMax) {
      EXPECT_EQ(lines[4].rfind("CHA0\tMax\t", 0), 0u) << lines[4];
      EXPECT_EQ(lines[5].rfind("CHA0\tMin\t", 0), 0u) << lines[5];
      EXPECT_EQ(lines[6].rfind("CHF0\tMax\t", 0), 0u) << lines[6];
      EXPECT_EQ(lines[9].rfind("CHX1\tMin\t", 0), 0u) << lines[9];
    } else {
      EXPECT_EQ(lines[4].rfind("CHA0\t", 0), 0u);
      EXPECT_EQ(lines[5].rfind("CHF0\t", 0), 0u);
      EXPECT_EQ(lines[6].rfind("CHX1\t", 0), 0u);
    }
    // The values at the cursors as the document reads them.
    double expected = 0;
    int status = -1;
    const CGKtChannelSetting* s = d.doc.GetGroupDataManager()->GetCurrentGroup()->GetChannelSetting(5);
    if (minMax) {
      s->GetMinAtIndex(20, expected, status);
      EXPECT_DOUBLE_EQ([&] { double v; table_.GetValueColumn(1)->GetRowDouble(3, &v); return v; }(), expected);
    } else {
      s->GetValueAtIndex(20, expected, status);
      EXPECT_DOUBLE_EQ([&] { double v; table_.GetValueColumn(1)->GetRowDouble(1, &v); return v; }(), expected);
    }
    app_.top = nullptr;
    table_.OnNotify(4, nullptr);
    EXPECT_EQ(table_.GetSheet()->GetRowCount(), 0);
  }
}

// The printed height holds every row the sheet prints: an assigned channel the graph does not
// show keeps its rows, and one channel fewer takes its rows off.
TEST_F(CursorCtrl, PrintHeightHoldsEveryPrintedRow) {
  Build();
  for (bool minMax : {false, true}) {
    SCOPED_TRACE(minMax);
    Opened d(minMax, {0, 5, 49});
    ASSERT_TRUE(d.ok);
    app_.top = &d.doc;
    CGZRGroupData* group = d.doc.GetGroupDataManager()->GetCurrentGroup();
    const auto height = [&] {
      table_.OnNotify(4, &d.doc);
      int64_t width = 0, h = 0;
      table_.GetPrintSize(width, h);
      return h;
    };
    const int64_t all = height();
    group->GetChannelSetting(5)->SetOn(0);
    EXPECT_EQ(table_.GetSheet()->GetRowCount(), minMax ? 6 : 3);
    EXPECT_EQ(height(), all);
    group->GetChannelSetting(0)->Unbind();
    EXPECT_EQ(all - height(), (minMax ? 2 : 1) * table_.GetSheet()->GetRowHeight());
    app_.top = nullptr;
  }
}

TEST_F(CursorCtrl, CursorsAndTheirDifferences) {
  Build();
  Opened d(false, {0, 1});
  ASSERT_TRUE(d.ok);
  app_.top = &d.doc;
  d.Cursors(10, 4);
  table_.OnNotify(8, &d.doc);
  EXPECT_EQ(Field(0), "10");
  EXPECT_EQ(Field(1), "4");
  EXPECT_EQ(Field(2), "-6");
  CString span;
  table_.GetDifferenceTime()->GetText(&span);
  EXPECT_EQ(U8(span), "00:00:06.000");  // the time difference is a size
  // Cursor A unset: blanks, Value A empty, every difference invalid, Value B still read.
  d.Cursors(-1, 5);
  table_.OnNotify(8, &d.doc);
  EXPECT_EQ(Field(0), "");
  EXPECT_EQ(Field(1), "");
  EXPECT_EQ(Field(2), "");
  for (int64_t row = 0; row < 2; ++row) {
    EXPECT_EQ(table_.GetValueColumn(0)->GetRowStatus(row), 3);
    EXPECT_EQ(table_.GetDifferenceColumn()->GetRowStatus(row), 11);
    EXPECT_EQ(Cell(table_.GetDifferenceColumn(), row), "INVALID");
    EXPECT_EQ(table_.GetValueColumn(1)->GetRowStatus(row), 0);
  }
}

TEST_F(CursorCtrl, DifferenceStatusTableAndDurations) {
  const int statuses[4] = {0, 6, 7, 10};
  const int table[4][4] = {{0, 7, 6, 11}, {6, 11, 6, 11}, {7, 7, 11, 11}, {11, 11, 11, 11}};  // [B][A]
  for (int b = 0; b < 4; ++b) {
    for (int a = 0; a < 4; ++a) EXPECT_EQ(CursorDifferenceStatus(statuses[a], statuses[b]), table[b][a]) << a << b;
  }
  struct Case {
    int64_t s;
    int ms;
    const char* text;
  };
  for (const Case& c : {Case{86400, 0, "1 00:00:00.000"}, Case{86399, 999, "23:59:59.999"},
                        Case{3723, 250, "01:02:03.250"}, Case{90061, 500, "1 01:01:01.500"}}) {
    EXPECT_EQ(U8(FormatCursorDuration(c.s, c.ms)), c.text);
  }
}

TEST_F(CursorCtrl, ATypedNumberMovesTheCursorAndBackgroundDocumentsChangeNothing) {
  Build();
  Opened d(false, {0});
  Opened background(false, {0, 1, 2});
  ASSERT_TRUE(d.ok && background.ok);
  app_.top = &d.doc;
  d.Cursors(1, 2);
  table_.OnNotify(4, &d.doc);
  table_.GetNumberField(0)->SetValue(int64_t{7});
  table_.GetNumberField(0)->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(d.doc.GetDisplayParams().GetCursorParam().GetCursorA(), 7);
  table_.OnNotify(8, &d.doc);
  EXPECT_EQ(Field(0), "7");
  // A number past the data stops at the last data number.
  table_.MoveCursor(1, 1'000'000'000);
  EXPECT_EQ(d.doc.GetDisplayParams().GetCursorParam().GetCursorB(), 99);
  table_.MoveCursor(0, -5);
  EXPECT_EQ(d.doc.GetDisplayParams().GetCursorParam().GetCursorA(), 0);
  // A document that is not the top one: the shown document stays.
  table_.OnNotify(4, &background.doc);
  EXPECT_EQ(table_.GetDocument(), &d.doc);
  EXPECT_EQ(table_.GetSheet()->GetRowCount(), 1);
}

}  // namespace
}  // namespace ost
