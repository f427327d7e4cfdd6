/*
 * Checks how command-line arguments become the members of a CKtvwCmdLineInfo, and which of them
 * are then collected as files to open. The parsing tests touch no files of their own: they build
 * the object on two made-up folders and look at its members afterwards. The collecting test
 * creates real files in a temporary folder, because there the result depends on what exists on
 * disk. It parses a list first and then hands both the parsed object and the same list to
 * CollectCommandLineFiles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/startup/CommandLine.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

// Turns a UTF-8 path from the file system calls into the UTF-16 text that the command line code
// takes.
CString U(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// The first folder is the module's and the second the working one: CPD=./x below comes out under
// /opt/ost/bin, and /home/u/work stays in workingFolder until a CWD= replaces it.
CKtvwCmdLineInfo Parse(std::vector<CString> args) {
  CKtvwCmdLineInfo info(u"/opt/ost/bin", u"/home/u/work");
  info.ParseArguments(args);
  return info;
}

TEST(CommandLine, SwitchesSetTheirMembersAndNearMissesSetNothing) {
  struct Case {
    std::vector<CString> args;
    std::function<bool(const CKtvwCmdLineInfo&)> holds;
    const char* what;
  };
  // The numbers are hexadecimal with or without 0x. PWH= keeps the low 32 bits, so the nine digits
  // 123456789 lose their leading 1 and give 0x23456789, while GWH= keeps all eleven digits of its
  // value. A near miss such as LNKX must leave the member at its default, which for
  // addToRecentFiles is 1 and not 0.
  const Case cases[] = {
      {{u"/pwh=1A2B"}, [](auto& i) { return i.parentWindow == 0x1A2B; }, "lower case after a slash"},
      {{u"-PWH=0x1a2b"}, [](auto& i) { return i.parentWindow == 0x1A2B; }, "dash and 0x prefix"},
      {{u"PWH="}, [](auto& i) { return i.parentWindow == 0; }, "no value"},
      {{u"PWH=zz"}, [](auto& i) { return i.parentWindow == 0; }, "no digit"},
      {{u"PWH=123456789"}, [](auto& i) { return i.parentWindow == 0x23456789; }, "32 bits"},
      {{u"GWH=123456789AB"}, [](auto& i) { return i.secondWindow == 0x123456789ABull; }, "64 bits"},
      {{u"LNKX"}, [](auto& i) { return i.linkAll == 0; }, "LNK and a letter"},
      {{u"SPX"}, [](auto& i) { return i.printConvertMode == 0 && i.printConvertText.IsEmpty(); }, "SP and a letter"},
      {{u"OTFX"}, [](auto& i) { return i.addToRecentFiles == 1; }, "OTF and a letter"},
      {{u"lnk"}, [](auto& i) { return i.linkAll == 1; }, "lower-case LNK"},
      {{u"/cr"}, [](auto& i) { return i.printConvertMode == 1 && i.printConvertText == u"CR"; }, "CR"},
      {{u"-otf"}, [](auto& i) { return i.addToRecentFiles == 0; }, "OTF"},
      {{u"OSF=\"\"/tmp/a b.ofi\"\""},
       [](auto& i) { return i.openFileInfoPath == u"/tmp/a b.ofi" && i.addToRecentFiles == 0; },
       "quoted OSF= trimmed"},
      {{u"/apc=\"/t/task.tsk\""}, [](auto& i) { return i.taskFilePath == u"/t/task.tsk" && i.taskFile == 1; }, "APC="},
      {{u"CPD=./x"}, [](auto& i) { return i.programFolder == u"/opt/ost/bin/x"; }, "dot: module folder"},
      {{u"CDD=/data"}, [](auto& i) { return i.dataFolder == u"/data" && i.workingFolder == u"/home/u/work"; }, "CDD="},
      {{u"cwd=rel"}, [](auto& i) { return i.workingFolder == u"rel"; }, "CWD= unchanged"},
      {{u"FID=ff"}, [](auto& i) { return i.documentNumber == 0xFF; }, "FID="},
      {{u"HTN=Host1"}, [](auto& i) { return i.hostName == u"Host1"; }, "HTN= keeps its case"},
      {{u"TSK={12345678-9ABC-DEF0-1122-334455667788}"},
       [](auto& i) {
         // The first two digits of the fourth group, 11, open data4, and the last two of the
         // fifth, 88, close it. The next case has one digit fewer and must leave the whole id
         // zero, not partly filled.
         return i.taskId.data1 == 0x12345678 && i.taskId.data2 == 0x9ABC && i.taskId.data3 == 0xDEF0 &&
                i.taskId.data4[0] == 0x11 && i.taskId.data4[7] == 0x88;
       },
       "TSK= a class id"},
      {{u"TSK={12345678-9ABC-DEF0-1122-33445566778}"}, [](auto& i) { return i.taskId.IsZero(); }, "TSK= short"},
      {{u"TSK=hello"}, [](auto& i) { return i.taskId.IsZero(); }, "TSK= no class id"},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that a member set by one case can't satisfy the next.
    CKtvwCmdLineInfo info = Parse(c.args);
    EXPECT_TRUE(c.holds(info)) << c.what;
  }
}

TEST(CommandLine, FolderValuesAreCutToTheirField) {
  // The value is 401 units long, a slash and 400 letters, so the test shows a cut only while
  // kCommandPathUnits - 1 is less than that.
  CKtvwCmdLineInfo info = Parse({CString(u"CDD=/") + CString(u'a', 400)});
  EXPECT_EQ(info.dataFolder.GetLength(), kCommandPathUnits - 1);
}

TEST(CommandLine, TheFirstPathIsTheFileAndASlashMakesASwitchOnlyForOurs) {
  // All three arguments start with a slash. Only the first is a known switch, so the next one
  // becomes the file name, and the later path doesn't replace it.
  CKtvwCmdLineInfo info = Parse({u"/pwh=1", u"/home/u/a.tsd", u"/home/u/b.tsd"});
  EXPECT_EQ(info.shellCommand, CKtvwCmdLineInfo::EShellCommand::kFileOpen);
  EXPECT_EQ(info.fileName, u"/home/u/a.tsd");
  EXPECT_TRUE(CKtvwCmdLineInfo::IsSwitchArgument(u"/SP"));
  EXPECT_FALSE(CKtvwCmdLineInfo::IsSwitchArgument(u"/SPX"));
  EXPECT_FALSE(CKtvwCmdLineInfo::IsSwitchArgument(u"/home/u/a.tsd"));
}

TEST(CommandLine, OnlyExistingRegularFilesAreCollectedWithTheirFullPath) {
  test::TempFolder dir("cmdline");
  ASSERT_TRUE(dir.ok());
  const std::string a = dir.path() + "/a.tsd", b = dir.path() + "/b c.tsd";
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so it is
  // complete on disk before anything is collected.
  std::ofstream(a) << "x";
  std::ofstream(b) << "x";
  const std::string sub = dir.path() + "/sub";
  // The folder has to exist for two arguments: it is the folder that must be left out, and the
  // path through sub/.. resolves only if sub is there.
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  // A path through "..", a switch, a folder, a missing file and a file named like a switch.
  const std::vector<CString> args = {U(sub + "/../a.tsd"), u"/lnk", U(sub), U(dir.path() + "/none.tsd"), U(b), u"SP"};
  CKtvwCmdLineInfo info(u"/opt", u"/");
  info.ParseArguments(args);
  std::vector<CString> files = CollectCommandLineFiles(info, args);
  // Fatal, because the lines below index both elements.
  ASSERT_EQ(files.size(), 2u);
  // The expected path is resolved too, so the comparison still holds if the temporary folder
  // itself is reached through a symbolic link.
  EXPECT_EQ(files[0], ResolvePath(U(a)));
  EXPECT_EQ(files[1], ResolvePath(U(b)));
  EXPECT_EQ(files[0].Find(u".."), -1);

  // A document number from the parent: its file comes by message, none is collected.
  std::vector<CString> withNumber = args;
  withNumber.push_back(u"FID=12");
  CKtvwCmdLineInfo numbered(u"/opt", u"/");
  numbered.ParseArguments(withNumber);
  EXPECT_TRUE(CollectCommandLineFiles(numbered, withNumber).empty());

  // Switches alone: no file to open.
  CKtvwCmdLineInfo switches(u"/opt", u"/");
  switches.ParseArguments({u"/pwh=1", u"-otf"});
  EXPECT_TRUE(CollectCommandLineFiles(switches, {u"/pwh=1", u"-otf"}).empty());
}

}  // namespace
}  // namespace ost
