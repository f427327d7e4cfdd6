// The settings comparison of the operation log: which entries compare, the search for the
// settings file beside the data file under the progress dialog, and the programs started with
// their exact arguments (recorded by scripts beside the test program).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/opelog/TqLog.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "screens/SettingComparison.h"
#include "tests/support/ArgumentRecorder.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// ScriptedDoc stores the whole code in the file header and passes its top byte, such as 0x0A here,
// as the family of the scripted file.
constexpr uint32_t kKtadvSecured = 0x0A040001;
constexpr uint32_t kKtp = 0x07040001;
constexpr uint32_t kTq = 0x11040001;
// Each ScriptedDoc carries this serial number, so a settings file written with another serial
// belongs to a different recorder and must not match.
constexpr char16_t kSerial[] = u"SER-0001";

CString Wide(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// A data document loaded from a scripted reader, as if from `path`.
struct ScriptedDoc {
  // The path need not exist, because the opener ignores it and hands out the scripted reader. It
  // still matters to the tests: its folder is where the comparison looks for settings files.
  ScriptedDoc(uint32_t kindCode, const std::string& path) {
    test::SScriptedFileShape shape;
    shape.dataCount = 10;
    shape.family = kindCode >> 24;
    test::ScriptDataFile(reader, shape);
    // Set after ScriptDataFile, so that nothing it writes to the header can replace these two
    // values.
    reader.header.familyCode = kindCode;
    SetWideField(reader.header.serialNumber, kSerial);
    SetReaderOpener(&opener);
    doc.NewDocument();
    loaded = doc.LoadDocument(Wide(path)) == 1;
    // The opener is global and points into this object. Removing it right after the load lets a
    // test build several documents, each with its own reader.
    SetReaderOpener(nullptr);
  }
  struct Opener : IReaderOpener {
    explicit Opener(CScriptedFileAccess& r) : reader(r) {}
    IFileAccess* Open(const char16_t*) override { return &reader; }
    // The reader is a member of ScriptedDoc, so closing must not free it.
    void Close(IFileAccess*) override {}
    CScriptedFileAccess& reader;
  };
  // The order of these members matters: the opener binds to the reader, and the document, declared
  // after both, is destroyed before them.
  CScriptedFileAccess reader;
  Opener opener{reader};
  CGDataDoc doc;
  bool loaded = false;
};

// The application's answers: configurator names and the server program, and the boxes shown.
struct RecordingApplication : IDataDocApplication {
  // Records the code alone. Only the variant with a text also fills texts, so the two lists line
  // up just where every message came with a text.
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 1;
  }
  int ShowErrorMessageText(int code, const CString& text) override {
    errors.push_back(code);
    texts.push_back(text);
    return 1;
  }
  // Kind 1 and kind 0 name the two configurators, and any other kind gets an empty name. Leaving a
  // name empty stands for a program that is not installed.
  CString GetConfiguratorProgramName(int kind) override { return kind == 1 ? ktName : kind == 0 ? ktpName : CString(); }
  // The server exists only for kind 2 and only once a test has set serverPath, so the default
  // state is a missing server.
  bool IsFileServerAvailable(int kind) override { return kind == 2 && !serverPath.IsEmpty(); }
  CString GetFileServerExePath(int kind) override { return kind == 2 ? serverPath : CString(); }
  std::vector<int> errors;
  std::vector<CString> texts;
  CString ktName, ktpName, serverPath;
};

// An entry of the log with its detail lines (the entry owns them).
struct LogEntry {
  // The number goes into detail 0, which SettingsNumberOf reads back for PEL and PPL entries. The
  // lines become children of the entry in the given order, and that order counts because the TQL
  // name is taken from the second one.
  LogEntry(int32_t kind, uint32_t code, int32_t number, std::vector<std::u16string> lines = {}) {
    _SFAOperationLog record{};
    record.recordKind = kind;
    record.operationCode = static_cast<int32_t>(code);
    record.SetDetailInt(0, number);
    entry = std::make_unique<CGTqLogVX1>(nullptr, 0, &record);
    for (size_t i = 0; i < lines.size(); ++i) {
      auto* line = new CGTqSubLogVX1(entry.get(), static_cast<int>(i));
      line->SetRawText(lines[i].c_str());
    }
  }
  std::unique_ptr<CGTqLogVX1> entry;
};

