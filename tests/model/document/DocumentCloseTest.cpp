// Closing a data document: the downloaded copies of a server document go, and nothing outside
// its download folder; the save question and its answers; the next file of a followed
// recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dataserver/FileDownloadMgr.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/LinkFileInfo.h"
#include "platform/MessageBox.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Registers itself as the process-wide reader opener while it lives. Each Open returns the address
// of the same member whatever the path, and Close does nothing because the opener owns the reader.
class COneReader : public IReaderOpener {
 public:
  COneReader() {
    test::SScriptedFileShape shape;
    // Data numbers 0 to 49: the followed recording test relies on this for its end time and for 50
    // as the next first number.
    shape.dataCount = 50;
    test::ScriptDataFile(reader, shape);
    SetReaderOpener(this);
  }
  // Without this the global pointer would outlive the object it points to.
  ~COneReader() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader; }
  void Close(IFileAccess*) override {}
  CScriptedFileAccess reader;
};

// The fields are script and record in one: answer, closeRequest, next, nextState and nextResult
// are set by a test, the others tell it what the document asked.
class CAskingApplication : public IDataDocApplication {
 public:
  CAskingApplication() { SetDataDocApplication(this); }
  ~CAskingApplication() override { SetDataDocApplication(nullptr); }
  int AskQuestion(const CString&, const CString&, uint32_t type) override {
    ++questions;
    lastType = type;
    return answer;
  }
  bool HasCloseRequest() const override { return closeRequest; }
  int QueryNextServerFile(CGZRFileDownloadMgr&, int64_t afterSeconds, int32_t, SServerFileRecord& record,
                          int& state) override {
    askedAfter = afterSeconds;
    // The record is handed out even when nextResult is a failure, so a test can see that the
    // document goes by the result.
    record = next;
    state = nextState;
    return nextResult;
  }
  int answer = IDNO;
  int questions = 0;
  uint32_t lastType = 0;
  bool closeRequest = false;
  SServerFileRecord next;
  int nextState = kServerNoFile;
  int nextResult = 0;
  // Still -1 means that no query was made.
  int64_t askedAfter = -1;
};

class CHost : public IHostDocument {
 public:
  CString GetPathName() const override { return CString(); }
  void SetPathName(const CString&, bool) override {}
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override {
    ++saves;
    return saveResult;
  }
  bool modified = false;
  bool saveResult = true;
  int saves = 0;
};

// The temporary stream closes at the end of the statement, so the one-byte file is complete when
// Touch returns.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

// Members are destroyed in reverse order: the opener and the application unregister before the
// folder object goes. A document local to a test body is gone before either of them.
class DocumentClose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    root_ = folder_.path();
    fs::create_directories(root_ / "download");
    for (const char* name : {"a.nkt", "a.nkt.vkt", "a.nkt.lkt", "b.nkt", "b.nkt.vkt"}) Touch(root_ / "download" / name);
    for (const char* name : {"outside.nkt", "outside.nkt.vkt", "outside.nkt.lkt"}) Touch(root_ / name);
    // The target comes first: download/link.nkt points to outside.nkt one level up.
    fs::create_symlink(root_ / "outside.nkt", root_ / "download" / "link.nkt");
  }
  // Returns a temporary; a c_str() taken from it holds until the end of the full expression, long
  // enough for the calls here.
  std::u16string Path(const fs::path& p) const { return p.u16string(); }

  test::TempFolder folder_{"close"};
  fs::path root_;
  CAskingApplication app_;
  COneReader opener_;
};

