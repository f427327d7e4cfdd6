// A group switch of a document with 50 channels a group: the current group changed and
// notification 10 sent to every root of the document, with the graph, list, circular and sheet
// windows' roots all open, beside its floor, the same switch with the graph window's root alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "screens/CircularRoot.h"
#include "screens/GraphRoot.h"
#include "screens/ListRoot.h"
#include "screens/SheetRoot.h"
#include "tests/screens/ScreensFixtures.h"

namespace ost {
namespace {

void SwitchGroups(benchmark::State& state, bool allWindows) {
  InstallGraphRootPorts();
  InstallCircularRootPorts();
  InstallSheetRootPorts();
  test::GroupedDocument d(std::vector<int>{50, 50});
  if (!d.loaded) return state.SkipWithError("the document did not load");
  std::vector<std::unique_ptr<CGCore>> roots;
  auto keep = [&](CGCore* root) {
    if (!root) return false;
    roots.emplace_back(root);
    return true;
  };
  CGGraphRoot* graph = CreateGraphRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  if (!keep(graph)) return state.SkipWithError("no graph root");
  graph->OnSize(0, 1200, 700);
  if (allWindows) {
    CGCircularRoot* circular = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
    CGSheetRoot* sheet = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
    CGSkListRoot* list = CreateListRoot(&d.doc, 0, 3, nullptr, nullptr, 0, false, false);
    if (!keep(circular) || !keep(sheet) || !keep(list)) return state.SkipWithError("a root was not made");
    circular->OnSize(0, 1200, 700);
    sheet->OnSize(0, 1200, 700);
    list->OnSize(0, 1200, 700);
  }
  int group = 0;
  for (auto _ : state) {
    group = 1 - group;
    d.doc.GetGroupDataManager()->SetCurrentGroupIndex(group);
    d.doc.Notify(kNotifyGroupChanged, nullptr);
  }
  // The roots go before the document.
  while (!roots.empty()) roots.pop_back();
}

void BM_GroupSwitchAllFourWindows(benchmark::State& state) { SwitchGroups(state, true); }
BENCHMARK(BM_GroupSwitchAllFourWindows)->Unit(benchmark::kMillisecond);

void BM_GroupSwitchGraphAloneFloor(benchmark::State& state) { SwitchGroups(state, false); }
BENCHMARK(BM_GroupSwitchGraphAloneFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
