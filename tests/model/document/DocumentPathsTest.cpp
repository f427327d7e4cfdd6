// The paths of a data document: how they are stored, compared and refused, and saving the
// display settings and the link under a new name.
#include <gtest/gtest.h>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/FileDialog.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

class CRecordingApplication : public IDataDocApplication {
 public:
  // Registers itself for the object's lifetime, so error codes raised by a document end up in
  // codes. The destructor clears the registration, because the pointer would otherwise outlive the
  // object.
  CRecordingApplication() { SetDataDocApplication(this); }
  ~CRecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

class CHost : public IHostDocument {
 public:
  CString GetPathName() const override { return shown; }
  void SetPathName(const CString& path, bool) override { shown = path; }
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t* path) override {
    saved.push_back(path);
    return true;
  }
  CString shown;
  bool modified = true;
  std::vector<CString> saved;
};

// Hands the same scripted reader to each Open. The reader is a member and not allocated per call,
// so Close has nothing to release.
class COneReader : public IReaderOpener {
 public:
  COneReader() {
    test::SScriptedFileShape shape;
    shape.dataCount = 20;
    shape.intervalMs = 0;  // a file that states no interval
    test::ScriptDataFile(reader, shape);
    SetReaderOpener(this);
  }
  ~COneReader() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader; }
  void Close(IFileAccess*) override {}
  CScriptedFileAccess reader;
};

// Replaces the settings write with a chosen result, so SaveDocument's handling of success (1) and
// failure (0) can be tested without touching the disk.
class CSettingsDoc : public CGDataDoc {
 public:
  using CGDataDoc::CGDataDoc;
  int SaveSettingsFile(const char16_t*) override { return result; }
  int result = 1;
};

// The documents are locals of the test bodies, so they are destroyed before these members
// unregister themselves and go away.
class DocumentPaths : public ::testing::Test {
 protected:
  CRecordingApplication app_;
  COneReader opener_;
  CHost host_;
};

TEST_F(DocumentPaths, StoredComparedAndRefused) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(u"/plant/line 1/Boiler.nkt"), 1);
  EXPECT_EQ(doc.GetFullPath(), CString(u"/plant/line 1/Boiler.nkt"));
  EXPECT_EQ(host_.shown, CString(u"/plant/line 1/Boiler.nkt"));
  EXPECT_EQ(doc.GetFolder(), CString(u"/plant/line 1"));  // without its separator
  EXPECT_TRUE(doc.IsSamePath(u"/plant/line 1/Boiler.nkt"));
  EXPECT_FALSE(doc.IsSamePath(u"/plant/line 1/boiler.nkt"));  // paths compare unit for unit
  // A null path is answered with false, even though the document has a path.
  EXPECT_FALSE(doc.IsSamePath(nullptr));

  // A path too long for its 260-unit field is refused, never cut.
  const std::u16string tooLong = u"/" + std::u16string(259, u'x');
  // 1 + 259 = 260 units, and the terminator would make 261, one more than the field holds. The
  // earlier path must survive.
  doc.SetDisplayPath(tooLong.c_str());
  EXPECT_EQ(doc.GetFullPath(), CString(u"/plant/line 1/Boiler.nkt"));
  // 1 + 258 = 259 units plus the terminator fill the 260-unit field exactly, so this is the
  // longest path accepted.
  const std::u16string longest = u"/" + std::u16string(258, u'y');
  doc.SetDisplayPath(longest.c_str());
  EXPECT_EQ(doc.GetFullPath(), CString(longest.c_str()));

  // An interval of 0 never divides: divisions take 1 ms.
  EXPECT_EQ(doc.GetSamplingIntervalMs(), 0);
  // The result is in seconds: 1 ms is 0.001, while the plain getter still reports the stored 0.
  EXPECT_EQ(doc.GetSamplingIntervalForDivision(), 0.001);
}

TEST_F(DocumentPaths, SavingTheSettingsReportsAFailedWrite) {
  CSettingsDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(u"/plant/a.nkt"), 1);
  // Set again after the load, so the cleared flag below can only come from the save.
  host_.modified = true;
  EXPECT_EQ(doc.SaveDocument(u"/plant/a.nkt"), 1);
  EXPECT_FALSE(host_.modified);
  EXPECT_TRUE(app_.codes.empty());
  doc.result = 0;
  host_.modified = true;
  EXPECT_EQ(doc.SaveDocument(u"/plant/a.nkt"), 0);
  // After a failed write the document must still count as modified, or the unsaved changes would
  // look saved.
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(app_.codes, std::vector<int>{kErrorCannotWrite});

  // A document of another program's file (with a host name) writes nothing.
  CSettingsDoc hosted(nullptr, 0, &host_, 0, u"Integration");
  hosted.NewDocument();
  ASSERT_EQ(hosted.LoadDocument(u"/plant/a.nkt"), 1);
  // This document's result is still 1, so the 0 comes from SaveDocument and not from a failed
  // settings write.
  EXPECT_EQ(hosted.SaveDocument(u"/plant/a.nkt"), 0);
}

