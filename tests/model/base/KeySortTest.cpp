/*
 * Checks the sorts that reorder an array of keys and a parallel array of references together over
 * a range whose two ends are both included. CheckSort numbers the references 0, 1, 2 and so on
 * before sorting, so afterwards each one names the index its key came from. The tests feed it
 * random keys with many ties, ordered and equal runs, and empty or single ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "model/base/KeySort.h"

namespace ost {
namespace {

// Sorts a copy of keys[first..last] with the references alongside and checks: the keys are in
// ascending order, every (key, reference) pair of the input is still there, and nothing outside
// the range moved.
template <class Key>
void CheckSort(std::vector<Key> keys, int64_t first, int64_t last) {
  std::vector<int> refs(keys.size());
  for (size_t i = 0; i < refs.size(); ++i) refs[i] = static_cast<int>(i);
  const std::vector<Key> before = keys;
  QuickSortByKeys(keys.data(), refs.data(), first, last);
  for (int64_t i = 0; i < static_cast<int64_t>(keys.size()); ++i) {
    // With first at or past last there is nothing to sort, and the whole array must be unchanged.
    if (i < first || i > last || first >= last) {
      ASSERT_EQ(refs[i], i);
      ASSERT_TRUE(keys[i] == before[i]);
    } else {
      ASSERT_TRUE(keys[i] == before[refs[i]]) << i;  // the pair travelled together
      if (i > first) {
        ASSERT_FALSE(keys[i] < keys[i - 1]) << i;
      }
    }
  }
  if (first < last) {
    // The pair check alone would accept a duplicated pair: {3, 1} turned into keys {1, 1} with
    // references {1, 1} passes it. Requiring each index from first to last exactly once rules that
    // out.
    std::vector<int> seen(refs.begin() + first, refs.begin() + last + 1);
    std::sort(seen.begin(), seen.end());
    for (int64_t i = first; i <= last; ++i) ASSERT_EQ(seen[i - first], i);
  }
}

TEST(KeySort, IntKeysWithManyTiesAndWholeOrPartRanges) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(random() % 300);
    // A spread of 20 gives keys from -10 to 9, and a spread of 1 makes all keys equal.
    const int spread = 1 + static_cast<int>(random() % 20);
    std::vector<int32_t> keys(n);
    for (auto& k : keys) k = static_cast<int32_t>(random() % spread) - spread / 2;
    // The extreme values would overflow in a comparison done by subtraction.
    if (round % 7 == 0) keys.back() = INT32_MIN;
    if (round % 11 == 0) keys.front() = INT32_MAX;
    CheckSort(keys, 0, n - 1);
    const int64_t a = random() % n;
    const int64_t b = random() % n;
    CheckSort(keys, std::min(a, b), std::max(a, b));
  }
}

TEST(KeySort, PairKeysCompareTheFirstValueUnsignedThenTheSecondSigned) {
  std::vector<SPairKey> keys = {{0x80000000u, 5}, {1, 7}, {1, -3}, {0xFFFFFFFFu, -1}, {1, 7}, {0, 0}};
  std::vector<int> refs = {0, 1, 2, 3, 4, 5};
  QuickSortByPairKeys(keys.data(), refs.data(), 0, 5);
  const std::vector<SPairKey> expected = {{0, 0}, {1, -3}, {1, 7}, {1, 7}, {0x80000000u, 5}, {0xFFFFFFFFu, -1}};
  EXPECT_EQ(keys, expected);
  // References 2 and 3 are left unchecked: the two equal {1, 7} keys may end in either order.
  EXPECT_EQ(refs[0], 5);
  EXPECT_EQ(refs[1], 2);
  EXPECT_EQ(refs[4], 0);
  EXPECT_EQ(refs[5], 3);

  std::mt19937 random(11);
  for (int round = 0; round < 100; ++round) {
    std::vector<SPairKey> many(1 + random() % 200);
    // The multiples wrap at 32 bits to 0, 0x7FFFFFFF, 0xFFFFFFFE and 0x7FFFFFFD, so first values
    // fall on both sides of the signed limit.
    for (auto& k : many)
      k = {static_cast<uint32_t>(random() % 4) * 0x7FFFFFFFu, static_cast<int32_t>(random() % 5) - 2};
    CheckSort(many, 0, static_cast<int64_t>(many.size()) - 1);
  }
}

TEST(KeySort, EmptyAndSingleRangesAndOrderedInputs) {
  CheckSort(std::vector<int32_t>{3, 1, 2}, 1, 1);
  CheckSort(std::vector<int32_t>{3, 1, 2}, 2, 0);
  // Long ordered or equal runs are the worst case for a quicksort with a poor pivot: quadratic
  // time and deep recursion.
  std::vector<int32_t> rising(100000);
  for (size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<int32_t>(i);
  CheckSort(rising, 0, static_cast<int64_t>(rising.size()) - 1);
  std::reverse(rising.begin(), rising.end());
  CheckSort(rising, 0, static_cast<int64_t>(rising.size()) - 1);
  CheckSort(std::vector<int32_t>(100000, 4), 0, 99999);
  int32_t one = 9;
  int ref = 0;
  QuickSortByIntKeys(&one, &ref, 0, 0);
  EXPECT_EQ(one, 9);
}

}  // namespace
}  // namespace ost
