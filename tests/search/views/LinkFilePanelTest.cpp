// The File Configuration panel over a document of builder-made NKT files: the rows of the link's
// lists with their looks and times, a gap, another window on top, the buttons' states, "Make"
// while the data-server source is busy, and the panel window's sizes and Esc.
#include "search/views/LinkFilePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/FileDownloadMgr.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "model/document/LinkFileInfo.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "reports/widgets/OnOffLabels.h"
#include "search/engine/LinkFileSearch.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/Labels.h"

namespace ost {
namespace {

constexpr int64_t kBase = 1700000000;

class CApplication : public IDataDocApplication, public ILinkShell {
 public:
  CApplication() {
    SetDataDocApplication(this);
    SetLinkShell(this);
  }
  ~CApplication() override {
    SetLinkShell(nullptr);
    SetDataDocApplication(nullptr);
  }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 0;
  }
  CGCommonDoc* FindTopDataDoc() const override { return top; }
  bool DownloadFailed(CGDataDoc&) override { return busy; }
  CGCommonDoc* top = nullptr;
  bool busy = false;
  std::vector<int> errors;
};

test::NktFileSpec FileSpec(int64_t first, int scans) { return test::PlainRecordingNktFile(kBase, first, scans); }

class LinkFilePanelTest : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    test::SkinWithMasterTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    InstallLinkFileSearch();
    for (int i = 0; i < 3; ++i) {
      const std::string path = dir_.path() + "/" + char('a' + i) + ".nkt";
      ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(FileSpec(i * 10, 10))));
    }
    doc_.NewDocument();
    ASSERT_EQ(doc_.LoadDocument(Path("b.nkt").c_str()), 1);
    doc_.ReloadLinkFiles();
    app_.top = &doc_;
  }
  void TearDown() override {
    UninstallLinkFileSearch();
    test::SkinWithMasterTest::TearDown();
  }
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16(dir_.path() + "/" + name)); }

  test::TempFolder dir_{"linkpanel"};
  CApplication app_;
  CGDataDoc doc_;
};

TEST(LinkRowState, SeveralFilesOneFileMarkOrPlain) {
  EXPECT_EQ(LinkRowState(3, false), 1);
  EXPECT_EQ(LinkRowState(2, true), 1);
  EXPECT_EQ(LinkRowState(1, true), 4);
  EXPECT_EQ(LinkRowState(1, false), 0);
}

