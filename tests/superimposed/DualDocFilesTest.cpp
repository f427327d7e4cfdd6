// The superimposed document's files: Save As naming, the settings file written and read back
// (its bytes judged by Python's struct at the file's offsets), an unreadable file, a failed
// write, the save question, and the "Parameter DualDoc" profile section.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/params/AppSettings.h"
#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "settings/DualSettingFile.h"
#include "tests/superimposed/DualDocFixture.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::DualDocTest;
using test::RecordingDualRoot;

// Takes the superimposed document through Save As, save, load, the save question, the profile and
// its menu commands, and checks the results on disk, in the profile and in the fixture's
// recorders. Most tests begin with DualWithSources, which loads two data files and makes them the
// sources. Dialogs are answered by scripted objects installed through program-wide setters, so
// they have to be taken out again before they are destroyed. Flags and recorded codes are put in a
// known state before the step they judge.
constexpr const char16_t* kSection = u"Parameter DualDoc";

class DualDocFiles : public DualDocTest {
 protected:
  // Two sources on two documents.
  CGDualDoc& DualWithSources() {
    // Both files are added before MakeDual, so they are already under master_ when the
    // superimposed document is created.
    a_ = AddDocument({}, "a.nkt");
    b_ = AddDocument({.intervalMs = 500}, "b.nkt");
    CGDualDoc& dual = MakeDual();
    dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(b_, 0));
    return dual;
  }
  // Path("") yields the folder with its trailing slash, which lets a char16_t name be appended.
  CString Path(const std::string& name) const { return Utf8ToUtf16(folder_.path() + "/" + name); }
  std::string Native(const CString& path) const { return Utf16ToUtf8(path.str()); }

  CGDataDoc* a_ = nullptr;
  CGDataDoc* b_ = nullptr;
};

TEST_F(DualDocFiles, SaveAsKeepsOrAddsTheExtension) {
  struct Row {
    const char16_t* chosen;
    const char16_t* kept;
  };
  // The three cases: a lower-case extension is accepted as it stands, a foreign one is kept and
  // extended rather than replaced, and "XOVD" ends in the right letters but has no dot, so it
  // still gets ".OVD".
  const Row rows[] = {{u"data.ovd", u"data.ovd"}, {u"data.txt", u"data.txt.OVD"}, {u"XOVD", u"XOVD.OVD"}};
  CGDualDoc& dual = DualWithSources();
  for (const Row& row : rows) {
    CScriptedSaveFileDialog dialog(true, Path("") + row.chosen);
    SetSystemSaveFileDialog(&dialog);
    dual.SaveAs();
    // The dialog lives on the stack, so it is uninstalled before the ASSERT below, which may leave
    // the test early.
    SetSystemSaveFileDialog(nullptr);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].filter, CString(u"Superimposed Display File (*.OVD)|*.OVD||"));
    EXPECT_EQ(dialog.requests[0].flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOTESTFILECREATE);
    EXPECT_EQ(dual.GetSettingsPath(), Path("") + row.kept);
    EXPECT_TRUE(dual.IsSavedAs());
    // The host's path changes through SetPathName, so this shows that SaveAs handed the completed
    // name on to the shell.
    EXPECT_EQ(host_.path, Path("") + row.kept);
    // The shell saves under the chosen path; the saved-as flag goes with it.
    EXPECT_NE(dual.Save(host_.path.c_str()), 0);
    // Clearing the flag here also matters to the next row, which runs on the same document and
    // expects SaveAs to set it anew.
    EXPECT_FALSE(dual.IsSavedAs());
    EXPECT_TRUE(std::ifstream(Native(Path("") + row.kept)).good());
  }
  // A cancelled dialog changes nothing.
  CScriptedSaveFileDialog cancel(false, CString());
  SetSystemSaveFileDialog(&cancel);
  dual.SaveAs();
  SetSystemSaveFileDialog(nullptr);
  EXPECT_FALSE(dual.IsSavedAs());
}

