// The digital view over a loaded document: the document's time adapter gives the rows and their
// times, its channel adapters the cells, its mark adapter the time column's marks.
#include <gtest/gtest.h>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "tests/graph/digital/DigitalFixture.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

struct Loaded {
  Loaded() {
    test::SScriptedFileShape shape;
    shape.dataCount = 100;
    test::ScriptDataFile(reader, shape);
    test::CReaderOpenerScope opener(reader);
    doc.NewDocument();
    ok = doc.LoadDocument(u"/data/plant.nkt") == 1;
  }
  CScriptedFileAccess reader;
  CGDataDoc doc;
  bool ok = false;
};

TEST(DigitalDocument, RowsTimesCellsAndMarksFromTheAdapters) {
  Loaded d;
  ASSERT_TRUE(d.ok);
  CGZRGroupData* group = d.doc.GetGroupDataManager()->GetGroup(0);
  ASSERT_NE(group, nullptr);
  CGNgTimeAdapter* time = group->GetTimeAdapter();
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->GetCount(), 100);

  SMarkRecord mark;
  mark.dataNumber = 7;
  mark.group = -1;
  d.doc.GetEditMarkManager().AddMark(mark, 0);
  d.doc.GetEditMarkManager().AddMark(mark, 0);
  const CGNgMarkAdapter marks(&d.doc, 0);

  test::DigitalScreen s(0, 0);
  CGNgChannel* place = group->GetPlaceAdapter(0);
  ASSERT_NE(place, nullptr);
  s.view->SetChannels(1, &place);
  s.view->SetTimeSource(time);
  s.view->SetMarkSource(const_cast<CGNgMarkAdapter*>(&marks));
  s.view->SetRowCount(time->GetCount());
  s.Refresh();
  EXPECT_EQ(s.view->GetRowCount(), 100);

  CGNgSTimeLine* line = s.view->GetTimeLine();
  auto* ex = CGCast<CGNgSTimeLineEx>(line);
  ASSERT_NE(ex, nullptr);
  ex->SetTimeFormat(0x0133);  // relative, days, clock with milliseconds, row number
  CString text;
  line->GetTimeText(9, text);
  EXPECT_EQ(text, CString(u"0 00:00:09.000[00000009]"));
  ASSERT_GT(marks.GetMarkCount(7), 0);
  EXPECT_EQ(line->MarkFrameOf(7), (marks.GetMarkKind(7) == 1 ? 2 : 0) + (marks.GetMarkCount(7) > 1 ? 4 : 0));
  EXPECT_EQ(line->MarkFrameOf(8), -1);

  // The cell of row 9 is the channel's sample at row 9's time.
  CGNgSData* column = s.view->GetDigitalScreen()->GetValueColumn(0);
  ASSERT_NE(column, nullptr);
  SNgSRowData data;
  ASSERT_TRUE(column->GetValueAt(9, data));
  EXPECT_TRUE(data.inside);
  EXPECT_TRUE(data.exact);
  double value = 0;
  uint16_t word = 0;
  place->GetValueExact(time->GetTimeAt(9), value, word);
  EXPECT_EQ(data.minimum, value);
  EXPECT_EQ(data.word, word);

  // A kept selection goes to times and comes back as the same rows.
  s.view->SetSelection(4, 11);
  SPreciseTime start, end;
  s.view->GetSelectionTimes(start, end);
  s.view->SetSelection(-1, -1);
  s.view->SetSelectionByTimes(start, end);
  int64_t first, last;
  s.view->GetSelection(&first, &last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 11);
}

}  // namespace
}  // namespace ost
