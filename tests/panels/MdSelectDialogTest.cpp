// The "AI Model" dialog and the analysis status column: the model files a folder lists (any case
// of ".admf", 32-character names but not 33, name order), the mark of the current name, the
// choices and closing in the modal loop, the fixed width, and the status texts by value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/lang/LangStrings.h"
#include "panels/MdSelectDialog.h"
#include "platform/TextCodec.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SelectScreen.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

class SteppedModels : public CMdSelectDialog {
 public:
  SteppedModels(HWND owner, const std::string& folder, const CString& current, std::function<void(SteppedModels&)> step)
      : CMdSelectDialog(owner, folder, current), step_(std::move(step)) {}

 protected:
  bool OnInitDialog() override {
    CMdSelectDialog::OnInitDialog();
    PostMessage(GetSafeHwnd(), test::kStepMessage, 0, 0);
    return true;
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != test::kStepMessage) return CMdSelectDialog::OnMessage(message, wParam, lParam, result);
    step_(*this);
    *result = 0;
    return true;
  }

 private:
  std::function<void(SteppedModels&)> step_;
};

std::string U8(const CString& s) { return Utf16ToUtf8(s.str()); }

class MdSelect : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    for (const std::string& name : {std::string("B.ADMF"), std::string("A.admf"), std::string("C.txt"),
                                    std::string(32, 'x') + ".admf", std::string(33, 'y') + ".admf"})
      std::ofstream(dir_.path() + "/" + name) << "ADMF tags=1\n";
    std::filesystem::create_directory(dir_.path() + "/D.admf");  // a folder is no model
  }
  std::string Folder() const { return dir_.path() + "/"; }
  test::TempFolder dir_{"models"};
};

TEST_F(MdSelect, TheFolderListsItsModelFilesInNameOrder) {
  const std::vector<CString> names = ListModelFiles(Folder());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(U8(names[0]), "A");
  EXPECT_EQ(U8(names[1]), "B");
  EXPECT_EQ(U8(names[2]), std::string(32, 'x'));
  EXPECT_EQ(ListModelFiles(Folder(), 1).size(), 1u);
  EXPECT_TRUE(ListModelFiles(Folder() + "missing/").empty());
  EXPECT_TRUE(ListModelFiles("").empty());
}

TEST_F(MdSelect, TheCurrentNameIsMarkedAndAClickChooses) {
  struct Case {
    const char16_t* current;
    int marked;  // -1 None, -2 nothing, else the model index
    int click;   // -1 None, -2 close the window, else the model index
    int result;
    const char* chosen;
  };
  const Case cases[] = {
      {u"B", 1, 0, IDOK, "A"},
      {u"", -1, 1, IDOK, "B"},
      {u"unknown", -2, -1, IDOK, ""},
      {u"A", 0, -2, IDCANCEL, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(CString(c.current)));
    int marked = -3;
    SteppedModels dialog(frame_, Folder(), CString(c.current), [&](SteppedModels& d) {
      CGMdSelectRoot* root = d.GetSelectRoot();
      ASSERT_NE(root, nullptr);
      ASSERT_EQ(root->GetModelCount(), 3);
      marked = root->GetNoneItem()->IsSelected() ? -1 : -2;
      for (int i = 0; i < 3; ++i)
        if (root->GetModelItem(i)->IsSelected()) marked = marked == -2 ? i : 99;
      if (c.click == -2) {
        SendMessage(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
      } else if (c.click == -1) {
        root->GetNoneItem()->FireEvent(CG_EVENT_CLICKED);
      } else {
        // A press released outside first puts the mark back, then the click chooses.
        root->GetModelItem(c.click)->FireEvent(CG_EVENT_VALUE_CHANGED);
        root->GetModelItem(c.click)->FireEvent(CG_EVENT_CLICKED);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(U8(dialog.GetSelection()), c.chosen);
  }
}

TEST_F(MdSelect, OnlyTheHeightChanges) {
  for (int mode : {0, 1}) {
    CGFontSizeType::SetMode(mode);
    MINMAXINFO limits{};
    SteppedModels dialog(frame_, Folder(), CString(), [&](SteppedModels& d) {
      SendMessage(d.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
      d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    const int k = mode ? 2 : 1;
    EXPECT_EQ(limits.ptMinTrackSize.x, 413 * k);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 413 * k);
    EXPECT_EQ(limits.ptMinTrackSize.y, 198 * k);
    EXPECT_EQ(limits.ptMaxTrackSize.y, 768 * k);
  }
  CGFontSizeType::SetMode(0);
}

TEST_F(MdSelect, TheStatusColumnShowsTheTextOfItsValue) {
  auto* sheet = new CGSkSheet(CGRootMaster::GetInstance(), 0, CG_STATE_ACTIVE, 0, 0, 400, 120, 1, 16, 3, 16);
  auto* column = new CGSAnaLabelValues(sheet, 12, 32999);
  column->SetValueTexts(AnalysisStatusTexts());
  const struct {
    int value;
    unsigned text;  // 0: none
  } cases[] = {{101, 32994}, {1, 32991}, {100, 32993}, {3, 33050}, {4, 33051}, {5, 0}, {2, 32992}};
  for (const auto& c : cases) {
    column->SetRowValue(1, c.value);
    CString text;
    column->GetRowText(1, &text);
    EXPECT_EQ(text, c.text ? LoadLangString(c.text) : CString()) << c.value;
    int value = -1;
    column->GetRowValue(1, &value);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(U8(LoadLangString(32994)), "Analysis error (The number of learning tags is small)");
  // A row equal to the row count is ignored.
  column->SetRowValue(3, 1);
  int value = -7;
  column->GetRowValue(3, &value);
  EXPECT_EQ(value, -7);
  column->SetRowCount(5);
  column->SetRowValue(4, 2);
  column->GetRowValue(4, &value);
  EXPECT_EQ(value, 2);
  delete sheet;
}

}  // namespace
}  // namespace ost
