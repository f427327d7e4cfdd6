// The command lines of the maker's other programs: the forms and their limit (refused, never
// cut), and the start of a configuration program from an argument vector, shown by a stand-in
// program (a shell script) that writes the arguments it was given to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/CommandLines.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/ArgumentRecorder.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Checks how command lines are built as one quoted string plus an argument vector, and how a
// configurator is launched from a data document. The builder tests call the functions directly and
// compare both results in one reused SCommandLine. The launch tests go through this fake
// application, which registers itself on construction, answers with the program paths a test has
// set and collects the error codes shown. Its destructor clears the registration, so no pointer to
// a destroyed object stays behind for the next test.
class CProgramApplication : public IDataDocApplication {
 public:
  CProgramApplication() { SetDataDocApplication(this); }
  ~CProgramApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 1;
  }
  // An empty path stands for a program that is not installed. The kind is used directly as an
  // index, so it must be 0, 1 or 2.
  bool IsFileServerAvailable(int kind) override { return !programs[kind].IsEmpty(); }
  CString GetFileServerExePath(int kind) override { return programs[kind]; }
  std::vector<int> errors;
  CString programs[3];
};

std::vector<CString> Args(std::initializer_list<const char16_t*> list) { return {list.begin(), list.end()}; }

TEST(CommandLines, FormsAndArguments) {
  SCommandLine c;
  // Only the line carries quotes. In the vector the path with a space is already a single element,
  // so quotes there would become part of the file name.
  ASSERT_TRUE(BuildFileCommandLine(true, u"/opt/nktserver", u"/data/a b.nkt", kConfiguratorLineUnits, c));
  EXPECT_EQ(c.line, CString(u"\"/opt/nktserver\" /File=\"/data/a b.nkt\""));
  EXPECT_EQ(c.arguments, Args({u"/opt/nktserver", u"/File=/data/a b.nkt"}));

  // With false the file appears twice: once as a plain argument and once behind /CMP=.
  ASSERT_TRUE(BuildFileCommandLine(false, u"/opt/kt", u"/d/x.kta", kConfiguratorLineUnits, c));
  EXPECT_EQ(c.line, CString(u"\"/opt/kt\" \"/d/x.kta\" \"/CMP=/d/x.kta\""));
  EXPECT_EQ(c.arguments, Args({u"/opt/kt", u"/d/x.kta", u"/CMP=/d/x.kta"}));

  CString start, end;
  // The expected text is a local time, so the zone is pinned to UTC; date order 0 puts the year
  // first.
  const test::ScopedTz utc("UTC0");
  CGSetDateOrder(0);
  FormatCommandLineTime(1704164645, 6, start);  // 2024-01-02 03:04:05.006
  EXPECT_EQ(start, CString(u"2024/01/02 03:04:05.006"));
  FormatCommandLineTime(1704164700, 0, end);
  EXPECT_EQ(start.Right(4), CString(u".006"));
  ASSERT_TRUE(BuildTimeRangeCommandLine(u"/opt/ktp", u"/d/y.ktp", 1704164645, 6, 1704164700, 0, true,
                                        kConfiguratorLineUnits, c));
  EXPECT_EQ(c.line, CString(u"\"/opt/ktp\" \"/d/y.ktp\" \"/BTS=") + start + u"\" \"/BTE=" + end + u"\" /LIF");
  EXPECT_EQ(c.arguments, (std::vector<CString>{u"/opt/ktp", u"/d/y.ktp", CString(u"/BTS=") + start,
                                               CString(u"/BTE=") + end, u"/LIF"}));
  // Without the last flag /LIF is dropped, leaving the program, the file, /BTS and /BTE.
  ASSERT_TRUE(BuildTimeRangeCommandLine(u"/opt/ktp", u"/d/y.ktp", 1704164645, 6, 1704164700, 0, false,
                                        kConfiguratorLineUnits, c));
  EXPECT_EQ(c.arguments.size(), 4u);

  // Quotes inside the values reach the vector unchanged, and the number is passed as decimal text.
  ASSERT_TRUE(BuildComparisonCommandLine(u"/opt/nktserver", u"a\"1", u"b", u"head \"x\"", 42, c));
  EXPECT_EQ(c.arguments, Args({u"/opt/nktserver", u"/diff", u"a\"1", u"b", u"head \"x\"", u"42"}));
}

