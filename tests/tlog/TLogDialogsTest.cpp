/*
 * Runs the Convert Data and File Information commands from start to end, with scripted dialogs
 * over a document held in memory and real output files in a temporary folder. A command reaches
 * the document through FakePort, gets its dialogs from factory_ and reports to RecordingApp, so a
 * test checks the document, the recorded calls and the folder afterwards. The application, the
 * dialog factory, the save dialog, the control factory and the fault hook are installed through
 * global setters. Each has to be in place before the command runs and taken out again before the
 * object behind it is used no more.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/document/DocumentPorts.h"
#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "tlog/TLogCommands.h"
#include "tlog/TLogConvertDialog.h"
#include "tlog/TLogFileInfoDialog.h"
#include "tests/tlog/TLogConvertSource.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using test::Scripted;

// The application as the commands see it: every error box recorded, the replace question
// answered as the test says, the hand-overs recorded.
class RecordingApp : public IDataDocApplication {
 public:
  // Records the code first, so a question the user cancels is listed too. replaceAnswer applies to
  // the file-exists question alone; every other box is answered with OK.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return code == kTLogErrorFileExists ? replaceAnswer : IDOK;
  }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    handedOver.push_back(CString(path));
    // An arbitrary number that the command must hand back: the conversion test expects this same 7
    // in closedNumbers.
    return 7;
  }
  void NotifyFrameDocumentClosed(int number, CGCommonDoc*) override { closedNumbers.push_back(number); }

  std::vector<int> errors;
  std::vector<CString> handedOver;
  std::vector<int> closedNumbers;
  int replaceAnswer = IDOK;
};

// The in-memory TLOG source plus what the commands change: path, file type, modified flag and file
// information. The fields are public so that tests can set them up and check them directly,
// without going through the port.
class FakeTLogDocument : public test::CFakeTLogSource {
 public:
  CString path;
  int fileType = kTLogFileXlsx;
  bool modified = false;
  STLogFileInfo info;

  CString GetPathName() const { return path; }
  int GetFileType() const { return fileType; }
  void SetFileType(int type) { fileType = type; }
  void SetTimerSelected(int timer, bool on) { selected[timer] = on; }
};

// The port over the fake document.
class FakePort : public ITLogDocumentPort {
 public:
  explicit FakePort(FakeTLogDocument& doc) : doc_(doc) {}
  CString GetDeviceTypeText() const override { return doc_.GetDeviceTypeText(); }
  CString GetSerialNumber() const override { return doc_.GetSerialNumber(); }
  CString GetFileMessage() const override { return doc_.GetFileMessage(); }
  int GetMeasChannelCount() const override { return doc_.GetMeasChannelCount(); }
  int GetMathChannelCount() const override { return doc_.GetMathChannelCount(); }
  int GetRecordCount() const override { return doc_.GetRecordCount(); }
  CString GetStartDateText() const override { return doc_.GetStartDateText(); }
  CString GetStartTimeText() const override { return doc_.GetStartTimeText(); }
  int GetStartEighths() const override { return doc_.GetStartEighths(); }
  int GetDamageState() const override { return doc_.GetDamageState(); }
  int GetTimerRecordCount(int t) const override { return doc_.GetTimerRecordCount(t); }
  bool IsTimerSelected(int t) const override { return doc_.IsTimerSelected(t); }
  bool IsChannelHidden(int t, int c) const override { return doc_.IsChannelHidden(t, c); }
  CString GetChannelTag(int c) const override { return doc_.GetChannelTag(c); }
  CString GetChannelUnit(int c) const override { return doc_.GetChannelUnit(c); }
  int GetChannelDecimals(int c) const override { return doc_.GetChannelDecimals(c); }
  int GetFlags(int t, int r) const override { return doc_.GetFlags(t, r); }
  CString GetRecordDateText(int t, int r) const override { return doc_.GetRecordDateText(t, r); }
  CString GetRecordTimeText(int t, int r) const override { return doc_.GetRecordTimeText(t, r); }
  int GetRecordEighths(int t, int r) const override { return doc_.GetRecordEighths(t, r); }
  double GetValue(int t, int r, int c) const override { return doc_.GetValue(t, r, c); }
  int GetStatus(int t, int r, int c) const override { return doc_.GetStatus(t, r, c); }
  CString GetStatusText(int s) const override { return doc_.GetStatusText(s); }
  CString GetPathName() const override { return doc_.path; }
  int GetFileType() const override { return doc_.fileType; }
  void SetFileType(int type) override { doc_.fileType = type; }
  void SetTimerSelected(int t, bool on) override { doc_.selected[t] = on; }
  void GetInfo(STLogFileInfo& info) const override { info = doc_.info; }
  // Takes over the flags and the comment and drops the other texts, so device type, serial number
  // and the like keep the document's values whatever the dialog passes in.
  void SetInfo(const STLogFileInfo& info) override {
    doc_.info.flags = info.flags;
    doc_.info.texts[kTLogInfoComment] = info.texts[kTLogInfoComment];
  }
  void SetModifiedFlag(bool m) override { doc_.modified = m; }
  // Null is enough here: RecordingApp ignores the document argument of both its calls.
  CGCommonDoc* GetCommonDoc() const override { return nullptr; }

 private:
  // A reference, not a copy: what a command stores through the port is seen in the test's doc_,
  // which must outlive the port.
  FakeTLogDocument& doc_;
};

// One record in timer 1, one in timer 3, none in timer 2.
void Fill(FakeTLogDocument& doc) {
  // Timers are counted from 0 and a record belongs to timer t when bit 1 << t is set, so 0x01 is
  // index 0 and 0x04 is index 2. Index 1 matches no record and has GetTimerRecordCount 0.
  doc.channels = {{0, u"V", u"Volt", 1}};
  doc.records = {{0x01, 0, u"2024/07/01", u"12:35:00", 0, {1.5}}, {0x04, 0, u"2024/07/01", u"12:36:00", 0, {2.5}}};
  doc.selected[0] = doc.selected[2] = true;
  doc.selected[1] = false;
}

// Fixture for the commands. A test puts one action per expected showing of the convert dialog into
// showingActions_, calls the command, which blocks in its modal dialogs while the actions run, and
// then checks app_, doc_ and dir_.
class TLogDialogs : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    SetDataDocApplication(&app_);
    factory_.convert = [this](HWND owner) {
      auto dialog = std::make_unique<Scripted<CTLogFileConvDlg>>(owner);
      convDialog_ = dialog.get();
      dialog->steps = {[this](Scripted<CTLogFileConvDlg>& d) {
        // Counts every showing and picks the action by that number. Showings beyond the list click
        // Cancel, so a command that brings its dialog back after a refusal still ends; with one
        // action listed, the second showing cancels.
        const size_t k = showings_++;
        if (k < showingActions_.size())
          showingActions_[k](d);
        else
          d.Click(d.GetConvRoot()->Widget(kTLogConvCancelId));
      }};
      return dialog;
    };
    SetTLogDialogFactory(&factory_);
    Fill(doc_);
    // The TLOG path lies in the temporary folder, so the output proposed beside it lands there
    // too. The TLOG file itself is never created, as the document lives in memory.
    doc_.path = Path("log01.ktg");
  }
  void TearDown() override {
    // The globals point at members of this fixture, or at a save dialog that was local to a test,
    // so they are cleared before those objects can be reached again.
    SetTLogDialogFactory(nullptr);
    SetDataDocApplication(nullptr);
    SetSystemSaveFileDialog(nullptr);
    ScreenDialogTest::TearDown();
  }
  std::string Native(const std::string& name) const { return dir_.path().string() + "/" + name; }
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16(Native(name)).c_str()); }

  using Action = std::function<void(Scripted<CTLogFileConvDlg>&)>;
  // Builds an action that clicks OK. An empty path leaves the one the command proposed. The path
  // is captured by value because the action runs later, inside the modal loop.
  static Action Ok(const CString& path = CString()) {
    return [path](Scripted<CTLogFileConvDlg>& d) {
      if (!path.IsEmpty()) d.GetConvRoot()->SetOutputPath(path);
      d.Click(d.GetConvRoot()->Widget(kTLogConvOkId));
    };
  }

  test::TempDir dir_;
  RecordingApp app_;
  STLogDialogFactory factory_;
  Scripted<CTLogFileConvDlg>* convDialog_ = nullptr;
  std::vector<Action> showingActions_;
  size_t showings_ = 0;
  FakeTLogDocument doc_;
};

// A type change keeps the folder and name and takes the type's extension.
TEST_F(TLogDialogs, AFileTypeChangeRewritesTheExtension) {
  CTLogFileConvDlg dialog(frame_);
  dialog.SetPath(u"/data/log01.ktg.xlsx");
  dialog.SetFileType(kTLogFileXlsx);
  CGTLogFileConvRoot* root = dialog.GetConvRoot();
  struct Step {
    int type;
    const char16_t* path;
  } const steps[] = {{kTLogFileText, u"/data/log01.ktg.txt"},
                     {kTLogFileXls, u"/data/log01.ktg.xls"},
                     {kTLogFileXlsx, u"/data/log01.ktg.xlsx"}};
  for (const Step& s : steps) {
    // Setting the value and calling the handler are two steps here, the second standing for the
    // user's change. Only the last extension is exchanged: "log01.ktg.xlsx" becomes
    // "log01.ktg.txt" and keeps its ".ktg".
    root->Widget(kTLogConvFileTypeId)->SetValue(s.type);
    root->OnFileTypeChanged();
    EXPECT_EQ(dialog.GetFileType(), s.type);
    EXPECT_EQ(dialog.GetPath(), CString(s.path));
  }
}

// The browsed name gets the type's extension unless it has it in any case; a path the field
// cannot hold is refused whole, never cut.
TEST_F(TLogDialogs, TheBrowsedPathGetsTheTypesExtensionAndALongOneIsRefused) {
  const auto longName = [](int units, const char16_t* ext) {
    const std::u16string e = ext;
    // `units` is the length of the whole path: for 260 and ".xls" that is 3 for "/d/", 253 times
    // "n" and 4 for the extension.
    return CString((u"/d/" + std::u16string(static_cast<size_t>(units) - 3 - e.size(), u'n') + e).c_str());
  };
  struct Case {
    bool ok;
    CString answer;
    CString expected;  // empty: unchanged
  } const cases[] = {
      {true, CString(u"/out/result"), CString(u"/out/result.xls")},
      {true, CString(u"/out/result.XLS"), CString(u"/out/result.XLS")},
      {true, CString(u"/out/result.xlsx"), CString(u"/out/result.xlsx.xls")},
      {true, longName(260, u".xls"), longName(260, u".xls")},
      {true, longName(261, u".xls"), CString()},
      {true, longName(257, u""), CString()},  // 257 units and ".xls": 261, refused
      {false, CString(u"/out/never.xls"), CString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.GetLength());
    // A new dialog for each case, so a refused or cancelled answer is seen as the starting path
    // left in place. An answer ending in ".xlsx" does not count as having ".xls" and gets it
    // added; the limit of 260 units applies to the result after that.
    CTLogFileConvDlg dialog(frame_);
    dialog.SetPath(u"/data/log01.ktg.xls");
    dialog.SetFileType(kTLogFileXls);
    CScriptedSaveFileDialog save(c.ok, c.answer);
    SetSystemSaveFileDialog(&save);
    dialog.GetConvRoot()->OnBrowse();
    ASSERT_EQ(save.requests.size(), 1u);
    EXPECT_EQ(save.requests[0].proposedName, CString(u"/data/log01.ktg.xls"));
    EXPECT_EQ(save.requests[0].filter, CString(u"Excel Files (*.xls) |*.xls||"));
    EXPECT_EQ(save.requests[0].flags, 0x1000Cu);
    EXPECT_EQ(save.requests[0].title, CString(u"Change the file name"));
    EXPECT_EQ(dialog.GetPath(), c.expected.IsEmpty() ? CString(u"/data/log01.ktg.xls") : c.expected);
  }
}

// The command proposes the path beside the TLOG file, shows a timer without records disabled and
// unticked and stores it so; the file written is the one handed to the main frame.
TEST_F(TLogDialogs, ConvertDataWritesTheProposedFileAndHandsItOver) {
  // Declared outside the action because it runs inside the command; the dialog is gone when the
  // checks below are made.
  SIZE client{};
  CString caption;
  bool boxes[3] = {}, enabled[3] = {};
  showingActions_ = {[&](Scripted<CTLogFileConvDlg>& d) {
    RECT r{};
    GetClientRect(d.GetSafeHwnd(), &r);
    client = SIZE{r.right, r.bottom};
    char16_t text[64] = {};
    GetWindowText(d.GetSafeHwnd(), text, 64);
    caption = text;
    for (int t = 0; t < 3; ++t) {
      boxes[t] = d.IsTimerChecked(t);
      enabled[t] = d.GetConvRoot()->Widget(kTLogConvTimer1Id + t)->GetState() == CG_STATE_ACTIVE;
    }
    d.Click(d.GetConvRoot()->Widget(kTLogConvOkId));
  }};
  doc_.selected[1] = true;  // no records: shown unticked, stored off
  FakePort port(doc_);
  EXPECT_TRUE(RunTLogConvertData(port, frame_));
  EXPECT_EQ(client.cx, 480);
  EXPECT_EQ(client.cy, 244);
  EXPECT_EQ(caption, CString(u"Convert Data"));
  EXPECT_TRUE(boxes[0] && !boxes[1] && boxes[2]);
  EXPECT_TRUE(enabled[0] && !enabled[1] && enabled[2]);
  EXPECT_FALSE(doc_.selected[1]);
  EXPECT_TRUE(doc_.modified);
  EXPECT_TRUE(app_.errors.empty());
  ASSERT_EQ(app_.handedOver.size(), 1u);
  // The proposal appends the extension of the document's file type, xlsx by default, to the full
  // TLOG name, ".ktg" included.
  EXPECT_EQ(app_.handedOver[0], Path("log01.ktg.xlsx"));
  EXPECT_EQ(app_.closedNumbers, std::vector<int>{7});
  EXPECT_TRUE(std::filesystem::exists(Native("log01.ktg.xlsx")));
}

// A TLOG path too long for a proposed output shows error 2 before any dialog.
TEST_F(TLogDialogs, ATlogPathTooLongForAnOutputShowsError2First) {
  // 3 + 234 + 4 = 241 units, one more than the longest path for which MakeTLogConvertPath still
  // proposes a ".txt" name in its own test.
  doc_.path = CString((u"/d/" + std::u16string(234, u'n') + u".ktg").c_str());  // 241 units
  FakePort port(doc_);
  EXPECT_FALSE(RunTLogConvertData(port, frame_));
  EXPECT_EQ(app_.errors, std::vector<int>{kTLogErrorCannotWrite});
  // showings_ counts in the dialog's step, so 0 proves that the error came without any dialog
  // having run.
  EXPECT_EQ(showings_, 0u);
}

// The refusals of the chosen path: a folder (error 12), a file the user keeps (error 11
// cancelled), a file that cannot be replaced (error 2); each brings the dialog back, where
// Cancel ends the command with nothing written.
TEST_F(TLogDialogs, RefusedPathsBringTheDialogBack) {
  // The folder's name already ends in the type's extension, so the chosen path names exactly this
  // folder.
  std::filesystem::create_directory(Native("folder.xlsx"));
  std::ofstream(Native("kept.xlsx")) << "old";
  struct Case {
    const char* name;
    CString path;
    int replaceAnswer;
    std::vector<int> errors;
  } const cases[] = {
      {"folder", Path("folder.xlsx"), IDOK, {kTLogErrorFolderExists}},
      {"kept", Path("kept.xlsx"), IDCANCEL, {kTLogErrorFileExists}},
      // A file of the kernel's: even the superuser cannot replace it.
      {"undeletable", CString(u"/proc/version"), IDOK, {kTLogErrorFileExists, kTLogErrorCannotWrite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place: the address given to SetDataDocApplication stays valid while the records
    // of the previous case are emptied.
    app_ = RecordingApp();
    app_.replaceAnswer = c.replaceAnswer;
    // Has to go back to 0 with the new action list, since it is the index into it; left at 2, the
    // next case would cancel at once and never try its path.
    showings_ = 0;
    showingActions_ = {Ok(c.path)};  // the second showing cancels
    FakePort port(doc_);
    EXPECT_FALSE(RunTLogConvertData(port, frame_));
    EXPECT_EQ(showings_, 2u);
    EXPECT_EQ(app_.errors, c.errors);
    EXPECT_TRUE(app_.handedOver.empty());
  }
  // Checked after all cases, so none of them may have touched the kept file or the folder.
  EXPECT_EQ(test::ReadWholeFile(Native("kept.xlsx")), "old");
  EXPECT_TRUE(std::filesystem::is_directory(Native("folder.xlsx")));
}

// An existing file is replaced once the user confirms.
TEST_F(TLogDialogs, AnExistingFileIsReplacedAfterOk) {
  std::ofstream(Native("out.txt")) << "old";
  showingActions_ = {Ok(Path("out.txt"))};
  doc_.fileType = kTLogFileText;
  FakePort port(doc_);
  EXPECT_TRUE(RunTLogConvertData(port, frame_));
  EXPECT_EQ(app_.errors, std::vector<int>{kTLogErrorFileExists});
  EXPECT_EQ(app_.handedOver, std::vector<CString>{Path("out.txt")});
  // ConvertTLog itself never overwrites and would move to out_0000.txt if out.txt were still in
  // its way. New content in out.txt and no numbered file show that the confirmed name itself was
  // written.
  EXPECT_NE(test::ReadWholeFile(Native("out.txt")), "old");
  EXPECT_FALSE(std::filesystem::exists(Native("out_0000.txt")));
}

// A file the user agreed to replace stays byte for byte as it was when the conversion fails, with
// no temporary file beside it.
TEST_F(TLogDialogs, AFailedReplacementLeavesTheOldFileAsItWas) {
  // Line ends, a control byte and a byte that is not valid UTF-8: content rewritten through a text
  // conversion would not compare equal.
  const std::string old = "old\r\n\x01\xff";
  for (int type : {kTLogFileXls, kTLogFileXlsx, kTLogFileText}) {
    // The failure is placed at different depths: while data is written, when it is flushed, and at
    // the rename, where the new content is complete and only taking the old file's place fails.
    for (const FileStep failing : {FileStep::write, FileStep::flush, FileStep::rename}) {
      SCOPED_TRACE(testing::Message() << type << " step " << static_cast<int>(failing));
      std::ofstream(Native("out.txt"), std::ios::binary) << old;
      app_ = RecordingApp();
      showings_ = 0;
      showingActions_ = {Ok(Path("out.txt"))};
      doc_.fileType = type;
      FakePort port(doc_);
      // Fails every occurrence of the chosen step and lets the others pass. The hook is global, so
      // it is cleared right after the command, before the next round; EXPECT_FALSE does not return
      // on failure, so the clearing is always reached.
      SetFileFaultHook([failing](FileStep step) { return step == failing ? ENOSPC : 0; });
      EXPECT_FALSE(RunTLogConvertData(port, frame_));
      SetFileFaultHook({});
      // The replace question comes first and is answered with OK, then the failure is reported, as
      // a full disk even when it was the rename that failed.
      EXPECT_EQ(app_.errors, (std::vector<int>{kTLogErrorFileExists, kTLogErrorDiskFull}));
      EXPECT_EQ(test::ReadWholeFile(Native("out.txt")), old);
      std::vector<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
      // Comparing the whole listing catches a temporary file under any name, and a numbered output
      // as well.
      EXPECT_EQ(names, std::vector<std::string>{"out.txt"});
    }
  }
  std::filesystem::remove(Native("out.txt"));
}

// A full disk shows error 7, leaves no file and brings the dialog back.
TEST_F(TLogDialogs, AFullDiskShowsError7AndLeavesNoFile) {
  for (int type : {kTLogFileXls, kTLogFileXlsx, kTLogFileText}) {
    SCOPED_TRACE(type);
    app_ = RecordingApp();
    showings_ = 0;
    // Keeps the proposed path, where no file exists, so no replace question precedes the disk
    // error in the list below.
    showingActions_ = {Ok()};
    doc_.fileType = type;
    FakePort port(doc_);
    {
      SetFileFaultHook([](FileStep step) { return step == FileStep::write || step == FileStep::flush ? ENOSPC : 0; });
      EXPECT_FALSE(RunTLogConvertData(port, frame_));
      SetFileFaultHook({});
    }
    EXPECT_EQ(showings_, 2u);
    EXPECT_EQ(app_.errors, std::vector<int>{kTLogErrorDiskFull});
    EXPECT_TRUE(app_.handedOver.empty());
    // The folder can be expected wholly empty because the TLOG document has no file of its own in
    // it.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path())) << "no output or work file is left";
  }
}

// ---- File Information

STLogFileInfo SampleInfo() {
  STLogFileInfo info;
  info.flags.fill(1);
  const char16_t* const texts[] = {
      u"log01.ktg",   u"KT100", u"S12345",       u"Line A", u"3", u"1", u"5", u"2024/07/01 12:34:56.375",
      u"Not Damaged", u"1",     u"first comment"};
  // The texts stand in item order with the comment last; the tests use kTLogInfoComment both as
  // its index and as the number of items before it.
  for (int i = 0; i < kTLogInfoItems; ++i) info.texts[static_cast<size_t>(i)] = texts[i];
  return info;
}

// Adds the File Information dialog to the same factory. The base SetUp has registered factory_ by
// address, so filling in `info` afterwards is enough. infoAction_ must be set before the command
// runs, since the step calls it unchecked, and it has to close the dialog.
class TLogInfoDialog : public TLogDialogs {
 protected:
  void SetUp() override {
    TLogDialogs::SetUp();
    doc_.info = SampleInfo();
    factory_.info = [this](HWND owner) {
      auto dialog = std::make_unique<Scripted<CTLogFileInfoDlg>>(owner);
      dialog->steps = {[this](Scripted<CTLogFileInfoDlg>& d) { infoAction_(d); }};
      return dialog;
    };
  }
  void TearDown() override {
    // The control factory may be a local of the test that has just ended, so it is taken out
    // before another dialog can ask it for a control.
    CGSkRoot::SetControlFactory(nullptr);
    TLogDialogs::TearDown();
  }
  std::function<void(Scripted<CTLogFileInfoDlg>&)> infoAction_;
};

// The dialog shows the document's items; unticked items and a new comment reach the document,
// which is then modified; the other texts stay the document's.
TEST_F(TLogInfoDialog, OkStoresTheTicksAndTheComment) {
  SIZE client{};
  CString caption, values[kTLogInfoComment], comment;
  infoAction_ = [&](Scripted<CTLogFileInfoDlg>& d) {
    RECT r{};
    GetClientRect(d.GetSafeHwnd(), &r);
    client = SIZE{r.right, r.bottom};
    char16_t text[64] = {};
    GetWindowText(d.GetSafeHwnd(), text, 64);
    caption = text;
    CGTLogFileInfoRoot* root = d.GetInfoRoot();
    // The value widgets have consecutive ids from kTLogInfoValueId, one for each item before the
    // comment. The comment is an edit field and is read through GetEditText instead, before it is
    // overwritten below.
    for (int i = 0; i < kTLogInfoComment; ++i) root->Widget(kTLogInfoValueId + i)->GetText(&values[i]);
    CGCast<CGText>(root->Widget(kTLogInfoCommentId))->GetEditText(&comment);
    // SampleInfo ticks every item, so one click each unticks items 0 and 1; the expected flags are
    // therefore 0 for these two and 1 for the rest.
    for (int i : {0, 1}) d.Click(root->Widget(kTLogInfoCheckId + i));
    CGCast<CGText>(root->Widget(kTLogInfoCommentId))->SetEditText(u"second comment");
    d.Click(root->Widget(kTLogInfoOkId));
  };
  FakePort port(doc_);
  EXPECT_TRUE(RunTLogFileInformation(port, frame_));
  EXPECT_EQ(client.cx, 480);
  EXPECT_EQ(client.cy, 344);
  EXPECT_EQ(caption, CString(u"File Information"));
  for (int i = 0; i < kTLogInfoComment; ++i) EXPECT_EQ(values[i], SampleInfo().texts[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(comment, CString(u"first comment"));
  std::array<int32_t, kTLogInfoItems> expected;
  expected.fill(1);
  expected[0] = expected[1] = 0;
  EXPECT_EQ(doc_.info.flags, expected);
  EXPECT_EQ(doc_.info.texts[kTLogInfoComment], CString(u"second comment"));
  EXPECT_EQ(doc_.info.texts[1], CString(u"KT100"));
  EXPECT_TRUE(doc_.modified);
}

// Cancel after changes leaves the document as it was, not modified.
TEST_F(TLogInfoDialog, CancelChangesNothing) {
  infoAction_ = [&](Scripted<CTLogFileInfoDlg>& d) {
    CGTLogFileInfoRoot* root = d.GetInfoRoot();
    // Both kinds of change are made, a tick and the comment, so that storing either one on Cancel
    // would show.
    d.Click(root->Widget(kTLogInfoCheckId + 3));
    CGCast<CGText>(root->Widget(kTLogInfoCommentId))->SetEditText(u"changed");
    d.Click(root->Widget(kTLogInfoCancelId));
  };
  FakePort port(doc_);
  EXPECT_FALSE(RunTLogFileInformation(port, frame_));
  // Compared with a fresh SampleInfo, because doc_.info is the object that a wrong store would
  // have changed.
  EXPECT_EQ(doc_.info.flags, SampleInfo().flags);
  EXPECT_EQ(doc_.info.texts[kTLogInfoComment], CString(u"first comment"));
  EXPECT_FALSE(doc_.modified);
}

// A comment typed into the field keeps at most 128 characters.
TEST_F(TLogInfoDialog, ACommentOf129CharactersKeeps128) {
  test::ScriptedControls controls;
  CGSkRoot::SetControlFactory(&controls);
  // The last character differs from the others, so the result shows that the end is cut: 128 times
  // "c" remain and the "X" is gone.
  const std::u16string typed = std::u16string(128, u'c') + u"X";
  infoAction_ = [&](Scripted<CTLogFileInfoDlg>& d) {
    // The click opens the edit control, which is when `controls` gets its textEdit. Committing
    // through it takes the route of typed text, unlike SetEditText in the tests above.
    d.Click(d.GetInfoRoot()->Widget(kTLogInfoCommentId));
    ASSERT_NE(controls.textEdit, nullptr);
    controls.textEdit->CommitWith(CString(typed.c_str()), CG_COMMIT_ENTER);
    d.Click(d.GetInfoRoot()->Widget(kTLogInfoOkId));
  };
  FakePort port(doc_);
  EXPECT_TRUE(RunTLogFileInformation(port, frame_));
  EXPECT_EQ(doc_.info.texts[kTLogInfoComment], CString(std::u16string(128, u'c').c_str()));
}

}  // namespace
}  // namespace ost
