// Page counts of a multi-group print job grow with the groups printed: the job's page table for
// 1 to 200 groups (each group made current without drawing, told to the document's roots and
// asked its pages), beside its floors: the same number of bare group switches and notifications,
// and the scan of the document's 200 groups that every job's group list makes.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "tests/screens/ScreensFixtures.h"

namespace ost {
namespace {

test::GroupedDocument& Document() {
  static test::GroupedDocument doc(std::vector<int>(200, 2));
  return doc;
}

void BM_PageTable(benchmark::State& state) {
  test::GroupedDocument& d = Document();
  const int groups = static_cast<int>(state.range(0));
  std::vector<uint8_t> selected(200, 0);
  for (int g = 0; g < groups; ++g) selected[static_cast<size_t>(g)] = 1;
  d.doc.GetPrintParamRecord().SetSelectedGroups(200, selected.data());
  d.doc.GetPrintParamRecord().SetPrintGroupMode(kPrintGroupsSelected);
  test::TablePrintRoot root(&d.doc);
  for (auto _ : state) {
    benchmark::DoNotOptimize(root.GetTotalPageCount(nullptr));
    root.told.clear();
  }
  CGSetDrawingEnabled(true);
  state.SetComplexityN(groups);
}
BENCHMARK(BM_PageTable)->RangeMultiplier(2)->Range(1, 128)->Arg(200)->Complexity(benchmark::oN);

void BM_GroupSwitchFloor(benchmark::State& state) {
  test::GroupedDocument& d = Document();
  const int groups = static_cast<int>(state.range(0));
  test::TablePrintRoot root(&d.doc);
  for (auto _ : state) {
    for (int g = 0; g < groups; ++g) {
      d.doc.GetGroupDataManager()->SetCurrentGroupIndex(g);
      d.doc.Notify(kNotifyGroupChanged, nullptr);
    }
    root.told.clear();
  }
  state.SetComplexityN(groups);
}
BENCHMARK(BM_GroupSwitchFloor)->RangeMultiplier(2)->Range(1, 128)->Arg(200)->Complexity(benchmark::oN);

// The part every job pays whatever it prints: asking the document's 200 groups whether they have
// channels, as the group list does.
void BM_GroupScanFloor(benchmark::State& state) {
  test::GroupedDocument& d = Document();
  CGGroupDataManager* groups = d.doc.GetGroupDataManager();
  for (auto _ : state) {
    int withChannels = 0;
    for (int g = 0; g < kPrintGroupSlots; ++g)
      if (const CGZRGroupData* group = groups->GetGroup(g); group && group->GetChannelCount() > 0) ++withChannels;
    benchmark::DoNotOptimize(withChannels);
  }
}
BENCHMARK(BM_GroupScanFloor);

}  // namespace
}  // namespace ost
