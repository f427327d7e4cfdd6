// "&About Document..." of a data window runs File Information over the document: OK hands the
// check boxes and the comment to the print parameters and modifies the document, Cancel leaves
// both as they were.
#include <gtest/gtest.h>

#include <memory>

#include "app/documents/ViewerDoc.h"
#include "model/document/DataDoc.h"
#include "panels/FileInfoDlg.h"
#include "tests/screens/settings/ScreenDialogFixture.h"

namespace ost {
namespace {

class FileInformationCommand : public test::ScreenDialogTest {
 protected:
  void TearDown() override {
    SetFileInfoDialogFactory(nullptr);
    ScreenDialogTest::TearDown();
  }
  // The next dialog unticks the File Name box, types a comment and ends with `result`.
  void Answer(int result) {
    SetFileInfoDialogFactory([result] {
      auto dialog = std::make_unique<test::Scripted<CFileInfoDlg>>(nullptr);
      dialog->steps = {[result](auto& d) {
        d.GetInfoRoot()->Widget(FileInfoCheckBoxId(0))->SetValue(0);
        d.SetComment(u"Line 3");
        d.EndDialog(result);
      }};
      return dialog;
    });
  }
};

TEST_F(FileInformationCommand, OkStoresTheItemsAndTheCommentCancelNothing) {
  SPendingDocument pending;
  CViewerDoc doc(pending);
  ASSERT_NE(doc.GetDataDoc(), nullptr);
  SPrintParam& print = doc.GetDataDoc()->GetPrintParam();
  doc.SetModifiedFlag(false);

  Answer(IDCANCEL);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdAboutDocument));
  EXPECT_EQ(print.GetHeaderItemFlags()[0], 1);
  EXPECT_EQ(print.GetText(), u"");
  EXPECT_FALSE(doc.IsModified());

  Answer(IDOK);
  EXPECT_TRUE(doc.OnCmdMsg(kCmdAboutDocument));
  EXPECT_EQ(print.GetHeaderItemFlags()[0], 0);
  EXPECT_EQ(print.GetHeaderItemFlags()[1], 1);
  EXPECT_EQ(print.GetText(), u"Line 3");
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace ost
