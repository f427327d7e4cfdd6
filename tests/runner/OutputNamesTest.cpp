#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/TextCodec.h"
#include "runner/OutputJournal.h"
#include "runner/OutputNames.h"
#include "zezadurar/TaskFile.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

CString Wide(const std::string& s) { return CString(Utf8ToUtf16(s)); }
std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }

TEST(SanitizeNamePart, SeparatorsAndControlCharactersBecomeUnderscores) {
  EXPECT_EQ(SanitizeNamePart(u"S/1\t"), CString(u"S_1_"));
  EXPECT_EQ(SanitizeNamePart(u"../x"), CString(u".._x"));
  EXPECT_EQ(SanitizeNamePart(CString(u"a\x7F" u"b\x01")), CString(u"a_b_"));
  EXPECT_EQ(SanitizeNamePart(u"S1 \u00e9"), CString(u"S1 \u00e9"));
}

TEST(FormOutputName, PrefixSuffixAndTheFilesExtension) {
  struct Case {
    bool prefixOn;
    const char16_t* prefix;
    bool suffixOn;
    const char16_t* suffix;
    const char16_t* expected;
  };
  const Case cases[] = {
      {false, u"S1", false, u"DATA", u"/out/T1.tsd"},
      {true, u"S1", false, u"DATA", u"/out/S1_T1.tsd"},
      {false, u"S1", true, u"DATA", u"/out/T1_DATA.tsd"},
      {true, u"S1", true, u"ALARM", u"/out/S1_T1_ALARM.tsd"},
      {true, u"../../etc", true, u"DATA", u"/out/.._.._etc_T1_DATA.tsd"},
  };
  for (const Case& c : cases) {
    CString out;
    ASSERT_TRUE(FormOutputName(u"/out", u"/in/T1.tsd", c.prefixOn, c.prefix, c.suffixOn, c.suffix, out));
    EXPECT_EQ(out, CString(c.expected));
  }
  CString out;
  ASSERT_TRUE(FormOutputName(u"/out/", u"/in/T1.tsd", false, u"", false, u"", out));
  EXPECT_EQ(out, CString(u"/out/T1.tsd")) << "one separator";
}

TEST(FormOutputName, ControlCharactersOfTheNameAndFoldersThatAreNoPlace) {
  CString out;
  ASSERT_TRUE(FormOutputName(u"/out", CString(u"/in/T\n1\t\x7F.tsd"), false, u"", true, u"DATA", out));
  EXPECT_EQ(out, CString(u"/out/T_1___DATA.tsd"));
  // No folder, or one relative to wherever the runner was started: no name.
  EXPECT_FALSE(FormOutputName(u"", u"/in/T1.tsd", false, u"", true, u"DATA", out));
  EXPECT_FALSE(FormOutputName(u"out", u"/in/T1.tsd", false, u"", true, u"DATA", out));
  EXPECT_FALSE(FormOutputName(u"./out", u"/in/T1.tsd", false, u"", true, u"DATA", out));
}

TEST(FormOutputName, NamesOverTwoHundredFiftyFiveBytesCannotBeFormed) {
  CString out;
  // 'é' is two UTF-8 bytes: 120 of them and "_DATA.tsd" make 249 bytes; 124 make 257.
  const CString fits = CString(u'\u00e9', 120);
  const CString over = CString(u'\u00e9', 124);
  EXPECT_TRUE(FormOutputName(u"/o", u"/in/T1.tsd", true, fits, true, u"DATA", out));
  EXPECT_FALSE(FormOutputName(u"/o", u"/in/T1.tsd", true, over, true, u"DATA", out));
  EXPECT_FALSE(FormOutputName(CString(u'd', 250), u"/in/T1.tsd", false, u"", true, u"DATA", out))
      << "a path over 259 units";
}

TEST(ReserveUniquePath, NumbersFromOneToNinetyNineThenWithoutPadding) {
  test::TempDir dir;
  const std::string base = dir.path().string();
  const CString candidate = Wide(base + "/T1_GRAPH.tsd");
  CString out;
  ASSERT_TRUE(ReserveUniquePath(candidate, u".pdf", out));
  EXPECT_EQ(Narrow(out), base + "/T1_GRAPH.pdf");
  EXPECT_TRUE(fs::exists(base + "/T1_GRAPH.pdf")) << "the name is reserved at once";
  ASSERT_TRUE(ReserveUniquePath(candidate, u".pdf", out));
  EXPECT_EQ(Narrow(out), base + "/T1_GRAPH_01.pdf");
  for (int n = 2; n <= 99; ++n) ASSERT_TRUE(ReserveUniquePath(candidate, u".pdf", out));
  EXPECT_EQ(Narrow(out), base + "/T1_GRAPH_99.pdf");
  ASSERT_TRUE(ReserveUniquePath(candidate, u".pdf", out));
  EXPECT_EQ(Narrow(out), base + "/T1_GRAPH_100.pdf");
}

