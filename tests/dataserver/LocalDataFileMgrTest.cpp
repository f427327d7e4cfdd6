#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dataserver/LocalDataFileMgr.h"

namespace ost {
namespace {

SFileSrvDataFileInfo Info() {
  SFileSrvDataFileInfo i;
  i.name = u"F001.kld";
  i.size = 3145728;
  i.startTime = {1700000000, 0.25};
  i.shortTexts[2] = u"short";
  return i;
}

TEST(LocalDataFileMgr, KeepsOneFingerprintPerPath) {
  CZRLocalDataFileMgr mgr;
  SFileSrvDataFileInfo a = Info(), b = Info();
  b.size += 1;
  mgr.Register(u"/dl/F001.kld", a);
  mgr.Register(u"/dl/F001.kld", b);
  EXPECT_EQ(mgr.Count(), 1u);
  EXPECT_TRUE(mgr.Matches(u"/dl/F001.kld", b)) << "the newer fingerprint";
  EXPECT_FALSE(mgr.Matches(u"/dl/F001.kld", a));
  mgr.Remove(u"/dl/never.kld");
  EXPECT_EQ(mgr.Count(), 1u);
  mgr.Remove(u"/dl/F001.kld");
  EXPECT_EQ(mgr.Count(), 0u);
  Md5Value v;
  EXPECT_FALSE(mgr.Find(u"/dl/F001.kld", v));
}

TEST(LocalDataFileMgr, TheFingerprintFollowsEveryFieldAndNothingElse) {
  // Equal records built along different paths have one fingerprint.
  SFileSrvDataFileInfo a = Info();
  SFileSrvDataFileInfo b;
  b.name = u"F001.kld-with-a-tail";
  b.name.resize(8);
  b.size = a.size;
  b.startTime = a.startTime;
  b.shortTexts[2] = a.shortTexts[2];
  EXPECT_EQ(DigestFileInfo(a), DigestFileInfo(b));

  const std::vector<std::function<void(SFileSrvDataFileInfo&)>> changes = {
      [](auto& i) { i.size++; },
      [](auto& i) { i.name += u"x"; },
      [](auto& i) { i.sequenceId[15] = 1; },
      [](auto& i) { i.linkValue = 1; },
      [](auto& i) { i.dataCount = 1; },
      [](auto& i) { i.otherValue1 = 1; },
      [](auto& i) { i.otherValue2 = 1; },
      [](auto& i) { i.startTime.seconds++; },
      [](auto& i) { i.startTime.fraction = 0.5; },
      [](auto& i) { i.endTime.seconds = 1; },
      [](auto& i) { i.shortTexts[0] = u"a"; },
      [](auto& i) { i.longTexts[7] = u"a"; },
      [](auto& i) { i.startCause = 1; },
      [](auto& i) { i.stopCause = 1; },
      [](auto& i) { i.firstDataNumber = 1; },
      [](auto& i) { i.secondId[0] = 1; },
      [](auto& i) { i.fileId[0] = 1; },
      [](auto& i) { i.flag = 1; },
      // Texts are told apart by their lengths, not only by their joined units.
      [](auto& i) {
        i.shortTexts[2] = u"shor";
        i.longTexts[2] = u"t";
      },
  };
  std::set<Md5Value> seen = {DigestFileInfo(a)};
  for (size_t k = 0; k < changes.size(); ++k) {
    SFileSrvDataFileInfo c = Info();
    changes[k](c);
    EXPECT_TRUE(seen.insert(DigestFileInfo(c)).second) << "change " << k;
  }
}

}  // namespace
}  // namespace ost