// A PEL file is matched by two fields: the serial is stored as configName and the settings number
// as configId. The rest comes from the sample plan.
std::vector<uint8_t> PelFile(const std::string& serial, uint32_t number) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(false);
  plan.configName = serial;
  plan.configId = number;
  return test::BuildKtaSecuredFile(plan).bytes;
}

// The PPL counterpart keeps the serial in identification and the settings number in lookupKey.
// Only the body of section 0 is replaced in the sample file.
std::vector<uint8_t> PplFile(const std::string& serial, uint32_t number) {
  test::KtpFileSpec spec = test::SampleKtpParameterFile();
  test::KtpParameterSpec parameters;
  parameters.identification = serial;
  parameters.lookupKey = number;
  spec.sections[0].body = test::KtpParameterData(parameters);
  return test::BuildKtpFile(spec).bytes;
}

// The stream closes when the function returns, so the bytes are written out before a test starts
// its search.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramFolder() { return fs::path(GetProgramPath()).parent_path().string(); }

// Gives each test a recording application, a data folder to search and a separate output folder.
// Keeping args.txt out of the data folder means the recorder's output cannot become part of the
// search. The data file itself is never written, since ScriptedDoc needs only its path.
class SettingComparison : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.ok());
    ASSERT_TRUE(out_.ok());
    // The registration is global and points at this fixture's member, so TearDown has to clear it
    // before the fixture is destroyed.
    SetDataDocApplication(&app_);
    // The configurators are found beside the viewer: here, beside the test program.
    // Tests of this program run side by side and share those scripts: each writes to the file
    // this process names.
    setenv("OST_COMPARISON_ARGUMENTS", Recorded().c_str(), 1);
    for (const char* name : {"CmpTestKtConfigure.exe", "CmpTestKTPConfig.exe"})
      scripts_.push_back(test::WriteSharedArgumentRecorder(ProgramFolder(), "OST_COMPARISON_ARGUMENTS", name));
    app_.ktName = u"CmpTestKtConfigure.exe";
    app_.ktpName = u"CmpTestKTPConfig.exe";
  }
  void TearDown() override {
    SetDataDocApplication(nullptr);
    unsetenv("OST_COMPARISON_ARGUMENTS");
    // Passing an error code keeps remove from throwing during clean-up.
    std::error_code ignored;
    for (const std::string& f : ownFiles_) fs::remove(f, ignored);
  }
  std::string Recorded() const { return out_.path() + "/args.txt"; }
  std::string DataPath() const { return data_.path() + "/data.kld"; }
  // The started program is a separate process, so its arguments may arrive after
  // OpenSettingComparison has returned. This waits for them instead of reading the file at once.
  std::vector<std::string> Arguments() { return test::WaitForArgumentLines(Recorded()); }

  RecordingApplication app_;
  TempFolder data_{"comparison_data"};
  TempFolder out_{"comparison_out"};
  // The shared recorder scripts (left in place: other tests may be running them), and files a
  // test put beside them for itself.
  std::vector<std::string> scripts_;
  std::vector<std::string> ownFiles_;
};

