// The statistics and cursor-value windows on the headless desktop: made hidden, opened at the
// top-left corner at their client sizes (Normal and Large), held inside their tracking limits,
// shown and hidden again by Escape and the close box with the frame's flag cleared, the fixed
// back buffers, the statistics tool bar and title cells, and the captions from the top document.
#include <gtest/gtest.h>

#include <memory>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "panels/CalculateDialog.h"
#include "panels/CursorDialog.h"
#include "panels/ImageDialog.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::U8;

// Three channels of 40 samples with a group. The group matters to the caption tests, which need a
// current group to name.
test::SScriptedFileShape Shape() {
  test::SScriptedFileShape shape;
  shape.dataCount = 40;
  shape.storageTypes.assign(3, 2);
  shape.group = true;
  return shape;
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The buffer starts zeroed, so a window without a caption gives an empty string. A caption longer
// than 255 characters would be cut.
CString Caption(HWND hwnd) {
  char16_t text[256] = {};
  GetWindowText(hwnd, text, 256);
  return CString(text);
}

// The size a window takes when asked for one, after its limits.
SIZE Resized(HWND hwnd, int cx, int cy) {
  // The window keeps its position and its place in the stacking order. The size is read back
  // instead of assumed, since the window may answer a request with a size held to its limits.
  SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
  const RECT r = WindowRect(hwnd);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

struct SizeCase {
  const char* name;
  int cx, cy;
  SIZE expected;
};

// The application, the skins and the font-size mode are shared by all tests in the process. They
// are set up for each test and undone in TearDown before the base class takes the desktop down.
class PanelWindows : public test::DialogTest {
 protected:
  void SetUp() override {
    test::DialogTest::SetUp();
    // The skins take their bitmaps from this test's root master (an earlier test's are gone).
    CGApplySkinStyle(CGSkinStyleKind::light);
    SetDataDocApplication(&app_);
  }
  void TearDown() override {
    // app_ is a member of this fixture and dies with it, so the global pointer must stop pointing
    // to it first.
    SetDataDocApplication(nullptr);
    CGFontSizeType::SetMode(0);
    CGResetWidgetSkins();
    test::DialogTest::TearDown();
  }
  // Invalidating marks the whole client area and UpdateWindow paints it at once rather than at
  // some later message. A hidden window is not painted by this, so callers show the window first.
  void Paint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, true);
    UpdateWindow(hwnd);
    desktop_.PumpUntilIdle();
  }
  test::CTopApplication app_;
};

TEST_F(PanelWindows, StatisticsWindowOpensHiddenAtTheCornerAndKeepsItsLimits) {
  CCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.GetSafeHwnd();
  ASSERT_NE(dialog.GetCalculateRoot(), nullptr);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  const RECT r = WindowRect(hwnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 634);
  EXPECT_EQ(r.bottom, 247);
  EXPECT_EQ(U8(Caption(hwnd)), "Statistics");
  // Width and height are held separately, between 634 by 233 and 1268 by 1536. The greatest width
  // is twice the least. A size between the limits is taken as asked.
  const SizeCase cases[] = {
      {"too small both ways", 100, 100, {634, 233}},
      {"inside the limits", 800, 600, {800, 600}},
      {"too wide and too high", 3000, 2000, {1268, 1536}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SIZE got = Resized(hwnd, c.cx, c.cy);
    EXPECT_EQ(got.cx, c.expected.cx);
    EXPECT_EQ(got.cy, c.expected.cy);
  }
  // The root follows the client size without giving up its one back buffer.
  dialog.Restore();
  // The back buffer is made at the first paint, so the window is restored and painted before its
  // pointer is read.
  Paint(hwnd);
  ASSERT_NE(dialog.GetCalculateRoot()->GetBackDC(), nullptr);
  CDC* back = dialog.GetCalculateRoot()->GetBackDC();
  Resized(hwnd, 700, 300);
  Paint(hwnd);
  // The same pointer after the resize shows that the buffer was kept, although the root now
  // measures 700 by 300.
  EXPECT_EQ(dialog.GetCalculateRoot()->GetBackDC(), back);
  EXPECT_EQ(dialog.GetCalculateRoot()->GetWidth(), 700);
  EXPECT_EQ(dialog.GetCalculateRoot()->GetHeight(), 300);
  // The pixels find the buffer's edge: GetPixel answers CLR_INVALID outside the bitmap. Column
  // 1283 and row 1535 exist while column 1284 does not, so the buffer is 1284 wide, enough for the
  // window in the Large mode.
  EXPECT_NE(back->GetPixel(1283, 1535), CLR_INVALID);
  EXPECT_EQ(back->GetPixel(1284, 10), CLR_INVALID);
}

TEST_F(PanelWindows, StatisticsToolBarAndTitleCells) {
  CCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  CGCalculateRoot* root = dialog.GetCalculateRoot();
  ASSERT_NE(root, nullptr);
  struct ButtonCase {
    int id;
    int x;
  };
  // The buttons are 28 wide and start 36 apart, which leaves gaps of 8. The last one ends at 631,
  // just inside the window's opening width of 634.
  for (const ButtonCase& b : {ButtonCase{kCalcRecalculateButtonId, 531}, ButtonCase{kCalcCopyButtonId, 567},
                              ButtonCase{kCalcPrintButtonId, 603}}) {
    SCOPED_TRACE(b.id);
    auto* button = CGCast<CGSkIconButton>(root->FindById(b.id));
    ASSERT_NE(button, nullptr);
    const CGRect64 r = button->Rect();
    EXPECT_EQ(r.left, b.x);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.Width(), 28);
    EXPECT_EQ(r.Height(), 28);
  }
  const char* names[] = {"MIN", "MAX", "P-P", "Mean", "RMS"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    // The five title cells have consecutive ids from 2560 in the order of the names. Each hint is
    // the name behind a line break, such as "\nMIN".
    auto* cell = CGCast<CGPrimitive>(root->FindById(2560 + i));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->GetHintText(), nullptr);
    EXPECT_EQ(U8(*cell->GetHintText()), std::string("\n") + names[i]);
  }
}