TEST_F(DocumentClose, AServerDocumentDeletesOnlyItsLoadedDownloadedCopies) {
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path(root_ / "download" / "a.nkt").c_str()), 1);
  // The folder given to the manager is the boundary that CloseDocument must respect when it
  // deletes.
  doc.AttachDownloadManager(new CGZRFileDownloadMgr(nullptr, 0, Path(root_ / "download")), 0);
  CGLinkFileManager* link = doc.GetLinkFileManager();
  ASSERT_NE(link, nullptr);
  // Members: one not loaded, one whose path leaves the folder, a link in the folder to a file
  // outside it (the link itself is a downloaded copy and goes, its target stays).
  auto member = [&](const fs::path& path, int loaded) {
    // Created without a parent; AppendPendingMember below puts it into the link manager. The path
    // flag 1 makes this the path that GetPath(-1) finds.
    CGLinkFileInfo* info = CreateLinkFileInfo(nullptr, 0);
    info->AddPath(Path(path).c_str(), 1);
    info->SetLoaded(loaded);
    link->AppendPendingMember(info);
  };
  member(root_ / "download" / "b.nkt", 0);
  // As text this path begins with the download folder, yet it resolves to root_/outside.nkt. A
  // plain prefix comparison would delete the outside files.
  member(root_ / "download" / ".." / "outside.nkt", 1);
  member(root_ / "download" / "link.nkt", 1);
  EXPECT_EQ(doc.CloseDocument(), 1);

  for (const char* gone : {"a.nkt", "a.nkt.vkt", "a.nkt.lkt", "link.nkt"}) {
    // symlink_status looks at the link itself. A plain exists follows it and would miss a link
    // left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "download" / gone))) << gone;
  }
  for (const char* kept : {"b.nkt", "b.nkt.vkt"}) EXPECT_TRUE(fs::exists(root_ / "download" / kept)) << kept;
  for (const char* kept : {"outside.nkt", "outside.nkt.vkt", "outside.nkt.lkt"}) {
    EXPECT_TRUE(fs::exists(root_ / kept)) << kept;
  }
}

// Same file and folder as in the test before, but no download manager is attached, so the copies
// stay.
TEST_F(DocumentClose, ADocumentFromDiskDeletesNothing) {
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path(root_ / "download" / "a.nkt").c_str()), 1);
  EXPECT_EQ(doc.CloseDocument(), 1);
  for (const char* kept : {"a.nkt", "a.nkt.vkt", "a.nkt.lkt"}) EXPECT_TRUE(fs::exists(root_ / "download" / kept));
}

TEST_F(DocumentClose, TheSaveQuestionAndItsAnswers) {
  const struct {
    bool modified, logging, closeRequest;
    int answer;
    bool saveResult;
    int result, questions, saves;
  } cases[] = {
      {false, false, false, IDYES, true, 1, 0, 0},  // not modified
      {true, true, false, IDYES, true, 1, 0, 0},    // one file still being recorded: no question
      {true, false, false, IDNO, true, 1, 1, 0},   {true, false, false, IDCANCEL, true, 0, 1, 0},
      {true, false, false, IDYES, true, 1, 1, 1},  {true, false, false, IDYES, false, 0, 1, 1},
      {true, false, true, IDNO, true, 1, 1, 0},
  };
  // Host and document are new for each row, while app_ is shared by the rows and needs its counter
  // set back.
  for (const auto& c : cases) {
    CHost host;
    host.modified = c.modified;
    host.saveResult = c.saveResult;
    CGDataDoc doc(nullptr, 0, &host);
    doc.NewDocument();
    ASSERT_EQ(doc.LoadDocument(Path(root_ / "download" / "a.nkt").c_str()), 1);
    doc.GetFileBlockManager()->GetFirstBlock()->SetLoggingFlag(c.logging);
    // True for the unmodified first row as well: the recording state and the modified flag are
    // separate conditions for the question.
    EXPECT_EQ(doc.NeedsSavePrompt(), !c.logging);
    app_.answer = c.answer;
    app_.closeRequest = c.closeRequest;
    app_.questions = 0;
    // The answer is 0 after Cancel and after a Yes whose save fails, and 1 in the other rows.
    EXPECT_EQ(doc.SaveModified(), c.result) << c.answer;
    EXPECT_EQ(app_.questions, c.questions);
    EXPECT_EQ(host.saves, c.saves);
    if (c.questions) {
      // The low four bits of a message box type hold its button set. With a close request pending
      // the box has no Cancel.
      EXPECT_EQ(app_.lastType & 0xF, c.closeRequest ? MB_YESNO : MB_YESNOCANCEL);
    }
  }
}