// For record kind 1 the answer depends on the document: 0x310302 compares only in the TQ document,
// and 0x1000001 to 0x1000007 only in the secured one, with both neighbours of that range tested.
// Kind 2 codes give a PPL file even in a TQ document, as the case with code 59 shows. Kind 3 never
// compares here, even with a code that does so under kind 1.
TEST(SettingChange, WhichEntriesCompare) {
  ScriptedDoc tq(kTq, "/data/a.nkt"), kta(kKtadvSecured, "/data/a.kld"), ktp(kKtp, "/data/a.kld");
  ASSERT_TRUE(tq.loaded && kta.loaded && ktp.loaded);
  struct Case {
    CGDataDoc& doc;
    int32_t kind;
    uint32_t code;
    ESettingFile expected;
  };
  const Case cases[] = {
      {tq.doc, 1, 0x310302, ESettingFile::kTql},    {tq.doc, 1, 0x1000001, ESettingFile::kNone},
      {kta.doc, 1, 0x310302, ESettingFile::kNone},  {kta.doc, 1, 0x1000000, ESettingFile::kNone},
      {kta.doc, 1, 0x1000001, ESettingFile::kPel},  {kta.doc, 1, 0x1000007, ESettingFile::kPel},
      {kta.doc, 1, 0x1000008, ESettingFile::kNone}, {ktp.doc, 2, 20, ESettingFile::kPpl},
      {ktp.doc, 2, 37, ESettingFile::kPpl},         {ktp.doc, 2, 41, ESettingFile::kPpl},
      {ktp.doc, 2, 42, ESettingFile::kNone},        {ktp.doc, 2, 58, ESettingFile::kPpl},
      {ktp.doc, 2, 59, ESettingFile::kPpl},         {ktp.doc, 2, 21, ESettingFile::kNone},
      {tq.doc, 2, 59, ESettingFile::kPpl},          {kta.doc, 3, 0x1000001, ESettingFile::kNone},
  };
  for (const Case& c : cases) {
    LogEntry e(c.kind, c.code, 5);
    EXPECT_EQ(ComparableSettingFile(e.entry->Record(), c.doc), c.expected) << c.kind << " " << std::hex << c.code;
    EXPECT_EQ(IsComparableSettingChange(e.entry->Record(), c.doc), c.expected != ESettingFile::kNone);
    // Each entry holds the number 5, but it is reported only where a file is searched by number. A
    // TQL entry names its file instead, so it yields 0 like an entry that does not compare.
    EXPECT_EQ(SettingsNumberOf(e.entry->Record(), c.doc),
              c.expected == ESettingFile::kPel || c.expected == ESettingFile::kPpl ? 5 : 0);
  }
}

// The name comes from the second detail line, so the tab in "first\tx" has no effect. Only the
// first tab splits: "label\tset 1.tql\tmore" keeps its later tab in the name. A line without a tab
// is taken whole, and an entry with a single line gives an empty name.
TEST(SettingChange, TqlNameAfterTheFirstTab) {
  EXPECT_EQ(TqlFileNameOf(*LogEntry(1, 0x310302, 0, {u"first\tx", u"label\tset 1.tql\tmore"}).entry),
            CString(u"set 1.tql\tmore"));
  EXPECT_EQ(TqlFileNameOf(*LogEntry(1, 0x310302, 0, {u"first", u"whole.tql"}).entry), CString(u"whole.tql"));
  EXPECT_TRUE(TqlFileNameOf(*LogEntry(1, 0x310302, 0, {u"only one"}).entry).IsEmpty());
}

