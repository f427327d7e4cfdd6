#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"
#include "tests/ui/framework/KeyRow.h"
#include "tests/ui/framework/TreeChecks.h"
#include "ui/framework/Sorting.h"

namespace ost {
namespace {

using Row = test::KeyRow;

std::vector<int> Ids(const CGCore& n) {
  std::vector<int> ids;
  for (CGCore* c = n.GetFirstChild(); c; c = c->GetNextSibling()) ids.push_back(c->GetId());
  return ids;
}

TEST(MergeSort, SmallCases) {
  struct Case {
    std::vector<int> keys;
    std::vector<int> ascending;  // ids 0, 1, ... in the sorted order
    std::vector<int> descending;
  } cases[] = {
      {{}, {}, {}},
      {{5}, {0}, {0}},
      {{3, 1, 2}, {1, 2, 0}, {0, 2, 1}},
      {{1, 1, 0}, {2, 0, 1}, {0, 1, 2}},  // A(1), B(1), C(0): equal rows keep their order
      {{4, 4}, {0, 1}, {0, 1}},
      {{5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    for (bool ascending : {true, false}) {
      CGMergeSortCore list;
      for (size_t i = 0; i < c.keys.size(); ++i) new Row(&list, static_cast<int>(i), c.keys[i]);
      Row::comparisons = 0;
      static_cast<ISortable&>(list).Sort(0, ascending);
      EXPECT_EQ(Ids(list), ascending ? c.ascending : c.descending);
      if (c.keys.size() <= 1) {
        EXPECT_EQ(Row::comparisons, 0);
      }
      if (c.keys.size() == 2) {
        EXPECT_EQ(Row::comparisons, 1);
      }
      EXPECT_TRUE(test::RingsConsistent(&list));
    }
  }
}

// Python's stable sorted() over the same keys, both ways: the ids in order, one line each.
std::vector<std::string> PythonOrders(const std::vector<int>& keys) {
  std::string list;
  for (int k : keys) list += std::to_string(k) + ",";
  const std::string script =
      "import sys\n"
      "k = [int(x) for x in sys.argv[1].split(',') if x]\n"
      "for rev in (False, True):\n"
      "    print(' '.join(str(i) for i in sorted(range(len(k)), key=lambda i: k[i], reverse=rev)))\n";
  std::istringstream in(test::RunCommand("/usr/bin/python3 -c " + test::ShellQuote(script) + " " + list).output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<int>& ids) {
  std::string s;
  for (int id : ids) s += (s.empty() ? "" : " ") + std::to_string(id);
  return s;
}

TEST(MergeSort, RandomKeysWithTiesMatchAStableSort) {
  if (!test::ToolAvailable("/usr/bin/python3")) GTEST_SKIP();
  std::mt19937 rng(7);
  for (int n : {3, 7, 64, 1001}) {
    std::vector<int> keys(n);
    for (int& k : keys) k = std::uniform_int_distribution<int>(0, n / 4 + 1)(rng);
    const auto expected = PythonOrders(keys);
    ASSERT_EQ(expected.size(), 2u);
    for (bool ascending : {true, false}) {
      CGMergeSortCore list;
      for (int i = 0; i < n; ++i) new Row(&list, i, keys[i]);
      list.Sort(0, ascending);
      EXPECT_EQ(Joined(Ids(list)), expected[ascending ? 0 : 1]) << n;
      EXPECT_TRUE(test::RingsConsistent(&list));
    }
  }
}

TEST(MergeSort, RowsWithoutComparisonCompareEqual) {
  CGMergeSortCore list;
  new Row(&list, 0, 2);
  new CGCore(&list, 1);
  new Row(&list, 2, 1);
  new CGCore(&list, 3);
  list.Sort(0, true);
  EXPECT_EQ(list.GetChildCount(), 4);
  EXPECT_TRUE(test::RingsConsistent(&list));
}

class Entry : public CGSortCore {
  CG_CLASS(Entry, CGSortCore)

 public:
  Entry(CGCore* parent, int id, int key) : CGSortCore(parent, id), key_(key) {}
  int Compare(const CGSortCore& other, intptr_t key) const override {
    const int k = static_cast<const Entry&>(other).key_;
    return key == 0 ? key_ - k : k - key_;
  }

 private:
  int key_;
};

class CountingList : public CGSortCore {
  CG_CLASS(CountingList, CGSortCore)

 public:
  using CGSortCore::CGSortCore;
  void SortChildren(intptr_t key) override {
    ++calls;
    // The holder of the running sort stands as the last child of this list's parent.
    if (GetParent()) holderSeen |= CGCast<CGSortCore>(GetParent()->GetLastChild()) != this;
    CGSortCore::SortChildren(key);
  }
  int calls = 0;
  bool holderSeen = false;
};

TEST(SortCore, SortsByItsOwnCompare) {
  CGCore document(nullptr, 0);
  CountingList list(&document, 1);
  const int keys[] = {3, 1, 3, 2, 1};
  for (int i = 0; i < 5; ++i) new Entry(&list, i, keys[i]);
  list.Sort(0);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 4, 3, 0, 2}));
  EXPECT_GT(list.calls, 1);  // the list's own override sorts its half
  EXPECT_TRUE(list.holderSeen);
  EXPECT_EQ(document.GetChildCount(), 1);  // the holder is gone again
  list.Sort(1);
  EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 3, 1, 4}));

  CGSortCore plain;  // the base Compare: every pair equal, the order stays
  for (int i = 0; i < 6; ++i) new CGSortCore(&plain, i);
  plain.Sort(0);
  EXPECT_EQ(Ids(plain), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  CGSortCore two;
  new Entry(&two, 0, 2);
  new Entry(&two, 1, 1);
  two.Sort(0);
  EXPECT_EQ(Ids(two), (std::vector<int>{1, 0}));
  two.Sort(0);
  EXPECT_EQ(Ids(two), (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace ost
