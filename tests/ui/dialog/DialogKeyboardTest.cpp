// The keyboard in a dialog: Tab and Shift+Tab over a root of mixed controls (a check box, a
// text field, a disabled check box, a hidden button, a radio group, push buttons) in the order
// of the root's elements, past the disabled and the hidden ones and through the field's own
// in-place edit; Space switches a check box and presses a button, Enter presses a focused push
// button and otherwise the dialog's default, the arrows move inside the radio group; and the
// focus mark shows only around the control holding the focus once the keyboard moved it. The row
// of tabs is one stop before its current page's controls: the arrows choose a tab, and Ctrl+Tab
// and Ctrl+Shift+Tab switch the page from anywhere, past a disabled page. A date field's three
// parts are stops and its drop-down button one more: Up and Down move the date by a day, Space
// opens the month calendar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/Button.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/GroupBox.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Root.h"
#include "ui/framework/TextEntry.h"

namespace ost {
namespace {

using test::DialogTest;
using test::ScriptedDialog;

constexpr COLORREF kBack = RGB(230, 230, 230);
enum : int {
  kCheck = 1,
  kField,
  kOffCheck,
  kHidden,
  kRadios,
  kApply,
  kOk,
  kTabs,
  kPageCheck,
  kPageButton,
  kCalendar,
  kYear,
  kMonth,
  kDay,
  kRadio0 = 50,
  kRadio1,
  kRadio2
};

struct Counts {
  int applies = 0;
  int checkChanges = 0;
  int radioChanges = 0;
};

void Count(CGPrimitive*, int, void* data) { ++**static_cast<int**>(data); }
void CountOn(CGPrimitive* element, int code, int* counter) { element->AddEventHandler(code, &Count, sizeof counter, &counter); }
void EndWithOk(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDOK); }

// The controls, in their Tab order: check (20, 20), field, a disabled check, a hidden button,
// the radio group (its second button selected, its third disabled), Apply (20, 130), OK, then
// three tabs (20, 165): a check box on the first page, a button on the second, the third
// disabled; a date field (20, 255) set to 2024-02-28.
CGRoot* BuildMixedRoot(Counts& counts) {
  auto* root = new CGRoot(CGRootMaster::GetInstance(), 0, CG_STATE_ACTIVE, 1, kBack, nullptr, 1);
  auto* check = new CGTogIconButton(root, kCheck, CG_STATE_ACTIVE, 20, 20, 16, 16, 0, 0, 12, u"", 0, 0, 0, 0, 0);
  CountOn(check, CG_EVENT_VALUE_CHANGED, &counts.checkChanges);
  const CGTextEditStyle style{1, RGB(0, 0, 0), RGB(255, 255, 255), CG_ALIGN_LEFT, 12};
  new CGText(root, kField, CG_STATE_ACTIVE, 60, 20, 120, 20, style, u"", 32);
  new CGTogIconButton(root, kOffCheck, CG_STATE_VISIBLE, 20, 50, 16, 16, 0, 0, 12, u"", 0, 0, 0, 0, 0);
  new CGPushButton(root, kHidden, CG_STATE_ENABLED, 60, 50, 60, 20, 12, u"Hidden");
  auto* radios = new CGRadioBox(root, kRadios, CG_STATE_ACTIVE, 20, 80, 240, 30, 0, 0, kBack, 0, 0, 1);
  CountOn(radios, CG_EVENT_VALUE_CHANGED, &counts.radioChanges);
  for (int i = 0; i < 3; ++i)
    new CGRadioIconButton(radios, kRadio0 + i, i == 2 ? CG_STATE_VISIBLE : CG_STATE_ACTIVE, 10 + 80 * i, 5, 60, 20,
                          RGB(0, 0, 0), 12, u"radio", 0, 0, 0, 0, 0);
  auto* apply = new CGPushButton(root, kApply, CG_STATE_ACTIVE, 20, 130, 80, 24, 12, u"Apply");
  CountOn(apply, CG_EVENT_CLICKED, &counts.applies);
  auto* ok = new CGPushButton(root, kOk, CG_STATE_ACTIVE, 120, 130, 80, 24, 12, u"OK");
  ok->AddEventHandler(CG_EVENT_CLICKED, &EndWithOk);
  auto* tabs = new CGPageController(root, kTabs, CG_STATE_ACTIVE, 20, 165, 260, 80, 0, 1, kBack, 0);
  const char16_t* captions[3] = {u"One", u"Two", u"Three"};
  CGGroup* content[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto* page = new CGTabPage(tabs, 0, i == 2 ? CG_STATE_VISIBLE : CG_STATE_ACTIVE, 60, 12, CString(captions[i]));
    content[i] = new CGGroup(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBack);
  }
  new CGTogIconButton(content[0], kPageCheck, CG_STATE_ACTIVE, 10, 10, 16, 16, 0, 0, 12, u"", 0, 0, 0, 0, 0);
  new CGPushButton(content[1], kPageButton, CG_STATE_ACTIVE, 10, 10, 80, 24, 12, u"Page");
  tabs->SetValue(0);
  auto* date = new CGCalendar(root, kCalendar, CG_STATE_ACTIVE, 20, 255, 140, 20, 1, 16, 12);
  date->SetDate(2024, 2, 28);
  return root;
}

int FocusId(const CGRoot* root) {
  const CGPrimitive* focus = root ? root->GetFocusElement() : nullptr;
  if (!focus) return 0;
  // The date field's parts have no ids of their own.
  if (const auto* date = CGCast<CGCalendar>(focus->GetParent())) {
    if (focus == date->GetYearField()) return kYear;
    if (focus == date->GetMonthField()) return kMonth;
    if (focus == date->GetDayField()) return kDay;
  }
  return focus->GetId();
}

// The pixel of the dialog's client area.
COLORREF PixelAt(const HeadlessHost& desktop, HWND hwnd, int x, int y) {
  cairo_surface_t* s = desktop.Capture(hwnd);
  if (!s) return CLR_INVALID;
  cairo_surface_flush(s);
  const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s));
  const uint32_t v = row[x];
  cairo_surface_destroy(s);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