// The pattern must match the whole name, so "d.pel.txt" and "pel" are left out while "A.PEL" and
// "c.Pel" are listed. Directories are skipped even when their name matches, and a symbolic link
// counts by its target: link.pel leads to a file and stays, dirlink.pel leads to a folder and
// goes.
TEST(SettingFiles, ListedInNameOrderWithoutCase) {
  TempFolder folder("comparison_list");
  for (const char* name : {"b.pel", "A.PEL", "c.Pel", "a.ppl", "d.pel.txt", "pel"}) WriteFile(folder.path() + "/" + name, {1});
  fs::create_directory(folder.path() + "/folder.pel");
  fs::create_symlink(folder.path() + "/b.pel", folder.path() + "/link.pel");
  fs::create_symlink(folder.path() + "/folder.pel", folder.path() + "/dirlink.pel");
  const std::vector<CString> names = ListMatchingFiles(Wide(folder.path()), u"*.pel");
  const std::vector<CString> expected = {u"A.PEL", u"b.pel", u"c.Pel", u"link.pel"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(CountFiles(Wide(folder.path()), u"*.pel"), 4);
  EXPECT_EQ(CountFiles(Wide(folder.path()), u"*.ppl"), 1);
  // A folder that does not exist counts as empty and raises no error.
  EXPECT_EQ(CountFiles(Wide(folder.path() + "/missing"), u"*.pel"), 0);
}

// Each builder fills two forms: the argument list and a single quoted line. Quotes inside a file
// name are not escaped in the line, so it could not be split back reliably for a name such as a
// "b" c.pel. The list keeps that name as one argument.
TEST(SettingFiles, CommandLinesKeepEachArgumentWhole) {
  const CString program = u"/opt/cfg/KtConfigureE.exe";
  const CString file = u"/data/a \"b\" c.pel";
  SCommandLine pel, ppl, tql;
  ASSERT_TRUE(BuildPelComparisonLine(program, file, pel));
  // The PEL configurator receives the file twice, plain and again behind CMP=.
  EXPECT_EQ(pel.arguments, (std::vector<CString>{program, file, CString(u"CMP=") + file}));
  EXPECT_EQ(pel.line, CString(u"\"/opt/cfg/KtConfigureE.exe\" \"/data/a \"b\" c.pel\" \"CMP=/data/a \"b\" c.pel\""));
  ASSERT_TRUE(BuildPplComparisonLine(program, file, ppl));
  EXPECT_EQ(ppl.arguments, (std::vector<CString>{program, file}));
  ASSERT_TRUE(BuildTqlComparisonLine(program, u"/d/s.tql", tql));
  EXPECT_EQ(tql.arguments, (std::vector<CString>{program, CString(u"/File=/d/s.tql")}));
  // In the line only the path after /File= is quoted, while the argument itself carries no quotes.
  EXPECT_EQ(tql.line, CString(u"\"/opt/cfg/KtConfigureE.exe\" /File=\"/d/s.tql\""));

  // 1,023 units fit; one more is refused, never cut. PPL: 2 + 1 + 2 quotes around the two parts.
  const int room = 1023 - 5 - program.GetLength();
  // The program path has 25 units, so room is 1023 - 5 - 25 = 993, and the line comes to exactly
  // 1,023.
  ASSERT_TRUE(BuildPplComparisonLine(program, CString(std::u16string(room, u'x')), ppl));
  EXPECT_EQ(ppl.line.GetLength(), 1023);
  EXPECT_FALSE(BuildPplComparisonLine(program, CString(std::u16string(room + 1, u'x')), ppl));
  // The list was filled by the successful call before, so an empty one shows that a refusal also
  // clears the earlier result.
  EXPECT_TRUE(ppl.arguments.empty());
}

// Candidates are tried in name order. a.pel has the right number but another serial, b.pel the
// right serial but number 8, and only the third file agrees in both. The quotes and the blank in
// its name check that it reaches the program as one argument.
TEST_F(SettingComparison, PelOfThisRecorderStartsTheConfigurator) {
  // Two files of another recorder (or another settings number) before the matching one.
  WriteFile(data_.path() + "/a.pel", PelFile("OTHER-0001", 9));
  WriteFile(data_.path() + "/b.pel", PelFile("SER-0001", 8));
  WriteFile(data_.path() + "/c \"cmp\".pel", PelFile("SER-0001", 9));
  ScriptedDoc data(kKtadvSecured, DataPath());
  ASSERT_TRUE(data.loaded);
  test::FakeProgressDialog dialog;
  CSettingComparison comparison(true);
  LogEntry e(1, 0x1000003, 9);
  // The last two arguments are the first and last selected row, and equal values mean that one row
  // is selected.
  EXPECT_TRUE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 4, 4));
  const std::string file = data_.path() + "/c \"cmp\".pel";
  // The script records the arguments after the program it is.
  EXPECT_EQ(Arguments(), (std::vector<std::string>{file, "CMP=" + file}));
  EXPECT_TRUE(app_.errors.empty());
  // The position counts the files tried, including the match, so it reaches 3 of 3 here.
  EXPECT_EQ(comparison.GetPosition(), 3);
  EXPECT_EQ(comparison.GetFileCount(), 3);
  // Waiting first makes sure that the dialog has finished before its snapshots are examined.
  ASSERT_TRUE(dialog.WaitAllClosed());
  EXPECT_EQ(dialog.DialogCount(), 1);
  for (const test::ProgressSnapshot& s : dialog.Snapshots()) {
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, 3);
    EXPECT_EQ(s.title, u"Processing...");
  }
}