TEST(ReserveUniquePath, ALinkCountsAsTakenAndAnExistingFileIsKept) {
  test::TempDir dir;
  const std::string base = dir.path().string();
  ASSERT_EQ(::symlink((base + "/elsewhere").c_str(), (base + "/T1_DATA.xlsx").c_str()), 0);
  { std::ofstream(base + "/T1_DATA_01.xlsx") << "keep"; }
  CString out;
  ASSERT_TRUE(ReserveUniquePath(Wide(base + "/T1_DATA.tsd"), u".xlsx", out));
  EXPECT_EQ(Narrow(out), base + "/T1_DATA_02.xlsx");
  EXPECT_FALSE(fs::exists(base + "/elsewhere")) << "the dangling link is not followed";
  EXPECT_EQ(test::ReadWholeFile(base + "/T1_DATA_01.xlsx"), "keep");
}

TEST(ReserveUniquePath, AMissingFolderOrAnOverlongNameFails) {
  test::TempDir dir;
  CString out;
  EXPECT_FALSE(ReserveUniquePath(Wide(dir.path().string() + "/gone/T1.tsd"), u".csv", out));
  EXPECT_FALSE(ReserveUniquePath(Wide(dir.path().string() + "/" + std::string(252, 'n') + ".tsd"), u".xlsx", out));
}

TEST(ReleaseReservation, RemovesOnlyAnEmptyReservation) {
  test::TempDir dir;
  const std::string base = dir.path().string();
  CString out;
  ASSERT_TRUE(ReserveUniquePath(Wide(base + "/a.tsd"), u".csv", out));
  ReleaseReservation(out);
  EXPECT_FALSE(fs::exists(base + "/a.csv"));
  { std::ofstream(base + "/b.csv") << "written"; }
  ReleaseReservation(Wide(base + "/b.csv"));
  EXPECT_TRUE(fs::exists(base + "/b.csv")) << "a file the writer filled stays";
}

// What a stop takes back: the reservations of the file being handled and the temporary files
// of a write into them; never what an earlier file finished, never another's file.
TEST(OutputJournal, AStopRemovesOnlyTheUnfinishedFilesOutputs) {
  test::TempDir dir;
  const std::string base = dir.path().string();
  const CString list = Wide(base + "/task.out");
  SetOutputList(list);
  CString first, second, third;
  BeginJournalFile(0);
  ASSERT_TRUE(ReserveUniquePath(Wide(base + "/A.tsd"), u".pdf", first));
  EndJournalFile([] {});
  std::ofstream(base + "/B.pdf") << "another's";
  BeginJournalFile(1);
  ASSERT_TRUE(ReserveUniquePath(Wide(base + "/B.tsd"), u".pdf", second));
  ASSERT_TRUE(ReserveUniquePath(Wide(base + "/B_MARK.tsd"), u".pdf", third));
  std::ofstream(Narrow(third) + ".~tmp0a1b2c3d") << "half";
  std::ofstream(base + "/B_MARK.pdf.~tmpnothex0") << "not a temporary name";

  const auto listed = ReadTaskOutputs(list);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], std::make_pair(size_t{0}, first));
  EXPECT_EQ(listed[1], std::make_pair(size_t{1}, second));
  EXPECT_EQ(listed[2], std::make_pair(size_t{1}, third));

  EXPECT_EQ(RemoveUnfinishedOutputs(), 3);
  EXPECT_TRUE(fs::exists(Narrow(first))) << "finished before the stop";
  EXPECT_TRUE(fs::exists(base + "/B.pdf")) << "another's file is no reservation";
  EXPECT_FALSE(fs::exists(Narrow(second)));
  EXPECT_FALSE(fs::exists(Narrow(third)));
  EXPECT_FALSE(fs::exists(Narrow(third) + ".~tmp0a1b2c3d"));
  EXPECT_TRUE(fs::exists(base + "/B_MARK.pdf.~tmpnothex0"));
  EXPECT_EQ(RemoveUnfinishedOutputs(), 0) << "nothing twice";
  SetOutputList(CString());
}

// The service's side of the list: only the outputs of the file named, a cut record left out, a
// link never followed.
TEST(TaskOutputList, RemovesTheNamedFilesOutputsAndNothingThroughALink) {
  test::TempDir dir;
  const std::string base = dir.path().string();
  EXPECT_EQ(Narrow(TaskOutputListPath(Wide(base + "/{G}.apt"))), base + "/{G}.out");
  const CString list = Wide(base + "/{G}.out");
  std::ofstream(base + "/kept.pdf") << "x";
  std::ofstream(base + "/gone.pdf") << "x";
  fs::create_symlink(base + "/kept.pdf", base + "/link.pdf");
  ASSERT_TRUE(AppendTaskOutput(list, 2, Wide(base + "/gone.pdf")));
  ASSERT_TRUE(AppendTaskOutput(list, 2, Wide(base + "/link.pdf")));
  ASSERT_TRUE(AppendTaskOutput(list, 0, Wide(base + "/kept.pdf")));
  std::ofstream(base + "/{G}.out", std::ios::app) << "2:" << base << "/kept.pdf";  // cut: no NUL
  EXPECT_EQ(ReadTaskOutputs(list).size(), 3u);
  EXPECT_EQ(RemoveTaskOutputs(list, 2), 1);
  EXPECT_FALSE(fs::exists(base + "/gone.pdf"));
  EXPECT_TRUE(fs::exists(base + "/kept.pdf"));
  EXPECT_TRUE(fs::is_symlink(base + "/link.pdf")) << "a link is never removed for its target's sake";
}

}  // namespace
}  // namespace ost
