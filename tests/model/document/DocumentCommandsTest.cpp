// The commands of a data document's windows on a loaded document: the command states, the
// cursors' mark and alarm searches, Select All, Erase Cursor, Delete and Reset Mark, the
// display modes, the superimposed display's notification, the configurator and the settings
// comparison started as a real program from an argument vector, the Convert dialog's loop and
// the conversions, Display Group Setting, Apply Signature and the window layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/MarkDialog.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "tests/support/ArgumentRecorder.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Holds the modified flag, which tests set back to see whether a command raises it. DoSave reports
// success and leaves the flag alone.
class CHost : public IHostDocument {
 public:
  CString GetPathName() const override { return CString(); }
  void SetPathName(const CString&, bool) override {}
  void SetModifiedFlag(bool value) override { modified = value; }
  bool IsModified() const override { return modified; }
  bool DoSave(const char16_t*) override { return true; }
  bool modified = false;
};

// Registers itself as the process-wide opener and hands out one scripted reader. It keeps a
// reference, so the reader must be declared before it and outlive it.
class CScriptedOpener : public IReaderOpener {
 public:
  explicit CScriptedOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CScriptedOpener() override { SetReaderOpener(nullptr); }
  // The path is ignored. When the scripted reader refuses to open, the document gets null.
  IFileAccess* Open(const char16_t*) override { return reader_.Open(u"") == kFaOk ? &reader_ : nullptr; }
  void Close(IFileAccess* reader) override {
    // A pointer to another reader is left alone.
    if (reader == &reader_) reader_.Close();
  }

 private:
  CScriptedFileAccess& reader_;
};

// The application as far as the error box, the installed programs and the hand-over of an
// output go.
class CApplication : public IDataDocApplication {
 public:
  CApplication() { SetDataDocApplication(this); }
  ~CApplication() override { SetDataDocApplication(nullptr); }
  // Records the code, then takes the next scripted answer. Each box uses up one answer, including
  // boxes that merely inform, so a script must count those too.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    if (!answers.empty()) {
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    return IDOK;
  }
  // This flag matters to the settings comparison; the configurator tests leave it false and set
  // just the program path.
  bool IsFileServerAvailable(int kind) override { return installed; }
  // The kind is recorded before the path is returned, which lets a test see which kind a file
  // family maps to, even when no program is set.
  CString GetFileServerExePath(int kind) override {
    programKinds.push_back(kind);
    return program;
  }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc*) override {
    forwarded.push_back(path);
    // A recognisable number: the conversion test expects the same 7 in closedNumbers, which shows
    // that the document passes this result on.
    return 7;
  }
  void NotifyFrameDocumentClosed(int number, CGCommonDoc*) override { closedNumbers.push_back(number); }
  std::vector<int> errors;
  std::vector<int> answers;  // of the error boxes, in order; IDOK when none is left
  std::vector<std::u16string> forwarded;
  std::vector<int> closedNumbers;
  bool installed = false;
  CString program;  // the configuration program of every kind
  std::vector<int> programKinds;
};

// Kept by the command host and not by a convertor, because a new convertor is made for each run
// and the log has to span them.
struct CConvertLog {
  std::vector<std::vector<int>> channels;
  std::vector<std::pair<int, int>> groups;
  std::vector<int> listTypes;
  std::vector<int> fileTypes;
};

// A convertor that puts an output in place (by a rename, as the writers do) and answers as
// scripted: a failure stands for a conversion that left a partial output at the path.
class CConvertor : public IDocConvertor {
 public:
  CConvertor(CConvertLog& log, int result, int error) : log_(log), result_(result), error_(error) {}
  int ConvertData(const CString& path, int, int, int64_t, int64_t, int32_t, const std::vector<int>& channels,
                  int firstGroup, int lastGroup) override {
    log_.channels.push_back(channels);
    log_.groups.emplace_back(firstGroup, lastGroup);
    // The file is written before the result is returned, so a scripted failure leaves "part" at
    // the path for the document to remove.
    Write(path);
    return result_;
  }
  int ConvertList(int type, const CString& path) override {
    log_.listTypes.push_back(type);
    Write(path);
    return result_;
  }
  int ConvertStatistics(const CString& path, int16_t, int16_t) override {
    // Statistics are logged under 8, the type ConvertToFile takes for them, so that list and
    // statistics runs share one log in call order.
    log_.listTypes.push_back(8);
    Write(path);
    return result_;
  }
  int GetErrorCode() const override { return error_; }

 private:
  static void Write(const CString& path) { WriteFileAtomically(path, "part", 4); }
  CConvertLog& log_;
  int result_;
  int error_;
};

// Plays back the user's choices. One dialog serves all the tries of a ConvertTo call, and each
// DoModal takes one entry from the front of the host's script, so entries left over would reach
// the next conversion.
class CConvertDialog : public IConvertDialog {
 public:
  explicit CConvertDialog(std::vector<std::pair<int, SConvertRequest>>& script) : script_(script) {}
  int DoModal() override {
    // An empty script means Cancel, which ends the document's loop of tries.
    if (script_.empty()) return IDCANCEL;
    // Copied before the erase, which would invalidate the front element; GetRequest reads the copy
    // afterwards.
    current_ = script_.front();
    script_.erase(script_.begin());
    return current_.first;
  }
  void GetRequest(SConvertRequest& request) override { request = current_.second; }

 private:
  std::vector<std::pair<int, SConvertRequest>>& script_;
  std::pair<int, SConvertRequest> current_;
};

// Serves both as script and as dialog. The host keeps one object that a test fills in, and the
// document gets a copy whose report pointer leads back to it. What the document does to the copy
// returns to the script in the destructor.
class CGroupDialog : public IGroupSettingDialog {
 public:
  CGroupDialog() = default;
  CGroupDialog(const CGroupDialog&) = default;
  // The document deletes the dialog it made: what it was given goes back to the script.
  ~CGroupDialog() override {
    // Null in the script object itself, so its own destruction reports nothing.
    if (report) {
      report->given = given;
      // Added and not assigned, so the count runs over several dialogs. The host sets the copy's
      // count to 0 first, otherwise earlier calls would be counted twice.
      report->applied += applied;
    }
  }
  CGroupDialog* report = nullptr;
  void SetAxisPlaces(const std::array<int32_t, 200>& places) override { given = places; }
  int DoModal() override {
    // Before DoModal the document reads the old places through GetRecords, and afterwards the new
    // ones. The change happens on Cancel too, so a document that ignored the answer would be
    // noticed.
    records = after;
    return answer;
  }
  int GetCurrentGroup() const override { return current; }
  const SGroupPlaces& GetRecords(int group) const override { return records[group]; }
  void ApplyToGroups(CGDataDoc&) override { ++applied; }
  // One entry for each of 200 groups, indexed by group number.
  std::vector<SGroupPlaces> records = std::vector<SGroupPlaces>(200);
  std::vector<SGroupPlaces> after = std::vector<SGroupPlaces>(200);
  std::array<int32_t, 200> given{};
  int answer = IDOK;
  int current = 0;
  int applied = 0;
};

// A scripted signing session. Finish, Release and RemoveWorkFolder just count, so the object can
// be inspected after the document has released it. Assigning a new CSigninGroup clears counters
// and script together.
class CSigninGroup : public ISigninGroupPort {
 public:
  int Begin(const std::vector<CString>& p, int& value) override {
    paths = p;
    // A recognisable value that must arrive unchanged in the authentication dialog, where
    // authValues records it.
    value = 9;
    return beginResult;
  }
  void GetUser(int, CString& name, CString& id, uint32_t& r) override {
    name = u"anna";
    id = u"a1";
    r = rights;
  }
  // In the tests -1 is an open level, and values such as 5 are signed ones.
  SSignLevelState GetLevel(int level) override { return {levels[level]}; }
  int GetFileCount() override { return 2; }
  int GetFileResult(int file, int level) override {
    resultLevels.push_back(level);
    // The second file carries the scripted result and the first gives 0, so a document that looked
    // at the first file alone would miss it.
    return file == 1 ? fileResult : 0;
  }
  void Finish() override { ++finished; }
  void Release() override { ++released; }
  void RemoveWorkFolder() override { ++removed; }
  std::vector<CString> paths;
  int beginResult = 0;
  uint32_t rights = 7;
  std::array<int32_t, 3> levels{-1, -1, -1};
  int fileResult = 0;
  int finished = 0, released = 0, removed = 0;
  std::vector<int> resultLevels;
};