// The same search for the other family. x.ppl fails on its number, y.ppl matches, and the
// configurator gets the file once, without a CMP= argument.
TEST_F(SettingComparison, PplOfThisRecorderStartsTheConfigurator) {
  WriteFile(data_.path() + "/x.ppl", PplFile("SER-0001", 3));
  WriteFile(data_.path() + "/y.ppl", PplFile("SER-0001", 4));
  ScriptedDoc data(kKtp, DataPath());
  ASSERT_TRUE(data.loaded);
  test::FakeProgressDialog dialog;
  CSettingComparison comparison(true);
  LogEntry e(2, 38, 4);
  EXPECT_TRUE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 0, 0));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{data_.path() + "/y.ppl"}));
}

// An unreadable file must not end the search: broken.pel is passed over and wrong.pel is still
// tried, which gives position 2. other.ppl is not counted because a PEL search lists only *.pel.
TEST_F(SettingComparison, NothingFoundShowsTheFamilyText) {
  WriteFile(data_.path() + "/other.ppl", PplFile("SER-0001", 9));
  WriteFile(data_.path() + "/broken.pel", {1, 2, 3});  // unreadable: skipped
  WriteFile(data_.path() + "/wrong.pel", PelFile("SER-0001", 1));
  // The "empty" folder is never created, so the second search has no candidates.
  ScriptedDoc kta(kKtadvSecured, DataPath()), ktp(kKtp, data_.path() + "/empty/data.kld");
  ASSERT_TRUE(kta.loaded && ktp.loaded);
  test::FakeProgressDialog dialog;
  CSettingComparison comparison(true);
  LogEntry pel(1, 0x1000001, 9), ppl(2, 20, 9);
  EXPECT_FALSE(comparison.OpenSettingComparison(&kta.doc, pel.entry.get(), 1, 1));
  EXPECT_EQ(comparison.GetPosition(), 2);
  EXPECT_EQ(dialog.DialogCount(), 1);
  // No candidate at all: no dialog.
  EXPECT_FALSE(comparison.OpenSettingComparison(&ktp.doc, ppl.entry.get(), 1, 1));
  ASSERT_TRUE(dialog.WaitAllClosed());
  EXPECT_EQ(dialog.DialogCount(), 1);
  // Both families report code 27 and differ only in the text. The program itself was found, so the
  // comparison stays available.
  EXPECT_EQ(app_.errors, (std::vector<int>{27, 27}));
  EXPECT_EQ(app_.texts, (std::vector<CString>{u"PEL File is not found.", u"PPL File is not found."}));
  EXPECT_TRUE(comparison.IsAvailable());
  EXPECT_FALSE(fs::exists(Recorded()));
}

// The matching file is d.pel at index 3. Cancelling at index 1 keeps the search from reaching it,
// so the call fails although a match exists, and the user sees the same message 27 as for a file
// that was not found.
TEST_F(SettingComparison, CancelStopsBeforeTheNextCandidate) {
  for (const char* name : {"a.pel", "b.pel", "c.pel"}) WriteFile(data_.path() + "/" + name, PelFile("OTHER", 9));
  WriteFile(data_.path() + "/d.pel", PelFile("SER-0001", 9));
  ScriptedDoc data(kKtadvSecured, DataPath());
  ASSERT_TRUE(data.loaded);
  test::FakeProgressDialog dialog;
  CSettingComparison comparison(true);
  std::vector<int> examined;
  // The hook receives the zero-based index of each candidate, which lets the test cancel at a
  // fixed point without relying on timing.
  comparison.SetCandidateHook([&](int index) {
    examined.push_back(index);
    if (index == 1) comparison.OnProgressCancel();
  });
  LogEntry e(1, 0x1000001, 9);
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 0, 0));
  EXPECT_EQ(examined, (std::vector<int>{0, 1}));
  EXPECT_EQ(app_.errors, (std::vector<int>{27}));
  // The dialog is released once it closed; the comparison may go.
  ASSERT_TRUE(dialog.WaitAllClosed());
}

