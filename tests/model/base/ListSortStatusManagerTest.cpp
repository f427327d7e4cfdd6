/*
 * Checks that the sort key and direction of each list are stored apart from the others, and that
 * the two flags are too. A table of getter and setter pairs lets one loop run the same steps for
 * every list.
 */
#include <gtest/gtest.h>

#include "model/base/ListSortStatusManager.h"

namespace ost {
namespace {

using Getter = void (CListSortStatusManager::*)(int&, int&) const;
using Setter = void (CListSortStatusManager::*)(int, int);

TEST(ListSortStatusManager, EachListKeepsItsOwnSortFromItsDefault) {
  struct Case {
    const char* list;
    Getter get;
    Setter set;
    // The key the list starts with: 0 for the first three, -1 for the two control lists.
    int key;
  };
  const Case cases[] = {
      {"alarm", &CListSortStatusManager::GetAlarmListSort, &CListSortStatusManager::SetAlarmListSort, 0},
      {"event", &CListSortStatusManager::GetEventListSort, &CListSortStatusManager::SetEventListSort, 0},
      {"log", &CListSortStatusManager::GetLogListSort, &CListSortStatusManager::SetLogListSort, 0},
      {"control alarm", &CListSortStatusManager::GetCtrlAlarmListSort, &CListSortStatusManager::SetCtrlAlarmListSort,
       -1},
      {"control action", &CListSortStatusManager::GetCtrlActListSort, &CListSortStatusManager::SetCtrlActListSort, -1},
  };
  for (const Case& c : cases) {
    // A new manager for each case, so the change made to one list cannot carry over to the next.
    CListSortStatusManager status;
    // 99 is neither a default nor a value set here, so a getter that writes nothing is noticed.
    int key = 99, direction = 99;
    (status.*c.get)(key, direction);
    EXPECT_EQ(key, c.key) << c.list;
    EXPECT_EQ(direction, 1) << c.list;
    (status.*c.set)(4, 0);
    for (const Case& other : cases) {
      (status.*other.get)(key, direction);
      // Comparing addresses picks out the list just changed, which must read 4 and 0; the others
      // must still have their defaults.
      EXPECT_EQ(key, &other == &c ? 4 : other.key) << c.list << " / " << other.list;
      EXPECT_EQ(direction, &other == &c ? 0 : 1) << c.list << " / " << other.list;
    }
  }
}

TEST(ListSortStatusManager, FlagsStartClearAndAreIndependent) {
  CListSortStatusManager status;
  EXPECT_EQ(status.IsLogListSorted(), 0);
  EXPECT_EQ(status.IsDefaultSortApplied(), 0);
  status.SetLogListSorted(1);
  EXPECT_EQ(status.IsLogListSorted(), 1);
  EXPECT_EQ(status.IsDefaultSortApplied(), 0);
  status.SetDefaultSortApplied(1);
  // Clearing one flag while the other is set shows that neither setter touches the other's value.
  status.SetLogListSorted(0);
  EXPECT_EQ(status.IsLogListSorted(), 0);
  EXPECT_EQ(status.IsDefaultSortApplied(), 1);
}

}  // namespace
}  // namespace ost