// Records what the superimposed display is told. The initial -1 in flags and other means "not told
// yet", which differs from the values 0 and 1 that the document sends.
class CDualDoc : public IDualDocument {
 public:
  void SetRefreshFlags(int a, int b, int c) override { flags = {a, b, c}; }
  CGDataDoc* GetSourceDoc(int) const override { return source; }
  void SetOtherDocument(bool o) override { other = o ? 1 : 0; }
  void NotifyChildren(int code) override { codes.push_back(code); }
  std::array<int, 3> flags{-1, -1, -1};
  CGDataDoc* source = nullptr;
  int other = -1;
  std::vector<int> codes;
};

// The document's window side as a script: it registers itself for its lifetime, answers from
// public fields and records each request, so a test can check the order and number of calls
// without any window.
class CCommandHost : public IDataDocCommandHost {
 public:
  CCommandHost() { SetDataDocCommandHost(this); }
  ~CCommandHost() override { SetDataDocCommandHost(nullptr); }
  bool IsListRootInActiveChild(const CGDataDoc&) const override { return listActive; }
  int GetListCurrentPage(const CGDataDoc&) const override { return listPage; }
  void SelectAllLogRows(CGDataDoc&) override { ++logRowsSelected; }
  bool listActive = false;
  int listPage = 0;
  int logRowsSelected = 0;
  void SortAlarmList(CGDataDoc&, int key, int direction) override { sorts.emplace_back(key, direction); }
  bool HasControlSummaries(const CGDataDoc&) const override { return controls; }
  void ClearLogCompareFlag(CGDataDoc&) override { ++compareCleared; }
  void FilterAndSortOperationLog(CGDataDoc& doc) override {
    ++logFiltered;
    // Leaves the mark in the document that the log is already sorted. The second conversion of the
    // log relies on it to skip this call.
    doc.GetListSortStatus().SetLogListSorted(1);
  }
  int logFiltered = 0;
  IConvertDialog* CreateConvertDialog(CGDataDoc&, int type, int, int titleId) override {
    dialogTypes.push_back(type);
    titleIds.push_back(titleId);
    // The document gets a new dialog, while the script stays here and shrinks as the dialog is
    // used.
    return new CConvertDialog(convertScript);
  }
  IDocConvertor* CreateConvertor(CGDataDoc&, int fileType) override {
    convertLog.fileTypes.push_back(fileType);
    return new CConvertor(convertLog, convertResult, convertError);
  }
  IGroupSettingDialog* CreateGroupSettingDialog(CGDataDoc&, int, int) override {
    // A copy of the script, since the document deletes the dialog it receives. The report pointer
    // must be set on the copy alone.
    auto* made = new CGroupDialog(groupDialog);
    made->report = &groupDialog;
    made->applied = 0;
    return made;
  }
  ISigninGroupPort* GetSigninGroup(int kind) override {
    signKinds.push_back(kind);
    // The same member for each request. This works because Release counts and does not delete.
    return &signin;
  }
  SAuthenticateResult ShowAuthenticateDialog(ISigninGroupPort&, int, int value) override {
    authValues.push_back(value);
    return auth;
  }
  int ShowPrintSettingDialog(CGDataDoc&) override { return printAnswer; }
  void SetPrintColourMode(int mode) override { colourModes.push_back(mode); }
  int printAnswer = IDCANCEL;
  std::vector<int> colourModes;
  int ShowSigninDialog(ISigninGroupPort&, const CString& caption, int, int& level, CString&) override {
    captions.push_back(static_cast<const char16_t*>(caption));
    // The level offered by the document is recorded before the user's choice may replace it.
    signedLevels.push_back(level);
    // The level goes in and out: a chosenLevel of 0 or more plays a user who picks another level,
    // and -1 keeps the offered one.
    if (chosenLevel >= 0) level = chosenLevel;
    return signAnswer;
  }
  void ShowSigninResultDialog(ISigninGroupPort&, int, int level, const CString&) override {
    ++resultsShown;
    resultLevels.push_back(level);
  }
  bool GetBatchMemberPaths(const CGDataDoc&, std::vector<CString>& paths) override {
    paths = batchPaths;
    // Without batch paths the answer is false, and the document has to find the files to sign in
    // another way.
    return !paths.empty();
  }
  IDualDocument* FindDualDocument() override { return dual ? &dualDoc : nullptr; }
  SSavedWindowLayout GetCurrentLayout(const CGDataDoc&) const override { return layout; }
  void PlaceView(CGDataDoc&, int kind, const WINDOWPLACEMENT&) override { placed.push_back(kind); }
  void ApplyFrameLayout(CGDataDoc&, const SSavedWindowLayout&) override { ++frameApplied; }
  void ResetGraphLayout(CGDataDoc&) override { ++graphReset; }

  std::vector<std::pair<int, int>> sorts;
  bool controls = false;
  int compareCleared = 0;
  std::vector<int> dialogTypes;
  std::vector<int> titleIds;
  std::vector<std::pair<int, SConvertRequest>> convertScript;
  CConvertLog convertLog;
  int convertResult = 1, convertError = 0;
  CGroupDialog groupDialog;
  CSigninGroup signin;
  std::vector<int> signKinds, authValues, signedLevels;
  SAuthenticateResult auth{IDOK, 0, false};
  std::vector<std::u16string> captions;
  int signAnswer = 1, resultsShown = 0, chosenLevel = -1;
  std::vector<int> resultLevels;
  std::vector<CString> batchPaths;
  bool dual = false;
  CDualDoc dualDoc;
  SSavedWindowLayout layout;
  std::vector<int> placed;
  int frameApplied = 0, graphReset = 0;
};

// A view of the document that records what it is told.
struct CView : CGRoot {
  // The document is passed as parent, which makes the view one of its children and lets the codes
  // arrive in OnNotify.
  explicit CView(CGCore* doc) : CGRoot(doc, 0, CG_STATE_ACTIVE, nullptr, 0) {}
  void OnNotify(int code, void*) override { codes.push_back(code); }
  std::vector<int> codes;
};

// Builds a mark of the viewer, not one from the file. Its time follows the data number at one
// second each: number 40 gives 1700000040. Group -1 means all groups.
SMarkRecord Mark(int64_t dataNumber, int32_t group) {
  SMarkRecord r;
  r.dataNumber = dataNumber;
  r.group = group;
  r.origin = 1;
  r.sourceIndex = -1;
  r.seconds = 1700000000 + dataNumber;
  return r;
}

// The member order matters. The reader comes before the opener that refers to it, and the document
// comes last of the objects with a lifetime of their own, so it is destroyed while its ports, host
// and reader still exist.
class Commands : public ::testing::Test {
 protected:
  // Opens a scripted file in doc_ with the given family, size and channel count. A failed ASSERT
  // in here returns from Load alone and does not stop the calling test.
  void Load(uint32_t family = 0x11, int dataCount = 1000, int channels = 3, uint32_t kindByte2 = 1) {
    test::SScriptedFileShape shape;
    shape.dataCount = dataCount;
    shape.family = family;
    shape.storageTypes.assign(static_cast<size_t>(channels), 2);
    test::ScriptDataFile(reader_, shape);
    // Replaces bits 16 to 23 of the family code and keeps the rest: a kindByte2 of 4 puts 0x40000
    // there.
    reader_.header.familyCode = (reader_.header.familyCode & 0xFF00FFFFu) | (kindByte2 << 16);
    doc_.NewDocument();
    ASSERT_EQ(doc_.OpenFile(path_.c_str()), 1);
    ASSERT_NE(doc_.GetCurrentBlock(), nullptr);
    // Made after the file is open, so its list of codes starts with the commands under test.
    view_ = new CView(&doc_);
    // Opening may leave the flag set; from here a true value comes from the test's own steps.
    host_.modified = false;
  }
  // Writes the parameters directly, past the commands: the document is neither modified nor
  // notified, and the expected code lists stay free of it.
  void SetCursors(int64_t a, int64_t b) {
    doc_.GetDisplayParams().GetCursorParam().SetCursorA(a);
    doc_.GetDisplayParams().GetCursorParam().SetCursorB(b);
  }
  int64_t A() { return doc_.GetDisplayParams().GetCursorParam().GetCursorA(); }
  int64_t B() { return doc_.GetDisplayParams().GetCursorParam().GetCursorB(); }
  bool Enabled(int id) { return doc_.GetCommandState(id).enabled; }

  test::TempDir dir_;
  std::u16string path_ = (dir_.path() / "plant.nkt").u16string();
  CScriptedFileAccess reader_;
  CScriptedOpener opener_{reader_};
  CApplication app_;
  CCommandHost commands_;
  CHost host_;
  CGDataDoc doc_{nullptr, 0, &host_};
  CView* view_ = nullptr;
};

