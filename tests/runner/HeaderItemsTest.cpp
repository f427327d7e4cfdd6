#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "runner/HeaderItems.h"

namespace ost {
namespace {

// Facts of a file that supplies every item.
SHeaderFacts Complete() {
  SHeaderFacts f;
  f.hasLastFileInfo = true;
  f.recordMode = 1;
  f.mathCount = 2;
  f.commCount = 0;
  f.extCount = 0;
  f.triggerTimeNegative = false;
  f.triggerNoMissing = false;
  f.hasCalibratedChannel = true;
  f.hasFileBlocks = true;
  f.firstHasStartedBy = true;
  f.lastHasStartedBy = true;
  f.batchPresent = true;
  f.batchTextFields = 24;
  f.batchComments = 3;
  f.hasSignatureInfo = true;
  f.signatures = 3;
  return f;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int k = from; k <= to; ++k) v.push_back(k);
  return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SwitchOffMissingHeaderItems, OneRowOfTheTableAtATime) {
  struct Row {
    const char* name;
    std::function<void(SHeaderFacts&)> change;
    std::vector<int> off;
  };
  const std::vector<Row> rows = {
      {"no last file information", [](SHeaderFacts& f) { f.hasLastFileInfo = false; }, {kItemProcessType}},
      {"record mode -1", [](SHeaderFacts& f) { f.recordMode = -1; }, {kItemProcessType}},
      {"math count -1", [](SHeaderFacts& f) { f.mathCount = -1; }, {kItemMathCh}},
      {"comm count -1", [](SHeaderFacts& f) { f.commCount = -1; }, {kItemCommCh}},
      {"ext count -1", [](SHeaderFacts& f) { f.extCount = -1; }, {kItemExtCh}},
      {"negative trigger time", [](SHeaderFacts& f) { f.triggerTimeNegative = true; }, {kItemTriggerTime}},
      {"no trigger number", [](SHeaderFacts& f) { f.triggerNoMissing = true; }, {kItemTriggerNo}},
      {"no calibrated channel", [](SHeaderFacts& f) { f.hasCalibratedChannel = false; }, {kItemCalibratedCh}},
      {"no file blocks", [](SHeaderFacts& f) { f.hasFileBlocks = false; }, {kItemStartedBy, kItemStoppedBy}},
      {"first without started-by", [](SHeaderFacts& f) { f.firstHasStartedBy = false; }, {kItemStartedBy}},
      {"last without started-by", [](SHeaderFacts& f) { f.lastHasStartedBy = false; }, {kItemStoppedBy}},
      {"five batch text fields", [](SHeaderFacts& f) { f.batchTextFields = 5; }, Range(kItemTitle1 + 5, kItemTitle1 + 23)},
      {"one batch comment", [](SHeaderFacts& f) { f.batchComments = 1; }, Range(kItemComment1 + 1, kItemComment1 + 2)},
      {"no batch", [](SHeaderFacts& f) { f.batchPresent = false; },
       Join(Join({kItemBatchNo, kItemLotNo}, Range(kItemComment1, kItemComment1 + 2)),
            Range(kItemTitle1, kItemTitle1 + 23))},
      {"two signatures", [](SHeaderFacts& f) { f.signatures = 2; }, {kItemSignature1 + 2, kItemSignatureComment1 + 2}},
      {"no signature information", [](SHeaderFacts& f) { f.hasSignatureInfo = false; },
       Join(Range(kItemSignature1, kItemSignature1 + 2), Range(kItemSignatureComment1, kItemSignatureComment1 + 2))},
  };
  for (const Row& row : rows) {
    SHeaderFacts facts = Complete();
    row.change(facts);
    std::array<uint8_t, 72> items;
    items.fill(1);
    SwitchOffMissingHeaderItems(facts, items.data());
    std::vector<int> off;
    for (int k = 0; k < 72; ++k) {
      if (items[static_cast<size_t>(k)] == 0) off.push_back(k);
    }
    std::vector<int> expected = row.off;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(off, expected) << row.name;
  }
  std::array<uint8_t, 72> items;
  items.fill(1);
  SwitchOffMissingHeaderItems(Complete(), items.data());
  EXPECT_EQ(std::count(items.begin(), items.end(), 0), 0) << "a complete file keeps every item";
}

}  // namespace
}  // namespace ost
