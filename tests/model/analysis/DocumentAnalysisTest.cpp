// The analysis of a document against the fake engine program: evaluation in batches, the
// channel checks, learning and its failures, and the work files as Python's csv reads them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "model/analysis/DocumentAnalysis.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "tests/model/analysis/AnalysisTestSupport.h"

namespace ost {
namespace {

using test::CScriptedAnalysisData;

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// The output of a command.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

class DocumentAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(models_.Create("ost-models-"));
    ASSERT_TRUE(work_.Create());
    data_.folder = models_.Path() + "/";
    log_ = models_.PathOf("engine.log");
    ::setenv("FAKE_ENGINE_LOG", log_.c_str(), 1);
    ::unsetenv("FAKE_ENGINE_MODE");
    analysis_.SetTagCountWaitMs(0);
  }
  void TearDown() override {
    ::unsetenv("FAKE_ENGINE_LOG");
    ::unsetenv("FAKE_ENGINE_MODE");
  }

  // A model of `tags` tags in the model folder.
  void WriteModel(const std::string& name, int tags) {
    WriteText(data_.folder + name + ".admf", "ADMF tags=" + std::to_string(tags) + "\n0\n");
  }
  // Group g gets the channels in places 0, 1, ...
  void FillGroup(int group, std::vector<int> channels) {
    for (size_t p = 0; p < channels.size(); ++p) data_.places[group][p] = channels[p];
  }
  // The rows of each evaluation the engine ran, in order.
  std::vector<int> EvaluatedBatches() const {
    std::vector<int> rows;
    std::istringstream lines(ReadText(log_));
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find("\"rows\": ");
      if (at != std::string::npos) rows.push_back(std::stoi(line.substr(at + 8)));
    }
    return rows;
  }

  CPrivateFolder models_;
  CAnalysisWorkFolder work_;
  CScriptedAnalysisData data_{1000, 8};
  CAnalysisEngineProgram engine_{test::FakeEnginePath()};
  CDocumentAnalysis analysis_{data_, engine_, work_};
  std::string log_;
};

TEST_F(DocumentAnalysisTest, EvaluatesInBatchesAndMarksTheBadRowInvalid) {
  WriteModel("pump", 2);
  FillGroup(5, {-1, 3, 6, 7});  // an empty place first; the model takes two channels
  data_.places[5][0] = -1;
  data_.bad.insert({6, 300});
  analysis_.SetResultModel(5, u"pump");
  ASSERT_EQ(analysis_.EvaluateAnalysisChannel(5, 5, u"pump"), kAnalysisShown);
  EXPECT_TRUE(data_.selectable[5]);
  // Rows 0-299 in batches of 256 and 44, row 300 skipped, 699 rows in three more batches.
  EXPECT_EQ(EvaluatedBatches(), (std::vector<int>{256, 44, 256, 256, 187}));
  const auto& result = data_.results[5];
  for (int64_t row = 0; row < 1000; ++row) {
    SCOPED_TRACE(row);
    if (row == 300) {
      EXPECT_EQ(result[row], (std::pair<double, int>{0.0, kResultStatusInvalid}));
    } else {
      EXPECT_EQ(result[row].second, 0);
      EXPECT_NEAR(result[row].first, CScriptedAnalysisData::ValueOf(3, row) + CScriptedAnalysisData::ValueOf(6, row),
                  1e-6);
    }
  }
  EXPECT_EQ(data_.progress.back(), 100);
}

TEST_F(DocumentAnalysisTest, ABatchWithoutResultGetsNoValuesOfTheBatchBefore) {
  WriteModel("pump", 1);
  FillGroup(0, {2});
  analysis_.SetResultModel(0, u"pump");
  // The second evaluation succeeds but writes nothing: the first batch's result file must not
  // be read in its place.
  ::setenv("FAKE_ENGINE_MODE", "silent-2", 1);
  ASSERT_EQ(analysis_.EvaluateModel(0, 0), kAnalysisShown);
  const auto& result = data_.results[0];
  EXPECT_EQ(result[0].second, 0);
  for (int64_t row = 256; row < 512; ++row) {
    ASSERT_TRUE(std::isnan(result[row].first)) << row;
    ASSERT_EQ(result[row].second, kResultStatusInvalid) << row;
  }
  EXPECT_EQ(result[512].second, 0);
  EXPECT_NEAR(result[999].first, CScriptedAnalysisData::ValueOf(2, 999), 1e-6);
}