TEST_F(Commands, StatesFollowTheCursorsTheMarksAndTheDisplay) {
  Load();
  // An id the document does not know is reported as not handled, which differs from a known
  // command that is disabled.
  EXPECT_FALSE(doc_.GetCommandState(12345).handled);
  SetCursors(-1, -1);
  EXPECT_FALSE(Enabled(kCmdEraseCursor));
  EXPECT_FALSE(Enabled(kCmdDeleteMark));
  EXPECT_FALSE(Enabled(kCmdAppendMark));
  EXPECT_TRUE(Enabled(kCmdSelectAll));
  EXPECT_TRUE(Enabled(kCmdResetMark));
  // Appending needs both cursors on one datum: 5 and 5 will do, 5 and 6 will not, and the equal
  // pair of -1 above means no cursor.
  SetCursors(5, 5);
  EXPECT_TRUE(Enabled(kCmdEraseCursor));
  EXPECT_TRUE(Enabled(kCmdAppendMark));
  SetCursors(5, 6);
  EXPECT_FALSE(Enabled(kCmdAppendMark));

  // The alarm search needs "Show Alarm", both cursors and a visible channel in the group.
  doc_.GetDisplayParams().SetShowAlarm(0);
  EXPECT_FALSE(Enabled(kCmdNextAlarmCursorA));
  doc_.GetDisplayParams().SetShowAlarm(1);
  EXPECT_TRUE(Enabled(kCmdNextAlarmCursorA));
  EXPECT_TRUE(Enabled(kCmdPrevAlarmCursorB));
  // The mark search needs a mark of any group; the Convert > Mark command too.
  EXPECT_FALSE(Enabled(kCmdNextMarkCursorA));
  EXPECT_FALSE(Enabled(kCmdConvertMark));
  // Group 7 shows that a mark of another group is enough to enable the command, although the
  // search itself passes such marks over.
  doc_.GetEditMarkManager().AddMark(Mark(40, 7), 0);
  EXPECT_TRUE(Enabled(kCmdNextMarkCursorA));
  EXPECT_TRUE(Enabled(kCmdConvertMark));
  // Cursor A is missing here, and that disables the search of cursor B as well.
  SetCursors(-1, 6);
  EXPECT_FALSE(Enabled(kCmdNextMarkCursorB));

  // Checks: time base, alarm, channel name mode, loops and patterns with the control summaries.
  EXPECT_EQ(doc_.GetCommandState(kCmdAbsoluteTime).checked, 1);
  EXPECT_EQ(doc_.GetCommandState(kCmdRelativeTime).checked, 0);
  EXPECT_EQ(doc_.GetCommandState(kCmdShowAlarm).checked, 1);
  EXPECT_EQ(doc_.GetCommandState(kCmdChannelNameChannel).checked, 1);
  EXPECT_FALSE(Enabled(kCmdLoopNumber));
  commands_.controls = true;
  EXPECT_TRUE(Enabled(kCmdLoopNumber));
  EXPECT_EQ(doc_.GetCommandState(kCmdLoopNumber).checked, 1);
  EXPECT_EQ(doc_.GetCommandState(kCmdPatternNumber).checked, 1);
  EXPECT_EQ(doc_.GetCommandState(kCmdPatternName).checked, 0);
  // No image-mark manager: the image commands and the size are off.
  EXPECT_FALSE(Enabled(kCmdImageMarkSmall));
  // The check mark is independent of whether the command is enabled.
  EXPECT_EQ(doc_.GetCommandState(kCmdImageMarkSizeNormal).checked, 1);
  EXPECT_FALSE(Enabled(kCmdConvertImageMark));
  // The file has no alarms, events or control records; no configurator is installed.
  EXPECT_FALSE(Enabled(kCmdConvertAlarm));
  EXPECT_FALSE(Enabled(kCmdConvertEvent));
  EXPECT_FALSE(Enabled(kCmdConvertCtrlMode));
  EXPECT_FALSE(Enabled(kCmdSettingInformation));
}

// Follows one document through select, erase and delete, with the codes of all three checked
// together at the end.
TEST_F(Commands, SelectAllAndEraseCursorSetTheCursorsAndNotifyNine) {
  Load();
  doc_.SelectAll();
  EXPECT_EQ(A(), 0);
  // With 1000 data the numbers run from 0, so the last is 999.
  EXPECT_EQ(B(), 999);
  EXPECT_EQ(doc_.GetDisplayParams().GetCursorParam().GetWholeRange(), 1);
  EXPECT_TRUE(host_.modified);
  ASSERT_TRUE(doc_.OnDocumentCommand(kCmdEraseCursor));
  EXPECT_EQ(A(), -1);
  EXPECT_EQ(B(), -1);
  // Delete Mark over [-1, -1] removes nothing.
  doc_.GetEditMarkManager().AddMark(Mark(0, -1), 0);
  doc_.DeleteMarks();
  EXPECT_EQ(doc_.GetEditMarkManager().GetMarkCount(), 1);
  // The 15 is sent although the delete removed nothing.
  EXPECT_EQ(view_->codes, (std::vector<int>{9, 9, 15}));
}

// A list view root of the document.
class CGListRoot : public CGRoot {
  // Supplies the class descriptor that the test registers, by which the document recognises its
  // list root among its children.
  CG_CLASS(CGListRoot, CGRoot)

 public:
  explicit CGListRoot(CGCore* parent) : CGRoot(parent, 0, 1, nullptr, 0) {}
};

TEST_F(Commands, SelectAllInTheActiveOperationLogPageSelectsTheLogRows) {
  Load(0x11, 1000, 3, 4);  // secured: the kind code has the bit 0x40000
  // The registration must come before SelectAll, which decides by it whether a list root is there.
  SetViewRootClass(EViewRoot::kList, &CGListRoot::kClassDesc);
  new CGListRoot(&doc_);
  commands_.listActive = true;
  commands_.listPage = 2;  // the log page of a time-zone family is the fourth
  SetCursors(5, 6);
  doc_.SelectAll();
  EXPECT_EQ(commands_.logRowsSelected, 0);
  EXPECT_EQ(A(), 0);
  commands_.listPage = 3;
  SetCursors(5, 6);
  doc_.SelectAll();
  EXPECT_EQ(commands_.logRowsSelected, 1);
  EXPECT_EQ(A(), 5);  // the cursors stay
  EXPECT_EQ(B(), 6);
  // The registration is process-wide; left in place, it would carry over into later tests.
  SetViewRootClass(EViewRoot::kList, nullptr);
}

// The edge case of the range: with one datum the first and the last number are both 0. The reader
// is declared before its opener, and the document last, for the same reason as in the fixture.
TEST(CommandsOneDatum, SelectAllOnOneDatumPutsBothCursorsOnIt) {
  CScriptedFileAccess reader;
  CScriptedOpener opener(reader);
  test::SScriptedFileShape shape;
  shape.dataCount = 1;
  test::ScriptDataFile(reader, shape);
  test::TempDir dir;
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.OpenFile((dir.path() / "one.nkt").u16string().c_str()), 1);
  doc.SelectAll();
  EXPECT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorA(), 0);
  EXPECT_EQ(doc.GetDisplayParams().GetCursorParam().GetCursorB(), 0);
}

TEST_F(Commands, MarkSearchesTakeTheCurrentGroupAndAllGroupsMarks) {
  Load();
  const int group = doc_.GetCurrentGroupIndex();
  // The marks below use group and group + 1. With -1 the second mark would count for all groups
  // and prove nothing about the current one.
  ASSERT_GE(group, 0);
  CGEditMarkDataManager& marks = doc_.GetEditMarkManager();
  marks.AddMark(Mark(100, -1), 0);
  marks.AddMark(Mark(300, group), 0);
  marks.AddMark(Mark(500, group + 1), 0);  // another group's mark is passed over
  EXPECT_EQ(doc_.NextMarkDataNo(-1), 100);
  EXPECT_EQ(doc_.NextMarkDataNo(100), 300);
  // From 300 the sole later mark is at 500 in another group, so the search gives back the number
  // it was asked from. PrevMarkDataNo does the same at 100.
  EXPECT_EQ(doc_.NextMarkDataNo(300), 300);
  EXPECT_EQ(doc_.PrevMarkDataNo(300), 100);
  EXPECT_EQ(doc_.PrevMarkDataNo(100), 100);

  SetCursors(-1, 999);
  doc_.NextMarkCursorA();  // from no cursor to the first mark
  EXPECT_EQ(A(), 100);
  // From 999 backwards the mark at 500 is passed over because of its group, and the cursor stops
  // at 300.
  doc_.PrevMarkCursorB();
  EXPECT_EQ(B(), 300);
  host_.modified = false;
  doc_.NextMarkCursorB();  // nothing further: the cursor stays, but modified and notified
  EXPECT_EQ(B(), 300);
  EXPECT_TRUE(host_.modified);
  // Cursor A notifies 8 and cursor B 9; the second 9 comes from the search that did not move the
  // cursor.
  EXPECT_EQ(view_->codes, (std::vector<int>{8, 9, 9}));
}

