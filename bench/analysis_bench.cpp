// The AI analysis, each figure beside its floor in the same run:
// - checking 200 result channels against their 200 model files (the tag-count pause at 0),
//   target 1 s; floor: opening, reading and closing the same 200 files with plain stdio;
// - evaluating 100,000 rows of 8 channels through the engine program (the fake engine that
//   stands for it: 391 runs on batches of at most 256 rows), target 10 s; floors: starting
//   /usr/bin/python3 as often with nothing to run, and writing and reading the same work-file
//   bytes with plain stdio.
// Each floor is the least the work needs: the same files read with plain stdio, the engine
// started as often with nothing to run, the work files written and read once.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/analysis/DocumentAnalysis.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"
#include "tests/model/analysis/AnalysisTestSupport.h"

extern char** environ;

namespace {

using namespace ost;

constexpr int kRows = 100000;
constexpr int kChannels = 8;

struct Models {
  Models() {
    if (!folder.Create("ost-analysis-bench-")) std::abort();
    for (int i = 0; i < kAnalysisResultChannels; ++i) {
      const std::string path = folder.PathOf("model" + std::to_string(i) + ".admf");
      FILE* f = std::fopen(path.c_str(), "w");
      if (!f) std::abort();
      std::fprintf(f, "ADMF tags=%d\n", kChannels);
      std::fclose(f);
      paths.push_back(path);
    }
  }
  CPrivateFolder folder;
  std::vector<std::string> paths;
};

Models& TheModels() {
  static Models m;
  return m;
}

void BM_Check200ResultChannels(benchmark::State& state) {
  Models& m = TheModels();
  test::CScriptedAnalysisData data(kRows, kChannels);
  data.folder = m.folder.Path() + "/";
  for (int g = 0; g < kAnalysisResultChannels; ++g)
    for (int p = 0; p < kChannels; ++p) data.places[g][p] = p;
  CAnalysisWorkFolder work;
  CAnalysisEngineProgram engine(test::FakeEnginePath());
  CDocumentAnalysis analysis(data, engine, work);
  analysis.SetTagCountWaitMs(0);
  std::vector<CString> names;
  for (int i = 0; i < kAnalysisResultChannels; ++i) names.push_back(CString(Utf8ToUtf16("model" + std::to_string(i))));
  for (auto _ : state) {
    int ready = 0;
    for (int i = 0; i < kAnalysisResultChannels; ++i)
      ready += analysis.CheckAnalysisChannel(kAnalysisToEvaluate, i, names[i]) == kAnalysisToEvaluate;
    if (ready != kAnalysisResultChannels) state.SkipWithError("a channel failed its check");
  }
}
BENCHMARK(BM_Check200ResultChannels)->Unit(benchmark::kMillisecond);

void BM_Floor_Read200ModelFilesWithStdio(benchmark::State& state) {
  Models& m = TheModels();
  for (auto _ : state) {
    char head[64];
    size_t total = 0;
    for (const std::string& path : m.paths) {
      FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) continue;
      total += std::fread(head, 1, sizeof head, f);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Floor_Read200ModelFilesWithStdio)->Unit(benchmark::kMillisecond);

void BM_Evaluate100kRows8Channels(benchmark::State& state) {
  Models& m = TheModels();
  test::CScriptedAnalysisData data(kRows, kChannels);
  data.folder = m.folder.Path() + "/";
  for (int p = 0; p < kChannels; ++p) data.places[0][p] = p;
  CAnalysisWorkFolder work;
  if (!work.Create()) std::abort();
  CAnalysisEngineProgram engine(test::FakeEnginePath());
  CDocumentAnalysis analysis(data, engine, work);
  analysis.SetTagCountWaitMs(0);
  analysis.SetResultModel(0, u"model0");
  for (auto _ : state) {
    if (analysis.EvaluateModel(0, 0) != kAnalysisShown) state.SkipWithError("not evaluated");
  }
  for (const auto& [value, status] : data.results[0])
    if (status != 0) {
      state.SkipWithError("a row was not evaluated");
      break;
    }
}
BENCHMARK(BM_Evaluate100kRows8Channels)->Unit(benchmark::kSecond)->Iterations(1);

constexpr int kBatches = (kRows + kEvaluationBatchRows - 1) / kEvaluationBatchRows;

void BM_Floor_StartPython391Times(benchmark::State& state) {
  for (auto _ : state) {
    for (int k = 0; k < kBatches; ++k) {
      char program[] = "/usr/bin/python3", flags[] = "-IS", code[] = "-c", nothing[] = "";
      char* argv[] = {program, flags, code, nothing, nullptr};
      pid_t pid = 0;
      if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) std::abort();
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }
}
BENCHMARK(BM_Floor_StartPython391Times)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Floor_WorkFileBytesWithStdio(benchmark::State& state) {
  Models& m = TheModels();
  std::string input;
  AppendEvaluationHeader(input, kChannels);
  std::vector<double> row(kChannels, 1.25);
  for (int r = 0; r < kEvaluationBatchRows; ++r) AppendWorkRow(input, row);
  std::string result = "Time,score\r\n";
  for (int r = 0; r < kEvaluationBatchRows; ++r) result += "2020/10/31 00:00,10.000000\r\n";
  const std::string in = m.folder.PathOf("in.csv"), out = m.folder.PathOf("out.csv");
  std::vector<char> buffer(result.size() + input.size());
  for (auto _ : state) {
    for (int k = 0; k < kBatches; ++k) {
      FILE* f = std::fopen(in.c_str(), "wb");
      std::fwrite(input.data(), 1, input.size(), f);
      std::fclose(f);
      f = std::fopen(in.c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
      std::fclose(f);
      f = std::fopen(out.c_str(), "wb");
      std::fwrite(result.data(), 1, result.size(), f);
      std::fclose(f);
      f = std::fopen(out.c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
      std::fclose(f);
    }
  }
}
BENCHMARK(BM_Floor_WorkFileBytesWithStdio)->Unit(benchmark::kMillisecond);

}  // namespace