// An engine that does not take the model: nothing is evaluated and the channel is not shown.
class CRefusingEngine : public CAnalysisEngineProgram {
 public:
  using CAnalysisEngineProgram::CAnalysisEngineProgram;
  bool LoadEvaluationModel(const std::string&) override { return false; }
};

TEST_F(DocumentAnalysisTest, AModelTheEngineRefusesIsAnErrorNotAnalysed) {
  WriteModel("pump", 1);
  FillGroup(0, {2});
  CRefusingEngine refusing(test::FakeEnginePath());
  CDocumentAnalysis analysis(data_, refusing, work_);
  analysis.SetTagCountWaitMs(0);
  analysis.SetResultModel(0, u"pump");
  EXPECT_EQ(analysis.EvaluateAnalysisChannel(0, 0, u"pump"), kAnalysisNoModelFile);
  EXPECT_FALSE(data_.selectable[0]);
  EXPECT_TRUE(EvaluatedBatches().empty());
  for (const auto& [value, status] : data_.results[0]) ASSERT_EQ(status, -1);
}

TEST_F(DocumentAnalysisTest, AFailingEngineMarksEveryBatchInvalid) {
  WriteModel("pump", 1);
  FillGroup(0, {2});
  analysis_.SetResultModel(0, u"pump");
  ::setenv("FAKE_ENGINE_MODE", "eval-fail", 1);
  ASSERT_EQ(analysis_.EvaluateModel(0, 0), kAnalysisShown);
  for (const auto& [value, status] : data_.results[0]) {
    ASSERT_TRUE(std::isnan(value));
    ASSERT_EQ(status, kResultStatusInvalid);
  }
}

TEST_F(DocumentAnalysisTest, ChecksTheChannelsAgainstTheModel) {
  WriteModel("three", 3);
  WriteModel("two", 2);
  FillGroup(1, {0, 9, 4});  // channel 9 is not one of the file's 8
  struct Case {
    int state;
    const char16_t* name;
    int want;
  } cases[] = {
      {kAnalysisShown, u"", kAnalysisShown},
      {kAnalysisToEvaluate, u"", kAnalysisNoModelName},
      {kAnalysisGroupChanged, u"gone", kAnalysisNoModelFile},
      {kAnalysisToEvaluate, u"three", kAnalysisTooFewChannels},
      {kAnalysisLinkAdded, u"two", kAnalysisToEvaluate},
      {kAnalysisToEvaluate, u"../two", kAnalysisNoModelFile},
  };
  for (const Case& c : cases)
    EXPECT_EQ(analysis_.CheckAnalysisChannel(c.state, 1, c.name), c.want) << static_cast<int>(c.name[0]);
  // A group with no usable channel cannot be evaluated, and the channel stays hidden.
  data_.selectable[7] = true;
  analysis_.SetResultModel(7, u"two");
  EXPECT_EQ(analysis_.EvaluateAnalysisChannel(7, 7, u"two"), kAnalysisTooFewChannels);
  EXPECT_FALSE(data_.selectable[7]);
  EXPECT_EQ(analysis_.EvaluateAnalysisChannel(7, 1, u""), kAnalysisNoModelName);
  EXPECT_EQ(EvaluatedBatches().size(), 0u);
  EXPECT_EQ(kTagCountWaitMs, 15000);
}