TEST_F(DialogTest, TabVisitsEveryUsableControlInOrderAndShiftTabGoesBack) {
  ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
  Counts counts;
  CGRoot* root = nullptr;
  dialog.init = [&](ScriptedDialog& d) {
    root = BuildMixedRoot(counts);
    d.AttachRoot(root);
    d.SetClientSize(300, 300);
  };
  // Each row: the keys of one step, then the control that holds the focus and the page shown.
  struct Row {
    std::vector<int> keys;
    int focus;
    int page;
  };
  const std::vector<Row> rows = {
      {{VK_TAB}, kCheck, 0},
      {{VK_TAB}, kField, 0},                      // the field's edit opens
      {{VK_TAB}, kRadio1, 0},                     // from the edit, past the disabled check and the hidden button
      {{VK_TAB}, kApply, 0},                      // one stop for the radio group
      {{VK_TAB}, kOk, 0},
      {{VK_TAB}, kTabs, 0},                       // the row of tabs
      {{VK_TAB}, kPageCheck, 0},                  // then the current page's controls
      {{VK_CONTROL, VK_TAB}, kTabs, 1},           // the next page; the focus leaves the page hidden
      {{VK_TAB}, kPageButton, 1},
      {{VK_TAB}, kYear, 1},                       // the date's parts, each opening its edit
      {{VK_TAB}, kMonth, 1},
      {{VK_TAB}, kDay, 1},
      {{VK_TAB}, kCalendar, 1},                   // then its drop-down button
      {{VK_TAB}, kCheck, 1},                      // wraps
      {{VK_CONTROL, VK_TAB}, kCheck, 0},          // from anywhere, past the disabled page, wrapping
      {{VK_SHIFT, VK_TAB}, kCalendar, 0},         // and back
      {{VK_SHIFT, VK_TAB}, kDay, 0},
      {{VK_SHIFT, VK_TAB}, kMonth, 0},
      {{VK_SHIFT, VK_TAB}, kYear, 0},
      {{VK_SHIFT, VK_TAB}, kPageCheck, 0},        // the current page's last control
      {{VK_SHIFT, VK_TAB}, kTabs, 0},
      {{VK_RIGHT}, kTabs, 1},                     // the arrows choose a tab
      {{VK_RIGHT}, kTabs, 1},                     // not the disabled one, and not around
      {{VK_CONTROL, VK_SHIFT, VK_TAB}, kTabs, 0},
      {{VK_RIGHT}, kTabs, 1},
      {{VK_LEFT}, kTabs, 0},
      {{VK_SHIFT, VK_TAB}, kOk, 0},
      {{VK_SHIFT, VK_TAB}, kApply, 0},
      {{VK_SHIFT, VK_TAB}, kRadio1, 0},
      {{VK_SHIFT, VK_TAB}, kField, 0},
      {{VK_SHIFT, VK_TAB}, kCheck, 0},            // out of the edit backwards
      {{VK_TAB}, kField, 0},
      {{VK_CONTROL, VK_TAB}, kField, 1},          // from inside the edit, which ends
      {{VK_TAB}, kRadio1, 1},                     // and Tab goes on from the field
  };
  std::vector<int> seen, pages;
  dialog.steps.push_back([&](ScriptedDialog& d) { UpdateWindow(d.GetSafeHwnd()); });
  for (const Row& r : rows) {
    dialog.steps.push_back([&](ScriptedDialog&) {
      if (r.keys.size() == 1) {
        desktop_.PressKey(r.keys[0]);
      } else if (r.keys.size() == 2) {
        desktop_.PressKeys({r.keys[0], r.keys[1]});
      } else {
        desktop_.PressKeys({r.keys[0], r.keys[1], r.keys[2]});
      }
      // Input comes after posted messages: handled here before the focus is read.
      desktop_.PumpUntilIdle();
      seen.push_back(FocusId(root));
      int page = -1;
      if (auto* tabs = CGCast<CGPrimitive>(root->FindById(kTabs))) tabs->GetValue(&page);
      pages.push_back(page);
    });
  }
  dialog.steps.push_back([&](ScriptedDialog& d) { d.EndDialog(IDCANCEL); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  std::vector<int> expected, expectedPages;
  for (const Row& r : rows) {
    expected.push_back(r.focus);
    expectedPages.push_back(r.page);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(pages, expectedPages);
  EXPECT_EQ(dialog.oks, 0) << "Tab never ends the dialog";
  delete root;
}

// A root kept for the next dialog (as the stock keeps them) starts there without a focus: the
// first Tab goes to the first control again, and no mark shows before it.
TEST_F(DialogTest, ARootHostedAgainStartsWithoutTheLastDialogsFocus) {
  Counts counts;
  CGRoot* root = BuildMixedRoot(counts);
  std::vector<int> firstTabs;
  COLORREF markAtOpen[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
    dialog.init = [&](ScriptedDialog& d) {
      d.AttachRoot(root);
      d.SetClientSize(300, 300);
    };
    dialog.steps = {[&](ScriptedDialog& d) {
                      UpdateWindow(d.GetSafeHwnd());
                      markAtOpen[run] = PixelAt(desktop_, d.GetSafeHwnd(), 18, 18);
                      desktop_.PressKey(VK_TAB);
                      desktop_.PumpUntilIdle();
                      firstTabs.push_back(FocusId(root));
                    },
                    [&](ScriptedDialog& d) { d.EndDialog(IDCANCEL); }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    dialog.AttachRoot(nullptr);
  }
  EXPECT_EQ(firstTabs, (std::vector<int>{kCheck, kCheck}));
  EXPECT_EQ(markAtOpen[0], kBack);
  EXPECT_EQ(markAtOpen[1], kBack) << "the last dialog's mark is not shown again";
  delete root;
}

TEST_F(DialogTest, SpaceEnterAndTheArrowsActOnTheFocusedControlAndTheMarkFollowsTheFocus) {
  ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
  Counts counts;
  CGRoot* root = nullptr;
  dialog.init = [&](ScriptedDialog& d) {
    root = BuildMixedRoot(counts);
    d.AttachRoot(root);
    d.SetClientSize(300, 300);
  };
  HWND hwnd = nullptr;
  int clickedValue = -1, checkValue = -1, radio = -1;
  std::vector<int> focusAfterArrows;
  COLORREF markBeforeKeys = 0, markOnCheck = 0, markAfterLeaving = 0;
  int appliesBySpace = 0, appliesByEnter = 0, oksBeforeDefault = -1;
  auto value = [&](int id) {
    int v = -1;
    if (auto* e = CGCast<CGPrimitive>(root->FindById(id))) e->GetValue(&v);
    return v;
  };
  dialog.steps = {
      [&](ScriptedDialog& d) {
        hwnd = d.GetSafeHwnd();
        UpdateWindow(hwnd);
        // A click on the check box takes the focus quietly: no mark before the keyboard is used.
        POINT p{25, 25};
        ClientToScreen(hwnd, &p);
        desktop_.Click(p);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        clickedValue = value(kCheck);
        markBeforeKeys = PixelAt(desktop_, hwnd, 18, 18);
        desktop_.PressKey(VK_SPACE);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        checkValue = value(kCheck);
        // Tab and back: the keyboard moved the focus, the check box shows the mark.
        desktop_.PressKeys({VK_SHIFT, VK_TAB});
        desktop_.PressKey(VK_TAB);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        markOnCheck = PixelAt(desktop_, hwnd, 18, 18);
        desktop_.PressKey(VK_TAB);  // the field
        desktop_.PressKey(VK_TAB);  // the radio group
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        markAfterLeaving = PixelAt(desktop_, hwnd, 18, 18);
        desktop_.PressKey(VK_RIGHT);  // past the disabled third button to the first
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        focusAfterArrows.push_back(FocusId(root));
        desktop_.PressKey(VK_LEFT);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        focusAfterArrows.push_back(FocusId(root));
        desktop_.PressKey(VK_UP);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        focusAfterArrows.push_back(FocusId(root));
        radio = value(kRadios);
        desktop_.PressKey(VK_TAB);
        desktop_.PressKey(VK_SPACE);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        appliesBySpace = counts.applies;
        desktop_.PressKey(VK_RETURN);
        desktop_.PumpUntilIdle();
      },
      [&](ScriptedDialog&) {
        appliesByEnter = counts.applies;
        oksBeforeDefault = dialog.oks;
        // On the check box Enter is the dialog's default: OK.
        desktop_.PressKeys({VK_SHIFT, VK_TAB});
        desktop_.PressKeys({VK_SHIFT, VK_TAB});
        desktop_.PressKeys({VK_SHIFT, VK_TAB});
        desktop_.PressKey(VK_RETURN);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(markBeforeKeys, kBack) << "a click shows no mark";
  EXPECT_EQ(clickedValue, 1) << "the click ticked the check box";
  EXPECT_EQ(checkValue, 0) << "Space cleared the focused check box";
  EXPECT_EQ(counts.checkChanges, 2);
  EXPECT_EQ(markOnCheck, RGB(0, 0, 0)) << "the keyboard's focus shows its dotted mark";
  EXPECT_EQ(markAfterLeaving, kBack) << "the mark leaves with the focus";
  EXPECT_EQ(focusAfterArrows, (std::vector<int>{kRadio0, kRadio1, kRadio0}));
  EXPECT_EQ(radio, 0) << "the arrows select as they move";
  EXPECT_EQ(counts.radioChanges, 3);
  EXPECT_EQ(appliesBySpace, 1) << "Space presses the focused button";
  EXPECT_EQ(appliesByEnter, 2) << "Enter presses the focused push button";
  EXPECT_EQ(oksBeforeDefault, 0);
  EXPECT_EQ(dialog.oks, 1) << "Enter elsewhere runs the default";
  delete root;
}

// The date field's button, reached by Shift+Tab from the start (the root's last stop): Up moves
// the date a day on (into the leap day), Down twice a day back each, each told as a change, and
// Space opens the month calendar as a click on the button does.
TEST_F(DialogTest, ADateFieldsButtonStepsTheDateByADayAndSpaceOpensTheMonthCalendar) {
  ScriptedDialog dialog(DLG_GROUP_ASSIGNMENT, frame_);
  Counts counts;
  CGRoot* root = nullptr;
  int dateChanges = 0;
  dialog.init = [&](ScriptedDialog& d) {
    root = BuildMixedRoot(counts);
    CountOn(CGCast<CGPrimitive>(root->FindById(kCalendar)), CG_EVENT_VALUE_CHANGED, &dateChanges);
    d.AttachRoot(root);
    d.SetClientSize(300, 300);
  };
  int focus = 0;
  bool open = false;
  std::vector<std::vector<int>> dates;
  auto date = [&] {
    int y = 0, m = 0, d = 0;
    if (auto* c = CGCast<CGCalendar>(root->FindById(kCalendar))) c->GetDate(&y, &m, &d);
    dates.push_back({y, m, d});
  };
  dialog.steps = {
      [&](ScriptedDialog& d) {
        UpdateWindow(d.GetSafeHwnd());
        desktop_.PressKeys({VK_SHIFT, VK_TAB});
        desktop_.PumpUntilIdle();
        focus = FocusId(root);
        desktop_.PressKey(VK_UP);
        desktop_.PumpUntilIdle();
        date();
        desktop_.PressKey(VK_DOWN);
        desktop_.PressKey(VK_DOWN);
        desktop_.PumpUntilIdle();
        date();
        desktop_.PressKey(VK_SPACE);
        desktop_.PumpUntilIdle();
        open = root->GetCalendar() && root->GetCalendar()->IsOpen();
      },
      [&](ScriptedDialog& d) { d.EndDialog(IDCANCEL); }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(focus, kCalendar);
  EXPECT_EQ(dates, (std::vector<std::vector<int>>{{2024, 2, 29}, {2024, 2, 27}}));
  EXPECT_EQ(dateChanges, 3);
  EXPECT_TRUE(open) << "Space opens the month calendar";
  EXPECT_EQ(dialog.oks, 0);
  delete root;
}

}  // namespace
}  // namespace ost
