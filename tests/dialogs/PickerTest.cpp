// The pickers: Select Channel behind its port (the none button's mark and click, a press that
// ends outside its button, the height-only size limits, the parked list reused, numbers without
// labels) and the path dialog's requests and OK caption.
#include <gtest/gtest.h>

#include "dialogs/ChannelSelectDialog.h"
#include "ui/dialog/PathDialog.h"
#include "platform/FileDialog.h"
#include "platform/window/WindowMessages.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/SelectScreen.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The window of one request, running `step` inside its modal loop.
class SteppedSelect : public CChannelSelectWindow {
 public:
  // Keeps a reference to the request, so the tests can read the answer from their own variable
  // after DoModal.
  SteppedSelect(SChannelSelectRequest& request, std::function<void(SteppedSelect&)> step)
      : CChannelSelectWindow(request), step_(std::move(step)) {}

 protected:
  bool OnInitDialog() override {
    CChannelSelectWindow::OnInitDialog();
    // Posted, not sent: the step runs from the message loop after initialisation has returned,
    // when the base class has built the list.
    PostMessage(GetSafeHwnd(), test::kStepMessage, 0, 0);
    return true;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != test::kStepMessage) return CChannelSelectWindow::OnMessage(message, wParam, lParam, result);
    // The step has to close the window, by a click event or EndDialog, or DoModal would not
    // return.
    step_(*this);
    *result = 0;
    return true;
  }

 private:
  std::function<void(SteppedSelect&)> step_;
};

class PickerTest : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CGApplySkinStyle(CGSkinStyleKind::light);
  }
  // Numbers the channels from 10, so a count of 5 gives 10 to 14 with labels CH010 to CH014.
  // Without labels an empty string is still added for each channel, which keeps both vectors the
  // same length.
  SChannelSelectRequest Request(int selection, int count, bool labels) {
    SChannelSelectRequest r;
    r.owner = frame_;
    r.selection = selection;
    for (int i = 0; i < count; ++i) {
      r.indexes.push_back(10 + i);
      CString label;
      if (labels) label.Format(u"CH%03d", 10 + i);
      r.labels.push_back(label);
    }
    r.noneState = 3;
    r.noneText = u"None";
    return r;
  }
  static CGSelectScrollMgr* Manager(CChannelSelectWindow& w) { return w.GetSelectRoot()->GetScrollManager(); }
  // Finds the button by walking the screen's children; other kinds of child fail the cast, and a
  // button whose lowest state bit is clear is passed over. It returns null when nothing matches,
  // and the tests use the result unchecked, so ask only for numbers in the request.
  static CGSkSelectButton* Button(CChannelSelectWindow& w, int number) {
    CGSelectScreen* screen = Manager(w)->GetScreen();
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* b = CGCast<CGSkSelectButton>(c); b && b->GetSelectNumber() == number && (b->GetState() & 1)) return b;
    return nullptr;
  }
};

TEST_F(PickerTest, SelectionMinusOneMarksNoneAndItsClickAnswersOkWithMinusOne) {
  SChannelSelectRequest r = Request(-1, 5, true);
  bool marked = false;
  SteppedSelect window(r, [&](SteppedSelect& w) {
    // Read inside the step, while the window is open, and checked after DoModal; it stays false if
    // the step never runs.
    marked = Manager(w)->GetNoneButton()->IsSelected() != 0;
    EXPECT_FALSE(Button(w, 12)->IsSelected());
    // No EndDialog follows: the click itself must close the window with IDOK.
    Manager(w)->GetNoneButton()->FireEvent(CG_EVENT_CLICKED);
  });
  EXPECT_EQ(window.DoModal(), IDOK);
  EXPECT_TRUE(marked);
  EXPECT_EQ(r.selection, -1);
}