TEST_F(DocumentAnalysisTest, LearningWritesTheNormalisedPeriodsAsPythonReadsThem) {
  FillGroup(2, {1, 4});
  // Channel 4 is bad at the first data numbers: its first good value (row 102) stands in for
  // them, and the last good value for the bad row later.
  data_.bad = {{4, 100}, {4, 101}, {4, 301}};
  analysis_.SetLearningGroup(2);
  const SLearningPeriod periods[] = {{300, 302}, {100, 500}, {900, 901}};
  analysis_.SetLearningPeriods(periods, 3);
  ASSERT_EQ(analysis_.WriteTrainingData(2, analysis_.GetLearningPeriods()), 0);
  struct stat st;
  ASSERT_EQ(::lstat(work_.LearningInputPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string rows =
      RunCommand("/usr/bin/python3 " + test::FakeEnginePath() + " type=Dump train=" + work_.LearningInputPath());
  std::ostringstream want;
  auto row = [&](int64_t n, int64_t n4) {
    want << CScriptedAnalysisData::ValueOf(1, n) << ";" << CScriptedAnalysisData::ValueOf(4, n4) << "\n";
  };
  for (int64_t n = 100; n <= 299; ++n) row(n, n < 102 ? 102 : n);
  row(300, 300), row(301, 300), row(302, 302);
  row(900, 900), row(901, 901);
  EXPECT_EQ(rows, want.str());
  const std::string text = ReadText(work_.LearningInputPath());
  EXPECT_EQ(text.substr(0, text.find("\r\n", 40) + 2),
            "Time,Tag0001,Tag0002\r\n2020/10/31 00:00, 13.500000, 16.750000\r\n");
}

TEST_F(DocumentAnalysisTest, LearningSucceedsOnlyWithAFreshModelAndExitCodeZero) {
  FillGroup(0, {1, 2, 3});
  analysis_.SetLearningGroup(0);
  const SLearningPeriod period{10, 50};
  analysis_.SetLearningPeriods(&period, 1);
  const std::string model = data_.folder + "learned.admf";
  ASSERT_EQ(analysis_.TrainModel(model), 0);
  EXPECT_EQ(ReadText(model).substr(0, 29), "ADMF tags=3\n4.750000 5.750000");
  EXPECT_EQ(analysis_.GetModelTagCount(u"learned"), 3);

  struct Case {
    const char* mode;
    bool oldModel;
  } failures[] = {{"no-model", false}, {"empty-model", false}, {"exit-1", false}, {"keep", true}};
  for (const Case& c : failures) {
    SCOPED_TRACE(c.mode);
    ::unlink(model.c_str());
    if (c.oldModel) {
      // A model left from an earlier learning does not count as this one's.
      WriteModel("learned", 3);
      const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, model.c_str(), old, 0), 0);
    }
    ::setenv("FAKE_ENGINE_MODE", c.mode, 1);
    EXPECT_EQ(analysis_.TrainModel(model), 1);
  }
  ::unsetenv("FAKE_ENGINE_MODE");
  // A model path that is a folder cannot be written.
  ASSERT_EQ(::mkdir((data_.folder + "folder.admf").c_str(), 0700), 0);
  EXPECT_EQ(analysis_.TrainModel(data_.folder + "folder.admf"), -1);
  // A relative engine path starts nothing.
  CAnalysisEngineProgram relative("tests/model/analysis/fake_engine.py");
  CDocumentAnalysis other(data_, relative, work_);
  other.SetLearningGroup(0);
  other.SetLearningPeriods(&period, 1);
  EXPECT_EQ(relative.ProgramPath(), "");
  EXPECT_EQ(other.TrainModel(model), 1);
}

TEST_F(DocumentAnalysisTest, LearningWithoutGoodDataOrInputFileFails) {
  FillGroup(0, {1, 2});
  analysis_.SetLearningGroup(0);
  const SLearningPeriod period{10, 11};
  analysis_.SetLearningPeriods(&period, 1);
  data_.bad = {{2, 10}, {2, 11}};
  EXPECT_EQ(analysis_.TrainModel(data_.folder + "m.admf"), -2);
  EXPECT_EQ(data_.errors, std::vector<int>{kErrorNoGoodLearningData});
  data_.bad.clear();
  // Periods beyond the data hold nothing to learn from.
  const SLearningPeriod beyond{1000, 2000};
  analysis_.SetLearningPeriods(&beyond, 1);
  EXPECT_EQ(analysis_.TrainModel(data_.folder + "m.admf"), -2);
  analysis_.SetLearningPeriods(&period, 1);
  CAnalysisWorkFolder none;
  CDocumentAnalysis unmade(data_, engine_, none);
  unmade.SetLearningGroup(0);
  unmade.SetLearningPeriods(&period, 1);
  EXPECT_EQ(unmade.TrainModel(data_.folder + "m.admf"), -3);
  struct stat st;
  EXPECT_NE(::lstat((data_.folder + "m.admf").c_str(), &st), 0);
}

TEST_F(DocumentAnalysisTest, TheEngineGetsEachPathAsOneArgument) {
  FillGroup(0, {1});
  analysis_.SetLearningGroup(0);
  const SLearningPeriod period{0, 3};
  analysis_.SetLearningPeriods(&period, 1);
  const std::string model = data_.folder + "a \"quoted\" model; $(x).admf";
  ASSERT_EQ(analysis_.TrainModel(model), 0);
  const std::string log = ReadText(log_);
  EXPECT_NE(log.find("\"model=" + data_.folder + "a \\\"quoted\\\" model; $(x).admf\"]"), std::string::npos) << log;
  // The product's engine program is the one beside the running program.
  const std::string self = GetProgramPath();
  EXPECT_EQ(CAnalysisEngineProgram::DefaultProgramPath(), self.substr(0, self.rfind('/') + 1) + "QRSADEngine");
  // A requested learning goes to the download folder under a numbered name.
  data_.download = models_.Path();
  ASSERT_EQ(analysis_.TrainRequestedModel(1766000000), 0);
  EXPECT_EQ(ReadText(models_.PathOf("AIModel1766000000.admf")).substr(0, 11), "ADMF tags=1");
  data_.download = models_.PathOf("missing");
  EXPECT_EQ(analysis_.TrainRequestedModel(7), 1);
  data_.download.clear();
  EXPECT_EQ(analysis_.TrainRequestedModel(8), 1);
  EXPECT_EQ(::access("/AIModel00000008.admf", F_OK), -1);
}

