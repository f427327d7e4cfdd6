// Widgets: laying out a tree view of 5,000 nodes (a hidden root over 50 expanded groups of 99
// nodes each), beside the same positions computed over a plain array of the nodes (the floor:
// one pass in display order, each node below the previous shown one and indented by its depth).
// Floor: the same positions from one pass over a plain array, the least any layout of the
// nodes computes.
//
//   ./build/bench/framework_widget_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "ui/framework/Tree.h"

namespace ost {
namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 99;  // 50 groups and their 4,950 nodes: 5,000 laid out

class FixedNode : public CGTreeNode {
 public:
  explicit FixedNode(CGCore* screen) : CGTreeNode(screen, 0, CG_STATE_ACTIVE, 0, 0, 0, 0) {}
  void MeasureContent(SIZE* out) override { *out = SIZE{80, 18}; }
};

void BM_TreeLayout(benchmark::State& state) {
  CGTreeManager manager(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, 1, 12, 1, CG_DARK_GREY);
  manager.CreateParts();
  CGTreeScreen* screen = manager.GetTreeScreen();
  auto* root = new FixedNode(screen);
  root->AttachTo(nullptr);
  for (int g = 0; g < kGroups; ++g) {
    auto* group = new FixedNode(screen);
    group->AttachTo(root);
    for (int i = 0; i < kPerGroup; ++i) (new FixedNode(screen))->AttachTo(group);
    group->ToggleExpand();
  }
  root->ToggleExpand();
  for (auto _ : state) {
    screen->LayoutAll();
    benchmark::DoNotOptimize(screen->GetContentSize());
  }
  state.counters["nodes"] = kGroups * (kPerGroup + 1);
  state.counters["height"] = static_cast<double>(screen->GetContentSize().cy);
}
BENCHMARK(BM_TreeLayout)->Unit(benchmark::kMillisecond);

struct FlatNode {
  int depth;
  int64_t x, y, w, h;
};

void BM_TreeLayoutFloor(benchmark::State& state) {
  std::vector<FlatNode> nodes;
  for (int g = 0; g < kGroups; ++g) {
    nodes.push_back({0, 0, 0, 0, 0});
    for (int i = 0; i < kPerGroup; ++i) nodes.push_back({1, 0, 0, 0, 0});
  }
  for (auto _ : state) {
    int64_t y = 2, right = 0;
    for (FlatNode& n : nodes) {
      n.x = 2 + 20 * n.depth;
      n.y = y;
      n.w = 80 + 17;
      n.h = 18;
      y += n.h + 3;
      if (n.x + n.w > right) right = n.x + n.w;
    }
    benchmark::DoNotOptimize(nodes.data());
    benchmark::DoNotOptimize(right);
  }
}
BENCHMARK(BM_TreeLayoutFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