TEST_F(DualDocFiles, ASavedFileReadsBackEqualAndHoldsItsValuesAtTheirOffsets) {
  CGDualDoc& dual = DualWithSources();
  auto* root = new RecordingDualRoot(&dual);
  // Source 1 moves to group 1 before the other values are set. The order matters: even a change of
  // group alone resets the legend selection and takes the grid interval from the source document,
  // so a later SetSources would undo part of the state below.
  dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(b_, 1));
  // The fractions used here and the offset -12.5 are exact in binary, so they can be compared
  // without a tolerance and print in Python just as written.
  dual.SetCursorA({1767225630, 0.25});
  dual.SetCursorB({1767225660, 0.5});
  dual.SetDisplayPositions({1767225600, 0.0}, {1767225610, 0.75});
  dual.SetLegendSelection(2, 7);
  dual.SetYAxisAreaWidth(164);
  dual.SetAlignOffset(-12.5);
  dual.SetTimeAxisMode(0);
  dual.SetWaveThickness(5);
  dual.SetYAxisZoomMode(1);
  dual.SetYAxisGridDensity(3);
  dual.SetChannelNameMode(2);
  dual.SetYAxisClip(true);
  dual.SetShowAlarm(1);
  dual.SetCursorTransparency(0);
  dual.SetLegendModeAt(1, 2);
  dual.GetTimeAxisParam().SetGridIntervalIndex(9);
  dual.GetPrintParam().SetGrid(12);
  // Set to true first, so that the false expected after the save shows that the save cleared it.
  host_.modified = true;
  const CString path = Path("state.OVD");
  dual.SetSettingsPath(path);
  ASSERT_NE(dual.Save(nullptr), 0);
  EXPECT_FALSE(host_.modified);
  // The counter goes up by one in SaveWindowStarts, SaveAlignOffset, SaveYAxisAreaWidth and
  // SaveSelection, so 4 fits one call of each.
  EXPECT_EQ(root->stores, 4);  // the root stored its view state first

  // Reading the bytes outside the program catches a layout error that writer and reader share,
  // which the load below would not notice. The "<" means little-endian without padding, and the
  // printed values must stay in the order of the expected string.
  const std::string script =
      "import struct,sys\n"
      "b=open(sys.argv[1],'rb').read()\n"
      "q=lambda f,o:struct.unpack_from('<'+f,b,o)[0]\n"
      "print(q('I',120),q('q',368),q('d',376),q('q',416),q('d',424),q('h',432),q('h',434),q('H',436),"
      "q('H',438),q('d',440),q('B',449),q('B',450),q('I',460),q('H',466),q('H',472),q('H',474),q('H',476),"
      "q('B',478),q('H',488),q('q',1040+520),b[1040+528],b[1040+540+512+528])\n";
  const std::string scriptPath = folder_.path() + "/judge.py";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before Python runs it.
  std::ofstream(scriptPath) << script;
  const test::CommandResult judged = test::RunCommand("/usr/bin/python3 " + scriptPath + " " + Native(path));
  ASSERT_EQ(judged.status, 0);
  EXPECT_EQ(judged.output, std::to_string(kDualFormatWord) +
                               " 1767225630 0.25 1767225610 0.75 2 7 164 5 -12.5 0 1 0 9 1 3 2 1 12 0 1 2\n");

  // A new window of the same documents takes everything back from the file.
  CGDualDoc other(master_.get(), 0, &host_);
  // Both sources start in group 0 here, so the group 1 expected for source 1 after the load can
  // come from the file alone.
  other.SetSources(other.MakeSource(a_, 0), other.MakeSource(b_, 0));
  ASSERT_TRUE(other.LoadSettingsFile(path.c_str()));
  EXPECT_TRUE(other.IsRestoredFromFile());
  EXPECT_EQ(other.GetSourceGroup(1), 1);
  EXPECT_EQ(other.GetCursorA().seconds, 1767225630);
  EXPECT_EQ(other.GetCursorB().fraction, 0.5);
  SPreciseTime p0, p1;
  other.GetDisplayPositions(p0, p1);
  EXPECT_EQ(p1.seconds, 1767225610);
  EXPECT_EQ(p1.fraction, 0.75);
  int row = 0, channel = 0;
  other.GetLegendSelection(row, channel);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(channel, 7);
  EXPECT_EQ(other.GetYAxisAreaWidth(), 164);
  EXPECT_EQ(other.GetAlignOffset(), -12.5);
  EXPECT_EQ(other.GetTimeAxisMode(), 0);
  EXPECT_EQ(other.GetWaveThickness(), 5);
  EXPECT_EQ(other.GetYAxisZoomMode(), 1);
  EXPECT_EQ(other.GetYAxisGridDensity(), 3);
  EXPECT_EQ(other.GetChannelNameMode(), 2);
  EXPECT_TRUE(other.GetYAxisClip());
  EXPECT_EQ(other.GetShowAlarm(), 1);
  EXPECT_EQ(other.GetCursorTransparency(), 0);
  EXPECT_EQ(other.GetLegendMode(1), 2);
  EXPECT_EQ(other.GetTimeAxisParam().GetGridIntervalIndex(), 9);
  EXPECT_EQ(other.GetPrintParam().GetGrid(), 12);
}