TEST_F(DocumentClose, TheNextFileOfAFollowedRecording) {
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Path(root_ / "download" / "a.nkt").c_str()), 1);
  EXPECT_EQ(doc.AppendNextDownloadedFile(), 0);  // no download manager: no server document
  auto* manager = new CGZRFileDownloadMgr(nullptr, 0, Path(root_ / "download"));
  // The second argument 1 marks the recording as still running, which shows up as the logging flag
  // of the first block.
  doc.AttachDownloadManager(manager, 1);
  EXPECT_EQ(doc.GetFileBlockManager()->GetFirstBlock()->GetLoggingFlag(), 1);
  CGLinkFileManager* link = doc.GetLinkFileManager();

  app_.nextState = kServerNoFile;
  EXPECT_EQ(doc.AppendNextDownloadedFile(), 0);
  EXPECT_EQ(manager->GetDownloadKind(), kDSDownloadNotAvailable);
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kPending), 0);
  EXPECT_EQ(app_.askedAfter, 1700000049);  // the end of the opened file

  // A failing result outweighs the state: although the state says a file was returned, no member
  // is appended.
  app_.nextResult = -999;
  app_.nextState = kServerFileReturned;
  EXPECT_EQ(doc.AppendNextDownloadedFile(), 0);
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kPending), 0);

  app_.nextResult = 0;
  app_.next.firstDataNumber = 50;
  app_.next.dataCount = 20;
  app_.next.startSeconds = 1700000050;
  app_.next.startFraction = 0.25;
  app_.next.path = Path(root_ / "download" / "b.nkt").c_str();
  EXPECT_EQ(doc.AppendNextDownloadedFile(), 1);
  ASSERT_EQ(link->GetEntryCount(ELinkGroup::kPending), 1);
  const auto* info = CGCast<CGLinkFileInfo>(link->GetGroup(ELinkGroup::kPending)->GetFirstChild());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetFirstDataNumber(), 50);
  // First number 50 plus 20 data, less one, gives 69.
  EXPECT_EQ(info->GetLastDataNumber(), 69);
  EXPECT_EQ(info->GetStillRecording(), 1);
  EXPECT_EQ(info->GetSourceKind(), kLinkSourceServer);
  EXPECT_DOUBLE_EQ(info->GetStartTime(), 1700000050.25);
}

// A member's paths: the flagged one, its file name, the first path shared, too long refused.
TEST(LinkFileInfo, PathsOfAMember) {
  // No parent owns the info, so the test must delete it itself.
  std::unique_ptr<CGLinkFileInfo> info(CreateLinkFileInfo(nullptr, 0));
  // Index -1 asks for the flagged path, null while there is none.
  EXPECT_EQ(info->GetPath(-1), nullptr);
  info->AddPath(u"/d/one.nkt", 0);
  info->AddPath(u"/d/two.nkt", 0);
  EXPECT_EQ(info->GetPath(-1), nullptr);  // no path flagged
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, \x7F and "ee" would become the single unit 0x7FEE.
  info->AddPath(
      u"/d/sub/thr"
      u"\x7F"
      u"ee.NKT",
      1);
  EXPECT_EQ(CString(info->GetPath(-1)), CString(u"/d/sub/thr"
                                                u"\x7F"
                                                u"ee.NKT"));
  // The file name drops the part from U+007F up to the extension, and the extension keeps its
  // case. GetPath above returns the path whole.
  EXPECT_EQ(info->GetFileName(2), CString(u"thr.NKT"));
  EXPECT_EQ(info->GetFileName(0), CString(u"one.nkt"));
  EXPECT_EQ(info->GetPath(3), nullptr);
  EXPECT_EQ(info->GetPathFlag(2), 1);
  EXPECT_EQ(info->GetPathFlag(7), 0);
  // A slash and 259 letters make 260 units, which is refused: null comes back and the count stays
  // 3.
  EXPECT_EQ(info->AddPath((u"/" + std::u16string(259, u'p')).c_str(), 0), nullptr);
  EXPECT_EQ(info->GetChildCount(), 3);

  std::unique_ptr<CGLinkFileInfo> other(CreateLinkFileInfo(nullptr, 0));
  other->AddPath(u"/d/two.nkt", 1);
  // The shared path is the second one of info and the first of other, so a match is not limited to
  // the first path of info.
  EXPECT_TRUE(info->SharesFirstPath(*other));
  std::unique_ptr<CGLinkFileInfo> cased(CreateLinkFileInfo(nullptr, 0));
  cased->AddPath(u"/d/TWO.nkt", 1);
  EXPECT_FALSE(info->SharesFirstPath(*cased));  // paths compare unit for unit
  EXPECT_EQ(info->GetContinuationNumber(), -1);
  EXPECT_EQ(info->GetDataKind(), -1);
}

}  // namespace
}  // namespace ost