TEST_F(PickerTest, AClickChoosesItsChannelAndAReleaseOutsideKeepsTheMark) {
  SChannelSelectRequest r = Request(11, 6, true);
  SteppedSelect window(r, [&](SteppedSelect& w) {
    EXPECT_TRUE(Button(w, 11)->IsSelected());
    CGSkSelectButton* other = Button(w, 14);
    // Pressed: the mark moves to it; released outside: back to the selection.
    other->SetSelected(1);
    // Together with the line above this sets up the pressed state by hand: 14 marked, 11 not.
    Button(w, 11)->SetSelected(0);
    // A value change with no click must restore the marks from the request's selection, which is
    // still 11.
    other->FireEvent(CG_EVENT_VALUE_CHANGED);
    EXPECT_TRUE(Button(w, 11)->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    EXPECT_FALSE(Manager(w)->GetNoneButton()->IsSelected());
    EXPECT_EQ(w.Request().selection, 11);
    Button(w, 15)->FireEvent(CG_EVENT_CLICKED);
  });
  EXPECT_EQ(window.DoModal(), IDOK);
  EXPECT_EQ(r.selection, 15);
}

TEST_F(PickerTest, TheWindowResizesInHeightOnlyWithinItsLimits) {
  for (int mode : {0, 1}) {
    // The mode is global and is set before the window is built, so that the window is sized by it.
    CGFontSizeType::SetMode(mode);
    SChannelSelectRequest r = Request(-1, 100, false);
    MINMAXINFO limits{};
    SIZE client{};
    SteppedSelect window(r, [&](SteppedSelect& w) {
      // SendMessage returns only after the handler has run, so the limits are filled in before the
      // window closes.
      SendMessage(w.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
      RECT rc;
      GetClientRect(w.GetSafeHwnd(), &rc);
      client = SIZE{rc.right - rc.left, rc.bottom - rc.top};
      w.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    const int k = mode ? 2 : 1;
    // Equal smallest and largest widths are what stop the width from changing; in mode 1 both are
    // 826.
    EXPECT_EQ(limits.ptMinTrackSize.x, 413 * k);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 413 * k);
    EXPECT_EQ(limits.ptMinTrackSize.y, 198 * k);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 768 * k);
    EXPECT_EQ(client.cx, 413 * k);
    EXPECT_EQ(client.cy, 768 * k) << "a long list opens at the largest height";
    EXPECT_EQ(r.selection, -1) << "closed: the selection stays";
  }
  // Puts the global mode back for later tests, and for the check below, which expects the mode 0
  // minimum of 198.
  CGFontSizeType::SetMode(0);
  // A short list opens at the smallest height.
  SChannelSelectRequest r = Request(-1, 2, true);
  int height = 0;
  SteppedSelect window(r, [&](SteppedSelect& w) {
    RECT rc;
    GetClientRect(w.GetSafeHwnd(), &rc);
    height = rc.bottom - rc.top;
    w.EndDialog(IDCANCEL);
  });
  window.DoModal();
  EXPECT_EQ(height, 198);
}

// The inner block destroys the first window before the second is made, so its list is free to be
// taken again. The saved pointer is only compared, never followed.
TEST_F(PickerTest, TheNextDialogReusesTheParkedListAndNumbersShowWithoutLabels) {
  CGChSelectRoot* first = nullptr;
  {
    SChannelSelectRequest r = Request(10, 8, true);
    SteppedSelect window(r, [&](SteppedSelect& w) {
      first = w.GetSelectRoot();
      w.EndDialog(IDCANCEL);
    });
    window.DoModal();
  }
  ASSERT_NE(first, nullptr);
  SChannelSelectRequest r = Request(12, 3, false);
  CString caption;
  int buttons = 0;
  SteppedSelect window(r, [&](SteppedSelect& w) {
    EXPECT_EQ(w.GetSelectRoot(), first);
    // The first request had 8 channels and this one has 3, so buttons left from the earlier list
    // must not be counted.
    buttons = Manager(w)->GetScreen()->GetButtonCount();
    Button(w, 12)->GetText(&caption);
    EXPECT_TRUE(Button(w, 12)->IsSelected());
    // Channel 10 was the first dialog's selection; its mark must not survive in the reused list.
    EXPECT_FALSE(Button(w, 10)->IsSelected());
    w.EndDialog(IDCANCEL);
  });
  window.DoModal();
  EXPECT_EQ(buttons, 3);
  // With an empty label the caption is the number padded to five digits, so 12 gives 00012.
  EXPECT_EQ(caption, CString(u"00012"));
}

TEST_F(PickerTest, InstallingMakesTheDialogThePort) {
  // Cleared first, so that the port found below can only come from the install call.
  SetChannelSelectDialog(nullptr);
  InstallChannelSelectDialog();
  // The cast gives null both for no port and for a port of another type, so one check covers both.
  EXPECT_NE(dynamic_cast<CChannelSelectPort*>(GetChannelSelectDialog()), nullptr);
  SetChannelSelectDialog(nullptr);
}

TEST_F(PickerTest, ThePathDialogAsksThePlatformAndReadsOk) {
  CScriptedSaveFileDialog save(true, CString(u"/data/out/renamed.xlsx"));
  // The global pointer refers to a local object, so it is set back to null before the test ends.
  SetSystemSaveFileDialog(&save);
  // False as the first argument leads to the save dialog; true, further down, leads to the open
  // dialog.
  CPathDialog dialog(false, u"/data/out/first.xlsx", 0x80A, u"Excel (*.xlsx)|*.xlsx||", frame_);
  dialog.SetTitle(u"Change the file name");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), CString(u"/data/out/renamed.xlsx"));
  ASSERT_EQ(save.requests.size(), 1u);
  EXPECT_EQ(save.requests[0].proposedName, CString(u"/data/out/first.xlsx"));
  EXPECT_EQ(save.requests[0].title, CString(u"Change the file name"));
  EXPECT_EQ(save.requests[0].flags, 0x80Au);
  EXPECT_EQ(save.requests[0].acceptLabel, CString(u"OK"));
  SetSystemSaveFileDialog(nullptr);

  // Scripted to refuse: DoModal must then answer IDCANCEL and leave the path empty, though the
  // request is still recorded with its OK caption.
  CScriptedOpenFileDialog open(false, CString());
  SetSystemOpenFileDialog(&open);
  CPathDialog template_(true, CString(), 0x80C, u"(*.xlsx)|*.xlsx||", frame_);
  EXPECT_EQ(template_.DoModal(), IDCANCEL);
  EXPECT_TRUE(template_.GetPathName().IsEmpty());
  ASSERT_EQ(open.requests.size(), 1u);
  EXPECT_EQ(open.requests[0].acceptLabel, CString(u"OK"));
  SetSystemOpenFileDialog(nullptr);
  EXPECT_EQ(CPathDialog::GetOkText(), CString(u"OK"));
}

}  // namespace
}  // namespace ost