TEST_F(DocumentPaths, SaveLinkFileAsProposesAndTakesTheName) {
  CGDataDoc doc(nullptr, 0, &host_);
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(u"/plant/a.nkt"), 1);
  {
    CScriptedSaveFileDialog dialog(false, CString());
    SetSystemSaveFileDialog(&dialog);
    EXPECT_EQ(doc.SaveLinkFileAs(), 0);
    // The dialog is a local of this block, so the global pointer to it must be cleared before the
    // block ends.
    SetSystemSaveFileDialog(nullptr);
    ASSERT_EQ(dialog.requests.size(), 1u);
    const SSaveFileRequest& r = dialog.requests[0];
    EXPECT_EQ(r.proposedName.Left(7), CString(u"/plant/"));
    EXPECT_EQ(r.proposedName.Right(4), CString(u".lkt"));
    EXPECT_NE(r.flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_TRUE(host_.saved.empty());
  }
  {
    CScriptedSaveFileDialog dialog(true, CString(u"/links/mine.txt"));
    SetSystemSaveFileDialog(&dialog);
    EXPECT_EQ(doc.SaveLinkFileAs(), 1);
    SetSystemSaveFileDialog(nullptr);
    ASSERT_EQ(host_.saved.size(), 1u);
    // The extension is appended, not exchanged: "mine.txt" becomes "mine.txt.lkt".
    EXPECT_EQ(host_.saved[0], CString(u"/links/mine.txt.lkt"));
    EXPECT_EQ(doc.GetLinkFilePath(), CString(u"/links/mine.txt.lkt"));
  }
  {
    const std::u16string tooLong = u"/" + std::u16string(256, u'z');  // 261 units with ".lkt"
    CScriptedSaveFileDialog dialog(true, CString(tooLong.c_str()));
    SetSystemSaveFileDialog(&dialog);
    EXPECT_EQ(doc.SaveLinkFileAs(), 0);
    SetSystemSaveFileDialog(nullptr);
    // Still the one save from the block before: the name is refused before DoSave is reached, and
    // the link path keeps its last good value.
    EXPECT_EQ(host_.saved.size(), 1u);
    EXPECT_EQ(doc.GetLinkFilePath(), CString(u"/links/mine.txt.lkt"));
  }
}

// Activation makes the document current once and tells both repeaters' screens; the second
// one redraws.
TEST(DocumentActivation, TellsTheRepeatersOnce) {
  struct CScreen : CGRoot {
    CScreen() : CGRoot(nullptr, 0, CG_STATE_ACTIVE, nullptr, 0) {}
    void OnNotify(int code, void* data) override { notes.push_back({code, data}); }
    void Redraw() override { ++redraws; }
    std::vector<std::pair<int, void*>> notes;
    int redraws = 0;
  } first, second;
  // Declared after the screens and so destroyed before them, while the screens its repeaters were
  // given still exist.
  CGDataDoc doc;
  new CGRepeater(&doc, kRepeaterFirstId, &first);
  new CGRepeater(&doc, kRepeaterSecondId, &second);
  int data = 0;
  doc.Activate(&data);
  doc.Activate(&data);  // already current: nothing more
  EXPECT_EQ(CGCommonDoc::GetCurrentDocument(), &doc);
  EXPECT_EQ(CGCommonDoc::GetActivationData(), &data);
  ASSERT_EQ(first.notes.size(), 1u);
  EXPECT_EQ(first.notes[0].first, 4);
  // The notification carries the document itself; the pointer passed to Activate is kept apart, as
  // the activation data.
  EXPECT_EQ(first.notes[0].second, static_cast<void*>(&doc));
  EXPECT_EQ(second.notes.size(), 1u);
  EXPECT_EQ(second.redraws, 1);
  EXPECT_EQ(first.redraws, 0);
  doc.Deactivate();
  EXPECT_EQ(CGCommonDoc::GetCurrentDocument(), nullptr);
  EXPECT_EQ(CGCommonDoc::GetActivationData(), nullptr);
  // One note from the activation and one from Deactivate; the repeated Activate added none.
  EXPECT_EQ(first.notes.size(), 2u);
}

}  // namespace
}  // namespace ost