TEST_F(PanelWindows, StatisticsEscapeAndCloseOnlyHide) {
  CCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.GetSafeHwnd();
  // Both messages have to end the same way: window hidden, flag cleared, window still existing.
  // The flag is set in each round, or the second one would find it already cleared.
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CLOSE)}) {
    SCOPED_TRACE(message);
    dialog.SetShownFlag(true);
    dialog.Restore();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    SendMessage(hwnd, message, message == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(dialog.IsShownFlag());
    // Hiding must not destroy the window, because the same dialog is restored again in the next
    // round and after the loop.
    EXPECT_TRUE(IsWindow(hwnd));
  }
  // Enter is the root's: the window stays.
  dialog.Restore();
  // Enter would close an ordinary dialog through its default button, so it is checked separately
  // that this window stays open.
  SendMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(PanelWindows, StatisticsTitleFollowsTheDocumentAndLargeModeMovesBack) {
  test::COpenedDoc opened(Shape());
  ASSERT_TRUE(opened.ok);
  // The document is made the top one before the calculation, since the caption is taken from the
  // top document.
  app_.top = &opened.doc;
  CCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.GetSafeHwnd();
  dialog.CalculateAtCursors(opened.doc);
  EXPECT_EQ(Caption(hwnd), CalculateTitle(&opened.doc));
  EXPECT_NE(U8(Caption(hwnd)), "Statistics");
  // The window is first moved away from the corner and resized, so the checks below show that the
  // notification itself brings it back.
  MoveWindow(hwnd, 200, 100, 700, 300, true);
  CGFontSizeType::SetMode(1);
  // The mode is changed first and announced second. The window takes its Large size, 1284 by 480,
  // when the notification arrives.
  dialog.NotifyRoot(327, &opened.doc);
  const RECT r = WindowRect(hwnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 1284);
  EXPECT_EQ(r.bottom, 480);
}

TEST_F(PanelWindows, StatisticsOpensLargeInTheLargeMode) {
  // The mode is set before the window exists, so Create() itself must choose the Large size, with
  // no notification. It is the size the notification gives above.
  CGFontSizeType::SetMode(1);
  CCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  const RECT r = WindowRect(dialog.GetSafeHwnd());
  EXPECT_EQ(r.right - r.left, 1284);
  EXPECT_EQ(r.bottom - r.top, 480);
}

TEST_F(PanelWindows, CursorWindowOpensHiddenAtTheCornerAndKeepsItsLimits) {
  int closed = 0;
  // Counts how often the window reports that it was closed. Escape and the close box are each sent
  // once, so the count must end at 2.
  CCursorDialog dialog(frame_, {}, [&closed] { ++closed; });
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.GetSafeHwnd();
  ASSERT_NE(dialog.GetCursorRoot(), nullptr);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  const RECT r = WindowRect(hwnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 522);
  EXPECT_EQ(r.bottom, 326);
  EXPECT_EQ(U8(Caption(hwnd)), "Control");
  // The limits run from 522 by 312 to 1044 by 1536, and again the greatest width is twice the
  // least.
  const SizeCase cases[] = {
      {"too small both ways", 10, 10, {522, 312}},
      {"inside the limits", 600, 400, {600, 400}},
      {"too wide and too high", 2000, 2000, {1044, 1536}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SIZE got = Resized(hwnd, c.cx, c.cy);
    EXPECT_EQ(got.cx, c.expected.cx);
    EXPECT_EQ(got.cy, c.expected.cy);
  }
  dialog.Restore();
  Paint(hwnd);
  CDC* back = dialog.GetCursorRoot()->GetBackDC();
  ASSERT_NE(back, nullptr);
  // The edge is found as for the statistics window: this buffer is 1060 wide, which is the
  // window's width in the Large mode.
  EXPECT_NE(back->GetPixel(1059, 1535), CLR_INVALID);
  EXPECT_EQ(back->GetPixel(1060, 10), CLR_INVALID);
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CLOSE)}) {
    SCOPED_TRACE(message);
    // The window is shown again in each round, so the second message also acts on a visible
    // window.
    dialog.Restore();
    SendMessage(hwnd, message, message == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsWindow(hwnd));
  }
  EXPECT_EQ(closed, 2);
}

