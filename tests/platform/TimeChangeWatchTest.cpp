// A set clock and a changed zone are noticed; drift and the first poll are not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/TimeChangeWatch.h"

namespace ost {
namespace {

TEST(TimeChangeWatch, ASetClockOrAnotherZoneIsAChange) {
  int64_t wall = 1'700'000'000'000;
  int64_t steady = 5'000;
  std::string zone = "UTC|0";
  CTimeChangeWatch watch({[&] { return wall; }, [&] { return steady; }, [&] { return zone; }});
  EXPECT_FALSE(watch.Poll());
  struct Step {
    int64_t wallBy, steadyBy;
    const char* zone;
    bool change;
  };
  const Step steps[] = {
      {2000, 2000, "UTC|0", false},                                         // time passes
      {2400, 2000, "UTC|0", false},                                         // drift within the tolerance
      {2000, 2000, "UTC|0", false},     {-3'600'000, 2000, "UTC|0", true},  // set back an hour
      {2000, 2000, "UTC|0", false},     {2000, 2000, "JST|32400", true},    // another zone
      {2000, 2000, "JST|32400", false}, {1'500, 0, "JST|32400", true},      // set forward 1.5 s while no time passed
  };
  for (const Step& s : steps) {
    wall += s.wallBy;
    steady += s.steadyBy;
    zone = s.zone;
    EXPECT_EQ(watch.Poll(), s.change) << wall << " " << zone;
  }
}

TEST(TimeChangeWatch, TheSystemZoneKeyFollowsTz) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  setenv("TZ", "UTC", 1);
  const std::string utc = CTimeChangeWatch::SystemZoneKey();
  setenv("TZ", "Asia/Tokyo", 1);
  const std::string tokyo = CTimeChangeWatch::SystemZoneKey();
  EXPECT_NE(utc, tokyo);
  EXPECT_EQ(tokyo, CTimeChangeWatch::SystemZoneKey());
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  CTimeChangeWatch::SystemZoneKey();
}

}  // namespace
}  // namespace ost