TEST_F(DualDocFiles, AnUnreadableFileIsNotLoaded) {
  CGDualDoc& dual = DualWithSources();
  dual.SetCursorA({1767225630, 0.0});
  const std::string bad = folder_.path() + "/bad.OVD";
  std::ofstream(bad) << "not a superimposed display file";
  // Two kinds of failure: a file whose content is not a settings file, and a path with no file. In
  // both, the cursor set beforehand must survive the attempt.
  for (const CString& path : std::vector<CString>{Utf8ToUtf16(bad), Path("missing.OVD")}) {
    EXPECT_FALSE(dual.LoadSettingsFile(path.c_str()));
    EXPECT_FALSE(dual.IsRestoredFromFile());
    EXPECT_EQ(dual.GetCursorA().seconds, 1767225630);
  }
}

TEST_F(DualDocFiles, AFailedWriteShowsCodeTwoAndStaysModified) {
  CGDualDoc& dual = DualWithSources();
  host_.modified = true;
  // The folder does not exist, so the file cannot be created although its name has the right
  // extension. The save returns 0, one error code is recorded and the modified flag stays set.
  dual.SetSettingsPath(Path("no/such/folder/x.OVD"));
  EXPECT_EQ(dual.Save(nullptr), 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kDualSaveFailedCode});
  EXPECT_TRUE(host_.modified);
  // A path that does not end in OVD is never written.
  EXPECT_EQ(dual.SaveSettingsFile(Path("x.txt").c_str()), 0);
  // The name is refused even though the folder is writable, and no empty file is left behind.
  EXPECT_FALSE(std::ifstream(Native(Path("x.txt"))).good());
}

TEST_F(DualDocFiles, TheSaveQuestionIsAskedOnlyWithSourcesAndChanges) {
  CGDualDoc& empty = MakeDual();
  host_.modified = true;
  // 1 lets the close go on and 0 stops it. Without sources the modified flag does not matter.
  EXPECT_EQ(empty.SaveModified(), 1);
  EXPECT_TRUE(app_.questions.empty());

  // MakeDual replaces the fixture's document, so the reference "empty" is dead from here on.
  CGDualDoc& dual = DualWithSources();
  auto* root = new RecordingDualRoot(&dual);
  WINDOWPLACEMENT placed{};
  placed.rcNormalPosition = {10, 10, 610, 410};
  dual.SetWindowPlacement(placed);
  // The root reports the same placement as the stored one, so the frame counts as unmoved and
  // cannot set the modified flag.
  root->frame = placed;
  host_.modified = false;
  EXPECT_EQ(dual.SaveModified(), 1);
  EXPECT_TRUE(app_.questions.empty());

  // The frame was moved: the document is modified and the question asked.
  root->frame.rcNormalPosition = {30, 10, 630, 410};
  // The frame moved 20 to the right with its size unchanged. Answering No still returns 1, and the
  // document stays modified.
  app_.answer = IDNO;
  EXPECT_EQ(dual.SaveModified(), 1);
  EXPECT_TRUE(host_.modified);
  ASSERT_EQ(app_.questions.size(), 1u);
  // No settings path has been set yet, so the question uses the name derived from source 0's file,
  // a.nkt, plus the extension.
  EXPECT_EQ(app_.questions[0].text, CString(u"Save changes to a.nkt.OVD?"));
  // The low four bits of a message box type hold the button set, so the mask leaves icon and other
  // bits out of the comparison.
  EXPECT_EQ(app_.questions[0].type & 0xF, MB_YESNOCANCEL);
  app_.answer = IDCANCEL;
  EXPECT_EQ(dual.SaveModified(), 0);

  // After the frame's close request: Yes and No only; Yes saves.
  app_.closing = true;
  app_.answer = IDYES;
  // With a path set, the question names that file instead of the default, and Yes writes to it.
  dual.SetSettingsPath(Path("answer.OVD"));
  EXPECT_EQ(dual.SaveModified(), 1);
  EXPECT_EQ(app_.questions.back().type & 0xF, MB_YESNO);
  EXPECT_EQ(app_.questions.back().text, CString(u"Save changes to answer.OVD?"));
  EXPECT_TRUE(std::ifstream(Native(Path("answer.OVD"))).good());
  EXPECT_FALSE(host_.modified);
}