// d.pel would match, so each refusal must come from a check made before the search. The cases are
// a cleared flag, two selected rows, no selection (-1), no entry and an entry whose code does not
// compare. All of them are silent: no message, no dialog and no program.
TEST_F(SettingComparison, SelectionAndFlagGateTheDoubleClick) {
  WriteFile(data_.path() + "/d.pel", PelFile("SER-0001", 9));
  ScriptedDoc data(kKtadvSecured, DataPath());
  ASSERT_TRUE(data.loaded);
  test::FakeProgressDialog dialog;
  LogEntry e(1, 0x1000001, 9), other(1, 0x30002, 9);
  CSettingComparison unavailable(false), comparison(true);
  EXPECT_FALSE(unavailable.OpenSettingComparison(&data.doc, e.entry.get(), 0, 0));
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 0, 1));  // two rows
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), -1, -1));
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, nullptr, 0, 0));
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, other.entry.get(), 0, 0));
  EXPECT_TRUE(app_.errors.empty());
  EXPECT_EQ(dialog.DialogCount(), 0);
  EXPECT_FALSE(fs::exists(Recorded()));
}

// The program is looked for before any file. d.pel matches, yet no dialog appears and the error is
// 35. The flag is then cleared and one repaint requested.
TEST_F(SettingComparison, MissingProgramClearsTheFlag) {
  WriteFile(data_.path() + "/d.pel", PelFile("SER-0001", 9));
  ScriptedDoc data(kKtadvSecured, DataPath()), tq(kTq, DataPath());
  ASSERT_TRUE(data.loaded && tq.loaded);
  test::FakeProgressDialog dialog;
  int repaints = 0;
  CSettingComparison comparison(true);
  comparison.SetRepaint([&] { ++repaints; });
  app_.ktName = u"NotThere.exe";
  LogEntry e(1, 0x1000001, 9);
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 0, 0));
  EXPECT_FALSE(comparison.IsAvailable());
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(app_.errors, (std::vector<int>{35}));
  // Double clicks do nothing afterwards, even with the program back.
  app_.ktName = u"CmpTestKtConfigure.exe";
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 0, 0));
  // The second call adds no message because the cleared flag stops it first.
  EXPECT_EQ(app_.errors.size(), 1u);
  // The server program of the TQ family missing: the same.
  CSettingComparison tql(true);
  // x.tql does not exist either. Getting 35 and not 27 shows that the server is checked before the
  // file.
  LogEntry t(1, 0x310302, 0, {u"a", u"label\tx.tql"});
  EXPECT_FALSE(tql.OpenSettingComparison(&tq.doc, t.entry.get(), 0, 0));
  EXPECT_FALSE(tql.IsAvailable());
  EXPECT_EQ(app_.errors, (std::vector<int>{35, 35}));
  EXPECT_EQ(dialog.DialogCount(), 0);
}

// A TQL entry names its file directly, so nothing is searched and no progress dialog is set up.
// The two entries cover a name behind a label and a name that fills the whole line, the first with
// quotes and a blank in it.
TEST_F(SettingComparison, TqlNamedByTheEntry) {
  // One of the recorder scripts plays the server, so its arguments land in the same file as a
  // configurator's would.
  app_.serverPath = Wide(scripts_[0]);
  WriteFile(data_.path() + "/set \"1\".tql", {1});
  WriteFile(data_.path() + "/whole.tql", {1});
  ScriptedDoc tq(kTq, DataPath());
  ASSERT_TRUE(tq.loaded);
  CSettingComparison comparison(true);
  LogEntry labelled(1, 0x310302, 0, {u"first", u"label\tset \"1\".tql"});
  EXPECT_TRUE(comparison.OpenSettingComparison(&tq.doc, labelled.entry.get(), 2, 2));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"/File=" + data_.path() + "/set \"1\".tql"}));
  // Without this, the second wait could return at once with the arguments left by the first start.
  fs::remove(Recorded());
  LogEntry whole(1, 0x310302, 0, {u"first", u"whole.tql"});
  EXPECT_TRUE(comparison.OpenSettingComparison(&tq.doc, whole.entry.get(), 2, 2));
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"/File=" + data_.path() + "/whole.tql"}));
  EXPECT_TRUE(app_.errors.empty());
}

