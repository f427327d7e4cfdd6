// The header buttons of the list pages: the four looks of a sortable and a flat button against
// their golden image (reviewed once by eye; OST_WRITE_GOLDEN=1 writes it), the flat button's
// missing sort mark, and the alarm headers that follow their list view.
#include <gtest/gtest.h>

#include <vector>

#include "model/lists/ListView.h"
#include "screens/ColumnHeader.h"
#include "screens/FlatButton.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

using ListHeaders = test::SkinWithMasterTest;

// A list view of columns with settable titles and widths.
class ColumnsView : public IListView {
 public:
  std::vector<CString> titles{CString(u"Time"), CString(u"Tag")};
  std::vector<int> widths{120, 60};
  int GetColumnCount() const override { return static_cast<int>(titles.size()); }
  void GetColumnTitle(int column, CString& text) const override { text = titles.at(column); }
  void GetColumnPrintTitle(int column, CString& text) const override { text = titles.at(column) + u"*"; }
  int GetColumnWidth(int column) const override { return widths.at(column); }
  int GetColumnAlign(int column) const override { return kListAlignLeft; }
  int GetRowCount() const override { return 0; }
  void GetCellText(int row, int column, CString& text) const override { text.Empty(); }
  int GetMaxLineLength() const override { return 0; }
  void AppendRowLines(int firstRow, int lastRow, CString& text) const override {}
  const IListData* GetRow(int row) const override { return nullptr; }
};

enum class Look { normal, pressed, hot, disabled };

template <class Button>
void DrawLook(Button* b, CDC* dc, Look look) {
  switch (look) {
    case Look::normal:
    case Look::disabled:
      b->DrawNormal(dc);
      break;
    case Look::pressed:
      b->DrawPressed(dc);
      break;
    case Look::hot:
      b->DrawDisabledOff(dc);
      break;
  }
}

constexpr int kW = 96, kH = 20;
constexpr Look kLooks[] = {Look::normal, Look::pressed, Look::hot, Look::disabled};

TEST_F(ListHeaders, LooksOfSortableAndFlatButtonsMatchTheirGolden) {
  CGApplyLightSkin();
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 4 * kW, 3 * kH);
  test::Canvas canvas(4 * kW, 3 * kH, RGB(94, 94, 94));
  ColumnsView view;
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 4; ++i) {
      const uint32_t state = kLooks[i] == Look::disabled ? CG_STATE_VISIBLE : CG_STATE_ACTIVE;
      if (row < 2) {
        auto* b = new CGSkFlatButton(&parent, 0, state, i * kW, row * kH, kW, kH, 12, 0, row);
        b->SetText(CString(row ? u"Event ON" : u"Level"));
        b->SetSortMark(kSortMarkAscending);
        DrawLook(b, &canvas.dc, kLooks[i]);
      } else {
        auto* h = new CGColumnHeader(&parent, 0, state, i * kW, row * kH, kW, kH, 12, 0, &view);
        h->SetSortMark(kSortMarkDescending);
        DrawLook(h, &canvas.dc, kLooks[i]);
      }
    }
  }
  test::TempFolder dir("list_headers");
  test::ExpectGoldenIn("tests/screens/golden", canvas.bitmap, "headers", 40, 5, dir);
}

TEST_F(ListHeaders, FlatButtonWithoutSortingLooksTheSameInEveryStateAndShowsNoMark) {
  CGApplyLightSkin();
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, kW, kH);
  auto* flat = new CGSkFlatButton(&parent, 0, CG_STATE_ACTIVE, 0, 0, kW, kH, 12, 0, 0);
  CString caption;
  flat->GetText(&caption);
  EXPECT_TRUE(caption.IsEmpty());  // caption id 0
  flat->SetText(CString(u"Kind"));
  flat->SetSortMark(kSortMarkAscending);
  EXPECT_EQ(flat->GetSortMark(), 0);
  std::vector<uint32_t> faces[3];
  for (int i = 0; i < 3; ++i) {
    test::Canvas canvas(kW, kH, RGB(94, 94, 94));
    DrawLook(flat, &canvas.dc, kLooks[i]);
    faces[i] = canvas.Raw();
  }
  EXPECT_EQ(faces[0], faces[1]);
  EXPECT_EQ(faces[0], faces[2]);

  // The sortable one keeps and shows its mark and looks different when pressed.
  auto* sortable = new CGSkFlatButton(&parent, 0, CG_STATE_ACTIVE, 0, 0, kW, kH, 12, 0, 1);
  sortable->SetSortMark(kSortMarkDescending);
  EXPECT_EQ(sortable->GetSortMark(), kSortMarkDescending);
  test::Canvas normal(kW, kH, RGB(94, 94, 94)), pressed(kW, kH, RGB(94, 94, 94));
  sortable->DrawNormal(&normal.dc);
  sortable->DrawPressed(&pressed.dc);
  EXPECT_NE(normal.Raw(), pressed.Raw());
}

TEST_F(ListHeaders, ColumnHeadersFollowTheirListViewOnTheirNotifications) {
  CGApplyLightSkin();
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 400, kH);
  // Without a list view: an empty caption, and no notification changes the button.
  auto* lone = new CGColumnHeader(&parent, 0, CG_STATE_ACTIVE, 0, 0, 70, kH, 12, 1, nullptr);
  for (const int code : {4, 5, 6, 7, 16}) {
    lone->OnNotify(code, nullptr);
    EXPECT_EQ(lone->GetWidth(), 70) << code;
    EXPECT_TRUE(lone->GetCaption().IsEmpty()) << code;
  }
  test::Canvas blank(70, kH, RGB(94, 94, 94)), drawn(70, kH, RGB(94, 94, 94));
  lone->SetSortMark(0);
  lone->DrawNormal(&drawn.dc);
  CGSkListColumnBtn plain(&parent, 0, CG_STATE_ACTIVE, 0, 0, 70, kH, 12);
  plain.DrawNormal(&blank.dc);
  EXPECT_EQ(drawn.Raw(), blank.Raw());  // the face alone

  ColumnsView view;
  auto* time = new CGColumnHeader(&parent, 0, CG_STATE_ACTIVE, 0, 0, 50, kH, 12, 0, &view);
  auto* tag = new CGColumnHeader(&parent, 0, CG_STATE_ACTIVE, 50, 0, 50, kH, 12, 1, &view);
  EXPECT_EQ(time->GetColumnIndex(), 0);
  EXPECT_EQ(tag->GetCaption(), CString(u"Tag"));
  // The time base changes: the list's widths and titles follow.
  view.widths = {150, 66};
  view.titles = {CString(u"Elapsed"), CString(u"Tag No.")};
  time->OnNotify(16, nullptr);
  tag->OnNotify(16, nullptr);
  EXPECT_EQ(time->GetWidth(), 150);
  EXPECT_EQ(tag->GetWidth(), 66);
  CString text;
  time->GetText(&text);
  EXPECT_EQ(text, CString(u"Elapsed"));
  // Another code leaves the width.
  view.widths = {10, 10};
  time->OnNotify(8, nullptr);
  EXPECT_EQ(time->GetWidth(), 150);
  // The sort mark is always reported.
  time->SetSortMark(kSortMarkAscending);
  EXPECT_EQ(time->GetSortMark(), kSortMarkAscending);
}

}  // namespace
}  // namespace ost
