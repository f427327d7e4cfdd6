/*
 * Drives the modal dialog that gives each of two display sources a file entry and a group, and
 * checks the text and adapter behind those entries. Sources and documents are handed over before
 * DoModal, and the scripted steps then act on the open dialog. A change in a row's file list
 * reaches the row's group list through a static handler, which the fixture installs and removes.
 * After OK the choice is read back with GetSources, while Cancel leaves the caller's sources as
 * they were. The last tests need no dialog and call the document source code directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "graph/engine/DualDispGroup.h"
#include "screens/settings/GroupAssignment.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Entries.h"

namespace ost {
namespace {

using test::ScreenDialogTest;
using test::Scripted;

// A data document as a source: its files and the groups that exist, with and without channels.
class CSourceDoc : public IDualSourceDoc {
 public:
  CSourceDoc(std::vector<CString> files, std::map<int, bool> groups, int current)
      : files_(std::move(files)), groups_(std::move(groups)), current_(current) {}
  CString GetFolder() const override { return u"/data"; }
  std::vector<CString> GetFileNames() const override { return files_; }
  bool IsDisplayData() const override { return true; }
  bool GetGroupInfo(int group, CString& name, bool& hasChannels) const override {
    auto it = groups_.find(group);
    if (it == groups_.end()) return false;
    name.Format(u"Line %d", group + 1);
    hasChannels = it->second;
    return true;
  }
  int GetCurrentGroupIndex() const override { return current_; }

 private:
  std::vector<CString> files_;
  std::map<int, bool> groups_;
  int current_;
};

// Reads the entries in list order; an empty list gives an empty vector, so tests can compare the
// whole content at once.
std::vector<CString> Items(const CGSkComboBoxEx* list) {
  std::vector<CString> texts;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    CString t;
    list->GetItemText(i, &t);
    texts.push_back(t);
  }
  return texts;
}

// Tests the single bit, as the state can hold other flags beside it.
bool Enabled(const CGPrimitive* e) { return (e->GetState() & CG_STATE_ENABLED) != 0; }

// The superimposed display's file-list handler, as it reaches this dialog's rows.
void FileChosen(CGPrimitive* list, int, void*) { OnDualSourceFileChanged(list); }

class GroupAssignment : public ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    // The handler is static and shared by all rows, so it is set before a dialog opens and cleared
    // in TearDown; otherwise it would stay in force for later tests.
    CGDualDispGroup::SetFirstListHandler(&FileChosen);
  }
  void TearDown() override {
    CGDualDispGroup::SetFirstListHandler(nullptr);
    ScreenDialogTest::TearDown();
  }
  // Groups 3 and 7 (indexes 2 and 6) have channels, group 5 exists without; current group 5.
  CSourceDoc plant_{{u"a.ksd", u"b.ksd", u"c.ksd"}, {{2, true}, {4, false}, {6, true}}, 4};
  CSourceDoc empty_{{u"z.ksd"}, {{0, false}}, 0};
};

TEST_F(GroupAssignment, OpensWithTheSourcesAndOffersTheGroupsThatHaveChannels) {
  // The fields are document, file number and group index. File numbers count from 1 in the order
  // given to SetDocuments, and 0 means no file.
  SDualSource first{&plant_, 1, 6}, second{};
  Scripted<CDistributeGroupDlg> dialog(frame_);
  dialog.SetSources(&first, &second);
  dialog.SetDocuments({&plant_, &empty_});
  RECT placed{};
  CString caption;
  // The step runs inside DoModal while the window exists, so the window rectangle and caption are
  // copied out for the checks that follow the dialog's end.
  dialog.steps = {[&](auto& d) {
    CGDistributeGroupRoot* root = d.GetAssignRoot();
    ASSERT_NE(root, nullptr);
    GetWindowRect(d.GetSafeHwnd(), &placed);
    caption = GetWindowTextString(d.GetSafeHwnd());
    CGDualDispGroup* row0 = root->GetRow(0);
    CGDualDispGroup* row1 = root->GetRow(1);
    ASSERT_TRUE(row0 && row1);
    // Position 0 is "None" and the documents follow, so a list position equals a file number. A
    // document is one entry however many files it has: the three names of the first are shortened
    // to the first and the last.
    const std::vector<CString> files{u"None", u"a.ksd,...,c.ksd", u"z.ksd"};
    EXPECT_EQ(Items(row0->GetFirstList()), files);
    EXPECT_EQ(Items(row1->GetFirstList()), files);
    EXPECT_EQ(row0->GetFirstValue(), 1);
    EXPECT_EQ(Items(row0->GetLastList()), (std::vector<CString>{u"Line 3", u"Line 7"}));
    EXPECT_EQ(row0->GetLastValue(), 6);
    EXPECT_TRUE(Enabled(row0->GetLastList()));
    // {none, 0, -1}: the group list stays empty and disabled.
    EXPECT_EQ(row1->GetFirstValue(), 0);
    EXPECT_EQ(row1->GetLastList()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(row1->GetLastList()));
    d.EndDialog(IDCANCEL);
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(caption, CString(u"Group assignment"));
  EXPECT_EQ(RectWidth(placed), 440);
  EXPECT_EQ(RectHeight(placed), 144);
  // The dialog is centred on its frame: left is 100 + 280 = 380 and top is 80 + 328 = 408.
  EXPECT_EQ(placed.left, 100 + (1000 - 440) / 2);
  EXPECT_EQ(placed.top, 80 + (800 - 144) / 2);
  // Cancel writes nothing.
  EXPECT_EQ(first.document, &plant_);
  EXPECT_EQ(first.groupIndex, 6);
}

TEST_F(GroupAssignment, ChoosingAFileRefillsItsRowAndOkGivesTheChosenSources) {
  SDualSource first{&plant_, 1, 2}, second{};
  Scripted<CDistributeGroupDlg> dialog(frame_);
  dialog.SetSources(&first, &second);
  dialog.SetDocuments({&plant_, &empty_});
  dialog.steps = {[&](auto& d) {
                    CGDistributeGroupRoot* root = d.GetAssignRoot();
                    // Row 1 takes the second document: no group has channels, "Group 01" stands in.
                    CGDualDispGroup* row1 = root->GetRow(1);
                    row1->GetFirstList()->SetValue(2);
                    // The test fires the change event itself after setting the value; this is what
                    // starts the refill of the group list.
                    row1->GetFirstList()->FireEvent(CG_EVENT_VALUE_CHANGED);
                    EXPECT_EQ(Items(row1->GetLastList()), std::vector<CString>{u"Group 01"});
                    EXPECT_EQ(row1->GetLastValue(), 0);
                    EXPECT_TRUE(Enabled(row1->GetLastList()));
                    // Row 0 takes "None": its group list empties and is disabled.
                    CGDualDispGroup* row0 = root->GetRow(0);
                    row0->GetFirstList()->SetValue(0);
                    row0->GetFirstList()->FireEvent(CG_EVENT_VALUE_CHANGED);
                    EXPECT_EQ(row0->GetLastList()->GetItemCount(), 0);
                    EXPECT_FALSE(Enabled(row0->GetLastList()));
                  },
                  [&](auto& d) { d.Click(CGCast<CGPrimitive>(d.GetAssignRoot()->FindById(kAssignOkId))); }};
  ASSERT_EQ(dialog.DoModal(), IDOK);
  dialog.GetSources(&first, &second);
  // "None" comes back as the full empty source, with group index -1, so no group of the earlier
  // document stays behind.
  EXPECT_EQ(first.document, nullptr);
  EXPECT_EQ(first.fileNumber, 0);
  EXPECT_EQ(first.groupIndex, -1);
  EXPECT_EQ(second.document, &empty_);
  EXPECT_EQ(second.fileNumber, 2);
  EXPECT_EQ(second.groupIndex, 0);
}

TEST_F(GroupAssignment, TheCancelButtonKeepsTheSourcesAndFileNumbersOutsideTheListGiveNoDocument) {
  SDualSource first{&plant_, 1, 2}, second{&empty_, 2, 0};
  Scripted<CDistributeGroupDlg> dialog(frame_);
  dialog.SetSources(&first, &second);
  dialog.SetDocuments({&plant_, &empty_});
  dialog.steps = {[&](auto& d) {
    // The row is changed before Cancel, so the checks below show that an altered choice is dropped
    // and not merely that nothing was chosen.
    d.GetAssignRoot()->GetRow(0)->GetFirstList()->SetValue(2);
    d.Click(CGCast<CGPrimitive>(d.GetAssignRoot()->FindById(kAssignCancelId)));
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(first.document, &plant_);
  EXPECT_EQ(first.fileNumber, 1);
  EXPECT_EQ(second.document, &empty_);
  // Number 0 is the "None" entry, and -1 and 3 lie outside the two documents; all three give null.
  // Number 2 is the last valid one.
  EXPECT_EQ(dialog.GetDocument(0), nullptr);
  EXPECT_EQ(dialog.GetDocument(-1), nullptr);
  EXPECT_EQ(dialog.GetDocument(3), nullptr);
  EXPECT_EQ(dialog.GetDocument(2), &empty_);

  // Without a root nothing is written.
  CDistributeGroupDlg unopened(frame_);
  SDualSource kept{&plant_, 1, 6};
  // This dialog was never opened, so it has no rows to read and the group index stays 6. The
  // second source may be null here.
  unopened.GetSources(&kept, nullptr);
  EXPECT_EQ(kept.groupIndex, 6);
}

TEST_F(GroupAssignment, TheLargeModeDoublesThePositionsAndTheWindow) {
  // The mode is global, so it is set before the dialog is built and put back to 0 right after it
  // closes.
  CGFontSizeType::SetMode(1);
  SDualSource first{}, second{};
  Scripted<CDistributeGroupDlg> dialog(frame_);
  dialog.SetSources(&first, &second);
  RECT row1{}, list{}, cancel{}, window{};
  dialog.steps = {[&](auto& d) {
    CGDistributeGroupRoot* root = d.GetAssignRoot();
    root->GetRow(1)->GetRectInRoot(&row1);
    root->GetRow(1)->GetLastList()->GetRectInRoot(&list);
    CGCast<CGPrimitive>(root->FindById(kAssignCancelId))->GetRectInRoot(&cancel);
    GetWindowRect(d.GetSafeHwnd(), &window);
    d.EndDialog(IDOK);
  }};
  dialog.DoModal();
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(row1.left, 40);
  EXPECT_EQ(row1.top, 100);
  EXPECT_EQ(RectWidth(row1), 800);
  EXPECT_EQ(RectHeight(row1), 40);
  // The group list takes the last quarter of the row: it starts 600 into the row and is 200 wide,
  // ending at 840 like the row itself.
  EXPECT_EQ(list.left, 40 + 600);
  EXPECT_EQ(RectWidth(list), 200);
  EXPECT_EQ(cancel.left, 680);
  EXPECT_EQ(cancel.top, 160);
  EXPECT_EQ(RectWidth(window), 880);
  // The width is twice 440, but the height is 274 and not 2 * 144 = 288. This fits a part of 14
  // that does not grow: 2 * 130 + 14.
  EXPECT_EQ(RectHeight(window), 274);
}

}  // namespace
}  // namespace ost

#include "model/document/DualSourceAdapter.h"
#include "tests/screens/settings/ScaleDocument.h"

namespace ost {
namespace {

// Two names are written out in full; from three on, the middle ones are replaced by dots, so four
// files read the same way as three would. No names give an empty text.
TEST(DualSource, FilesTextNamesTheFirstFileOrTheFirstAndTheLast) {
  struct Case {
    std::vector<CString> names;
    const char16_t* text;
  } cases[] = {
      {{}, u""},
      {{u"a.ksd"}, u"a.ksd"},
      {{u"a.ksd", u"b.ksd"}, u"a.ksd, b.ksd"},
      {{u"a.ksd", u"b.ksd", u"c.ksd", u"d.ksd"}, u"a.ksd,...,d.ksd"},
  };
  for (const Case& c : cases) EXPECT_EQ(IDualSourceDoc::DualFilesText(c.names), CString(c.text));
}

TEST(DualSource, TheAdapterAnswersFromTheDataDocument) {
  test::CScaleDocument loaded(2, 10, false);
  // The load is asserted first, because the adapter and all checks below work on the loaded
  // document.
  ASSERT_TRUE(loaded.Loaded());
  CDataDocDualSource source(loaded.Doc());
  EXPECT_EQ(source.GetFolder(), CString(u"/data"));
  EXPECT_EQ(source.GetFileNames(), std::vector<CString>{u"scale.ksd"});
  EXPECT_EQ(source.GetFilesText(), CString(u"scale.ksd"));
  EXPECT_EQ(source.IsDisplayData(), loaded.Doc().IsDisplayData() != 0);
  CString name;
  // Starting from false, the later true shows that GetGroupInfo wrote the flag.
  bool hasChannels = false;
  ASSERT_TRUE(source.GetGroupInfo(0, name, hasChannels));
  EXPECT_TRUE(hasChannels) << "the file's one group holds its channels";
  // Group numbers past the end and below zero are answered with false, so a caller can probe
  // indexes without knowing the range.
  EXPECT_FALSE(source.GetGroupInfo(200, name, hasChannels));
  EXPECT_FALSE(source.GetGroupInfo(-1, name, hasChannels));
  EXPECT_EQ(source.GetCurrentGroupIndex(), 0);
}

}  // namespace
}  // namespace ost