// sub/in.tql and outside.tql are real files, so they are refused because the name contains a path,
// not because nothing is there. The other names are the parent folder, a directory with a matching
// name, a missing file and an empty name. Each gives the ordinary "not found" message.
TEST_F(SettingComparison, TqlNamesThatLeaveTheFolderOrDoNotFitAreRefused) {
  app_.serverPath = Wide(scripts_[0]);
  fs::create_directory(data_.path() + "/sub");
  WriteFile(data_.path() + "/sub/in.tql", {1});
  WriteFile(out_.path() + "/outside.tql", {1});
  fs::create_directory(data_.path() + "/dir.tql");
  ScriptedDoc tq(kTq, DataPath());
  ASSERT_TRUE(tq.loaded);
  CSettingComparison comparison(true);
  // Climbs out of the data folder and into the output folder beside it.
  const std::string outside = "../" + fs::path(out_.path()).filename().string() + "/outside.tql";
  for (const std::u16string& name : {std::u16string(u"sub/in.tql"), Utf8ToUtf16(outside), std::u16string(u".."),
                                     std::u16string(u"dir.tql"), std::u16string(u"missing.tql"), std::u16string()}) {
    app_.errors.clear();
    app_.texts.clear();
    LogEntry e(1, 0x310302, 0, {u"first", u"label\t" + name});
    EXPECT_FALSE(comparison.OpenSettingComparison(&tq.doc, e.entry.get(), 0, 0)) << Utf16ToUtf8(name);
    EXPECT_EQ(app_.errors, (std::vector<int>{27}));
    EXPECT_EQ(app_.texts, (std::vector<CString>{u"TQL File is not found."}));
  }
  // A line over 1,024 units is refused whole: error 35, nothing started.
  WriteFile(data_.path() + "/s.tql", {1});
  app_.errors.clear();
  // This path alone has 5 + 1000 + 14 = 1,019 units, and the quotes, the blank and /File= push the
  // line past the limit. s.tql has to exist, or the answer would be 27.
  app_.serverPath = Wide("/opt/" + std::string(1000, 'p') + "/nktserver.exe");
  LogEntry e(1, 0x310302, 0, {u"first", u"label\ts.tql"});
  EXPECT_FALSE(comparison.OpenSettingComparison(&tq.doc, e.entry.get(), 0, 0));
  EXPECT_EQ(app_.errors, (std::vector<int>{35}));
  // Unlike a missing program, a line that is too long leaves the flag set, so other entries can
  // still be compared.
  EXPECT_TRUE(comparison.IsAvailable());
  EXPECT_FALSE(fs::exists(Recorded()));
}

// The plain file passes the check that the program is present, and the search finds d.pel. Only
// the start fails, so 35 is shown but the flag stays set.
TEST_F(SettingComparison, AProgramThatCannotStartShows35) {
  WriteFile(data_.path() + "/d.pel", PelFile("SER-0001", 9));
  // Present but not executable.
  const std::string plain = ProgramFolder() + "/CmpTestPlain.exe";
  WriteFile(plain, {'x'});
  // The file lies in the shared program folder and not in a temporary one, so TearDown must remove
  // it by name.
  ownFiles_.push_back(plain);
  app_.ktName = u"CmpTestPlain.exe";
  ScriptedDoc data(kKtadvSecured, DataPath());
  ASSERT_TRUE(data.loaded);
  test::FakeProgressDialog dialog;
  CSettingComparison comparison(true);
  LogEntry e(1, 0x1000001, 9);
  EXPECT_FALSE(comparison.OpenSettingComparison(&data.doc, e.entry.get(), 0, 0));
  EXPECT_EQ(app_.errors, (std::vector<int>{35}));
  EXPECT_TRUE(comparison.IsAvailable());
}

// The flag can be asked for without a comparison object. An empty configurator name makes it false
// for the secured document, and for the TQ document it follows the application's answer about the
// server.
TEST(ComparisonFlag, FollowsTheInstalledProgram) {
  RecordingApplication app;
  SetDataDocApplication(&app);
  ScriptedDoc kta(kKtadvSecured, "/data/a.kld"), tq(kTq, "/data/a.nkt");
  ASSERT_TRUE(kta.loaded && tq.loaded);
  EXPECT_FALSE(CSettingComparison::IsAvailableFor(kta.doc));
  app.serverPath = u"/opt/tool/nktserver.exe";
  EXPECT_TRUE(CSettingComparison::IsAvailableFor(tq.doc));
  // This test runs without the fixture, so it must unregister its local application itself.
  SetDataDocApplication(nullptr);
}

}  // namespace
}  // namespace ost
