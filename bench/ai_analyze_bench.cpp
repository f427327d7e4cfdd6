// The AI analysis screen's Execute over 200 channels with models (the tag-count pause at 0),
// each evaluated through the fake engine program that stands for the engine, beside its peer in
// the same run: the same 200 checks and evaluations made directly on the document's analysis,
// which is the engine's work alone. Target: the screen within 1.2 x the peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "panels/AIanalyzeDlg.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"
#include "tests/model/analysis/AnalysisTestSupport.h"
#include "ui/framework/RootMaster.h"

namespace {

using namespace ost;

constexpr int kRows = 100;
constexpr int kChannels = 2;

struct Setup {
  Setup() {
    if (!folder.Create("ost-ai-screen-bench-") || !work.Create()) std::abort();
    for (int i = 0; i < kAnalysisResultChannels; ++i) {
      FILE* f = std::fopen(folder.PathOf("m" + std::to_string(i) + ".admf").c_str(), "w");
      if (!f) std::abort();
      std::fprintf(f, "ADMF tags=%d\n", kChannels);
      std::fclose(f);
    }
    if (!CGRootMaster::GetInstance()) {
      master = std::make_unique<CGRootMaster>();
      master->CreateManagers();
    }
  }
  // The analysis of a document whose every group holds the two channels, each channel a model.
  std::unique_ptr<CDocumentAnalysis> Analysis(test::CScriptedAnalysisData& data, IAnalysisEngine& engine) {
    data.folder = folder.Path() + "/";
    for (int g = 0; g < kAnalysisResultChannels; ++g)
      for (int p = 0; p < kChannels; ++p) data.places[g][p] = p;
    auto analysis = std::make_unique<CDocumentAnalysis>(data, engine, work);
    analysis->SetTagCountWaitMs(0);
    for (int i = 0; i < kAnalysisResultChannels; ++i) {
      analysis->SetResultGroup(i, i);
      analysis->SetResultModel(i, CString(Utf8ToUtf16("m" + std::to_string(i))));
    }
    return analysis;
  }
  CPrivateFolder folder;
  CAnalysisWorkFolder work;
  std::unique_ptr<CGRootMaster> master;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

void BM_Screen_Execute200Channels(benchmark::State& state) {
  Setup& s = TheSetup();
  test::CScriptedAnalysisData data(kRows, kChannels);
  CAnalysisEngineProgram engine(test::FakeEnginePath());
  auto analysis = s.Analysis(data, engine);
  CGDataDoc doc;
  CGAIanalyzeRoot root(CGRootMaster::GetInstance(), doc, *analysis);
  root.Build();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kAnalysisResultChannels; ++i) analysis->SetResultState(i, kAnalysisToEvaluate);
    root.LoadRows();
    state.ResumeTiming();
    root.OnExecute();
    if (root.GetAnalysedRows().size() != static_cast<size_t>(kAnalysisResultChannels) ||
        analysis->GetResultState(199) != kAnalysisShown)
      state.SkipWithError("a channel was not analysed");
  }
}
BENCHMARK(BM_Screen_Execute200Channels)->Unit(benchmark::kSecond)->Iterations(2);

void BM_Peer_Analysis200ChannelsAlone(benchmark::State& state) {
  Setup& s = TheSetup();
  test::CScriptedAnalysisData data(kRows, kChannels);
  CAnalysisEngineProgram engine(test::FakeEnginePath());
  auto analysis = s.Analysis(data, engine);
  for (auto _ : state) {
    int shown = 0;
    for (int i = 0; i < kAnalysisResultChannels; ++i) {
      const int checked =
          analysis->CheckAnalysisChannel(kAnalysisToEvaluate, analysis->GetResultGroup(i), analysis->GetResultModel(i));
      if (checked == kAnalysisToEvaluate)
        shown += analysis->EvaluateAnalysisChannel(i, analysis->GetResultGroup(i), analysis->GetResultModel(i)) ==
                 kAnalysisShown;
    }
    if (shown != kAnalysisResultChannels) state.SkipWithError("a channel was not analysed");
  }
}
BENCHMARK(BM_Peer_Analysis200ChannelsAlone)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
