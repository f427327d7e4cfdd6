// Documents opened through the main frame that carry more than their data: a file the reader
// found damaged, and files of one batch that share a batch group.
#include <gtest/gtest.h>

#include <functional>

#include "app/startup/CommandLine.h"
#include "app/startup/CopyDataRecords.h"
#include "app/frame/MainFrame.h"
#include "app/startup/SingleInstance.h"
#include "app/documents/ViewerDoc.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

CString U(const std::string& s) { return CString(Utf8ToUtf16(s)); }

class FrameDocumentState : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
    SetSystemMessageBox(&box_);
    ASSERT_TRUE(frame_.Create(RECT{0, 0, 1200, 720}));
  }
  void TearDown() override { SetSystemMessageBox(nullptr); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_.path() + "/" + name;
    EXPECT_TRUE(test::WriteFile(path.c_str(), bytes));
    return path;
  }
  std::vector<int> BoxNumbers() const {
    std::vector<int> numbers;
    for (const auto& b : box_.Boxes()) numbers.push_back(std::stoi(Utf16ToUtf8(b.text.Mid(1, 4).c_str())));
    return numbers;
  }
  RecordingMessageBox box_{IDOK};
  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"docstate"};
  HeadlessHost host_{SIZE{1280, 800}};
  CMainFrame frame_;
};

// A block whose body fails its check makes the reader report the file damaged (status 1): the
// document opens and stays, and the abnormal-status warning (76, shown as W3178) comes once.
TEST_F(FrameDocumentState, ADamagedFileWarnsOnceAndItsDocumentStays) {
  const std::string sound = Write("sound.tsd", test::BuildNktFile(test::SampleDisplayFile()));
  const test::NktFileSpec spec = test::SampleDisplayFile();
  std::vector<test::BlockSpec> blocks = test::NktFileBlocks(spec);
  // The start and stop information's body CRC is spoilt, at whatever depth the block lies.
  bool marked = false;
  std::function<void(std::vector<test::BlockSpec>&)> mark = [&](std::vector<test::BlockSpec>& level) {
    for (test::BlockSpec& b : level) {
      if (b.id == kNktStartStopInfoBlockId) b.badBodyCrc = marked = true;
      mark(b.children);
    }
  };
  mark(blocks);
  ASSERT_TRUE(marked);
  const std::string damaged = Write("damaged.tsd", test::BuildNktFile(spec, blocks));

  ASSERT_EQ(frame_.OpenDocumentFile(U(sound)), EOpenResult::kOpened);
  EXPECT_TRUE(box_.Boxes().empty()) << "a sound file warns of nothing";
  ASSERT_EQ(frame_.OpenDocumentFile(U(damaged)), EOpenResult::kOpened);
  ASSERT_EQ(box_.Boxes().size(), 1u);
  EXPECT_EQ(box_.Boxes()[0].text.Left(6), CString(u"W3178\n"));
  EXPECT_NE(box_.Boxes()[0].text.Find(u"File status is abnormal."), -1);
  EXPECT_EQ(frame_.LastPostedError(), -1) << "a warning, not a failed open";
  ASSERT_EQ(frame_.DocumentCount(), 2u) << "the document is kept";
  EXPECT_EQ(frame_.DataDocuments()[1]->GetDataDoc()->GetFileBlockManager()->GetFileStatus(), 1);
  EXPECT_EQ(frame_.DataDocuments()[1]->GetDataDoc()->GetDataCount(), 3600);
}

