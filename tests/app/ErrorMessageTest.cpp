/*
 * Checks that error codes become message boxes with the right text, icon, buttons, owner and
 * answer. CErrorMessage looks a code up in the row table and shows it through the system message
 * box, which the tests replace with a recording or nesting one. CPostedErrorBoxes sits in front of
 * it and lets one posted box show at a time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/shell/ErrorMessage.h"
#include "foundation/lang/LangStrings.h"
#include "platform/Locale.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Window.h"
#include "tests/support/CStringPrinter.h"

namespace ost {
namespace {

class ErrorMessage : public ::testing::Test {
 protected:
  // The locale is set first because captions and texts are compared in English; the system box
  // must be unset again before box_ goes.
  void SetUp() override {
    SetThreadLocale(0x0409);
    SetSystemMessageBox(&box_);
  }
  void TearDown() override { SetSystemMessageBox(nullptr); }
  RecordingMessageBox box_{IDOK};
};

TEST_F(ErrorMessage, EveryRowShowsItsPrefixNumberButtonsAndText) {
  int count = 0;
  const SErrorRow* rows = ErrorRows(count);
  ASSERT_GT(count, 0);
  const char16_t* prefixes[] = {u"E", u"W", u"M"};
  const uint32_t icons[] = {MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION};
  CErrorMessage presenter(nullptr);
  for (int i = 0; i < count; ++i) {
    const SErrorRow& row = rows[i];
    box_.Clear();
    EXPECT_EQ(presenter.Show(row.code), IDOK) << row.code;
    const auto boxes = box_.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << row.code;
    CString head;
    // The number is padded to four digits: style 0 with shown number 212 gives "E0212" and a line
    // break.
    head.Format(u"%s%04d\n", prefixes[row.style], row.shownNumber);
    EXPECT_EQ(boxes[0].text.Left(head.GetLength()), head) << row.code;
    EXPECT_EQ(boxes[0].type & ~MB_ICONMASK, row.buttons) << row.code;
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, icons[row.style]) << row.code;
    // The message: the box's own numbered text, or the string's.
    EXPECT_GT(boxes[0].text.GetLength(), head.GetLength()) << row.code;
    if (row.stringId) {
      // The built-in text goes in first, so it remains the expected text wherever the load leaves
      // the string untouched.
      CString text = row.builtInText;
      LoadLangString(row.stringId, &text);
      EXPECT_EQ(boxes[0].text.Mid(head.GetLength()), text) << row.code;
    }
  }
  EXPECT_NE(FindErrorRow(3), nullptr);
  // Codes without a row show nothing and return 0, which differs from the IDOK that box_ would
  // answer.
  for (int missing : {-1, 1, 63, 71, 77, 500}) {
    box_.Clear();
    EXPECT_EQ(presenter.Show(missing), 0) << missing;
    EXPECT_TRUE(box_.Boxes().empty()) << missing;
  }
}

TEST_F(ErrorMessage, AnExtraTextFollowsANumberedMessageAndReplacesAString) {
  CErrorMessage presenter(nullptr);
  // Code 3 keeps its own message and adds the path on a new line, while code 9 shows the extra
  // text alone after its number.
  presenter.Show(3, u"/d/a.tsd");
  presenter.Show(9, u"Only this");
  box_.SetAnswer(IDCANCEL);
  EXPECT_EQ(presenter.Show(11), IDCANCEL);
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, u"E0212\nCan't read file.\n/d/a.tsd");
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[1].text, u"E3106\nOnly this");
  EXPECT_EQ(boxes[2].caption, u"Warning");
}

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// A box that, while it is up, receives a second posted 0x500 as a nested loop would.
class NestingBox : public IMessageBox {
 public:
  // Null turns the nesting off, so the box then only records its text.
  CPostedErrorBoxes* posted = nullptr;
  std::vector<CString> texts;
  int Show(HWND, const CString& text, const CString&, uint32_t, uint16_t) override {
    texts.push_back(text);
    if (posted) {
      // The dropped call still returns 1. Were it shown instead, Show would come back here and
      // recurse without end.
      EXPECT_EQ(posted->OnShowErrorMessage(9, nullptr), 1);
    }
    return IDOK;
  }
};

TEST_F(ErrorMessage, APostedBoxDropsTheNextAndAModalWindowOwnsIt) {
  HeadlessHost host;
  WNDCLASS cls;
  cls.lpfnWndProc = Plain;
  cls.lpszClassName = u"ErrorOwnerTest";
  RegisterClass(cls);
  HWND frame = CreateWindowEx(0, u"ErrorOwnerTest", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              0, nullptr);
  ASSERT_NE(frame, nullptr);
  CErrorMessage presenter(frame);
  EXPECT_EQ(presenter.Owner(), frame);
  HWND dialog =
      CreateWindowEx(0, u"ErrorOwnerTest", u"dialog", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, frame, 0, nullptr);
  SetActiveWindow(dialog);
  // A modal dialog disables its frame, and with the frame disabled the owner changes from the
  // frame to the active dialog.
  EnableWindow(frame, false);
  EXPECT_EQ(presenter.Owner(), dialog);

  NestingBox nesting;
  SetSystemMessageBox(&nesting);
  CPostedErrorBoxes posted(presenter);
  nesting.posted = &posted;
  EXPECT_EQ(posted.OnShowErrorMessage(3, nullptr), 1);
  ASSERT_EQ(nesting.texts.size(), 1u) << "the second 0x500 is dropped, not queued";
  EXPECT_FALSE(posted.IsShowing());
  nesting.posted = nullptr;
  // The first box has returned, so this one is shown and brings the count to 2.
  posted.OnShowErrorMessage(9, nullptr);
  EXPECT_EQ(nesting.texts.size(), 2u);
  // The local nesting box must not stay installed after the test body ends.
  SetSystemMessageBox(&box_);
  // The owned dialog goes before its frame, and the class last, since it cannot be unregistered
  // while its windows exist.
  DestroyWindow(dialog);
  DestroyWindow(frame);
  UnregisterClass(u"ErrorOwnerTest");
}

}  // namespace
}  // namespace ost
