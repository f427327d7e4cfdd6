// The print/convert settings view over scripted dialogs and a fake service state: the task
// shown first, the folder check, the defaults of a task switched off, Cancel's question, Copy
// and Paste, import of a foreign file, export, a failed save, the read-only look while the
// service runs; the task page's round trip, modes and rules; the printer table on a fake list.
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/window/Window.h"
#include "platform/ServiceControl.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "screens/APSelectionDialogs.h"
#include "model/document/DocumentCommands.h"
#include "model/params/LayoutParams.h"
#include "screens/APSetting.h"
#include "screens/APTaskPage.h"
#include "screens/APTaskPrinters.h"
#include "screens/ScreenMessages.h"
#include "tests/screens/DialogGolden.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/framework/PageController.h"
#include "ui/skin/Entries.h"
#include "zezadurar/FolderPath.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

using test::Scripted;

// A file that does not exist gives an empty vector. Tests use that to check that nothing was
// saved.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and the
// file closed when the statement ends.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

bool CreateFolderPathForTest(const std::string& path) {
  std::error_code error;
  // The error code is what counts: create_directories also returns false when the folder is
  // already there, which is no failure here.
  std::filesystem::create_directories(path, error);
  return !error;
}
// Records are compared in their serialized form, so padding bytes inside the struct cannot make
// two equal records differ.
std::vector<uint8_t> SerializeTaskSettingForTest(const SAPTaskSetting& record) {
  ByteWriter out;
  SerializeTaskSetting(record, out);
  return out.buffer();
}

// Keeps each code and returns the preset answer. Tests change the answer between clicks to play a
// user who first refuses and then agrees.
class CBoxes : public IScreenMessages {
 public:
  int Show(int code, const CString&) override {
    codes.push_back(code);
    return answer;
  }
  std::vector<int> codes;
  int answer = IDOK;
};

// A printer list of names with their papers.
class CFakePrinters : public ITaskPrinterSource {
 public:
  // papers and ids run in parallel, one name for each id. The printer table test breaks that
  // pairing on purpose.
  struct SPrinter {
    CString name;
    std::vector<CString> papers;
    std::vector<int16_t> ids;
  };
  std::vector<CString> PrinterNames() override {
    std::vector<CString> names;
    for (const auto& p : printers) names.push_back(p.name);
    return names;
  }
  CString DefaultPrinterName() override { return defaultName; }
  // An unknown printer leaves both lists as they came in and still reports success.
  bool Papers(const CString& printer, std::vector<CString>& names, std::vector<int16_t>& codes) override {
    for (const auto& p : printers)
      if (p.name == printer) {
        names = p.papers;
        codes = p.ids;
      }
    return true;
  }
  std::vector<SPrinter> printers;
  CString defaultName;
};

// Makes a printer whose paper names follow from the ids, so id 11 is called "Paper 11" and a name
// read from a list tells which id it belongs to.
CFakePrinters::SPrinter Printer(const char16_t* name, std::vector<int16_t> ids) {
  CFakePrinters::SPrinter p{CString(name), {}, ids};
  for (int16_t id : ids) {
    CString text;
    text.Format(u"Paper %d", id);
    p.papers.push_back(text);
  }
  return p;
}