// Two files of one recording and batch in one folder share one batch group; it is given up
// only when the second of their documents closes, whichever closes first.
TEST_F(FrameDocumentState, ABatchGroupLivesUntilItsSecondDocumentCloses) {
  for (const bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst ? "first closes first" : "second closes first");
    const std::string a = Write("part1.tsd", test::BuildNktFile(test::NktBatchPartFile(test::SampleDisplayFile(), 0)));
    const std::string b = Write("part2.tsd", test::BuildNktFile(test::NktBatchPartFile(test::SampleDisplayFile(), 1)));
    // Beside them, a batch of another recording and a file of a third recording signed
    // file by file.
    test::NktFileSpec otherRecording = test::NktBatchPartFile(test::SampleDisplayFile(), 2);
    otherRecording.startStop->guid = test::SampleGuid(10);
    test::NktFileSpec noBatch = test::SampleDisplayFile();
    noBatch.startStop->guid = test::SampleGuid(11);
    const std::string other = Write("other.tsd", test::BuildNktFile(otherRecording));
    const std::string plain = Write("plain.tsd", test::BuildNktFile(noBatch));
    CGBatchGroupMgr& batches = *GetDataDocApplication().GetBatchGroupMgr();

    ASSERT_EQ(frame_.OpenDocumentFile(U(a)), EOpenResult::kOpened);
    ASSERT_EQ(frame_.OpenDocumentFile(U(other)), EOpenResult::kOpened);
    ASSERT_EQ(frame_.OpenDocumentFile(U(plain)), EOpenResult::kOpened);
    ASSERT_EQ(frame_.OpenDocumentFile(U(b)), EOpenResult::kOpened);
    const SBatchKey key = frame_.DataDocuments()[0]->GetDataDoc()->GetBatchKey();
    ASSERT_FALSE(key.folder.IsEmpty());
    EXPECT_TRUE(BatchKeysEqual(key, frame_.DataDocuments()[3]->GetDataDoc()->GetBatchKey()));
    EXPECT_EQ(batches.GetChildCount(), 2) << "a group for each recording's batch";
    CGBatchGroup* group = batches.FindGroup(key);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetFileCount(), 2);
    EXPECT_EQ(group->GetFile(0)->GetPath(), ResolvePath(U(a)));
    EXPECT_EQ(group->GetFile(1)->GetPath(), ResolvePath(U(b)));
    // The documents' command host answers the batch's paths; a document of no batch has none.
    std::vector<CString> paths;
    ASSERT_TRUE(GetDataDocCommandHost().GetBatchMemberPaths(*frame_.DataDocuments()[3]->GetDataDoc(), paths));
    EXPECT_EQ(paths, (std::vector<CString>{ResolvePath(U(a)), ResolvePath(U(b))}));
    paths.clear();
    EXPECT_FALSE(GetDataDocCommandHost().GetBatchMemberPaths(*frame_.DataDocuments()[2]->GetDataDoc(), paths));
    EXPECT_TRUE(paths.empty());

    frame_.CloseDocument(firstClosesFirst ? 0 : 3);
    EXPECT_EQ(batches.FindGroup(key), group) << "the other part keeps the group";
    EXPECT_EQ(group->GetFileCount(), 2);
    frame_.CloseDocument(firstClosesFirst ? 2 : 0);  // the remaining part
    EXPECT_EQ(batches.FindGroup(key), nullptr) << "the other documents are not of the batch";
    EXPECT_EQ(batches.GetChildCount(), 1);
    while (frame_.DocumentCount() > 0) frame_.CloseDocument(0);
    EXPECT_EQ(batches.GetChildCount(), 0);
  }
}

// The link search, recording the documents whose links it was asked to search.
class CRecordingSearch : public ILinkSearch {
 public:
  CRecordingSearch() { SetLinkSearch(this); }
  ~CRecordingSearch() override { SetLinkSearch(nullptr); }
  int Search(CGDataDoc& doc, CGLinkFileManager&) override {
    const CString path = doc.GetPathName();
    searched.push_back(path.Mid(path.ReverseFind(u'/') + 1));
    return 0;
  }
  std::vector<CString> searched;
};

// A 1060 record with the link-all flag links every file of the new document's link, but only
// when the record added a document: a file already open is activated and left as it is.
TEST_F(FrameDocumentState, LinkAllFollowsOnlyAnAddedDocument) {
  const std::string a = Write("a.tsd", test::BuildNktFile(test::SampleDisplayFile()));
  const std::string b = Write("b.tsd", test::BuildNktFile(test::SampleDisplayFile()));
  const std::string broken = Write("broken.tsd", {'n', 'o', 'n', 'e'});
  CRecordingSearch search;
  auto send = [&](const std::string& path, int linkAll) {
    SOpenFileRecord record;
    record.path = U(path);
    record.linkAll = linkAll;
    return DispatchViewerMessage(frame_, {kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)});
  };
  struct Step {
    const std::string& path;
    int linkAll;
    int answer;
    size_t documents;
    std::vector<CString> searched;
  };
  const Step steps[] = {
      {a, 0, 1, 1, {}},                                  // added, no flag
      {a, 1, 1, 1, {}},                                  // the flag, but already open
      {b, 1, 1, 2, {u"b.tsd"}},                          // added with the flag: its link
      {b, 1, 1, 2, {u"b.tsd"}},                          // again: open already
      {dir_.path() + "/none.tsd", 1, 0, 2, {u"b.tsd"}},  // no such file: refused
      {broken, 1, 1, 2, {u"b.tsd"}},                     // the open fails
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.path + " link-all " + std::to_string(step.linkAll));
    EXPECT_EQ(send(step.path, step.linkAll), step.answer);
    EXPECT_EQ(frame_.DocumentCount(), step.documents);
    EXPECT_EQ(search.searched, step.searched);
  }
}

}  // namespace
}  // namespace ost