// Differs from the mark search, which modifies and notifies even when it finds nothing further.
// The scripted file holds no alarms, so both directions come back empty.
TEST_F(Commands, AnAlarmSearchThatFindsNothingLeavesTheCursorAndTellsNoOne) {
  Load();
  SetCursors(10, 20);
  doc_.NextAlarmCursorA();
  doc_.PrevAlarmCursorB();
  EXPECT_EQ(A(), 10);
  EXPECT_EQ(B(), 20);
  EXPECT_FALSE(host_.modified);
  EXPECT_TRUE(view_->codes.empty());
}

TEST_F(Commands, DeleteMarkFlagsTheBlockAndTellsTheSuperimposedDisplay) {
  Load();
  commands_.dual = true;
  doc_.GetEditMarkManager().AddMark(Mark(50, -1), 0);
  doc_.GetEditMarkManager().AddMark(Mark(900, -1), 0);
  // Cursor B lies before cursor A. The range is put in order to 10 to 60, which takes the mark at
  // 50 and leaves the one at 900.
  SetCursors(60, 10);
  doc_.DeleteMarks();
  EXPECT_EQ(doc_.GetEditMarkManager().GetMarkCount(), 1);
  EXPECT_EQ(doc_.GetCurrentBlock()->GetMarksChanged(), 1);
  EXPECT_EQ(commands_.dualDoc.codes, (std::vector<int>{15}));
  EXPECT_EQ(view_->codes, (std::vector<int>{15}));
}

// Reset Mark drops the edited marks and takes the file's again. On the way it sets the block's
// changed flag from a comparison of the marks with the file's messages.
TEST_F(Commands, ResetMarkComparesTheMarksWithTheFileMessages) {
  Load();
  CGFileBlock& block = *doc_.GetCurrentBlock();
  // A block without messages counts as changed.
  doc_.ResetMarks();
  EXPECT_EQ(block.GetMarksChanged(), 1);
  EXPECT_EQ(doc_.GetEditMarkManager().GetMarkCount(), 0);
  // A viewer mark differs from the file's (no) messages; Reset Mark drops it again.
  doc_.GetEditMarkManager().AddMark(Mark(10, -1), 0);
  // Cleared by hand, so that the 1 expected below can come from the reset alone.
  block.SetMarksChanged(0);
  doc_.OnDocumentCommand(kCmdResetMark);
  EXPECT_EQ(block.GetMarksChanged(), 1);
  EXPECT_EQ(doc_.GetEditMarkManager().GetMarkCount(), 0);
  EXPECT_EQ(view_->codes, (std::vector<int>{15, 15}));
}

// Sets the file up itself instead of calling Load, because the messages must be in the reader
// before the document opens it.
TEST_F(Commands, ResetMarkOnUneditedMessagesClearsTheFlag) {
  test::SScriptedFileShape shape;
  test::ScriptDataFile(reader_, shape);
  std::vector<_SFAMessageInfoEx> messages(2);
  for (int i = 0; i < 2; ++i) {
    _SFAMessageInfoEx& m = messages[i];
    m = {};
    m.messageNumber = i + 1;
    // Data numbers 100 and 200, with scan times that match them at one second per datum.
    m.scanNumber = 100 * (i + 1);
    m.scanTime.seconds = 1700000000 + 100 * (i + 1);
    m.groupNumber = -1;
    m.text[0] = u'M';
  }
  reader_.messages.Set(messages);
  doc_.NewDocument();
  ASSERT_EQ(doc_.OpenFile(path_.c_str()), 1);
  CGFileBlock& block = *doc_.GetCurrentBlock();
  ASSERT_EQ(block.GetMessageCount(), 2);
  doc_.ReloadMarks();
  ASSERT_EQ(doc_.GetEditMarkManager().CountMarksBetween(0, 999, false), 2);
  // Set against the facts: marks and messages agree, so the reset has to bring the flag back to 0.
  block.SetMarksChanged(1);
  doc_.ResetMarks();
  EXPECT_EQ(block.GetMarksChanged(), 0);
  // One mark deleted: the block counts as changed, and the marks come back from the file.
  SetCursors(100, 100);
  doc_.DeleteMarks();
  EXPECT_EQ(block.GetMarksChanged(), 1);
  block.SetMarksChanged(0);
  doc_.ResetMarks();
  // The flag records the difference found before the marks were reloaded; afterwards marks and
  // file agree again, as the count of 2 shows.
  EXPECT_EQ(block.GetMarksChanged(), 1);
  EXPECT_EQ(doc_.GetEditMarkManager().CountMarksBetween(0, 999, false), 2);
}

TEST_F(Commands, DisplayModesChangeOnlyWhenTheyDifferAndMarkModifiedAsTheyShould) {
  Load();
  doc_.GetDisplayParams().SetShowAlarm(1);
  doc_.GetDisplayParams().SetTwoValueMode(0);
  // An active sort, so that the change of names has something to repeat. Sorting by names can
  // change its order when the name mode does, and the host must be asked with the same key 1 and
  // direction 0.
  doc_.GetListSortStatus().SetAlarmListSort(1, 0);
  doc_.OnDocumentCommand(kCmdChannelNameChannel);  // already channel: nothing
  EXPECT_TRUE(view_->codes.empty());
  EXPECT_FALSE(host_.modified);
  doc_.OnDocumentCommand(kCmdChannelNameTagComment);
  EXPECT_EQ(doc_.GetDisplayParams().GetYAxisParam().GetChannelNameMode(), 2);
  EXPECT_EQ(commands_.sorts, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_TRUE(host_.modified);
  host_.modified = false;
  doc_.OnDocumentCommand(kCmdLoopTagComment);
  doc_.OnDocumentCommand(kCmdPatternName);
  // The same mode a second time is no change and sends nothing: the code list holds a single 361.
  doc_.OnDocumentCommand(kCmdPatternName);
  EXPECT_FALSE(host_.modified);  // loops and patterns do not modify
  doc_.OnDocumentCommand(kCmdTwoValueLabel);
  doc_.OnDocumentCommand(kCmdRelativeTime);
  doc_.OnDocumentCommand(kCmdShowAlarm);
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(doc_.GetCommandState(kCmdRelativeTime).checked, 1);
  EXPECT_EQ(doc_.GetCommandState(kCmdShowAlarm).checked, 0);
  // In order: channel names 6, loops 359, patterns 361, two-value labels 293, time base 16 and
  // alarms 11. The first channel command and the repeated pattern command are missing from it.
  EXPECT_EQ(view_->codes, (std::vector<int>{6, 359, 361, 293, 16, 11}));
}

// Every code is passed on to the superimposed display, but the refresh flags depend on the code: 4
// gives 0, 0, 1 and 298 gives 1, 0, 1.
TEST_F(Commands, TheSuperimposedDisplayGetsItsRefreshFlags) {
  Load();
  commands_.dual = true;
  NotifySuperimposedDocument(&doc_, 4);
  EXPECT_EQ(commands_.dualDoc.flags, (std::array<int, 3>{0, 0, 1}));
  commands_.dualDoc.source = &doc_;
  NotifySuperimposedDocument(&doc_, 298);
  EXPECT_EQ(commands_.dualDoc.flags, (std::array<int, 3>{1, 0, 1}));
  // The notifying document is one of the display's sources, so it does not count as another
  // document. Without it as a source, below, the value is 1.
  EXPECT_EQ(commands_.dualDoc.other, 0);
  commands_.dualDoc.source = nullptr;
  NotifySuperimposedDocument(&doc_, 298);
  EXPECT_EQ(commands_.dualDoc.other, 1);
  EXPECT_EQ(commands_.dualDoc.codes, (std::vector<int>{4, 298, 298}));
}

// ---- Other programs

// A program (its name holds a blank) that writes each of its arguments on a line of a file beside it.
std::filesystem::path WriteArgvProgram(const std::filesystem::path& folder) {
  return test::WriteArgumentRecorder(folder, folder / "argv.txt", "config prog");
}

std::vector<std::string> ReadArgv(const std::filesystem::path& folder) {
  // The program runs on its own after the start, so its output file has to be waited for.
  return test::WaitForArgumentLines(folder / "argv.txt");
}

// Starting needs a program path for the kind of the family, here kind 2 for 0x11. The first try
// has an empty path and shows 35; the second starts with the file in one argument, in UTF-8.
TEST_F(Commands, TheConfiguratorStartsFromArgumentsOrShowsCode35) {
  Load(0x11);
  // No program for the family's kind: code 35.
  EXPECT_EQ(doc_.StartConfigurator(), 0);
  EXPECT_EQ(app_.errors, (std::vector<int>{35}));
  EXPECT_EQ(app_.programKinds, (std::vector<int>{2}));
  const std::filesystem::path program = WriteArgvProgram(dir_.path());
  app_.program = CString(program.u16string());
  ASSERT_EQ(doc_.StartConfigurator(), 1);
  const std::vector<std::string> argv = ReadArgv(dir_.path());
  ASSERT_EQ(argv.size(), 1u);
  EXPECT_EQ(argv[0], "/File=" + Utf16ToUtf8(path_));
}

TEST_F(Commands, TheKtpConfiguratorGetsTheTimeRangeAndTheLinkSwitch) {
  Load(0x07);
  app_.program = CString(WriteArgvProgram(dir_.path()).u16string());
  ASSERT_EQ(doc_.StartConfigurator(), 1);
  const std::vector<std::string> argv = ReadArgv(dir_.path());
  ASSERT_EQ(argv.size(), 4u);
  EXPECT_EQ(argv[0], Utf16ToUtf8(path_));
  // rfind with position 0 tests for a prefix. The time values that follow are left unchecked.
  EXPECT_EQ(argv[1].rfind("/BTS=", 0), 0u);
  EXPECT_EQ(argv[2].rfind("/BTE=", 0), 0u);
  EXPECT_EQ(argv[3], "/LIF");  // a continuous file's range is final
  EXPECT_EQ(app_.programKinds, (std::vector<int>{0}));
}

// The fourth argument of Load sets the secured bit 0x40000 together with the family 0x0A.
TEST_F(Commands, TheKtConfiguratorComparesTheFileWithItself) {
  Load(0x0A, 1000, 3, 4);
  app_.program = CString(WriteArgvProgram(dir_.path()).u16string());
  ASSERT_EQ(doc_.StartConfigurator(), 1);
  const std::vector<std::string> argv = ReadArgv(dir_.path());
  ASSERT_EQ(argv.size(), 2u);
  EXPECT_EQ(argv[0], Utf16ToUtf8(path_));
  EXPECT_EQ(argv[1], "/CMP=" + Utf16ToUtf8(path_));
  // A folder is no program.
  app_.program = CString(dir_.path().u16string());
  EXPECT_EQ(doc_.StartConfigurator(), 0);
  EXPECT_EQ(app_.errors, (std::vector<int>{35}));
}

TEST(CommandsFamilies, AFamilyWithoutAConfiguratorShowsCode35) {
  CScriptedFileAccess reader;
  CScriptedOpener opener(reader);
  CApplication app;
  CCommandHost commands;
  // An existing program, so that the code 35 can only come from the family. The empty programKinds
  // confirms that no path was even asked for.
  app.program = u"/bin/true";
  test::SScriptedFileShape shape;
  shape.family = 0x01;
  test::ScriptDataFile(reader, shape);
  test::TempDir dir;
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.OpenFile((dir.path() / "old.dat").u16string().c_str()), 1);
  EXPECT_EQ(doc.StartConfigurator(), 0);
  EXPECT_TRUE(app.programKinds.empty());
  EXPECT_EQ(app.errors, (std::vector<int>{35}));
}

