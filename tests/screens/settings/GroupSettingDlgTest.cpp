// The Display Group Setting dialog run by the data document's command through its host: OK
// without a page change keeps the shown page's edits, every way to cancel leaves the document's
// settings record byte-equal, Enter is OK, Scale Calc fills the rows from the document's data,
// the root lives on in the stock with its sheet layout kept, and a golden image of the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "model/document/Groups.h"
#include "model/params/LayoutParams.h"
#include "platform/window/VirtualKeys.h"
#include "settings/SettingFile.h"
#include "screens/settings/DisplaySettingGadgets.h"
#include "screens/settings/GroupSettingDlg.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/ScaleDocument.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/TempFolder.h"
#include "ui/dialog/ChannelSelect.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::ScreenDialogTest;
using test::Scripted;
using Steps = std::vector<std::function<void(Scripted<CGroupSettingDlg>&)>>;

// The viewer's host as far as the command needs it: the dialog made over the test's frame, run
// with the test's steps.
class Host : public IDataDocCommandHost {
 public:
  IGroupSettingDialog* CreateGroupSettingDialog(CGDataDoc& doc, int nameMode, int) override {
    auto* dialog = new Scripted<CGroupSettingDlg>(frame, nameMode);
    dialog->steps = steps;
    ReadGroupSettingDialog(*dialog, doc);
    ++made;
    return dialog;
  }
  HWND frame = nullptr;
  Steps steps;
  int made = 0;
};

// Channel c's sample at scan s: c * 100 + s mod 1000 (16-bit samples).
double Sample(int channel, int64_t scan, int) { return channel * 100.0 + static_cast<double>(scan % 1000); }

class GroupSettingDialog : public ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(doc_.Loaded());
    CGGroupDataManager* groups = doc_.Doc().GetGroupDataManager();
    ASSERT_NE(groups, nullptr);
    // Three named groups with channels, the others as the document made them.
    const char16_t* names[] = {u"Boiler", u"Pumps", u"Feed"};
    for (int g = 0; g < 3; ++g) {
      groups->GetGroup(g)->SetName(names[g]);
      for (int p = 0; p < 2; ++p) groups->GetGroup(g)->GetChannelSetting(p)->BindToChannel((g + p) % 4);
    }
    host_.frame = frame_;
    SetDataDocCommandHost(&host_);
  }
  void TearDown() override {
    SetDataDocCommandHost(nullptr);
    ScreenDialogTest::TearDown();
  }
  std::vector<uint8_t> SettingsRecord() {
    CSettingFile file;
    doc_.Doc().FillSettingsFile(file);
    return file.SaveBytes(file.Kind());
  }
  CGZRGroupData* Group(int g) { return doc_.Doc().GetGroupDataManager()->GetGroup(g); }
  static CGPrimitive* Element(Scripted<CGroupSettingDlg>& d, int id) {
    return CGCast<CGPrimitive>(d.GetGroupRoot()->FindById(id));
  }
  static void SwitchTo(Scripted<CGroupSettingDlg>& d, int g) {
    CGPageController* pages = d.GetGroupRoot()->Pages();
    pages->SelectPage(pages->GetPage(g));
  }
  // Page 3 and page 7 edited: a scale, a name, a show flag.
  static void EditTwoPages(Scripted<CGroupSettingDlg>& d) {
    for (int g : {3, 7}) {
      SwitchTo(d, g);
      CGGroupSettingRoot* root = d.GetGroupRoot();
      root->Sheet()->Column(kIdScaleMax)->SetRowDouble(0, 1234);
      root->NameField()->SetEditText(CString(u"Edited"));
    }
    SwitchTo(d, 1);
  }

  test::CScaleDocument doc_{4, 10, false, &Sample};
  Host host_;
};