TEST(CommandLines, ALineBeyondItsLimitIsRefusedNotCut) {
  // "P" /File="F" has 11 characters besides the two paths.
  SCommandLine c;
  const CString program = CString(u"/") + CString(u'p', 259);
  // The program takes 260 characters and the fixed part 11, so a file path of 240 gives 511, the
  // longest line accepted here.
  EXPECT_TRUE(BuildFileCommandLine(true, program, CString(u'f', 511 - 11 - 260), kConfiguratorLineUnits, c));
  EXPECT_EQ(c.line.GetLength(), 511);
  EXPECT_FALSE(BuildFileCommandLine(true, program, CString(u'f', 512 - 11 - 260), kConfiguratorLineUnits, c));
  // The same variable still held the accepted line from the call before, so these checks show that
  // a refusal also clears the old result.
  EXPECT_TRUE(c.arguments.empty());
  EXPECT_TRUE(c.line.IsEmpty());
  // Two paths of 260 characters with both times exceed 512.
  EXPECT_FALSE(BuildTimeRangeCommandLine(program, CString(u'f', 260), 0, 0, 0, 0, true, kConfiguratorLineUnits, c));
  EXPECT_FALSE(BuildComparisonCommandLine(u"/p", CString(u'a', 600), CString(u'b', 600), u"", 0, c));
}

class ConfiguratorStart : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.NewDocument();
    reader_.header.familyCode = 0x11040000;  // a secured TQ file: the hardware configurator
    reader_.channelCountsResult = kFaOk;
    doc_.CopyFileInformation(reader_);
    doc_.GetFileBlockManager()->AppendBlock(new CGFileBlock(nullptr, 0, file_.c_str()));
  }
  // Members are built in this order: the paths below need the folder first, and the document is
  // destroyed while the application is still registered.
  test::TempDir dir_;
  std::filesystem::path out_ = dir_.path() / "args.txt";
  // The quotes in the file name would end a quoted argument early if the start went through a
  // command line.
  std::u16string file_ = Utf8ToUtf16((dir_.path() / "plant \"north\".nkt").string());
  CProgramApplication app_;
  CScriptedFileAccess reader_;
  CGDataDoc doc_;
};

TEST_F(ConfiguratorStart, StartsFromArgumentsSoAQuoteStaysInItsArgument) {
  app_.programs[kConfiguratorServer] = Utf8ToUtf16(test::WriteArgumentRecorder(dir_.path(), out_));
  // The family is the top byte of the code set in SetUp: 0x11040000 gives 0x11.
  ASSERT_EQ(doc_.GetFileFamily(), 0x11u);
  ASSERT_TRUE(doc_.IsTimeZoneFamily());
  ASSERT_EQ(StartConfigurator(doc_, 0, 0, 0, 0, false), 1) << app_.errors.size();
  const std::vector<std::string> expected = {"/File=" + Utf16ToUtf8(file_)};
  // The started program writes its file on its own time, so the lines have to be waited for.
  EXPECT_EQ(test::WaitForArgumentLines(out_), expected);
  EXPECT_TRUE(app_.errors.empty());
}

TEST_F(ConfiguratorStart, MissingOrTooLongGivesError35) {
  // Not installed (as on this system): error 35.
  EXPECT_EQ(StartConfigurator(doc_, 0, 0, 0, 0, false), 0);
  EXPECT_EQ(app_.errors, std::vector<int>{kErrorProgramStart});
  // A folder is no program.
  app_.programs[kConfiguratorServer] = Utf8ToUtf16(dir_.path().string());
  EXPECT_EQ(StartConfigurator(doc_, 0, 0, 0, 0, false), 0);
  // A line beyond 512 characters is refused and the program not started.
  app_.programs[kConfiguratorServer] = Utf8ToUtf16(test::WriteArgumentRecorder(dir_.path(), out_));
  // The start takes the data file's path from the first block, so lengthening it to 601 characters
  // is enough to exceed the limit.
  doc_.GetFileBlockManager()->GetFirstBlock()->SetPath((CString(u"/") + CString(u'x', 600)).c_str());
  EXPECT_EQ(StartConfigurator(doc_, 0, 0, 0, 0, false), 0);
  // The list is never cleared between the attempts, so three entries mean exactly one error for
  // each.
  EXPECT_EQ(app_.errors, (std::vector<int>{35, 35, 35}));
  // A recorder started by mistake would need a moment to write; checking at once could miss its
  // file.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(out_));
}

}  // namespace
}  // namespace ost