TEST_F(Commands, TheSettingsComparisonPassesEachTextAsOneArgument) {
  Load();
  // The text before the tab is a label and is dropped. Quotes, semicolon, blank and dollar sign
  // would change their meaning in a shell; they must arrive as typed, in one argument.
  const CString lines[2] = {CString(u"first\tsetting \"A\" ; $x"), CString(u"second\tB")};
  // Not installed: the list's compare flag is cleared and code 35 shown.
  EXPECT_EQ(doc_.StartSettingsComparison(lines, 2, 42), 0);
  EXPECT_EQ(commands_.compareCleared, 1);
  app_.installed = true;
  app_.program = CString(WriteArgvProgram(dir_.path()).u16string());
  ASSERT_EQ(doc_.StartSettingsComparison(lines, 2, 42), 1);
  std::vector<std::string> argv = ReadArgv(dir_.path());
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[0], "/diff");
  EXPECT_EQ(argv[1], "setting \"A\" ; $x");
  EXPECT_EQ(argv[2], "B");
  EXPECT_EQ(argv[3], Utf16ToUtf8(static_cast<const char16_t*>(doc_.GetHeaderText())));
  EXPECT_EQ(argv[4], "42");
  // Fewer than two child lines: two empty texts.
  std::filesystem::remove(dir_.path() / "argv.txt");
  // With a count of 1 neither text is used, yet both arguments are still passed as empty strings,
  // so the positions of the others do not shift.
  ASSERT_EQ(doc_.StartSettingsComparison(lines, 1, -3), 1);
  argv = ReadArgv(dir_.path());
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[1], "");
  EXPECT_EQ(argv[2], "");
  EXPECT_EQ(argv[4], "-3");
  // A command line beyond 1,024 characters is refused, not cut.
  const CString longLines[2] = {CString(u"x\t" + std::u16string(1100, u'a')), CString(u"y\tb")};
  std::filesystem::remove(dir_.path() / "argv.txt");
  EXPECT_EQ(doc_.StartSettingsComparison(longLines, 2, 1), 0);
  EXPECT_EQ(app_.errors.back(), 35);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "argv.txt"));
}

// ---- Conversions

TEST(ConvertTexts, ExponentShortening) {
  // Input and expected output. A three-digit exponent with a leading zero loses that zero: E+005
  // becomes E+05. E+100 has none to lose, and one or two digits stay. Blanks around a shortened
  // number go as well, and a text without an exponent is unchanged.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"1.5E+005", u"1.5E+05"},
      {u" 1.5E+003 ", u"1.5E+03"},
      {u"1.5E+05", u"1.5E+05"},
      {u"1E+100", u"1E+100"},
      {u"1.0E-010", u"1.0E-10"},
      {u"1E+0", u"1E+0"},
      {u"1500", u"1500"},
      {u"", u""},
      {u" 1.5000E+003 ", u"1.5000E+03"},
      {u"1.5000E+03", u"1.5000E+03"},
      {u"1.0000E+100", u"1.0000E+100"},
      {u"2.5E-007", u"2.5E-07"},
      {u"12.50", u"12.50"},
  };
  for (const auto& [in, out] : cases) {
    // A copy is needed because the function changes its argument in place.
    CString text(in);
    ShortenExponentText(text);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), out) << Utf16ToUtf8(in);
  }
}

