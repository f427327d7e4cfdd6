// Mark Settings: the record through the controls and back, the type list's order and values, the
// 70-character text, the disabled scope of a mark that may not change, the window's size in both
// font modes, and Enter and Escape in the modal loop.
#include <gtest/gtest.h>

#include <functional>

#include "panels/MarkInfoDialog.h"
#include "platform/window/VirtualKeys.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

// The dialog with steps run inside its modal loop, one posted message each.
class ScriptedMarkDialog : public CMarkInfoDlgEx {
 public:
  using CMarkInfoDlgEx::CMarkInfoDlgEx;
  std::vector<std::function<void(ScriptedMarkDialog&)>> steps;
  RECT window{};

 protected:
  bool OnInitDialog() override {
    const bool focus = CMarkInfoDlgEx::OnInitDialog();
    GetWindowRect(GetSafeHwnd(), &window);
    if (!steps.empty()) PostMessage(GetSafeHwnd(), test::kStepMessage, 0, 0);
    return focus;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message != test::kStepMessage) return false;
    const size_t i = static_cast<size_t>(wParam);
    if (i < steps.size()) {
      steps[i](*this);
      if (i + 1 < steps.size() && GetSafeHwnd()) PostMessage(GetSafeHwnd(), test::kStepMessage, i + 1, 0);
    }
    *result = 0;
    return true;
  }
};

using MarkDialog = test::DialogTest;

TEST_F(MarkDialog, ValuesGoThroughTheControlsAndBack) {
  struct Case {
    bool allGroups;
    int type;
    int time;
    const char16_t* text;
  };
  const Case cases[] = {{true, 2, 0, u""}, {false, 0, 1, u"pump A"}, {true, 1, 1, u"x"}, {false, 3, 0, u"flag"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CMarkInfoDlgEx dialog(frame_, 1);
    SMarkSettings in;
    in.allGroups = c.allGroups;
    in.type = c.type;
    in.showTime = c.time;
    in.text = c.text;
    in.append = false;
    dialog.SetSettings(in);
    int scope = -1;
    dialog.GetMarkRoot()->Control(kMarkScopeId)->GetValue(&scope);
    EXPECT_EQ(scope, c.allGroups ? 0 : 1);
    SMarkSettings out;
    out.append = false;
    dialog.GetSettings(out);
    EXPECT_EQ(out.allGroups, c.allGroups);
    EXPECT_EQ(out.type, c.type);
    EXPECT_EQ(out.showTime, c.time);
    EXPECT_EQ(out.text, CString(c.text));
    EXPECT_FALSE(out.append);  // the dialog leaves the append flag alone
  }
}

// Append Mark hands the dialog the record's defaults (what the document's AppendMark passes):
// "All Groups" chosen, Center as type, Time off, scope and text enabled.
TEST_F(MarkDialog, AppendingShowsAllGroupsCenterAndNoTime) {
  const SMarkSettings defaults;
  CMarkInfoDlgEx dialog(frame_, defaults.append ? 1 : 0);
  dialog.SetSettings(defaults);
  CGMarkInfoRoot* root = dialog.GetMarkRoot();
  int scope = -1, time = -1;
  root->Control(kMarkScopeId)->GetValue(&scope);
  root->Control(kMarkTimeId)->GetValue(&time);
  EXPECT_EQ(scope, 0);
  EXPECT_EQ(time, 0);
  auto* type = CGCast<CGComboBox>(root->Control(kMarkTypeId));
  ASSERT_NE(type, nullptr);
  CString shown;
  type->GetItemText(type->GetSelectedIndex(), &shown);
  EXPECT_EQ(shown, CString(u"Center"));
  EXPECT_EQ(root->Control(kMarkScopeId)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(root->Control(kMarkTextId)->GetState(), CG_STATE_ACTIVE);
}

TEST_F(MarkDialog, TypeListAndTextLimit) {
  CMarkInfoDlgEx dialog(frame_, 1);
  auto* type = CGCast<CGComboBox>(dialog.GetMarkRoot()->Control(kMarkTypeId));
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->GetItemCount(), 4);
  const char16_t* texts[] = {u"Left", u"Center", u"Right", u"Flag"};
  const int values[] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    CString text;
    type->GetItemText(i, &text);
    EXPECT_EQ(text, CString(texts[i]));
    type->SetSelectedIndex(i);
    int value = -1;
    type->GetValue(&value);
    EXPECT_EQ(value, values[i]);
  }
  SMarkSettings in;
  in.text = CString(std::u16string(71, u'm').c_str());
  dialog.SetSettings(in);
  SMarkSettings out;
  dialog.GetSettings(out);
  EXPECT_EQ(out.text.GetLength(), 70);
}

TEST_F(MarkDialog, ScopeAndTextDisabledWhenNotEditable) {
  for (const int editable : {1, 0}) {
    SCOPED_TRACE(editable);
    CMarkInfoDlgEx dialog(frame_, editable);
    CGMarkInfoRoot* root = dialog.GetMarkRoot();
    const uint32_t expected = editable ? CG_STATE_ACTIVE : CG_STATE_VISIBLE;
    EXPECT_EQ(root->Control(kMarkScopeId)->GetState(), expected);
    EXPECT_EQ(root->Control(kMarkTextId)->GetState(), expected);
    EXPECT_EQ(root->Control(kMarkTypeId)->GetState(), CG_STATE_ACTIVE);
    EXPECT_EQ(root->Control(kMarkTimeId)->GetState(), CG_STATE_ACTIVE);
  }
}

TEST_F(MarkDialog, SizedForTheFontModeAndCentred) {
  struct Case {
    int mode;
    SIZE size;
  };
  for (const Case c : {Case{0, {292, 192}}, Case{1, {636, 338}}}) {
    SCOPED_TRACE(c.mode);
    const int kept = CGFontSizeType::GetMode();
    CGFontSizeType::SetMode(c.mode);
    ScriptedMarkDialog dialog(frame_, 1);
    dialog.steps = {[](ScriptedMarkDialog& d) { d.EndDialog(IDCANCEL); }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CGFontSizeType::SetMode(kept);
    EXPECT_EQ(RectWidth(dialog.window), c.size.cx);
    EXPECT_EQ(RectHeight(dialog.window), c.size.cy);
    // Centred over the 800 x 600 frame at (100, 80).
    EXPECT_EQ(dialog.window.left, 100 + (800 - c.size.cx) / 2);
    EXPECT_EQ(dialog.window.top, 80 + (600 - c.size.cy) / 2);
  }
}

TEST_F(MarkDialog, EnterNeedsAnEnabledOkAndEscapeCancels) {
  {
    ScriptedMarkDialog dialog(frame_, 1);
    bool stillOpen = false;
    dialog.steps = {
        [](ScriptedMarkDialog& d) {
          d.GetMarkRoot()->Control(kMarkOkId)->SetState(CG_STATE_VISIBLE);
          SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
        },
        [&stillOpen](ScriptedMarkDialog& d) {
          stillOpen = IsWindow(d.GetSafeHwnd());
          SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
  }
  {
    ScriptedMarkDialog dialog(frame_, 1);
    dialog.steps = {[](ScriptedMarkDialog& d) {
      SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
}

}  // namespace
}  // namespace ost