TEST_F(GroupSettingDialog, OkWithoutAPageChangeKeepsTheShownPagesEdits) {
  CString caption;
  host_.steps = {[&](auto& d) {
    caption = GetWindowTextString(d.GetSafeHwnd());
    CGGroupSettingRoot* root = d.GetGroupRoot();
    EXPECT_EQ(root->Pages()->GetCurrentIndex(), 0);
    root->Sheet()->Column(kIdScaleMin)->SetRowDouble(1, -40);
    root->NameField()->SetEditText(CString(u"Renamed"));
    d.Click(Element(d, kGroupOkId));
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  EXPECT_EQ(host_.made, 1);
  EXPECT_EQ(caption, CString(u"Display Group Setting"));
  EXPECT_EQ(Group(0)->GetName(), CString(u"Renamed"));
  EXPECT_DOUBLE_EQ(Group(0)->GetChannelSetting(1)->GetScaleLow(), -40);
  EXPECT_EQ(Group(1)->GetName(), CString(u"Pumps"));
  EXPECT_EQ(doc_.Doc().GetCurrentGroupIndex(), 0);
}

// Every way to IDCANCEL drops the edits of pages 3 and 7: the document's settings record stays
// byte for byte as it was.
TEST_F(GroupSettingDialog, CancelEscapeAndTheCloseBoxLeaveTheSettingsRecordByteEqual) {
  const struct {
    const char* name;
    std::function<void(Scripted<CGroupSettingDlg>&)> end;
  } cases[] = {
      {"Cancel button", [](auto& d) { d.Click(Element(d, kGroupCancelId)); }},
      {"Escape", [](auto& d) { SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close box", [](auto& d) { SendMessage(d.GetSafeHwnd(), WM_CLOSE, 0, 0); }},
  };
  const std::vector<uint8_t> before = SettingsRecord();
  ASSERT_FALSE(before.empty());
  for (const auto& c : cases) {
    bool edited = false;
    host_.steps = {[&](auto& d) {
                     EditTwoPages(d);
                     edited = d.GetEdits().names[3] == CString(u"Edited") &&
                              d.GetEdits().Places(7)[0].scaleMax == 1234;
                   },
                   c.end};
    doc_.Doc().ShowDisplayGroupSetting();
    EXPECT_TRUE(edited) << c.name;
    EXPECT_TRUE(SettingsRecord() == before) << c.name;
  }
  EXPECT_EQ(host_.made, 3);
}

// Enter ends the dialog as OK does: the page shown is stored, and the edits of other pages come
// along; a name still open in its edit control is committed first.
TEST_F(GroupSettingDialog, EnterIsOk) {
  host_.steps = {[&](auto& d) {
    EditTwoPages(d);
    d.GetGroupRoot()->NameField()->SetEditText(CString(u"Shown"));
    SendMessage(d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  EXPECT_EQ(Group(1)->GetName(), CString(u"Shown"));
  EXPECT_EQ(Group(3)->GetName(), CString(u"Edited"));
  EXPECT_DOUBLE_EQ(Group(7)->GetChannelSetting(0)->GetScaleHigh(), 1234);
  EXPECT_EQ(doc_.Doc().GetCurrentGroupIndex(), 1);
}

// The IDOK command (a default button's) with the name still open in its edit control: the typed
// text is committed and stored.
TEST_F(GroupSettingDialog, OkCommitsANameStillBeingTyped) {
  bool editing = false;
  host_.steps = {[&](auto& d) {
                   d.Click(d.GetGroupRoot()->NameField());
                   HWND edit = GetFocus();
                   editing = edit && edit != d.GetSafeHwnd();
                   if (editing) SetWindowText(edit, u"Typed");
                 },
                 [](auto& d) { SendMessage(d.GetSafeHwnd(), WM_COMMAND, IDOK, 0); }};
  doc_.Doc().ShowDisplayGroupSetting();
  EXPECT_TRUE(editing);
  EXPECT_EQ(Group(0)->GetName(), CString(u"Typed"));
}

// Scale Calc takes the selected rows' channels over the document's data; the Select Channel
// dialog of a channel cell gets the placeable channels and "None".
class ScriptedChannelSelect : public IChannelSelectDialog {
 public:
  int Run(SChannelSelectRequest& request) override {
    seen = request;
    request.selection = answer;
    return IDOK;
  }
  SChannelSelectRequest seen;
  int answer = -1;
};

TEST_F(GroupSettingDialog, ScaleCalcFillsTheSelectedRowsFromTheData) {
  ScriptedChannelSelect select;
  select.answer = 3;
  SetChannelSelectDialog(&select);
  int chosen = -2;
  double low0 = 0, high0 = 0, low1 = 0, high1 = 0, low2 = 0;
  host_.steps = {[&](auto& d) {
    CGZRDisplaySetting* sheet = d.GetGroupRoot()->Sheet();
    chosen = CGGroupSettingRoot::SelectChannel(sheet->GetChannelCount(), sheet->GetChannelTable(), 0);
    sheet->Column(kIdScaleMin)->SetRowDouble(2, 7);
    sheet->SetSelection(1, 0);
    d.Click(Element(d, kGroupScaleCalcId));
    CSheetScaleRows rows(*sheet);
    low0 = rows.GetRowScaleMin(0);
    high0 = rows.GetRowScaleMax(0);
    low1 = rows.GetRowScaleMin(1);
    high1 = rows.GetRowScaleMax(1);
    low2 = rows.GetRowScaleMin(2);
    d.EndDialog(IDCANCEL);
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  SetChannelSelectDialog(nullptr);
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(select.seen.indexes, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(select.seen.noneText, CString(u"None"));
  EXPECT_EQ(select.seen.noneState, CH_SELECT_NONE_SHOWN | CH_SELECT_NONE_ENABLED);
  // Group 0 holds channels 0 and 1 in rows 0 and 1; row 2 was not selected.
  double lower = 0, upper = 0;
  ASSERT_TRUE(doc_.VisitRange(0, lower, upper));
  EXPECT_DOUBLE_EQ(low0, lower);
  EXPECT_DOUBLE_EQ(high0, upper);
  ASSERT_TRUE(doc_.VisitRange(1, lower, upper));
  EXPECT_DOUBLE_EQ(low1, lower);
  EXPECT_DOUBLE_EQ(high1, upper);
  EXPECT_DOUBLE_EQ(low2, 7);
}

// The root goes back to the stock and comes out again for the next dialog; Paste starts
// disabled at every opening; the sheet's column widths are kept under "Group Setting".
TEST_F(GroupSettingDialog, TheRootIsParkedBetweenOpeningsWithItsSheetLayout) {
  CGGroupSettingRoot* first = nullptr;
  CGGroupSettingRoot* second = nullptr;
  uint32_t pasteState = 0;
  host_.steps = {[&](auto& d) {
    first = d.GetGroupRoot();
    d.GetGroupRoot()->OnCopy();
    d.EndDialog(IDCANCEL);
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  SSheetDispParamInfo kept;
  EXPECT_TRUE(GetSheetDispParamManager().GetSheetLayout(u"Group Setting", kept));
  host_.steps = {[&](auto& d) {
    second = d.GetGroupRoot();
    pasteState = Element(d, kGroupPasteId)->GetState();
    d.EndDialog(IDCANCEL);
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  EXPECT_EQ(first, second);
  EXPECT_EQ(pasteState, CG_STATE_VISIBLE);
  EXPECT_EQ(second->GetCopyCount(), kGroupSettingPlaces);
}

// In the Large font size mode the window takes the root's Large frame, 1770 x 930.
TEST_F(GroupSettingDialog, TheLargeModeSizesTheWindowToTheLargeFrame) {
  CGFontSizeType::SetMode(1);
  RECT placed{};
  host_.steps = {[&](auto& d) {
    GetWindowRect(d.GetSafeHwnd(), &placed);
    d.EndDialog(IDCANCEL);
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(RectWidth(placed), 1770);
  EXPECT_EQ(RectHeight(placed), 930);
}

// The dialog as it opens on group 1 (Normal font mode), against
// tests/screens/settings/golden/group_setting_normal.png (OST_WRITE_GOLDEN=1 writes it).
TEST_F(GroupSettingDialog, GoldenImage) {
  test::TempFolder folder{"group_setting_golden"};
  const std::string actual = folder.path() + "/group_setting_normal.png";
  bool written = false;
  RECT placed{};
  doc_.Doc().GetGroupDataManager()->SetCurrentGroupIndex(1);
  CGApplySkinStyle(CGSkinStyleKind::light);
  ApplyDisplaySettingSheetIconStyle(kLightDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(kLightDisplaySettingIconStyle);
  host_.steps = {[&](auto& d) {
    GetWindowRect(d.GetSafeHwnd(), &placed);
    InvalidateRect(d.GetSafeHwnd(), nullptr, true);
    UpdateWindow(d.GetSafeHwnd());
    desktop_.PumpUntilIdle();
    written = desktop_.WritePng(d.GetSafeHwnd(), actual);
    d.EndDialog(IDCANCEL);
  }};
  doc_.Doc().ShowDisplayGroupSetting();
  // The styles' bitmaps belong to this test's caches, which go with it.
  CGGetDisplaySettingStyleRecord()->Reset();
  CGResetWidgetSkins();
  EXPECT_EQ(RectWidth(placed), 920);
  EXPECT_EQ(RectHeight(placed), 680);
  EXPECT_EQ(placed.left, 100 + (1000 - 920) / 2);
  ASSERT_TRUE(written);
  const std::string golden = test::SourceDir() + "/tests/screens/settings/golden/group_setting_normal.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, actual, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 40);
}

// The root is destroyed as soon as a calculation with a progress window returns, while the
// window may still poll it: the destructor waits until the window has let go.
TEST(GroupSettingRootProgress, ARootDestroyedWhileItsProgressWindowPollsWaits) {
  test::CScaleDocument doc(2, 600000, true, &Sample);
  ASSERT_TRUE(doc.Loaded());
  test::FakeProgressDialog dialog;
  const int indexes[] = {0, 1};
  double lower[2] = {}, upper[2] = {};
  for (int run = 0; run < 3; ++run) {
    auto* root = new CGGroupSettingRoot(nullptr);
    root->ScaleCalc().CalcChannelRanges(2, doc.Doc().GetDataCount(), indexes, lower, upper, doc.Channels());
    delete root;
  }
  EXPECT_TRUE(dialog.WaitAllClosed());
  EXPECT_EQ(dialog.DialogCount(), 3);
  double low = 0, high = 0;
  ASSERT_TRUE(doc.VisitRange(1, low, high));
  EXPECT_DOUBLE_EQ(lower[1], low);
  EXPECT_DOUBLE_EQ(upper[1], high);
}

}  // namespace
}  // namespace ost