TEST_F(Commands, ChannelsAndGroupsOfAConversionAreClampedAndOrdered) {
  Load(0x11, 100, 3);
  // Every index the channel manager has (the file's channels and the analysis result channels).
  const std::vector<int> all = CollectConvertChannels(doc_, true, 0, 20000);
  ASSERT_EQ(static_cast<int>(all.size()), doc_.GetSourceChannelCount());
  EXPECT_EQ(all.front(), 0);
  EXPECT_EQ(all.back(), doc_.GetSourceChannelCount() - 1);
  // Channel positions count from 1: the reversed pair 3 and 2 becomes 2 to 3, which are the
  // indices 1 and 2.
  EXPECT_EQ(CollectConvertChannels(doc_, true, 3, 2), (std::vector<int>{1, 2}));
  // With false the numbers are groups, also counted from 1. Group 1 holds the three file channels,
  // and a range that begins at 300 gives no channels.
  EXPECT_EQ(CollectConvertChannels(doc_, false, 1, 1), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(CollectConvertChannels(doc_, false, 300, 2), std::vector<int>{});

  SConvertRequest request;
  request.firstGroup = 5;
  request.lastGroup = 1;
  request.fileType = 0;
  request.outputPath = CString((dir_.path() / "out.xls").u16string());
  // RunConvert answers 0 for success, -1 for a file type it does not know and otherwise the
  // convertor's own error code.
  EXPECT_EQ(doc_.RunConvert(0, request), 0);
  // The reversed groups 5 and 1 reach the convertor in order.
  EXPECT_EQ(commands_.convertLog.groups.back(), (std::pair<int, int>{1, 5}));
  EXPECT_EQ(commands_.convertLog.channels.back(), (std::vector<int>{0, 1, 2}));
  request.fileType = 3;
  EXPECT_EQ(doc_.RunConvert(0, request), -1);
  request.fileType = 2;
  commands_.convertResult = 0;
  commands_.convertError = 5;
  EXPECT_EQ(doc_.RunConvert(4, request), 5);
  EXPECT_EQ(commands_.convertLog.listTypes.back(), 4);
}

// ConvertTo repeats its dialog until a conversion succeeds or the user cancels. Five scripted
// tries end in failure or refusal; the sixth finds the script empty, which cancels and gives 0.
TEST_F(Commands, TheConvertDialogComesBackUntilAConversionSucceeds) {
  Load();
  const std::filesystem::path folder = dir_.path() / "taken";
  std::filesystem::create_directory(folder);
  const std::filesystem::path file = dir_.path() / "old.txt";
  std::ofstream(file) << "old";
  const auto request = [](const std::filesystem::path& p) {
    SConvertRequest r;
    r.outputPath = CString(p.u16string());
    return r;
  };
  commands_.convertScript = {{IDOK, request(folder)},  // a folder: code 12
                             {IDOK, request(file)},    // Cancel to the overwrite question
                             {IDOK, request(file)},    // OK; the disk is full, the partial output goes
                             {IDOK, request(file)},    // no file left: the disk is still full
                             {IDOK, request(file)}};   // and once more; then Cancel
  app_.answers = {IDOK, IDCANCEL, IDOK};               // 12, 11 Cancel, 11 OK
  commands_.convertResult = 0;
  // Convertor error 5 is the full disk, which the document shows as code 7.
  commands_.convertError = 5;
  // Each failed try deletes its partial output, so later tries find no file to ask about.
  EXPECT_EQ(doc_.ConvertTo(1), 0);
  // A trace of the tries: 12 for the folder, 11 refused, then 11 accepted and followed by 7 for
  // the failure. The last two tries give 7 without a question because the file is gone by then.
  EXPECT_EQ(app_.errors, (std::vector<int>{12, 11, 11, 7, 7, 7}));
  EXPECT_FALSE(std::filesystem::exists(file));  // the partial output that replaced it is removed
  // Three runs for five tries: the folder and the refused overwrite do not reach the convertor.
  EXPECT_EQ(commands_.convertLog.listTypes, (std::vector<int>{1, 1, 1}));

  // Success hands the output to the main frame.
  commands_.convertResult = 1;
  app_.errors.clear();
  commands_.convertScript = {{IDOK, request(file)}};
  EXPECT_EQ(doc_.ConvertTo(2), 1);
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(app_.forwarded, (std::vector<std::u16string>{file.u16string()}));
  // The number the application returned for the forwarded file.
  EXPECT_EQ(app_.closedNumbers, (std::vector<int>{7}));
  EXPECT_TRUE(std::filesystem::exists(file));
  // One dialog for each ConvertTo call, however many tries the first one took.
  EXPECT_EQ(commands_.dialogTypes, (std::vector<int>{1, 2}));
  EXPECT_EQ(commands_.titleIds, (std::vector<int>{1411, 1412}));
}

// Error 5 has a code of its own; error 9 has none and falls to the general code 2. The script is
// then empty, so the dialog cancels and the answer is 0.
TEST_F(Commands, AnOtherConvertorErrorShowsCode2) {
  Load();
  SConvertRequest r;
  r.outputPath = CString((dir_.path() / "x.txt").u16string());
  commands_.convertScript = {{IDOK, r}};
  commands_.convertResult = 0;
  commands_.convertError = 9;
  EXPECT_EQ(doc_.ConvertTo(0), 0);
  EXPECT_EQ(app_.errors, (std::vector<int>{2}));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "x.txt"));
}

// Filtering sets the sorted flag in the document's sort status. The second conversion finds it set
// and goes straight to the convertor, so two conversions make one filter call.
TEST_F(Commands, TheOperationLogIsFilteredOnceBeforeItsConversion) {
  Load();
  SConvertRequest r;
  r.outputPath = CString((dir_.path() / "log.txt").u16string());
  commands_.convertScript = {{IDOK, r}};
  EXPECT_EQ(doc_.ConvertTo(6), 1);
  commands_.convertScript = {{IDOK, r}};
  app_.answers = {IDOK};  // replace the first output
  EXPECT_EQ(doc_.ConvertTo(6), 1);
  EXPECT_EQ(commands_.logFiltered, 1);
  EXPECT_EQ(commands_.convertLog.listTypes, (std::vector<int>{6, 6}));
}

// The way without dialogs: an existing output is replaced without a question, and the answers are
// turned round from ConvertTo, with 0 for success and 1 for failure.
TEST_F(Commands, ConvertToFileReplacesTheOldOutputAndRemovesAFailedOne) {
  Load();
  const std::filesystem::path file = dir_.path() / "auto.txt";
  std::ofstream(file) << "old";
  SConvertRequest r;
  r.outputPath = CString(file.u16string());
  EXPECT_EQ(doc_.ConvertToFile(6, r), 0);
  EXPECT_EQ(test::ReadWholeFile(file), "part");
  commands_.convertResult = 0;
  // Type 8 takes the statistics path of the convertor, and its failure removes the partial file as
  // well.
  EXPECT_EQ(doc_.ConvertToFile(8, r), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Refused before a convertor is used, which the final log of 6 and 8 confirms.
  EXPECT_EQ(doc_.ConvertToFile(3, r), 1);  // not a type of the runner
  // A folder at the output path is not deleted: answer 4.
  std::filesystem::create_directory(file);
  EXPECT_EQ(doc_.ConvertToFile(6, r), 4);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_EQ(commands_.convertLog.listTypes, (std::vector<int>{6, 8}));
}

TEST(ConvertLongFolder, AProposedOutputBeyond240CharactersShowsCode2First) {
  CApplication app;
  CCommandHost commands;
  CGDataDoc doc;
  // The folder is a slash and 241 letters, 242 characters in all and so just beyond the limit of
  // 240.
  doc.SetDisplayPath((u"/" + std::u16string(241, u'f') + u"/plant.nkt").c_str());
  ASSERT_GT(doc.GetFolder().GetLength(), 240);
  EXPECT_EQ(doc.ConvertTo(0), 0);
  EXPECT_EQ(app.errors, (std::vector<int>{2}));
  // Refused before the dialog is created: the user gets the message and no dialog to fill in.
  EXPECT_TRUE(commands.dialogTypes.empty());
}

// ---- Display Group Setting

TEST_F(Commands, DisplayGroupSettingKeepsTheYAxisOrdinalAndOutdatesChangedResults) {
  Load();
  CGroupDialog& d = commands_.groupDialog;
  // Group 0 before: places 0 (channel 0, shown), 2 (channel 1, hidden), 3 (channel 2, shown).
  d.records[0][0] = {0, 1};
  d.records[0][2] = {1, 0};
  d.records[0][3] = {2, 1};
  d.after = d.records;
  // After: place 1 gets channel 1 (a file channel), place 3 is hidden, place 4 shows channel 7.
  d.after[0][1] = {1, 1};
  d.after[0][3] = {2, 0};
  d.after[0][4] = {7, 1};
  d.after[1][5] = {50, 1};                                         // a channel outside the file in group 1
  // The ordinal counts occupied places: place 0 is 0, place 2 is 1 and place 3 is 2.
  doc_.GetDisplayParams().GetYAxisParam().SetGroupAxis(0, -1, 1);  // ordinal 1: place 2, hidden
  // Rows 0 and 5 target the changed group 0, row 1 group 1 (only a channel outside the file
  // changed there), row 2 group 0 without a shown result.
  const int rowGroups[] = {0, 1, 0, 3, 4, 0};
  const int rowStates[] = {1, 1, 2, 1, 0, 1};
  for (int r = 0; r < 6; ++r) {
    doc_.SetAnalysisRowGroup(r, rowGroups[r]);
    doc_.SetAnalysisRowState(r, rowStates[r]);
  }
  doc_.ShowDisplayGroupSetting();
  EXPECT_EQ(commands_.groupDialog.given[0], 3);  // moved forward to the shown place 3
  // Group 1 had no occupied place before the dialog, so it has no axis place to offer.
  EXPECT_EQ(commands_.groupDialog.given[1], -1);
  EXPECT_EQ(commands_.groupDialog.applied, 1);
  // Rows 0 and 5 go from 1 to 3, outdated. Row 1 stays, since its group changed outside the file's
  // channels alone; row 2 is in the changed group but its state is not 1; rows 3 and 4 target
  // unchanged groups.
  const int expected[] = {3, 1, 2, 1, 0, 3};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(doc_.GetAnalysisRowState(r), expected[r]) << "row " << r;
  int32_t legend = 0, ordinal = 0;
  doc_.GetDisplayParams().GetYAxisParam().GetGroupAxis(doc_.GetCurrentGroupIndex(), legend, ordinal);
  ASSERT_EQ(doc_.GetCurrentGroupIndex(), 0);
  EXPECT_EQ(legend, -1);
  // The dialog left place 3 hidden, so the axis moves on to place 4, the next one shown.
  EXPECT_EQ(ordinal, 4);  // place 4: occupied places 0, 1, 2 and 3 before it
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(view_->codes, (std::vector<int>{10}));

  // Cancel changes nothing.
  host_.modified = false;
  commands_.groupDialog.answer = IDCANCEL;
  doc_.ShowDisplayGroupSetting();
  EXPECT_FALSE(host_.modified);
  // Still the one code of the first call.
  EXPECT_EQ(view_->codes.size(), 1u);
}

// Covers the search from the start: with no axis place set, the first shown place is taken, and
// place 0 has no occupied place before it.
TEST_F(Commands, WithoutAGivenPlaceTheFirstShownPlaceGivesOrdinalZero) {
  Load();
  CGroupDialog& d = commands_.groupDialog;
  d.after[0][0] = {0, 1};  // only place 0 is occupied and shown
  doc_.GetDisplayParams().GetYAxisParam().SetGroupAxis(0, -1, -1);
  doc_.ShowDisplayGroupSetting();
  ASSERT_EQ(doc_.GetCurrentGroupIndex(), 0);
  int32_t legend = 0, ordinal = -5;
  doc_.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, legend, ordinal);
  EXPECT_EQ(ordinal, 0);
  // Occupied but hidden, which leaves no place for the axis and gives -1. The dialog is again a
  // fresh copy, so its places before DoModal are still empty.
  d.after[0][0] = {0, 0};  // nothing shown
  doc_.ShowDisplayGroupSetting();
  doc_.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, legend, ordinal);
  EXPECT_EQ(ordinal, -1);
}