// The hidden panels hear the documents and are resized without painting: none holds a back
// buffer until its window first paints.
TEST_F(PanelWindows, HiddenPanelsHoldNoBackBufferBeforeTheirFirstPaint) {
  test::COpenedDoc opened(Shape());
  ASSERT_TRUE(opened.ok);
  app_.top = &opened.doc;
  CCalculateDialog statistics(frame_);
  CCursorDialog cursor(frame_);
  CImageDialog image(frame_);
  ASSERT_TRUE(statistics.Create() && cursor.Create() && image.Create());
  // The hidden panels are given the work that could tempt them to draw: a calculation, document
  // notifications and a resize. None of it may create a buffer.
  statistics.CalculateAtCursors(opened.doc);
  statistics.NotifyRoot(4, &opened.doc);
  cursor.GetCursorRoot()->OnNotify(4, &opened.doc);
  cursor.GetCursorRoot()->OnNotify(8, &opened.doc);
  for (HWND hwnd : {statistics.GetSafeHwnd(), cursor.GetSafeHwnd(), image.GetSafeHwnd()}) Resized(hwnd, 700, 400);
  // Any paint still waiting would run here, so the null buffers below are not merely a matter of
  // timing.
  desktop_.PumpUntilIdle();
  struct Case {
    const char* name;
    CGRoot* root;
    HWND hwnd;
  };
  const Case cases[] = {{"statistics", statistics.GetCalculateRoot(), statistics.GetSafeHwnd()},
                        {"cursor values", cursor.GetCursorRoot(), cursor.GetSafeHwnd()},
                        {"message image", image.GetImageRoot(), image.GetSafeHwnd()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.root, nullptr);
    EXPECT_FALSE(IsWindowVisible(c.hwnd));
    EXPECT_EQ(c.root->GetBackDC(), nullptr);
  }
  // The first paint of a shown window makes its buffer.
  cursor.Restore();
  Paint(cursor.GetSafeHwnd());
  EXPECT_NE(cursor.GetCursorRoot()->GetBackDC(), nullptr);
  // Painting one panel must not make buffers for the others.
  EXPECT_EQ(statistics.GetCalculateRoot()->GetBackDC(), nullptr);
  // The opened document is local to this test, while app_ lives as long as the fixture, so the
  // pointer is dropped before the document goes.
  app_.top = nullptr;
}

TEST_F(PanelWindows, CursorCaptionFollowsTheTopDocument) {
  test::COpenedDoc opened(Shape());
  ASSERT_TRUE(opened.ok);
  CCursorDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  HWND hwnd = dialog.GetSafeHwnd();
  CGCursorRoot* root = dialog.GetCursorRoot();
  // A document that is not the top one changes nothing.
  root->OnNotify(4, &opened.doc);
  EXPECT_EQ(U8(Caption(hwnd)), "Control");
  // The same notification is sent before and after this line, so the change of caption comes from
  // the document being the top one.
  app_.top = &opened.doc;
  root->OnNotify(4, &opened.doc);
  const CGZRGroupData* group = opened.doc.GetGroupDataManager()->GetCurrentGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Caption(hwnd), CursorCaption(opened.doc.GetTitleText(), group->GetName()));
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // caption begins with "Control[".
  EXPECT_EQ(U8(Caption(hwnd)).rfind("Control[", 0), 0u);
  // With an empty group name the brackets hold the title alone, with no separator left behind.
  dialog.SetCaption(CString(u"sample.tsd"), CString());
  EXPECT_EQ(U8(Caption(hwnd)), "Control[sample.tsd]");
  // The Large mode moves the window back to the corner at its Large size.
  MoveWindow(hwnd, 300, 200, 600, 400, true);
  CGFontSizeType::SetMode(1);
  // This notification carries no document. It concerns the font size, so the window must act on it
  // without one.
  root->OnNotify(327, nullptr);
  const RECT r = WindowRect(hwnd);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 1060);
  EXPECT_EQ(r.bottom, 666);
}

}  // namespace
}  // namespace ost
