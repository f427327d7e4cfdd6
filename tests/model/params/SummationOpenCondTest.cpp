// The integration document's open conditions: the profile section and key names they are kept
// under.
#include <gtest/gtest.h>

#include "model/params/SummationOpenCond.h"

namespace ost {
namespace {

TEST(SummationOpenCondTest, SectionAndKeyNames) {
  EXPECT_EQ(CSummationOpenCondManager::GetSectionName(), u"Summation Open Condition Setting");
  const char16_t* keys[] = {u"Folder", u"DataFilePath", u"SpecifyTimeRange", u"StartTime", u"EndTime", u"", u""};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CSummationOpenCondManager::GetKeyName(i == 6 ? -1 : i), keys[i]) << i;
}

}  // namespace
}  // namespace ost