TEST_F(DocumentAnalysisTest, ModelNamesThatLeaveTheModelFolderAreRefused) {
  WriteModel("ok name", 1);
  EXPECT_TRUE(analysis_.ModelExists(u"ok name"));
  std::string path;
  EXPECT_TRUE(analysis_.GetModelFilePath(u"ok name", path));
  EXPECT_EQ(path, data_.folder + "ok name.admf");
  for (const char16_t* name : {u"", u"a/b", u"a\\b", u"..", u"x..y", u"a\"b", u"a'b", u"a\tb", u"a\x7F"})
    EXPECT_FALSE(analysis_.GetModelFilePath(name, path)) << static_cast<int>(name[0]);
  // A document without a folder has no model folder.
  data_.folder.clear();
  EXPECT_FALSE(analysis_.GetModelFilePath(u"ok name", path));
  // A requested analysis looks in the common model folder.
  analysis_.SetRequesterWindow(reinterpret_cast<HWND>(1));
  EXPECT_EQ(analysis_.GetModelFolder(), GetCommonModelFolder());
}

// The model list shows "B.ADMF" as model B: its extension matches without case, so the analysis
// finds and evaluates that file, and only in the model folder.
TEST_F(DocumentAnalysisTest, AModelExtensionMatchesWithoutCase) {
  WriteText(data_.folder + "A.admf", "ADMF tags=1\n0\n");
  WriteText(data_.folder + "B.ADMF", "ADMF tags=1\n0\n");
  WriteText(data_.folder + "D.AdMf", "ADMF tags=1\n0\n");
  WriteText(data_.folder + "C.txt", "ADMF tags=1\n0\n");
  WriteText(data_.folder + "E.ADMF.bak", "ADMF tags=1\n0\n");
  ASSERT_EQ(::mkdir((data_.folder + "sub").c_str(), 0700), 0);
  WriteText(data_.folder + "sub/F.ADMF", "ADMF tags=1\n0\n");
  struct SRemoveSub {
    std::string sub;
    ~SRemoveSub() {
      ::unlink((sub + "/F.ADMF").c_str());
      ::rmdir(sub.c_str());
    }
  } removeSub{data_.folder + "sub"};
  const struct {
    const char16_t* name;
    const char* file;  // null: no model
  } cases[] = {
      {u"A", "A.admf"}, {u"B", "B.ADMF"}, {u"D", "D.AdMf"}, {u"b", nullptr},      {u"C", nullptr},
      {u"E", nullptr},  {u"F", nullptr},  {u"B.", nullptr}, {u"B.ADMF", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf16ToUtf8(c.name));
    std::string path;
    EXPECT_EQ(analysis_.ModelExists(c.name), c.file != nullptr);
    if (c.file) {
      ASSERT_TRUE(analysis_.GetModelFilePath(c.name, path));
      EXPECT_EQ(path, data_.folder + c.file);
    }
  }
  // Both spellings present: the lower-case one, which a new model is written under.
  WriteText(data_.folder + "A.ADMF", "ADMF tags=1\n0\n");
  std::string path;
  ASSERT_TRUE(analysis_.GetModelFilePath(u"A", path));
  EXPECT_EQ(path, data_.folder + "A.admf");

  FillGroup(0, {2});
  analysis_.SetResultModel(0, u"B");
  EXPECT_EQ(analysis_.CheckAnalysisChannel(kAnalysisToEvaluate, 0, u"B"), kAnalysisToEvaluate);
  ASSERT_EQ(analysis_.EvaluateAnalysisChannel(0, 0, u"B"), kAnalysisShown);
  EXPECT_NEAR(data_.results[0][999].first, CScriptedAnalysisData::ValueOf(2, 999), 1e-6);
}

}  // namespace
}  // namespace ost