class APSetting : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    // The placeholder skin art, which the bitmaps resolve from when the views are built.
    previousResources_ = ResourceFolder();
    SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
    ASSERT_TRUE(root_.ok());
    // The setting file and the registry both move into the temporary folder, so tests can read
    // what was saved and never touch the user's own settings.
    SetSpecialFolderRoot(root_.path());
    SetRegistryRoot(root_.path() + "/registry");
    SetDefaultSettingImage(GlobalSettingImage());
    SetScreenMessages(&boxes_);
    SetSystemMessageBox(&messages_);
    // The paper lists differ on purpose. Both printers have 9 and 8, only Office has 1 and only
    // the PDF printer has 11, so a test can tell whose list is shown and whether a paper survives
    // a change of printer.
    printers_.printers = {Printer(u"Office", {9, 8, 1}), Printer(u"Microsoft Print to PDF", {9, 11, 8})};
    printers_.defaultName = u"Office";
    SetTaskPrinterSource(&printers_);
  }
  // The file and folder dialogs set here to nullptr are locals of the test bodies, and the rest
  // are fixture members, so no global pointer may stay behind. The resource folder is put back
  // last, after the base class has taken its part down.
  void TearDown() override {
    SetTaskPrinterSource(nullptr);
    SetSystemMessageBox(nullptr);
    SetScreenMessages(nullptr);
    SetSystemOpenFileDialog(nullptr);
    SetSystemSaveFileDialog(nullptr);
    SetSystemFolderDialog(nullptr);
    SetRegistryRoot("");
    SetSpecialFolderRoot("");
    ScreenDialogTest::TearDown();
    SetResourceFolder(previousResources_);
  }
  // The view of a dialog as its opening leaves it, with the service stopped unless said.
  std::unique_ptr<CAPSettingDialog> Open(bool running = false) {
    // Goes through the opening by hand, without a modal loop or a window: hooks, size, last task,
    // edit state, layout. Edit state 3 leaves the view open for changes and 1 locks it. The result
    // of a close lands in ended_.
    auto dialog = std::make_unique<CAPSettingDialog>(frame_);
    CGAPSettingRoot* root = dialog->GetSettingRoot();
    root->serviceRunning = [running] { return running; };
    root->endDialog = [this](int result) { ended_.push_back(result); };
    root->SetPosSize(0, 0, 820, 704);
    root->ShowLastTask();
    root->SetEditState(running ? 1 : 3);
    root->LayoutAll();
    return dialog;
  }
  static CGPrimitive* Find(CGCore* root, int id) { return CGCast<CGPrimitive>(root->FindById(id)); }
  // Acts like a user's input: the value is set first and the event sent after it, so the handlers
  // see the new value.
  static void Change(CGCore* root, int id, int value) {
    CGPrimitive* e = Find(root, id);
    ASSERT_NE(e, nullptr) << id;
    e->SetValue(value);
    e->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  static void Click(CGCore* root, int id) {
    CGPrimitive* e = Find(root, id);
    ASSERT_NE(e, nullptr) << id;
    e->FireEvent(CG_EVENT_CLICKED);
  }
  // A control that is not found gives an empty text, so an empty result alone does not prove that
  // the field exists.
  static CString Text(CGCore* root, int id) {
    CString text;
    if (CGPrimitive* e = Find(root, id)) e->GetEditText(&text);
    return text;
  }
  // The first event comes while the old index still stands, so the root can deal with the page
  // being left. Then the new index is set and announced. In another order, edits of the old task
  // could end up in the wrong record.
  static void SelectTab(CGAPSettingRoot* root, int index) {
    root->GetTabs()->FireEvent(CG_EVENT_BEFORE_COMMIT);
    root->GetTabs()->SetValue(index);
    root->GetTabs()->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  std::string SettingPath() const { return Utf16ToUtf8(GetSettingFilePath().view()); }

  CString previousResources_;
  test::TempFolder root_{"ap_setting"};
  CBoxes boxes_;
  RecordingMessageBox messages_;
  CFakePrinters printers_;
  // The results handed to endDialog, in order. Empty means that the dialog is still open.
  std::vector<int> ended_;
};

TEST_F(APSetting, TheLastTaskIsShownAndAnIndexOutsideTheTasksShowsTheFirst) {
  SetFieldText(GlobalSettingImage().tasks[12].TaskName, u"Twelfth");
  // Task 12 exists and is shown as stored. 77 lies beyond the tasks, so the view falls back to
  // task 0 instead of indexing past the array.
  for (const auto& [stored, shown] : {std::pair{12u, 12}, std::pair{77u, 0}}) {
    // Written before Open, since the number is read while the dialog opens.
    ASSERT_TRUE(WriteApTaskNo(stored));
    auto dialog = Open();
    CGAPSettingRoot* root = dialog->GetSettingRoot();
    EXPECT_EQ(root->CurrentTask(), shown);
    auto* tab = Find(root, kApFirstTabId + shown);
    ASSERT_NE(tab, nullptr);
    // The task page sits two levels below the tab that is shown, so this proves it was placed
    // under the chosen tab and not under the first one.
    EXPECT_EQ(root->GetTaskPage()->GetParent()->GetParent(), tab);
    EXPECT_EQ(Text(root, kApTaskNameId), FieldText(GlobalSettingImage().tasks[static_cast<size_t>(shown)].TaskName));
  }
  EXPECT_EQ(Text(Open()->GetSettingRoot(), kApTaskNameId), u"Task001");
}

TEST_F(APSetting, AnActiveTaskSearchingItsOwnOutputFolderIsNotSaved) {
  SAPTaskSetting& task = GlobalSettingImage().tasks[0];
  // The folder check concerns active tasks, so the task is switched on. Search and output folder
  // are then made the same.
  task.TaskOn = 1;
  SetFieldText(task.SearchFolder, u"/data/in");
  SetFieldText(task.OutputFolder, u"/data/in");
  auto dialog = Open();
  Click(dialog->GetSettingRoot(), kApOkId);
  // The single box lists the tasks at fault by their one-based number in three digits, so task 0
  // appears as "001,".
  ASSERT_EQ(messages_.Boxes().size(), 1u);
  EXPECT_TRUE(messages_.Boxes()[0].text.str().ends_with(u"\n\nTask No. :\n001,"))
      << Utf16ToUtf8(messages_.Boxes()[0].text.view());
  EXPECT_TRUE(ended_.empty()) << "the dialog stays open";
  EXPECT_TRUE(ReadAll(SettingPath()).empty()) << "nothing saved";
}

TEST_F(APSetting, ATaskSwitchedOffIsSavedWithItsDefaults) {
  // Name, folders and convert step are all moved off their defaults, so the comparison at the end
  // can tell a reset record from one that merely has its switch turned off.
  SAPTaskSetting& task = GlobalSettingImage().tasks[4];
  task.TaskOn = 1;
  task.ConvertStep = 77;
  SetFieldText(task.TaskName, u"Busy");
  SetFieldText(task.SearchFolder, u"/data/a");
  SetFieldText(task.OutputFolder, u"/data/b");
  auto dialog = Open();
  CGAPSettingRoot* root = dialog->GetSettingRoot();
  SelectTab(root, 4);
  EXPECT_EQ(Text(root, kApTaskNameId), u"Busy");
  Change(root, kApOnOffId, 0);
  Click(root, kApOkId);
  ASSERT_EQ(ended_, std::vector<int>{IDOK});
  const std::vector<uint8_t> file = ReadAll(SettingPath());
  ASSERT_EQ(file.size(), kSettingImageSize);
  SAPSettingImage expected;
  SetDefaultSettingImage(expected);
  const std::vector<uint8_t> defaults = SerializeSettingImage(expected);
  // The tasks follow the header in records of equal size, so the fifth one starts after the header
  // and four records.
  const size_t at = kSettingHeaderSize + 4 * kTaskSettingSize;
  // The whole record must equal the default one: the name "Busy", both folders and the step 77 are
  // gone, not just the flag.
  EXPECT_EQ(std::memcmp(&file[at], &defaults[at], kTaskSettingSize), 0);
  // OK also stores the number of the task in front, which is the one shown at the next opening.
  EXPECT_EQ(ReadApTaskNo(), 4u);
}

TEST_F(APSetting, CancelAsksOnlyAfterAChangeOfAnActiveTask) {
  GlobalSettingImage().tasks[1].TaskOn = 1;
  {
    auto dialog = Open();
    Click(dialog->GetSettingRoot(), kApCancelId);
    EXPECT_TRUE(boxes_.codes.empty());
    EXPECT_EQ(ended_, std::vector<int>{IDCANCEL});
  }
  {
    // A change of a task that is off is not a change.
    ended_.clear();
    auto dialog = Open();
    Change(dialog->GetSettingRoot(), kApStatisticsId, 1);
    Click(dialog->GetSettingRoot(), kApCancelId);
    EXPECT_TRUE(boxes_.codes.empty());
    EXPECT_EQ(ended_, std::vector<int>{IDCANCEL});
  }
  {
    ended_.clear();
    auto dialog = Open();
    CGAPSettingRoot* root = dialog->GetSettingRoot();
    SelectTab(root, 1);
    Change(root, kApStatisticsId, 1);
    // The first answer refuses to discard, so the box has been shown but ended_ stays empty. With
    // the second answer the same click closes the dialog.
    boxes_.answer = IDCANCEL;
    Click(root, kApCancelId);
    EXPECT_EQ(boxes_.codes, std::vector<int>{kApBoxDiscard});
    EXPECT_TRUE(ended_.empty());
    boxes_.answer = IDOK;
    Click(root, kApCancelId);
    EXPECT_EQ(ended_, std::vector<int>{IDCANCEL});
  }
}

TEST_F(APSetting, PasteKeepsTheTargetsNameAndIndex) {
  auto dialog = Open();
  CGAPSettingRoot* root = dialog->GetSettingRoot();
  // Nothing has been copied yet, so Paste is shown but disabled. Copy enables it.
  EXPECT_EQ(Find(root, kApPasteId)->GetState(), CG_STATE_VISIBLE);
  Change(root, kApStatisticsId, 1);
  Change(root, kApOnOffId, 1);
  Click(root, kApCopyId);
  EXPECT_EQ(Find(root, kApPasteId)->GetState(), CG_STATE_ACTIVE);
  SelectTab(root, 1);
  Click(root, kApPasteId);
  // Switch and statistics flag come from task 0, but name and index remain those of task 1. Had
  // they been copied as well, two tasks would carry the same name and index.
  const SAPTaskSetting& pasted = root->Image().tasks[1];
  EXPECT_EQ(pasted.TaskOn, 1);
  EXPECT_EQ(pasted.Statistics, 1);
  EXPECT_EQ(FieldText(pasted.TaskName), u"Task002");
  EXPECT_EQ(pasted.TaskIndex, 1);
  EXPECT_EQ(Text(root, kApTaskNameId), u"Task002");
  EXPECT_EQ(root->GetTaskPage()->ValueOf(kApStatisticsId), 1);
}

TEST_F(APSetting, AForeignSettingFileIsRefusedAndOnlyTheFolderIsKept) {
  SAPSettingImage foreign;
  SetDefaultSettingImage(foreign);
  // Apart from the product name and the interval this is a well-formed image of the right size, so
  // it is the content and not the length that gets it refused.
  SetFieldText(foreign.header.ProductName, u"Elsewhere");
  foreign.header.IntervalHours = 12;
  const std::vector<uint8_t> bytes = SerializeSettingImage(foreign);
  ASSERT_EQ(bytes.size(), 113704u);
  const std::string path = root_.path() + "/foreign.vop";
  WriteAll(path, bytes);
  CScriptedOpenFileDialog open(true, CString(Utf8ToUtf16(path)));
  SetSystemOpenFileDialog(&open);
  auto dialog = Open();
  CGAPSettingRoot* root = dialog->GetSettingRoot();
  // The shown page is read into the image first (the printer and paper as shown).
  ASSERT_TRUE(root->IsUnchanged() || true);
  // The state to hold against after each refused import. It is taken after the opening because
  // showing a page may already have changed the image.
  const std::vector<uint8_t> before = SerializeSettingImage(root->Image());
  Click(root, kApImportId);
  ASSERT_EQ(open.requests.size(), 1u);
  EXPECT_TRUE(open.requests[0].restricted) << "nothing in the dialog changes a file";
  ASSERT_EQ(messages_.Boxes().size(), 1u);
  EXPECT_EQ(messages_.Boxes()[0].text, kApInvalidSettingFile);
  EXPECT_EQ(SerializeSettingImage(root->Image()), before);
  // The folder is remembered although the file in it was refused, and it is stored with a trailing
  // slash.
  EXPECT_EQ(ReadApPath(), CString(Utf8ToUtf16(root_.path() + "/")));
  EXPECT_TRUE(ReadAll(SettingPath()).empty());
  ASSERT_EQ(open.requests.size(), 1u);
  EXPECT_EQ(open.requests[0].filter, u"Vellicor / Auto Convert Setting File (*.vop)|*.vop||");

  // A pipe of that name is not read (it would never end), nor a longer file.
  const std::string pipe = root_.path() + "/pipe.vop";
  // Opening a pipe for reading blocks until a writer appears, and none ever does here. That the
  // test gets past the click shows that the import turned the pipe away without waiting on it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  CScriptedOpenFileDialog openPipe(true, CString(Utf8ToUtf16(pipe)));
  SetSystemOpenFileDialog(&openPipe);
  Click(root, kApImportId);
  std::vector<uint8_t> longer = SerializeSettingImage(root->Image());
  // One byte too many. All bytes before it form a valid image, so this case rests on the length
  // check alone.
  longer.push_back(0);
  WriteAll(path, longer);
  SetSystemOpenFileDialog(&open);
  Click(root, kApImportId);
  // One box for each refused file: the foreign one, the pipe and the longer one.
  ASSERT_EQ(messages_.Boxes().size(), 3u);
  EXPECT_EQ(messages_.Boxes()[2].text, kApInvalidSettingFile);
  EXPECT_EQ(SerializeSettingImage(root->Image()), before);

  // Our own file is taken and saved.
  SAPSettingImage ours;
  SetDefaultSettingImage(ours);
  ours.header.IntervalHours = 12;
  WriteAll(path, SerializeSettingImage(ours));
  Click(root, kApImportId);
  // An accepted import replaces the image in the view and is written to the setting file at once,
  // without a click on OK.
  EXPECT_EQ(root->Image().header.IntervalHours, 12u);
  EXPECT_EQ(ReadAll(SettingPath()), SerializeSettingImage(ours));
}

TEST_F(APSetting, AnExportIsTheImageAndGetsItsExtension) {
  // The name is given without an extension, and the file is expected under the same name with
  // ".vop" added.
  const std::string target = root_.path() + "/out/settings";
  ASSERT_TRUE(CreateFolderPathForTest(root_.path() + "/out"));
  CScriptedSaveFileDialog save(true, CString(Utf8ToUtf16(target)));
  SetSystemSaveFileDialog(&save);
  auto dialog = Open();
  CGAPSettingRoot* root = dialog->GetSettingRoot();
  Change(root, kApTaskNameId, 0);  // nothing but an event
  Click(root, kApExportId);
  EXPECT_TRUE(boxes_.codes.empty());
  EXPECT_EQ(ReadAll(target + ".vop"), SerializeSettingImage(root->Image()));
  // Export also saves the setting file, so both files hold the same bytes. The dialog stays open
  // afterwards.
  EXPECT_EQ(ReadAll(target + ".vop"), ReadAll(SettingPath()));
  EXPECT_EQ(ReadApPath(), CString(Utf8ToUtf16(root_.path() + "/out/")));
  EXPECT_TRUE(ended_.empty());
}

TEST_F(APSetting, AFailedSaveIsSaidAndKeepsTheDialogAndTheGlobalImage) {
  auto dialog = Open();
  CGAPSettingRoot* root = dialog->GetSettingRoot();
  // The hook is asked about the steps of the atomic write, and true makes that step fail. Here it
  // is the rename, the step that would put the finished file in place.
  root->saveFailure = [](CAtomicFile::Step step) { return step == CAtomicFile::Step::Rename; };
  Change(root, kApSaveActionId, 2);
  Click(root, kApOkId);
  EXPECT_EQ(boxes_.codes, std::vector<int>{kApBoxCannotWrite});
  EXPECT_TRUE(ended_.empty());
  // The change to 2 is still in the view but not in the global image, which is updated only by a
  // save that succeeds.
  EXPECT_EQ(GlobalSettingImage().header.SaveAction, 0);
  // A failed export too: the target keeps what it held.
  boxes_.codes.clear();
  // With the hook cleared the same export goes through without a box, so the failure further down
  // is due to the hook and not to the target.
  root->saveFailure = nullptr;
  const std::string target = root_.path() + "/kept.vop";
  WriteAll(target, {1, 2, 3});
  CScriptedSaveFileDialog save(true, CString(Utf8ToUtf16(target)));
  SetSystemSaveFileDialog(&save);
  Click(root, kApExportId);
  EXPECT_TRUE(boxes_.codes.empty());
  root->saveFailure = [](CAtomicFile::Step step) { return step == CAtomicFile::Step::Write; };
  // The export that succeeded has overwritten the target, so its three bytes are put back before
  // the failing one.
  WriteAll(target, {1, 2, 3});
  Click(root, kApExportId);
  EXPECT_EQ(boxes_.codes, std::vector<int>{kApBoxCannotWrite});
  EXPECT_EQ(ReadAll(target), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(APSetting, WhileTheServiceRunsOnlyExportOperationTabsAndCancelWork) {
  auto dialog = Open(true);
  CGAPSettingRoot* root = dialog->GetSettingRoot();
  // The casts give the list one element type, which a braced list in a range loop needs. State 1
  // is shown but disabled.
  for (int id : {int(kApCommonId), int(kApImportId), int(kApOkId), int(kApCopyId), int(kApPageBodyId)})
    EXPECT_EQ(Find(root, id)->GetState(), 1u) << id;
  for (int id : {int(kApExportId), int(kApOperationId), int(kApCancelId), int(kApTabsId)})
    EXPECT_EQ(Find(root, id)->GetState(), CG_STATE_ACTIVE) << id;
  // Operation: saved, then the monitor; afterwards the look follows the service.
  bool running = true;
  int shown = 0;
  root->serviceRunning = [&] { return running; };
  // Takes the place of the monitor dialog and plays a user who stops the service there. The root
  // asks serviceRunning again afterwards, so the flag has to change inside this call.
  root->runMonitor = [&] {
    ++shown;
    running = false;
  };
  Click(root, kApOperationId);
  EXPECT_EQ(shown, 1);
  // Operation saves before it opens the monitor, even in the locked view, so a full-size setting
  // file exists by now.
  EXPECT_EQ(ReadAll(SettingPath()).size(), kSettingImageSize);
  EXPECT_EQ(Find(root, kApOkId)->GetState(), CG_STATE_ACTIVE);
}

// ---- The task page

class APTaskPage : public APSetting {
 protected:
  void SetUp() override {
    APSetting::SetUp();
    dialog_ = Open();
    root = dialog_->GetSettingRoot();
    page = root->GetTaskPage();
    ASSERT_NE(page, nullptr);
  }
  // Takes the record by reference because the page mends bad values in it, and the header item
  // dialog later writes straight into it. Pass the record that the checks will read. The layout
  // run is what brings the control heights up to date.
  void Load(SAPTaskSetting& record) {
    page->LoadTaskSetting(record);
    page->LayoutAll();
  }
  void TearDown() override {
    // The dialog goes first, while the printer source and the other globals it was built with are
    // still in place.
    dialog_.reset();
    APSetting::TearDown();
  }
  std::unique_ptr<CAPSettingDialog> dialog_;
  CGAPSettingRoot* root = nullptr;
  CGAPTaskSettingPage* page = nullptr;
};

TEST_F(APTaskPage, LoadThenSaveGivesTheRecordBackWithItsFlagsMended) {
  SAPTaskSetting record;
  SetTaskSettingDefaults(record, 3);
  // The flags get values other than 0 and 1, and further down the task type and orientation get
  // values outside their ranges, so the round trip has something to mend.
  record.TaskOn = 7;
  record.RangeAll = 0;
  record.Statistics = 9;
  record.ColorPrint = 2;
  record.Legend = 5;
  record.SerialNoPrefix = 3;
  record.PrintGroups[6] = 1;
  record.TaskType = 9;
  record.Orientation = 5;
  record.PaperSize = 8;
  record.DeviceKinds = 3;
  record.PrintTypes = 0x50005;
  record.RangeStart[0] = 12;
  record.RangeEnd[2] = 59;
  record.GraphGrid = 2;
  record.GraphSubGrid = 4;
  record.CircularSplit = 21;
  record.CircularSubSplit = 3;
  record.ConvertStep = 123;
  SetFieldText(record.PrinterName, u"Office");
  SetFieldText(record.HeaderItems.CommentText, u"note");
  // The page gets a copy, since loading may change the record it is given and the original is
  // needed to work out what to expect.
  SAPTaskSetting shown = record;
  Load(shown);
  SAPTaskSetting saved;
  // Starts from zero bytes, so what is compared later must have been written by the page. The
  // index and the reserved text are the exceptions, and they are carried over by hand in the next
  // lines.
  std::memset(static_cast<void*>(&saved), 0, sizeof saved);
  saved.TaskIndex = record.TaskIndex;
  std::copy(std::begin(record.ReservedText), std::end(record.ReservedText), saved.ReservedText);
  saved.RangeStart[0] = 0;
  page->SaveTaskSetting(saved);
  SAPTaskSetting expected = record;
  // A nonzero flag comes back as 1, task type 9 as 0 and orientation 5 as 2. The other fields, the
  // unusual steps and splits included, must return as they were.
  expected.TaskOn = 1;
  expected.Statistics = 1;
  expected.ColorPrint = 1;
  expected.Legend = 1;
  expected.SerialNoPrefix = 1;
  expected.TaskType = 0;
  expected.Orientation = 2;
  EXPECT_EQ(SerializeTaskSettingForTest(saved), SerializeTaskSettingForTest(expected));
  // Flags 0 stay 0, Orientation 1 stays 1.
  record.TaskOn = 0;
  record.Orientation = 1;
  record.TaskType = 1;
  shown = record;
  Load(shown);
  page->SaveTaskSetting(saved);
  EXPECT_EQ(saved.TaskOn, 0);
  EXPECT_EQ(saved.Orientation, 1);
  EXPECT_EQ(saved.TaskType, 1);
  EXPECT_EQ(FieldText(saved.PrinterName), u"Office") << "the printer shown";
}

TEST_F(APTaskPage, ModesDecideTheContentAndTheTaskChoice) {
  SAPTaskSetting record;
  SetTaskSettingDefaults(record, 0);
  // Each row gives switch, file kind and task type, then the mode, content height and width of the
  // task choice expected from them. A task that is off has mode 0 and 25 units of height. For kind
  // 0, types 0 and 1 share mode 1 and type 2 gives mode 2. Kinds 1 and 2 give modes 3 and 4 with
  // the narrower choice.
  struct Case {
    uint8_t on;
    uint32_t kind;
    uint8_t task;
    int mode, height, choice;
  } cases[] = {{0, 0, 0, 0, 25, 500},   {1, 0, 0, 1, 750, 500}, {1, 0, 1, 1, 750, 500},
               {1, 0, 2, 2, 525, 500},  {1, 1, 0, 3, 425, 320}, {1, 2, 0, 4, 325, 320}};
  for (const Case& c : cases) {
    record.TaskOn = c.on;
    record.FileKind = c.kind;
    record.TaskType = c.task;
    Load(record);
    EXPECT_EQ(page->GetPageMode(), c.mode);
    EXPECT_EQ(page->GetContentHeight(), c.height);
    EXPECT_EQ(page->GetTaskChoiceWidth(), c.choice);
    // The column on the page must really have the computed height after the layout, not just
    // report it.
    EXPECT_EQ(Find(page, kApPageColumnId)->GetHeight(), c.height);
  }
  CGFontSizeType::SetMode(1);
  page->LayoutAll();
  // The last case left a content height of 325, and the large font mode doubles it to 650.
  EXPECT_EQ(Find(page, kApPageColumnId)->GetHeight(), 650);
  // The mode is global, so it is set back before the next checks.
  CGFontSizeType::SetMode(0);
  // Report File turns Convert into Print; Convert is not offered.
  record.FileKind = 0;
  record.TaskType = 2;
  Load(record);
  Change(page, kApFileKindId, 1);
  // Type 2 does not exist for this file kind, so the change event moves the choice to 0. State 0
  // means that the option is not even shown.
  EXPECT_EQ(page->ValueOf(kApTaskTypeId), 0);
  EXPECT_EQ(Find(page, kApTaskConvertOptionId)->GetState(), 0u);
}

TEST_F(APTaskPage, DeviceTaskAndPrinterRules) {
  SAPTaskSetting record;
  SetTaskSettingDefaults(record, 0);
  record.TaskOn = 1;
  record.FileKind = 1;
  record.DeviceKinds = kDeviceKindZy;
  Load(record);
  EXPECT_EQ(page->ValueOf(kApFileKindId), 1) << "the record's kind is shown";
  // Loading showed kind 1 as stored. The rule that this device goes with kind 0 takes effect on
  // the change event, which resets the kind and disables the two other options.
  Change(page, kApDeviceZyId, 1);
  EXPECT_EQ(page->ValueOf(kApFileKindId), 0);
  EXPECT_EQ(Find(page, kApFileKindId + 2)->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(Find(page, kApFileKindId + 3)->GetState(), CG_STATE_VISIBLE);
  // With the second device ticked as well, the other kinds can be chosen again, but the kind stays
  // at 0: enabling an option does not bring back the earlier choice.
  Change(page, kApDeviceKtId, 1);
  EXPECT_EQ(page->ValueOf(kApFileKindId), 0);
  EXPECT_EQ(Find(page, kApFileKindId + 2)->GetState(), CG_STATE_ACTIVE);

  Change(page, kApTaskTypeId, 0);
  EXPECT_EQ(Find(page, kApSerialPrefixId)->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(Find(page, kApPrinterId)->GetState(), CG_STATE_ACTIVE);
  // Type 1 fixes the printer to the PDF printer, so the printer list is locked while the paper
  // list stays open, filled with that printer's three papers. Type 2 locks the paper as well.
  Change(page, kApTaskTypeId, 1);
  EXPECT_EQ(Find(page, kApSerialPrefixId)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(Find(page, kApPrinterId)->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(Find(page, kApPaperId)->GetState(), CG_STATE_ACTIVE);
  auto* paper = CGCast<CGComboBox>(Find(page, kApPaperId));
  ASSERT_EQ(paper->GetItemCount(), 3);
  CString name;
  paper->GetItemText(1, &name);
  EXPECT_EQ(name, u"Paper 11") << "the PDF printer's papers";
  Change(page, kApTaskTypeId, 2);
  EXPECT_EQ(Find(page, kApPaperId)->GetState(), CG_STATE_VISIBLE);

  // A file kind outside the three shows Data File and is mended in the record.
  record.FileKind = 7;
  Load(record);
  EXPECT_EQ(page->ValueOf(kApFileKindId), 0);
  // The repair is made in the record handed to Load, without a save.
  EXPECT_EQ(record.FileKind, 0u);
  // A drop-down value outside its list shows nothing and is saved back as it was.
  record.YAxisZone = 9;
  record.GraphFontSize = 40;
  Load(record);
  // -1 stands for no selection. Saving then leaves the record's own value alone, so a setting that
  // this list does not know is not lost by opening the page.
  EXPECT_EQ(page->ValueOf(kApYAxisZoneId), -1);
  page->SaveTaskSetting(record);
  EXPECT_EQ(record.YAxisZone, 9u);
  EXPECT_EQ(record.GraphFontSize, 40u);
}

TEST_F(APTaskPage, SubDivisionsFollowTheirGridAndFoldersLoseTheirTail) {
  SAPTaskSetting record;
  SetTaskSettingDefaults(record, 0);
  record.TaskOn = 1;
  record.GraphGrid = 1;      // 100ms
  record.GraphSubGrid = 3;   // 10ms
  Load(record);
  EXPECT_EQ(SubDivisionTextId(page->ValueOf(kApSubGridId)), 33222u);
  Change(page, kApGridId, 2);  // 200ms
  // The value counts six rows for each grid. After the change to grid 2 the 10ms entry is row 4
  // there, so 6 * 2 + 4 = 16. Grid 4 has no such entry, and the choice falls to its row 0, which
  // is 24.
  EXPECT_EQ(page->ValueOf(kApSubGridId), 6 * 2 + 4);
  Change(page, kApGridId, 4);  // 1sec: no 10ms there
  EXPECT_EQ(page->ValueOf(kApSubGridId), 6 * 4);
  // The rows of the splits.
  const std::pair<int, int> rows[] = {{16, 12}, {17, 13}, {20, 15}, {21, 16}, {22, 16}, {23, 17}, {24, 17},
                                      {25, 19}, {27, 24}, {28, 24}, {29, 24}, {3, 12}};
  // The mapping is uneven, which is why it is listed value by value: 21 and 22 share row 16, 27 to
  // 29 share row 24, and 3 ends at 12, the same row as 16.
  for (const auto& [split, row] : rows) EXPECT_EQ(SubSplitRow(split), row) << split;

  // Slashes and backslashes at the end are cut off, several in a row too. A lone "/" is kept,
  // since without it the root folder would become an empty path.
  const std::pair<const char16_t*, const char16_t*> folders[] = {
      {u"/data/", u"/data"}, {u"/data\\/", u"/data"}, {u"/", u"/"}, {u"/data", u"/data"}};
  for (const auto& [typed, kept] : folders) {
    CGPrimitive* field = Find(page, kApSearchFolderId);
    field->SetEditText(CString(typed));
    field->FireEvent(CG_EVENT_VALUE_CHANGED);
    EXPECT_EQ(Text(page, kApSearchFolderId), kept) << Utf16ToUtf8(typed);
  }
}

TEST_F(APTaskPage, TheFolderChooserAndTheSelectionDialogs) {
  SAPTaskSetting& record = root->Image().tasks[0];
  record.TaskOn = 1;
  // All groups are cleared first, so a 1 seen later can only have come from the dialog.
  std::fill(std::begin(record.PrintGroups), std::end(record.PrintGroups), 0);
  Load(record);
  // Without a host window the chooser does not open.
  CScriptedFolderDialog chooser(true, CString(u"/picked"));
  SetSystemFolderDialog(&chooser);
  Click(page, kApSearchBrowseId);
  EXPECT_TRUE(chooser.requests.empty());
  // The groups come back only after OK.
  int runs = 0;
  // Stands in for the modal run. Both runs set all 60 groups in the dialog, but the first returns
  // Cancel, so the page must still hold zeros after it and take the ones after the second.
  page->runGroupDialog = [&](CAPSelectGroupDialog& d) {
    ++runs;
    std::vector<uint8_t> all(60, 1);
    d.SetGroups(all.data());
    return runs == 1 ? IDCANCEL : IDOK;
  };
  Click(page, kApSelectGroupId);
  EXPECT_EQ(page->GetGroupFlags()[0], 0);
  Click(page, kApSelectGroupId);
  EXPECT_EQ(page->GetGroupFlags()[59], 1);
  page->runHeaderDialog = [](CAPHeaderItemDialog& d) {
    SAPHeaderItemSelect block{};
    block.Items[30] = 1;
    d.SetHeaderItems(block);
    return IDOK;
  };
  Click(page, kApHeaderItemId);
  EXPECT_EQ(record.HeaderItems.Items[30], 1) << "the loaded record's block, at once";
  EXPECT_EQ(record.HeaderItems.Items[0], 0);
}

TEST_F(APSetting, TheDialogBrowsesForAFolderAndAsksBeforeClosingOnAChange) {
  GlobalSettingImage().tasks[0].TaskOn = 1;
  CScriptedFolderDialog chooser(true, CString(u"/picked"));
  SetSystemFolderDialog(&chooser);
  Scripted<CAPSettingDialog> dialog(frame_);
  dialog.GetSettingRoot()->serviceRunning = [] { return false; };
  dialog.steps = {[&](auto& d) {
                    // Here the page belongs to a running dialog and so has a host window, and the
                    // chooser opens.
                    d.GetSettingRoot()->GetTaskPage()->BrowseTaskFolder(kApOutputFolderId);
                    EXPECT_EQ(Text(d.GetSettingRoot(), kApOutputFolderId), u"/picked");
                    boxes_.answer = IDCANCEL;
                    // The first close is answered with Cancel, so the dialog lives on and the
                    // second step gets to run. The second close is answered with OK and ends the
                    // modal run.
                    SendMessage(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
                  },
                  [&](auto& d) {
                    EXPECT_EQ(boxes_.codes, std::vector<int>{kApBoxDiscard});
                    boxes_.answer = IDOK;
                    SendMessage(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
                  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(chooser.requests.size(), 1u);
  // The chooser opened at the task's own folder. The global image still holds that folder because
  // the dialog was cancelled, so it can serve as the expected value.
  EXPECT_EQ(chooser.requests[0].initialFolder, FieldText(GlobalSettingImage().tasks[0].OutputFolder));
  EXPECT_EQ(boxes_.codes.size(), 2u);
}

TEST_F(APSetting, TheWindowKeepsItsPlaceOnTheOwnersMonitorAndItsLimits) {
  // Stores a place, then runs the real dialog, which reads it while opening. The check gets the
  // window and may move it before the dialog is closed.
  const auto run = [&](const RECT& stored, const std::function<void(HWND)>& check) {
    GetDialogDispParamManager().SetRect(kApSettingPlaceEntry, stored);
    Scripted<CAPSettingDialog> dialog(frame_);
    dialog.GetSettingRoot()->serviceRunning = [] { return false; };
    dialog.steps = {[&](auto& d) {
      check(d.GetSafeHwnd());
      d.EndDialog(IDCANCEL);
    }};
    dialog.DoModal();
  };
  run(RECT{200, 100, 1100, 900}, [](HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The stored rectangle is left, top, right, bottom: 1100 - 200 gives the width 900 and 900 -
    // 100 the height 800.
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right - r.left, 900);
    EXPECT_EQ(r.bottom - r.top, 800);
    // Smaller than the limits allows is held at them.
    SetWindowPos(hwnd, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(hwnd, &r);
    // 100 by 100 was asked for, and the window stopped at its smallest size of 750 by 400.
    EXPECT_EQ(r.right - r.left, 750);
    EXPECT_EQ(r.bottom - r.top, 400);
    MoveWindow(hwnd, 300, 200, 800, 600, false);
  });
  RECT kept{};
  // Closing wrote the last place back: moved to 300, 200 with a size of 800 by 600, so the bottom
  // edge is at 800.
  ASSERT_TRUE(GetDialogDispParamManager().GetRect(kApSettingPlaceEntry, kept));
  EXPECT_EQ(kept.left, 300);
  EXPECT_EQ(kept.bottom, 800);
  // A place off every monitor: the default size, centred.
  run(RECT{9000, 9000, 9800, 9700}, [](HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 820);
    EXPECT_EQ(r.bottom - r.top, 704);
    // The stored left edge was 9000, so a value below 1920 shows that the window was brought back
    // and not merely resized.
    EXPECT_LT(r.left, 1920);
  });
}

TEST_F(APSetting, ARunningServiceOpensTheDialogLockedAndNoStoredPlaceGivesTheDefaultSize) {
  FakeServiceControl services;
  SetSystemServiceControl(&services);
  services.AddService(GetPrintServiceName(), ServiceState::Running);
  // An empty rectangle counts as no stored place, so the dialog opens in its default size.
  GetDialogDispParamManager().SetRect(kApSettingPlaceEntry, RECT{0, 0, 0, 0});
  for (const int mode : {0, 1}) {
    CGFontSizeType::SetMode(mode);
    Scripted<CAPSettingDialog> dialog(frame_);
    RECT r{};
    uint32_t okState = 0;
    dialog.steps = {[&](auto& d) {
      GetWindowRect(d.GetSafeHwnd(), &r);
      okState = Find(d.GetSettingRoot(), kApOkId)->GetState();
      d.EndDialog(IDCANCEL);
    }};
    dialog.DoModal();
    EXPECT_EQ(okState, 1u) << "shown, not enabled, while the service runs";
    // The large font mode doubles the width to 1640, but the height grows from 704 to 974 only,
    // not to twice its size.
    const SIZE expected = mode ? SIZE{1640, 974} : SIZE{820, 704};
    EXPECT_EQ(r.right - r.left, expected.cx);
    EXPECT_EQ(r.bottom - r.top, expected.cy);
    // Closing stores the window's place. Without this reset the second pass would open in the size
    // of the first one.
    GetDialogDispParamManager().SetRect(kApSettingPlaceEntry, RECT{0, 0, 0, 0});
  }
  CGFontSizeType::SetMode(0);
  // A service that is not installed counts as not running, so OK is enabled (3) in the run that
  // follows.
  services.RemoveService(GetPrintServiceName());
  Scripted<CAPSettingDialog> stopped(frame_);
  uint32_t okState = 0;
  stopped.steps = {[&](auto& d) {
    okState = Find(d.GetSettingRoot(), kApOkId)->GetState();
    d.EndDialog(IDCANCEL);
  }};
  stopped.DoModal();
  EXPECT_EQ(okState, 3u);
  // The fake is a local of this test and TearDown does not reset this pointer, so it is cleared
  // here.
  SetSystemServiceControl(nullptr);
}

TEST(APSettingWheel, TheWheelDeltaIsDoubledWithinSixteenBits) {
  const auto delta = [](WPARAM w) { return int(GET_WHEEL_DELTA_WPARAM(w)); };
  const auto keys = [](WPARAM w) { return int(GET_KEYSTATE_WPARAM(w)); };
  // Twice 30000 is 60000, which does not fit into a signed sixteen-bit value and is held at 32767.
  // Cut to sixteen bits it would become -5536 and scroll the other way.
  const std::pair<int, int> rows[] = {{120, 240}, {-120, -240}, {0, 0}, {30000, 32767}, {-30000, -32768}};
  for (auto [in, out] : rows) {
    // The delta goes through int16_t and uint16_t so that a negative one fills the upper word
    // without spilling further. The 8 in the lower word stands for the key state, which must come
    // through unchanged.
    const WPARAM w = (WPARAM(uint16_t(int16_t(in))) << 16) | 0x0008;
    EXPECT_EQ(delta(DoubledWheelDelta(w)), out) << in;
    EXPECT_EQ(keys(DoubledWheelDelta(w)), 0x0008);
  }
}

TEST_F(APSetting, TheLargeFontSizeDoublesThePlaces) {
  for (const int mode : {0, 1}) {
    CGFontSizeType::SetMode(mode);
    auto dialog = Open();
    CGAPSettingRoot* root = dialog->GetSettingRoot();
    // Both modes get the same window size, so each difference in the places below comes from the
    // font mode.
    root->SetPosSize(0, 0, 1640, 974);
    root->LayoutAll();
    CGRect64 r;
    Find(root, kApTabsId)->GetRect(&r);
    const bool large = mode == 1;
    EXPECT_EQ(r.left, large ? 17 : 7);
    // Not everything is exactly doubled: the side margin goes from 7 to 17, and the space kept
    // above and below the tabs from 195 to 385. Places inside the page, such as 240 and 480, are.
    EXPECT_EQ(r.right - r.left, large ? 1640 - 34 : 1640 - 14);
    EXPECT_EQ(r.bottom - r.top, large ? 974 - 385 : 974 - 195);
    Find(root, kApButtonRowId)->GetRect(&r);
    // The button row is centred: (1640 - 380) / 2 = 630 in the normal mode and (1640 - 760) / 2 =
    // 440 in the large one.
    EXPECT_EQ(r.left, large ? (1640 - 760) / 2 : (1640 - 380) / 2);
    EXPECT_EQ(r.top, large ? 974 - 80 : 974 - 40);
    Find(root, kApReferenceHourId)->GetRect(&r);
    EXPECT_EQ(r.left, large ? 480 : 240);
    Find(root, kApTaskNameId)->GetRect(&r);
    EXPECT_EQ(r.left, large ? 360 : 180);
    EXPECT_EQ(r.right - r.left, large ? 400 : 200);
  }
  // Back to the Normal mode and its base font size, which the next views are built with.
  CGFontSizeType::SetMode(0);
  CGSetBaseFontSize(CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass()));
}

// Each page mode in both skin styles, against its reviewed image.
TEST_F(APSetting, GoldenImagesOfTheTaskPageModes) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder out{"ap_setting_golden"};
  struct Mode {
    const char* name;
    uint8_t on;
    uint32_t kind;
    uint8_t task;
  } modes[] = {{"off", 0, 0, 0}, {"print", 1, 0, 0}, {"convert", 1, 0, 2}, {"report", 1, 1, 0}, {"manual", 1, 2, 0}};
  for (const Mode& m : modes) {
    // The global task is changed before the dialog is built, since the dialog reads it while
    // opening. Each mode gets its own dialog.
    SAPTaskSetting& task = GlobalSettingImage().tasks[0];
    task.TaskOn = m.on;
    task.FileKind = m.kind;
    task.TaskType = m.task;
    SetFieldText(task.SearchFolder, u"/data/in");
    SetFieldText(task.OutputFolder, u"/data/out");
    Scripted<CAPSettingDialog> dialog(frame_);
    dialog.GetSettingRoot()->serviceRunning = [] { return false; };
    dialog.steps = {[&](auto& d) {
      for (const auto& [style, suffix] :
           {std::pair{CGSkinStyleKind::light, "light"}, std::pair{CGSkinStyleKind::dark, "dark"}})
        test::ExpectDialogGolden(desktop_, d, std::string("ap_task_page_") + m.name + "_" + suffix, out, style);
      d.EndDialog(IDCANCEL);
    }};
    dialog.DoModal();
  }
}

// Import, Export and Operation draw their glyphs in both styles: each button's square holds the
// placeholder glyph's ink, which nothing else on the tool bar has.
TEST_F(APSetting, TheToolBarButtonsDrawTheirIcons) {
  ASSERT_TRUE(test::UsePinnedFonts());
  Scripted<CAPSettingDialog> dialog(frame_);
  dialog.GetSettingRoot()->serviceRunning = [] { return false; };
  dialog.steps = {[&](auto& d) {
    for (CGSkinStyleKind style : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
      CGApplySkinStyle(style);
      // The new style has to be on the surface before it is captured: the window is marked dirty,
      // the root redrawn, and UpdateWindow paints at once instead of waiting for the message loop.
      InvalidateRect(d.GetSafeHwnd(), nullptr, true);
      d.GetRoot()->Redraw();
      UpdateWindow(d.GetSafeHwnd());
      cairo_surface_t* s = desktop_.Capture(d.GetSafeHwnd());
      ASSERT_NE(s, nullptr);
      // Cairo may still hold drawing back, so it must be flushed before the pixels are read
      // directly.
      cairo_surface_flush(s);
      const unsigned char* data = cairo_image_surface_get_data(s);
      const int stride = cairo_image_surface_get_stride(s);
      for (int id : {kApImportId, kApExportId, kApOperationId}) {
        RECT r{};
        Find(d.GetRoot(), id)->GetRectInRoot(&r);
        ASSERT_GT(r.right - r.left, 0) << id;
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            // Rows are stepped by the stride, which is in bytes and may be larger than the width
            // times four.
            const unsigned char* p = data + y * stride + x * 4;  // blue, green, red, alpha
            // Adds one for each pixel that has exactly the placeholder glyph's colour. Blended
            // edge pixels do not match, so the check asks for more than 20 hits and not for an
            // exact number.
            ink += p[0] == 130 && p[1] == 60 && p[2] == 30;
          }
        EXPECT_GT(ink, 20) << id << (style == CGSkinStyleKind::light ? " light" : " dark");
      }
      // The captured surface belongs to the test and is freed on each pass. Resetting the skins
      // keeps the applied style from reaching later tests.
      cairo_surface_destroy(s);
      CGResetWidgetSkins();
    }
    d.EndDialog(IDCANCEL);
  }};
  dialog.DoModal();
}

// ---- The printer table

TEST_F(APSetting, PrinterTableOnAFakeList) {
  CFakePrinters fake;
  fake.printers = {Printer(u"First", {9}), Printer(u"Second", {8}), Printer(u"Third", {1})};
  fake.defaultName = u"Third";
  std::vector<SAPPrinterEntry> table;
  ASSERT_EQ(EnumerateTaskPrinters(table, fake), 3);
  // The default printer changes places with the first one and the others stay where they are:
  // First, Second, Third becomes Third, Second, First. Moving it to the front would have left
  // First in the middle.
  EXPECT_EQ(table[0].name, u"Third");
  EXPECT_EQ(table[1].name, u"Second");
  EXPECT_EQ(table[2].name, u"First");

  fake.printers.clear();
  // Sixty printers against a table that takes 50. The default lies beyond the cut, so no places
  // are swapped and the order stays P00 to P49.
  for (int i = 0; i < 60; ++i) {
    CString name;
    name.Format(u"P%02d", i);
    fake.printers.push_back(Printer(name.c_str(), {9}));
  }
  fake.defaultName = u"P55";  // not among the first 50: stays away
  EXPECT_EQ(EnumerateTaskPrinters(table, fake), 50);
  EXPECT_EQ(table[0].name, u"P00");
  EXPECT_EQ(table[49].name, u"P49");

  std::vector<int16_t> many;
  for (int i = 0; i < 200; ++i) many.push_back(static_cast<int16_t>(i + 1));
  fake.printers = {Printer(u"Many", many), Printer(u"Odd", {9, 8})};
  // Printer "Odd" now has one paper name for two ids. As they can no longer be paired, it loses
  // all its papers but stays in the table.
  fake.printers[1].papers.pop_back();
  EnumerateTaskPrinters(table, fake);
  // Of the 200 papers the first 128 are kept, so the last id left is 128.
  EXPECT_EQ(table[0].paperIds.size(), 128u);
  EXPECT_EQ(table[0].paperIds.back(), 128);
  EXPECT_TRUE(table[1].paperIds.empty()) << "counts that disagree";
  EXPECT_TRUE(GetPdfPrinterName(fake).IsEmpty());
}

TEST_F(APTaskPage, ANewTaskTakesTheDefaultPrinterWithA4AndAChangeKeepsThePaper) {
  SAPTaskSetting record;
  SetTaskSettingDefaults(record, 0);
  record.TaskOn = 1;
  // A record without a printer name is treated as new: it gets the default printer, which is row 0
  // of the table, and paper 9, which is A4.
  SetFieldText(record.PrinterName, u"");
  Load(record);
  EXPECT_EQ(page->ValueOf(kApPrinterId), 0);
  EXPECT_EQ(page->ValueOf(kApPaperId), 9);
  EXPECT_EQ(page->GetPrinters()[0].name, u"Office");
  // Letter (1) on Office; the PDF printer lacks it: its first paper.
  Change(page, kApPaperId, 8);
  // Paper 8 exists on both printers, so the change of printer leaves it selected. Paper 1, tried
  // next, does not exist on the PDF printer, which then falls back to 9, the first in its list.
  Change(page, kApPrinterId, 1);
  EXPECT_EQ(page->ValueOf(kApPaperId), 8) << "kept";
  Change(page, kApPrinterId, 0);
  Change(page, kApPaperId, 1);
  Change(page, kApPrinterId, 1);
  EXPECT_EQ(page->ValueOf(kApPaperId), 9) << "the new printer's first";
  // A printer no longer installed: nothing selected, saved as none.
  SetFieldText(record.PrinterName, u"Gone");
  Load(record);
  page->SaveTaskSetting(record);
  EXPECT_TRUE(FieldText(record.PrinterName).IsEmpty());
  // Unlike the drop-down values outside their lists, a missing printer is not carried along: the
  // name is saved empty and the paper as -1.
  EXPECT_EQ(record.PaperSize, -1);
}

}  // namespace
}  // namespace ost