TEST_F(DualDocFiles, TheProfileKeysRoundTrip) {
  struct Key {
    const char16_t* name;
    int value;
  };
  // Every key with a value no default has.
  const Key keys[] = {
      {u"Time Display Mode", 0x2132},
      {u"TAxis Grid Show", 0},
      {u"TAxis Grid Density", 3},
      {u"YAxis Zoon Mode", 1},
      {u"YAxis Grid Density", 4},
      {u"YAxis Clip", 1},
      {u"Show Alarm", 1},
      {u"Channel Name Mode", 2},
      {u"Two Value Mode", 0},
      {u"Wave Thickness", 3},
      {u"Show Legend", 0},
      {u"Legend Mode", 2},
      {u"Show Cursor Value", 0},
      {u"Cursor Transparency", 0},
      {u"Print range", 2},
      {u"Print Group Mode", 1},
      {u"Print Page Mode", 1},
      {u"Print Line Width", 3},
      {u"Print Font Height", 4},
      {u"Print Grid", 12},
      {u"Print SubGrid", 2},
      {u"Print Image Mark Occupation", 40},
      {u"Print Circular Interval", 9},
      {u"Print Circular Sub Interval", 1},
      {u"Print YAxis Number", 3},
      {u"Print Legend Position", 1},
      {u"Print Color Mode", 0},
      {u"Print Record Mark Color", 0x02112233},
      {u"Print Viewer Mark Color", 0x02445566},
  };
  // Guards the table: a key added or dropped has to be matched by this count.
  ASSERT_EQ(std::size(keys), 29u);
  for (const Key& k : keys) ASSERT_TRUE(profile_.WriteProfileInt(kSection, k.name, k.value));

  CGDualDoc& dual = MakeDual();
  ASSERT_EQ(dual.OnOpenDocument(u""), 1);
  EXPECT_EQ(dual.GetLegendMode(0), 2);  // "Legend Mode" sets both
  EXPECT_EQ(dual.GetLegendMode(1), 2);
  EXPECT_EQ(dual.GetYAxisZoomMode(), 1);
  EXPECT_EQ(dual.GetTimeAxisParam().GetTimeDisplayMode(), 0x2132u);
  // Index 1 holds the viewer mark colour, the last key of the table.
  EXPECT_EQ(dual.GetPrintParam().GetMarkColors()[1], 0x02445566u);

  // Cleared, then written back at close from the document: the same 29 values.
  for (const Key& k : keys) ASSERT_TRUE(profile_.WriteProfileInt(kSection, k.name, -7));
  // Source 1 now differs from source 0, so the 2 expected under "Legend Mode" proves which of the
  // two is stored.
  dual.SetLegendModeAt(1, 1);  // only source 0's is written
  ASSERT_EQ(dual.CloseDocument(), 1);
  for (const Key& k : keys) {
    SCOPED_TRACE(Utf16ToUtf8(k.name));
    // The two negative numbers tell failures apart: -7 means the close did not write the key, -9
    // that the key is not there at all.
    EXPECT_EQ(static_cast<int>(profile_.GetProfileInt(kSection, k.name, -9)), k.value);
  }
  // A new window starts from them.
  CGDualDoc next(master_.get(), 0, &host_);
  next.LoadParameters();
  EXPECT_EQ(next.GetWaveThickness(), 3);
  EXPECT_EQ(next.GetPrintParam().GetCircularInterval(), 9);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The dialogs of the document's commands, scripted.
class ScriptedShell : public IDualDocShell {
 public:
  // What was offered is recorded before the ok check, so a cancelled run can be inspected too. The
  // sources are overwritten only on OK.
  bool RunGroupAssignment(SDualSource& first, SDualSource& second, const std::vector<IDualSourceDoc*>& documents,
                          IDualDocRoot* root) override {
    offered = documents;
    shownFirst = first;
    if (!ok) return false;
    first = answer[0];
    second = answer[1];
    return true;
  }
  // The colour is written into the parameter even when the dialog reports Cancel; the return value
  // alone tells the two apart.
  bool ShowPrintSettings(SPrintParam& param) override {
    param.SetColorMode(printColour);
    return ok;
  }
  void SetPrintColourMode(int mode) override { colourModes.push_back(mode); }

  bool ok = true;
  SDualSource answer[2];
  SDualSource shownFirst;
  std::vector<IDualSourceDoc*> offered;
  int printColour = 0;
  std::vector<int> colourModes;
};

class DualDocCommands : public DualDocFiles {
 protected:
  void SetUp() override {
    DualDocFiles::SetUp();
    SetDualDocShell(&shell_);
  }
  // The shell pointer is program-wide and shell_ dies with the fixture, so it is withdrawn first;
  // the base then destroys the documents with no shell installed.
  void TearDown() override {
    SetDualDocShell(nullptr);
    DualDocFiles::TearDown();
  }
  ScriptedShell shell_;
};

TEST_F(DualDocCommands, GroupAssignmentChangesSourcesOnlyWhenTheyDiffer) {
  CGDualDoc& dual = DualWithSources();
  auto* root = new RecordingDualRoot(&dual);
  SDualSource s0, s1;
  dual.GetSources(s0, s1);
  // The dialog starts from what the root reports as chosen, and the recording root reports empty
  // sources until these are filled in.
  root->chosen[0] = s0;
  root->chosen[1] = s1;
  struct Row {
    const char* what;
    SDualSource first, second;
    bool changed;
  };
  // The rows copy s0 and s1 now, so the update of both inside the loop does not alter them. Each
  // row is compared with the state the row before it left: the group change starts from group 0,
  // the emptying from group 1.
  const Row rows[] = {
      {"the same", s0, s1, false},
      {"another group of source 1", s0, SDualSource{s1.document, s1.fileNumber, 1}, true},
      {"source 1 emptied", s0, SDualSource{}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    host_.modified = false;
    root->codes.clear();
    shell_.answer[0] = row.first;
    shell_.answer[1] = row.second;
    dual.OnGroupAssignment();
    EXPECT_EQ(shell_.shownFirst.document, root->chosen[0].document);
    EXPECT_EQ(shell_.offered, dual.GetCandidateAdapters());
    EXPECT_EQ(host_.modified, row.changed);
    EXPECT_EQ(root->codes, row.changed ? std::vector<int>{kDualNotifySources} : std::vector<int>{});
    dual.GetSources(s0, s1);
    EXPECT_EQ(s1.document, row.second.document);
    // Keeps the root's choice in step with the document for the next row.
    root->chosen[1] = s1;
  }
  // Cancel changes nothing.
  shell_.ok = false;
  host_.modified = false;
  // An empty first source would clear source 0 if the answer were used, so HasSource(0) shows that
  // the cancelled result was dropped.
  shell_.answer[0] = SDualSource{};
  dual.OnGroupAssignment();
  EXPECT_TRUE(dual.HasSource(0));
  EXPECT_FALSE(host_.modified);
}

TEST_F(DualDocCommands, PrintSettingsTimeBaseAndTrigMarks) {
  CGDualDoc& dual = DualWithSources();
  auto* root = new RecordingDualRoot(&dual);
  shell_.printColour = 1;
  EXPECT_EQ(dual.OnPrintSettings(), 1);
  EXPECT_EQ(shell_.colourModes, std::vector<int>{1});
  EXPECT_TRUE(host_.modified);
  host_.modified = false;
  shell_.ok = false;
  dual.OnPrintSettings();
  EXPECT_FALSE(host_.modified);

  dual.OnRelativeTime();
  EXPECT_TRUE(dual.GetTimeAxisParam().IsRelativeTime());
  dual.OnAbsoluteTime();
  EXPECT_TRUE(dual.GetTimeAxisParam().IsAbsoluteTime());
  // The list holds just the two time base codes, so the print settings above sent the root no
  // notification of this kind.
  EXPECT_EQ(root->codes, (std::vector<int>{kDualNotifyTimeBase, kDualNotifyTimeBase}));

  dual.ShowTrigMarks(0);
  // Trigger marks go through NotifyRoot and land in rootCodes, not in the list that OnNotify
  // fills.
  EXPECT_EQ(root->rootCodes, std::vector<int>{kDualNotifyTrigMarks});
}

TEST_F(DualDocCommands, TheBackgroundFollowsTheGuiStyle) {
  CGDualDoc& dual = MakeDual();
  // The style is changed while the document exists, and the colour is expected to follow on the
  // next call. The style is program-wide, so the test ends on style 0.
  SetGuiStyle(1);
  EXPECT_EQ(dual.GetBackColor(), 0x333333u);
  SetGuiStyle(0);
  EXPECT_EQ(dual.GetBackColor(), 0x02FFFFFFu);
}

}  // namespace
}  // namespace ost