TEST_F(Commands, PrintSettingsTakeTheColourModeOnOk) {
  Load();
  // The answer is 1 for Cancel as well as for OK, so the difference has to be read from the
  // modified flag and the colour mode.
  EXPECT_EQ(doc_.ShowPrintSettings(), 1);
  EXPECT_FALSE(host_.modified);
  EXPECT_TRUE(commands_.colourModes.empty());
  commands_.printAnswer = IDOK;
  doc_.GetPrintParamRecord().SetColorMode(2);
  EXPECT_EQ(doc_.ShowPrintSettings(), 1);
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(commands_.colourModes, (std::vector<int>{2}));
}

// ---- Apply Signature

TEST_F(Commands, ApplySignatureMatrix) {
  Load();
  commands_.batchPaths = {CString(u"/data/batch/a.nkt")};
  struct Case {
    int begin;
    int code;
  };
  // The failures of Begin and the codes shown for them; -1 and -3 share the general code 2.
  for (const Case c : {Case{-22, 29}, Case{-14, 21}, Case{-1, 2}, Case{-3, 2}, Case{-7, 4}}) {
    app_.errors.clear();
    commands_.signin = CSigninGroup();
    commands_.signin.beginResult = c.begin;
    doc_.ApplySignature();
    EXPECT_EQ(app_.errors, (std::vector<int>{c.code})) << c.begin;
    // A failed start still cleans up: the folder is removed and the port released once, and the
    // signing dialog is not reached.
    EXPECT_EQ(commands_.signin.removed, 1);
    EXPECT_EQ(commands_.signin.released, 1);
    EXPECT_TRUE(commands_.captions.empty());
  }
  ASSERT_FALSE(commands_.signin.paths.empty());

  // Rights only for a signed level: code 24; every level signed: code 22.
  app_.errors.clear();
  commands_.signin = CSigninGroup();
  commands_.signin.levels = {5, -1, -1};
  // Rights are a bit for each level: 1 is level 0 alone, and that level is already signed, so
  // nothing is left for this user.
  commands_.signin.rights = 1;
  doc_.ApplySignature();
  EXPECT_EQ(app_.errors, (std::vector<int>{24}));
  commands_.signin = CSigninGroup();
  // With the default rights of 7 the user may sign at all three levels, so 22 comes from the
  // levels being taken.
  commands_.signin.levels = {5, 6, 7};
  app_.errors.clear();
  doc_.ApplySignature();
  EXPECT_EQ(app_.errors, (std::vector<int>{22}));
  EXPECT_EQ(commands_.signin.removed, 1);

  // The first open level with the right is signed; answer 1 removes the work folder.
  commands_.signin = CSigninGroup();
  commands_.signin.levels = {5, -1, -1};
  // Binary 110, levels 1 and 2. Both are open, and the lower one is offered.
  commands_.signin.rights = 6;
  app_.errors.clear();
  doc_.ApplySignature();
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(commands_.signedLevels.back(), 1);
  // The value that Begin handed out.
  EXPECT_EQ(commands_.authValues.back(), 9);
  // The first 16 characters are compared; what follows the bracket is left open.
  EXPECT_EQ(commands_.captions.back().substr(0, 16), u"Apply signature[");
  EXPECT_EQ(commands_.signin.removed, 1);
  EXPECT_GE(commands_.signin.finished, 1);

  // Answer 3 with a file result of 2 at that level keeps the work folder, after the results.
  commands_.signin = CSigninGroup();
  commands_.signin.fileResult = 2;
  commands_.signAnswer = 3;
  doc_.ApplySignature();
  EXPECT_EQ(commands_.resultsShown, 1);
  EXPECT_EQ(commands_.signin.removed, 0);
  // A file that was not saved (state 1) keeps the work folder too, after either answer.
  for (int answer : {1, 3}) {
    SCOPED_TRACE(answer);
    commands_.signin = CSigninGroup();
    commands_.signin.fileResult = 1;
    commands_.signAnswer = answer;
    doc_.ApplySignature();
    EXPECT_EQ(commands_.signin.removed, 0);
    EXPECT_EQ(commands_.signin.released, 1);
  }
  // The level the user signed, not the first one offered, goes to the results and the states.
  commands_.signin = CSigninGroup();
  // All levels are open and all rights given, so level 0 is offered while the user signs level 2.
  commands_.signAnswer = 3;
  commands_.chosenLevel = 2;
  commands_.resultLevels.clear();
  doc_.ApplySignature();
  EXPECT_EQ(commands_.resultLevels, std::vector<int>{2});
  // One query for each of the two files, both at the signed level.
  EXPECT_EQ(commands_.signin.resultLevels, (std::vector<int>{2, 2}));
  // This field belongs to the host and is not cleared by a new CSigninGroup, so it must be set
  // back for the steps below.
  commands_.chosenLevel = -1;
  // A signing run that failed (2), or any other failure, shows code 2 and keeps the folder too.
  for (int answer : {kSigninFailed, -1}) {
    SCOPED_TRACE(answer);
    app_.errors.clear();
    commands_.signin = CSigninGroup();
    commands_.signAnswer = answer;
    doc_.ApplySignature();
    EXPECT_EQ(app_.errors, (std::vector<int>{2}));
    EXPECT_EQ(commands_.signin.removed, 0);
    EXPECT_EQ(commands_.signin.released, 1);
  }
  // Cancel in Apply Signature: no message, nothing shown after it, the work folder goes.
  app_.errors.clear();
  commands_.signin = CSigninGroup();
  commands_.signAnswer = kSigninCancelled;
  commands_.resultsShown = 0;
  doc_.ApplySignature();
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(commands_.resultsShown, 0);
  EXPECT_EQ(commands_.signin.removed, 1);
  EXPECT_EQ(commands_.signin.released, 1);
}

// Position kind 1 does not count, however many such alarms there are; a single alarm of kind 2 is
// enough, and the Convert command for alarms follows the same answer.
TEST(AlarmsInData, OnlyAlarmsPlacedAtTheirOwnDataNumberCount) {
  CGDataDoc doc;
  EXPECT_FALSE(doc.HasAlarmInData());
  SDocAlarm start, own;
  start.positionKind = 1;
  own.positionKind = 2;
  doc.Script().alarms = {start, start};
  EXPECT_FALSE(doc.HasAlarmInData());
  doc.Script().alarms.push_back(own);
  EXPECT_TRUE(doc.HasAlarmInData());
  EXPECT_TRUE(doc.GetCommandState(kCmdConvertAlarm).enabled);
}

// Neither batch paths nor a file in the document: code 4 is shown before the signing port is asked
// for, as the empty signKinds shows.
TEST(ApplySignatureNoFiles, WithoutFilesCode4) {
  CApplication app;
  CCommandHost commands;
  CGDataDoc doc;
  doc.NewDocument();
  doc.ApplySignature();
  EXPECT_EQ(app.errors, (std::vector<int>{4}));
  EXPECT_TRUE(commands.signKinds.empty());
}

