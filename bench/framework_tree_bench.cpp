// The framework tree: sorting the children of a list node in place, beside a stable sort of the
// same rows in an array (the floor), indexed access to the children of an unchanged node,
// beside indexing an array, and a page read after each change, beside the same change and page
// on an array. Each floor is the same work on a plain array, the least any list can do.
//
//   ./build/bench/framework_tree_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/ui/framework/KeyRow.h"
#include "ui/framework/Sorting.h"

namespace ost {
namespace {

using Row = test::KeyRow;

constexpr int kRows = 100'000;

std::vector<Row*> MakeRows(CGCore* list) {
  std::mt19937 rng(1);
  std::vector<Row*> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i)
    rows.push_back(new Row(list, i, std::uniform_int_distribution<int>(0, kRows / 10)(rng)));
  return rows;
}

void Shuffle(CGCore* list, std::vector<Row*>& rows, std::mt19937& rng) {
  std::shuffle(rows.begin(), rows.end(), rng);
  for (Row* r : rows) r->AppendTo(list);
}

void BM_SortChildren(benchmark::State& state) {
  CGMergeSortCore list;
  std::vector<Row*> rows = MakeRows(&list);
  std::mt19937 rng(2);
  for (auto _ : state) {
    state.PauseTiming();
    Shuffle(&list, rows, rng);
    state.ResumeTiming();
    list.Sort(0, true);
  }
}
BENCHMARK(BM_SortChildren)->Unit(benchmark::kMillisecond);

void BM_StableSortArray(benchmark::State& state) {
  CGCore holder;
  std::vector<Row*> rows = MakeRows(&holder);
  std::mt19937 rng(2);
  for (auto _ : state) {
    state.PauseTiming();
    std::shuffle(rows.begin(), rows.end(), rng);
    state.ResumeTiming();
    std::stable_sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->CompareTo(*b, 0, 0) < 0; });
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_StableSortArray)->Unit(benchmark::kMillisecond);

void BM_GetChildOverUnchangedChildren(benchmark::State& state) {
  CGCore list;
  MakeRows(&list);
  list.GetChild(0);
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) benchmark::DoNotOptimize(list.GetChild(i));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GetChildOverUnchangedChildren);

void BM_IndexArray(benchmark::State& state) {
  CGCore list;
  std::vector<Row*> rows = MakeRows(&list);
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) benchmark::DoNotOptimize(rows[static_cast<size_t>(i)]);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_IndexArray);

// A page of 50 rows read after every change of the list: the index is made again each time.
void BM_GetChildPageAfterChange(benchmark::State& state) {
  CGCore list;
  std::vector<Row*> rows = MakeRows(&list);
  int page = 0;
  for (auto _ : state) {
    rows[static_cast<size_t>(page % kRows)]->AppendTo(&list);
    const int first = (page * 50) % (kRows - 50);
    for (int i = first; i < first + 50; ++i) benchmark::DoNotOptimize(list.GetChild(i));
    ++page;
  }
}
BENCHMARK(BM_GetChildPageAfterChange)->Unit(benchmark::kMicrosecond);

// Its floor: the same change (a row moved to the end) and page on an array of the rows.
void BM_ArrayPageAfterChange(benchmark::State& state) {
  CGCore list;
  std::vector<Row*> rows = MakeRows(&list);
  std::vector<Row*> order = rows;
  int page = 0;
  for (auto _ : state) {
    Row* moved = rows[static_cast<size_t>(page % kRows)];
    const auto at = std::find(order.begin(), order.end(), moved);
    std::rotate(at, at + 1, order.end());
    const int first = (page * 50) % (kRows - 50);
    for (int i = first; i < first + 50; ++i) benchmark::DoNotOptimize(order[static_cast<size_t>(i)]);
    ++page;
  }
}
BENCHMARK(BM_ArrayPageAfterChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
