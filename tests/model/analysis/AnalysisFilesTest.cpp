// The learning periods, the estimate, the result file's reading and the work folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <string>

#include "model/analysis/AnalysisEngine.h"
#include "model/analysis/AnalysisFiles.h"

namespace ost {
namespace {

using P = SLearningPeriod;

TEST(LearningPeriodsTest, SortsDropsAndCutsShortWhereTheNextBegins) {
  struct Case {
    std::vector<P> in;
    LearningPeriods want;
  } cases[] = {
      {{{100, 500}, {300, 800}, {900, 950}}, {P{100, 299}, P{300, 800}, P{900, 950}}},
      {{{0, 1000}, {200, 300}}, {P{0, 199}, P{200, 300}, P{}}},
      {{{900, 950}, {0, 1000}, {200, 300}}, {P{0, 199}, P{200, 300}, P{900, 950}}},
      // Of two with one start the later-ending one stays, whichever comes first.
      {{{10, 50}, {10, 20}}, {P{10, 50}, P{}, P{}}},
      {{{10, 20}, {10, 50}, {60, 70}}, {P{10, 50}, P{60, 70}, P{}}},
      {{{-1, -1}, {5, 9}}, {P{5, 9}, P{}, P{}}},
      {{{-1, -1}, {-1, -1}, {-1, -1}}, {P{}, P{}, P{}}},
      // A single period is taken as it is.
      {{{40, 30}}, {P{40, 30}, P{}, P{}}},
      {{}, {P{}, P{}, P{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.size() ? c.in[0].start : -9);
    EXPECT_EQ(NormaliseLearningPeriods(c.in), c.want);
  }
}

TEST(EstimateTest, InterpolatesTheMeasuredTimes) {
  EXPECT_EQ(EstimateAnalysisSeconds(2, 100, 984), 3);
  EXPECT_EQ(EstimateAnalysisSeconds(50, 10000, 984), 4553);
  EXPECT_EQ(EstimateAnalysisSeconds(2, 10000, 984), 281);
  EXPECT_EQ(EstimateAnalysisSeconds(50, 100, 1968), 20);
  EXPECT_EQ(EstimateAnalysisSeconds(26, 5050, 984), 1212);  // the middle of all four
  EXPECT_EQ(EstimateAnalysisSeconds(50, 10000, 0), 0);
  EXPECT_EQ(EstimateAnalysisSeconds(50, INT64_MAX, 984), INT32_MAX);
}

TEST(EvaluationResultTest, ReadsOneValueALineAfterTheHeader) {
  struct Case {
    std::string text;
    std::vector<double> want;
  } cases[] = {
      {"Time,score\r\n2020/10/31 00:00,1.5\r\nx,-2e3\r\n", {1.5, -2000.0, 0.0}},
      {"h\n7.25\n +4\n\t+ 5\n", {7.25, 4.0, 0.0, 0.0}},
      {"h\nx,abc\n,\n\nx,9", {0.0, 0.0}},  // only two rows are asked: the 9 is not read
      {"no header end", {0.0, 0.0, 0.0}},
      {"h\nx, 1.0,2.0\n", {1.0, 0.0, 0.0}},
      {"h\nx," + std::string(300, ' ') + "5\nx,6\n", {0.0, 6.0, 0.0}},  // past the line limit
      {"h\nx,nan\nx,inf\n", {NAN, INFINITY, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<double> got(c.want.size(), -1.0);
    ParseEvaluationResult({reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()}, got);
    for (size_t k = 0; k < got.size(); ++k) {
      if (std::isnan(c.want[k]))
        EXPECT_TRUE(std::isnan(got[k]));
      else
        EXPECT_EQ(got[k], c.want[k]) << k;
    }
  }
}

TEST(WorkFileTextTest, WritesTheFixedTimeAndSixDecimals) {
  std::string text;
  AppendEvaluationHeader(text, 3);
  const double row[] = {1.5, -0.0000004, 123456789.125};
  AppendWorkRow(text, row);
  EXPECT_EQ(text, "Time,value0,value1,value2\r\n2020/10/31 00:00, 1.500000, -0.000000, 123456789.125000\r\n");
  text.clear();
  AppendLearningHeader(text, 2);
  EXPECT_EQ(text, "Time,Tag0001,Tag0002\r\n");
}

TEST(WorkFolderTest, IsPrivateAndNeverFollowsALink) {
  CAnalysisWorkFolder work;
  ASSERT_TRUE(work.Create());
  struct stat st;
  ASSERT_EQ(::lstat(work.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());

  // A link where a work file goes is replaced; its target is left alone.
  const std::string target = work.Path() + "-target";
  { std::ofstream(target) << "keep"; }
  ASSERT_EQ(::symlink(target.c_str(), work.EvaluationInputPath().c_str()), 0);
  ASSERT_TRUE(work.WriteFile("analyze.csv", "new"));
  ASSERT_EQ(::lstat(work.EvaluationInputPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(work.ReadFile("analyze.csv", 100, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
  // A result that is a link is not read.
  ASSERT_EQ(::symlink(target.c_str(), work.EvaluationResultPath().c_str()), 0);
  EXPECT_FALSE(work.ReadFile("analyze-ret.csv", 100, bytes));
  EXPECT_TRUE(work.RemoveFile("analyze-ret.csv"));
  EXPECT_EQ(::lstat(work.EvaluationResultPath().c_str(), &st), -1);
  std::ifstream kept(target);
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");
  ::unlink(target.c_str());
  // Reads stop at the limit.
  ASSERT_TRUE(work.WriteFile("analyze.csv", std::string(1000, 'x')));
  ASSERT_TRUE(work.ReadFile("analyze.csv", 10, bytes));
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_EQ(::access(work.PathOf("analyze.csv.part").c_str(), F_OK), -1);
}

// Each step of a work file's rewrite fails in turn: the rewrite reports it, the file before
// stays as it was and no temporary file is left.
TEST(WorkFolderTest, AFailedRewriteKeepsTheFileBefore) {
  CAnalysisWorkFolder work;
  ASSERT_TRUE(work.Create());
  const std::string part = work.PathOf("x.csv.part");
  auto content = [&] {
    std::vector<uint8_t> bytes;
    return work.ReadFile("x.csv", 100, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("-");
  };
  ASSERT_TRUE(work.WriteFile("x.csv", "old"));
  // Create: something that is not a file holds the temporary name.
  ASSERT_EQ(::mkdir(part.c_str(), 0700), 0);
  EXPECT_FALSE(work.WriteFile("x.csv", "new"));
  EXPECT_EQ(content(), "old");
  ASSERT_EQ(::rmdir(part.c_str()), 0);
  // Write: the file may not grow past 4 bytes.
  {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = work.WriteFile("x.csv", "longer than four");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_EQ(content(), "old");
  }
  // Rename: the file's name is taken by a folder that is not empty.
  ASSERT_TRUE(work.WriteFile("y.csv", "other"));
  CWorkFileWriter writer;
  ASSERT_TRUE(writer.Begin(work, "y.csv"));
  ASSERT_TRUE(writer.Append("new"));
  ASSERT_EQ(::unlink(work.PathOf("y.csv").c_str()), 0);
  ASSERT_EQ(::mkdir(work.PathOf("y.csv").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(work.PathOf("y.csv/inner").c_str(), 0700), 0);
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(::access(work.PathOf("y.csv.part").c_str(), F_OK), -1);
  EXPECT_EQ(::access(part.c_str(), F_OK), -1);
  EXPECT_TRUE(work.WriteFile("x.csv", "new"));
  EXPECT_EQ(content(), "new");
}

TEST(ModelTagCountTest, ReadsTheFirstLineOnly) {
  CAnalysisWorkFolder work;
  ASSERT_TRUE(work.Create());
  struct Case {
    std::string text;
    int want;
  } cases[] = {{"ADMF tags=12\nrest", 12}, {"ADMF tags=3", 3},
               {"ADMF tags=x\n", 0},       {"ADMF tags=-4\n", 0},
               {"admf tags=3\n", 0},       {"ADMF tags=99999999999\n", 0},
               {"ADMF tags=5 extra\n", 0}, {"", 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(work.WriteFile("m.admf", c.text));
    EXPECT_EQ(ReadModelTagCount(work.PathOf("m.admf")), c.want) << c.text;
  }
  EXPECT_EQ(ReadModelTagCount(work.PathOf("none.admf")), 0);
}

}  // namespace
}  // namespace ost