// The files before, in and after the link, one row each with its entry's times; an entry of
// three files gives three rows of look 1 with the same times; a gap reads "LACK" without times.
TEST_F(LinkFilePanelTest, EveryFileOfTheLinksListsIsARowAndAGapReadsLack) {
  CGLinkFileManager* link = doc_.GetLinkFileManager();
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(link->GetEntryCount(ELinkGroup::kPrevious), 1);
  ASSERT_EQ(link->GetEntryCount(ELinkGroup::kNext), 1);
  CGLinkFileInfo* three = CreateLinkFileInfo(nullptr, 0);
  for (const char16_t* p : {u"/x/d1.nkt", u"/x/d2.nkt", u"/x/d3.nkt"}) three->AddPath(p, 0);
  three->SetStartTimeParts(kBase + 30, 250);
  three->SetEndTimeParts(kBase + 39, 0);
  link->AddEntry(ELinkGroup::kNext, three);
  CGLinkFileInfo* gap = CreateLinkFileInfo(nullptr, 0);
  gap->AddPath(u"/x/gap.nkt", 0);
  link->AddEntry(ELinkGroup::kNext, gap);

  std::unique_ptr<CGLinkFileRoot> root(CGLinkFileRoot::Create(nullptr, nullptr));
  root->OnNotify(kLinkPanelRefresh, &doc_);
  EXPECT_EQ(root->GetDocument(), &doc_);
  CGSkSBoolLabelLine* names = root->GetNameColumn();
  ASSERT_EQ(root->GetSheet()->GetRowCount(), 7);
  CGSkSLabelsEx* starts = root->GetStartColumn();
  CGSkSLabelsEx* stops = root->GetStopColumn();
  CString text;
  names->GetRowText(0, &text);
  EXPECT_EQ(text, u"a.nkt");
  names->GetRowText(1, &text);
  EXPECT_EQ(text, u"b.nkt");
  // The opened file is the link's current one: its name shows the check mark.
  EXPECT_EQ(names->GetItemFlags(1), CG_BOOL_LABEL_CHECK);
  names->GetRowText(2, &text);
  EXPECT_EQ(text, u"c.nkt");
  EXPECT_EQ(names->GetItemFlags(2), 0u);
  for (int row = 3; row < 6; ++row) {
    SCOPED_TRACE(row);
    names->GetRowText(row, &text);
    EXPECT_EQ(text, CString(u"d") + CString(char16_t(u'0' + row - 2)) + u".nkt");
    EXPECT_EQ(names->GetItemFlags(row), 1u);
    EXPECT_EQ(starts->GetRowKind(row), 1);
    EXPECT_EQ(stops->GetRowKind(row), 1);
    EXPECT_EQ(starts->GetItemText(row), starts->GetItemText(3));
    EXPECT_FALSE(starts->GetItemText(row).IsEmpty());
    EXPECT_FALSE(stops->GetItemText(row).IsEmpty());
  }
  EXPECT_NE(starts->GetItemText(0), starts->GetItemText(3));
  names->GetRowText(6, &text);
  EXPECT_EQ(text, u"LACK");
  EXPECT_TRUE(starts->GetItemText(6).IsEmpty());
  EXPECT_TRUE(stops->GetItemText(6).IsEmpty());
  CString folder;
  root->GetPathLabel()->GetText(&folder);
  EXPECT_EQ(folder, CString(Utf8ToUtf16(dir_.path())));
  EXPECT_EQ(root->GetButton(kLinkPanelMake)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(root->GetButton(kLinkPanelAll)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(root->GetButton(kLinkPanelPrev)->GetState(),
            doc_.UpdateLinkPreviousCommand() ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);

  // A report window on top: the panel empties and its buttons go dead until a data document
  // is on top again.
  app_.top = nullptr;
  root->OnNotify(kLinkPanelRefresh, nullptr);
  EXPECT_EQ(root->GetDocument(), nullptr);
  EXPECT_EQ(root->GetSheet()->GetRowCount(), 0);
  root->GetPathLabel()->GetText(&folder);
  EXPECT_TRUE(folder.IsEmpty());
  for (int id : {kLinkPanelPrev, kLinkPanelNext, kLinkPanelMake, kLinkPanelAll})
    EXPECT_EQ(root->GetButton(id)->GetState(), CG_STATE_VISIBLE);
  app_.top = &doc_;
  root->OnNotify(kLinkPanelRefresh, &doc_);
  EXPECT_EQ(root->GetSheet()->GetRowCount(), 7);
}

// "Make" while the data-server source is busy: error 40 and nothing changes; otherwise the link
// is searched again and the panel refreshed. "All" joins every file.
TEST_F(LinkFilePanelTest, MakeWhileBusyShowsError40AndAllJoinsEveryFile) {
  std::unique_ptr<CGLinkFileRoot> root(CGLinkFileRoot::Create(nullptr, nullptr));
  root->OnNotify(kLinkPanelRefresh, &doc_);
  const int64_t rows = root->GetSheet()->GetRowCount();
  // A data-server document whose source reports itself busy.
  std::filesystem::create_directories(dir_.path() + "/download");
  doc_.AttachDownloadManager(new CGZRFileDownloadMgr(nullptr, 0, Utf8ToUtf16(dir_.path() + "/download")), 0);
  app_.busy = true;
  root->GetButton(kLinkPanelMake)->FireEvent(2);
  EXPECT_EQ(app_.errors, std::vector<int>{40});
  EXPECT_EQ(root->GetSheet()->GetRowCount(), rows);
  app_.busy = false;
  root->GetButton(kLinkPanelMake)->FireEvent(2);
  EXPECT_EQ(app_.errors.size(), 1u);
  EXPECT_EQ(root->GetSheet()->GetRowCount(), 3);
  root->GetButton(kLinkPanelAll)->FireEvent(2);
  EXPECT_EQ(doc_.GetDataCount(), 30);
}

// The window: made hidden, Esc hides it again and tells the frame; in the Large mode it opens at
// 1182 x 454 but its client is never wider than 1166.
TEST_F(LinkFilePanelTest, TheWindowStartsHiddenEscHidesItAndLargeIsNeverWiderThan1166) {
  HeadlessHost desktop{SIZE{1920, 1080}};
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CGFontSizeType::SetMode(mode);
    CLinkFileDialog panel(nullptr);
    int hidden = 0;
    panel.SetOnHidden([&] { ++hidden; });
    ASSERT_TRUE(panel.Create());
    ASSERT_NE(panel.GetView(), nullptr);
    EXPECT_FALSE(IsWindowVisible(panel.GetSafeHwnd()));
    panel.ShowFor(&doc_);
    desktop.PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(panel.GetSafeHwnd()));
    EXPECT_EQ(panel.GetView()->GetDocument(), &doc_);
    RECT client{};
    GetClientRect(panel.GetSafeHwnd(), &client);
    if (mode == 0) {
      EXPECT_EQ(client.right, 583);
      EXPECT_EQ(client.bottom, 234);
    } else {
      EXPECT_EQ(client.right, 1166);
      EXPECT_EQ(client.bottom, 454);
    }
    // Wider by hand: still held at the limit.
    MoveWindow(panel.GetSafeHwnd(), 0, 0, 3000, 300, true);
    GetClientRect(panel.GetSafeHwnd(), &client);
    EXPECT_EQ(client.right, 1166);
    MoveWindow(panel.GetSafeHwnd(), 0, 0, 100, 100, true);
    GetClientRect(panel.GetSafeHwnd(), &client);
    EXPECT_EQ(client.right, 583);
    EXPECT_EQ(client.bottom, 220);
    SendMessage(panel.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(IsWindowVisible(panel.GetSafeHwnd()));
    EXPECT_NE(panel.GetView(), nullptr);
  }
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