// ---- Window layouts

TEST_F(Commands, LayoutRestoreAndChangeDetection) {
  Load();
  // Nothing is compared before the layout is known.
  commands_.layout.count = 1;
  EXPECT_FALSE(doc_.IsWindowLayoutChanged());
  // No saved layout: the current one is taken, the document is not modified.
  host_.modified = true;
  commands_.layout.count = 2;
  commands_.layout.kinds = {0, 3, 0, 0, 0};
  commands_.layout.placements[0].rcNormalPosition = {0, 0, 100, 100};
  doc_.RestoreWindowLayout();
  EXPECT_EQ(commands_.graphReset, 1);
  EXPECT_EQ(doc_.IsWindowLayoutKnown(), 1);
  EXPECT_FALSE(host_.modified);
  EXPECT_FALSE(doc_.IsWindowLayoutChanged());

  // One unit at the bottom edge is enough. The query has a side effect: finding a change also
  // marks the document as modified.
  commands_.layout.placements[0].rcNormalPosition = {0, 0, 100, 101};
  EXPECT_TRUE(doc_.IsWindowLayoutChanged());
  EXPECT_TRUE(host_.modified);
  // With a set minimised position only that position counts.
  doc_.GetSavedWindowLayout().placements[0].flags = kPlacementSetMinPosition;
  commands_.layout.placements[0].flags = kPlacementSetMinPosition;
  EXPECT_FALSE(doc_.IsWindowLayoutChanged());
  commands_.layout.placements[0].ptMinPosition = {3, 4};
  EXPECT_TRUE(doc_.IsWindowLayoutChanged());
  // Made equal again first, so that the view kind is the one difference left.
  commands_.layout = doc_.GetSavedWindowLayout();
  commands_.layout.kinds[1] = 2;
  EXPECT_TRUE(doc_.IsWindowLayoutChanged());

  // A saved layout: the views are placed from the last to the first, twice around the frame's.
  commands_.placed.clear();
  doc_.RestoreWindowLayout();
  // The saved layout has two views of the kinds 0 and 3, and the saved kinds are used, not the 2
  // in the current layout.
  EXPECT_EQ(commands_.placed, (std::vector<int>{3, 0, 3, 0}));
  EXPECT_EQ(commands_.frameApplied, 1);
}

// The mark dialog as the user answers it: the values it was shown, and OK or Cancel with the
// user's choices.
class CMarkDialog : public IMarkDialog {
 public:
  CMarkDialog() { SetMarkDialog(this); }
  ~CMarkDialog() override { SetMarkDialog(nullptr); }
  int ShowMarkDialog(SMarkDialogValues& values) override {
    // Recorded before the answer overwrites the values, so shown holds what the document offered.
    shown.push_back(values);
    // Cancel leaves the values as they were. The numbers 2 and 1 match IDCANCEL and IDOK.
    if (!ok) return 2;
    values = answer;
    return 1;
  }
  bool ok = true;
  SMarkDialogValues answer;
  std::vector<SMarkDialogValues> shown;
};

TEST_F(Commands, AppendMarkAddsTheDialogsMarkAtCursorAOnlyOnOK) {
  Load();
  commands_.dual = true;
  // Both cursors on one datum, the condition under which the command is enabled.
  SetCursors(40, 40);
  CMarkDialog dialog;
  dialog.ok = false;
  // Cancel still counts as handling the command, but it must leave no trace in the marks, the
  // flags or the notifications.
  EXPECT_TRUE(doc_.OnDocumentCommand(kCmdAppendMark));
  EXPECT_EQ(doc_.GetEditMarkManager().GetMarkCount(), 0);
  EXPECT_FALSE(host_.modified);
  EXPECT_EQ(doc_.GetCurrentBlock()->GetMarksChanged(), 0);
  EXPECT_TRUE(view_->codes.empty());
  // The dialog opens empty, for every group, type 2, no time, appending.
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].text, CString(u""));
  EXPECT_TRUE(dialog.shown[0].allGroups);
  EXPECT_EQ(dialog.shown[0].type, 2);
  EXPECT_EQ(dialog.shown[0].showTime, 0);
  EXPECT_TRUE(dialog.shown[0].append);

  dialog.ok = true;
  dialog.answer.text = CString(u"valve opened");
  dialog.answer.allGroups = false;
  dialog.answer.type = 1;
  dialog.answer.showTime = 1;
  EXPECT_TRUE(doc_.OnDocumentCommand(kCmdAppendMark));
  const CGEditMarkDataManager& marks = doc_.GetEditMarkManager();
  ASSERT_EQ(marks.GetMarkCount(), 1);
  const SMarkRecord& r = marks.GetListMark(0)->Record();
  EXPECT_EQ(r.dataNumber, 40);
  EXPECT_EQ(std::u16string(r.text), u"valve opened");
  // Without "all groups" the mark goes to the current group; with it the group would be -1.
  EXPECT_EQ(r.group, doc_.GetCurrentGroupIndex());
  EXPECT_EQ(r.type, 1);
  EXPECT_EQ(r.showTime, 1);
  EXPECT_EQ(r.origin, 1);
  EXPECT_EQ(r.sourceIndex, kMarkSourceViewer);
  int64_t seconds = 0;
  int ms = 0;
  doc_.GetTimeOfDataNoParts(40, seconds, ms);
  // The mark's time is the document's time for data number 40, not the time at which the mark was
  // made; that one goes into secondSeconds.
  EXPECT_EQ(r.seconds, seconds);
  EXPECT_GT(r.secondSeconds, 0);  // the time it was written
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(doc_.GetCurrentBlock()->GetMarksChanged(), 1);
  EXPECT_EQ(view_->codes, std::vector<int>{kNotifyMarksChanged});
  EXPECT_EQ(commands_.dualDoc.codes, std::vector<int>{kNotifyMarksChanged});
}

TEST_F(Commands, EditMarkChangesOnlyTheChosenMarkOnOK) {
  Load();
  CGEditMarkDataManager& marks = doc_.GetEditMarkManager();
  SMarkRecord first = Mark(20, -1);
  SetMarkText(first.text, u"first");
  first.type = 3;
  SMarkRecord second = Mark(30, -1);
  SetMarkText(second.text, u"second");
  ASSERT_TRUE(marks.AddMark(first, 0));
  ASSERT_TRUE(marks.AddMark(second, 0));
  // Marks are chosen by id and not by list position, so the ids are read once and used throughout.
  const int32_t firstId = marks.GetListMark(0)->GetId();
  const int32_t secondId = marks.GetListMark(1)->GetId();
  CMarkDialog dialog;
  dialog.ok = false;
  // A changed text is ready before Cancel, so a document that took over the values without looking
  // at the answer would be noticed.
  dialog.answer.text = CString(u"changed");
  EXPECT_EQ(doc_.EditMark(secondId), 0);
  EXPECT_EQ(std::u16string(marks.FindMarkById(secondId)->Record().text), u"second");
  EXPECT_FALSE(host_.modified);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].text, CString(u"second"));
  // Group -1 in the record is shown as "all groups".
  EXPECT_TRUE(dialog.shown[0].allGroups);
  EXPECT_TRUE(dialog.shown[0].append);  // a mark appended in the viewer

  dialog.ok = true;
  dialog.answer.allGroups = false;
  dialog.answer.type = 4;
  dialog.answer.showTime = 1;
  EXPECT_EQ(doc_.EditMark(secondId), 1);
  const SMarkRecord& edited = marks.FindMarkById(secondId)->Record();
  EXPECT_EQ(std::u16string(edited.text), u"changed");
  EXPECT_EQ(edited.group, doc_.GetCurrentGroupIndex());
  EXPECT_EQ(edited.type, 4);
  EXPECT_EQ(edited.showTime, 1);
  // The dialog edits text, group, type and the time switch; the mark stays at its datum.
  EXPECT_EQ(edited.dataNumber, 30);
  const SMarkRecord& other = marks.FindMarkById(firstId)->Record();
  EXPECT_EQ(std::u16string(other.text), u"first");
  EXPECT_EQ(other.type, 3);
  EXPECT_EQ(other.group, -1);
  EXPECT_TRUE(host_.modified);
  EXPECT_EQ(doc_.GetCurrentBlock()->GetMarksChanged(), 1);
  // One code in all, from the edit that was confirmed.
  EXPECT_EQ(view_->codes, std::vector<int>{kNotifyMarksChanged});
  EXPECT_EQ(doc_.EditMark(12345), 0);  // no such mark
}

}  // namespace
}  // namespace ost
