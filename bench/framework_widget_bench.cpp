// Widgets: laying out a tree view of 5,000 nodes (a hidden root over 50 expanded groups of 99
// nodes each), beside the same positions computed over a linked tree of the same nodes (the
// floor: one walk in display order, each node measured by a virtual call, placed below the
// previous shown one and indented by its depth), the least any layout of a tree of widgets
// computes.
//
//   ./build/bench/framework_widget_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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

// The floor's tree: nodes on the heap linked to their first child and next sibling, each
// measured through a virtual call, as any tree of widgets is.
struct LinkedNode {
  LinkedNode() = default;
  LinkedNode(const LinkedNode&) = delete;
  LinkedNode& operator=(const LinkedNode&) = delete;
  virtual ~LinkedNode() = default;
  virtual SIZE Measure() const { return SIZE{80, 18}; }
  std::unique_ptr<LinkedNode> firstChild, next;
  int64_t x = 0, y = 0, w = 0, h = 0;
};

// Lays out a node and its subtree from its top left; answers the bottom and the right edge.
int64_t LayOut(LinkedNode& n, int64_t x, int64_t y, int64_t& right) {
  const SIZE size = n.Measure();
  n.x = x;
  n.y = y;
  n.w = int64_t{size.cx} + 17;
  n.h = size.cy;
  right = std::max(right, n.x + n.w);
  int64_t bottom = y + n.h;
  for (LinkedNode* c = n.firstChild.get(); c; c = c->next.get()) bottom = LayOut(*c, x + 20, bottom + 3, right);
  return bottom;
}

// Floor: the same positions over a linked tree of the same 5,000 nodes in one walk in display
// order, each node below the previous shown one and indented by its depth.
void BM_TreeLayoutFloor(benchmark::State& state) {
  LinkedNode root;
  std::unique_ptr<LinkedNode>* group = &root.firstChild;
  for (int g = 0; g < kGroups; ++g) {
    *group = std::make_unique<LinkedNode>();
    std::unique_ptr<LinkedNode>* child = &(*group)->firstChild;
    for (int i = 0; i < kPerGroup; ++i) {
      *child = std::make_unique<LinkedNode>();
      child = &(*child)->next;
    }
    group = &(*group)->next;
  }
  for (auto _ : state) {
    int64_t right = 0;
    benchmark::DoNotOptimize(LayOut(root, 8, 3, right));
    benchmark::DoNotOptimize(right);
  }
}
BENCHMARK(BM_TreeLayoutFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
