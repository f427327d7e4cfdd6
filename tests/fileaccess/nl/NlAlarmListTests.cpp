// The alarm list of NL files, derived from the alarm bits of the status words: tables of status
// sequences and the records they must give, channel indexes by key, bounds, and builds on two
// threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <tuple>

#include "fileaccess/nl/NlAlarmList.h"
#include "tests/fileaccess/nl/NlTestSupport.h"

namespace ost {
namespace {

using test::NlFileSpec;

struct Edge {
  int channel, scan, bit, state;
  friend bool operator==(const Edge&, const Edge&) = default;
};

std::ostream& operator<<(std::ostream& out, const Edge& e) {
  return out << "{channel " << e.channel << ", scan " << e.scan << ", bit " << e.bit << ", state " << e.state << "}";
}

// A file of channels (in the order given) whose status words are the given sequences, with the
// data entries stored in key order, one per key (a later channel with a key already given shares
// that entry). Alarm settings of level k have type code `types[k]`.
NlFileSpec StatusFile(bool big, const std::vector<SNKTChannelKey>& keys,
                      const std::vector<std::vector<uint16_t>>& status, std::array<uint8_t, 4> types = {1, 2, 3, 4},
                      int perScan = 1) {
  NlFileSpec s;
  s.big = big;
  s.data.kind = static_cast<int8_t>(perScan == 2 ? 1 : 0);
  s.data.interval = 1000;
  s.data.lastTime = {5000, 0, 0};
  s.data.scans = status.empty() ? 0 : static_cast<int32_t>(status[0].size() / static_cast<size_t>(perScan));
  for (size_t i = 0; i < keys.size(); ++i) {
    test::NlChannelSpec c;
    c.key = keys[i];
    for (int k = 0; k < 4; ++k) c.disp.alarms[k].type = types[k];
    s.channels.push_back(c);
    if (std::any_of(s.dataChannels.begin(), s.dataChannels.end(), [&](const auto& d) { return d.key == keys[i]; }))
      continue;
    test::NlDataChannelSpec d;
    d.key = keys[i];
    d.status = status[i];
    s.dataChannels.push_back(d);
  }
  std::stable_sort(s.dataChannels.begin(), s.dataChannels.end(),
                   [](const auto& a, const auto& b) { return NktChannelKeyLess(a.key, b.key); });
  return s;
}

std::vector<Edge> Edges(CNLFileAccess& reader) {
  std::vector<Edge> out;
  int32_t n = 0;
  EXPECT_EQ(reader.GetAlarmCount(&n), kFaOk);
  for (int i = 0; i < n; ++i) {
    _SFAAlarmInfo a;
    EXPECT_EQ(reader.GetAlarm(i, &a), kFaOk);
    EXPECT_EQ(a.alarmIndex, i);
    out.push_back({a.channelIndex, a.scanNumber, a.alarmBit, a.state});
  }
  return out;
}

class NlAlarmList : public ::testing::TestWithParam<bool> {
 protected:
  bool Big() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NlAlarmList, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "BigEndian" : "HostOrder"; });

TEST_P(NlAlarmList, StatusSequencesGiveTheirEdges) {
  constexpr int kOn = 1, kOff = 2;
  const struct {
    std::vector<uint16_t> status;
    std::vector<Edge> edges;
  } rows[] = {
      {{0, 1, 1, 3, 0}, {{0, 1, 1, kOn}, {0, 3, 2, kOn}, {0, 4, 1, kOff}, {0, 4, 2, kOff}}},
      // Already on at scan 0: no record there; its first change is an off record.
      {{1, 0}, {{0, 1, 1, kOff}}},
      // Bits 4-7 never make records; nor do the other bits of the word.
      {{0xF0, 0x00, 0x70, 0xFF00, 0x8000}, {}},
      {{0, 15, 0},
       {{0, 1, 1, kOn},
        {0, 1, 2, kOn},
        {0, 1, 4, kOn},
        {0, 1, 8, kOn},
        {0, 2, 1, kOff},
        {0, 2, 2, kOff},
        {0, 2, 4, kOff},
        {0, 2, 8, kOff}}},
      // Every bit changes at scan 1: levels 1 and 3 go off, 2 and 4 on.
      {{5, 10}, {{0, 1, 1, kOff}, {0, 1, 2, kOn}, {0, 1, 4, kOff}, {0, 1, 8, kOn}}},
      {{0, 5, 10}, {{0, 1, 1, kOn}, {0, 1, 4, kOn}, {0, 2, 1, kOff}, {0, 2, 2, kOn}, {0, 2, 4, kOff}, {0, 2, 8, kOn}}},
      {{3, 3, 3}, {}},
      {{}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.status));
    auto reader = test::OpenNl(StatusFile(Big(), {{1, 1}}, {row.status}));
    EXPECT_EQ(Edges(*reader), row.edges);
  }
}

TEST_P(NlAlarmList, RecordsCarryTimeTypeAndScan) {
  auto reader = test::OpenNl(StatusFile(Big(), {{1, 1}}, {{0, 4, 4, 0}}, {0, 1, 7, 22}));
  int32_t n = 0;
  ASSERT_EQ(reader->GetAlarmCount(&n), kFaOk);
  ASSERT_EQ(n, 2);
  _SFAAlarmInfo a;
  ASSERT_EQ(reader->GetAlarm(0, &a), kFaOk);
  EXPECT_EQ(a.alarmBit, 4);
  EXPECT_EQ(a.alarmType, 23);  // level 3 has type code 7
  EXPECT_EQ(a.state, 1);
  EXPECT_EQ(a.scanNumber, 1);
  test::ExpectTime(a.time, {4998, 0, 0});  // 4 scans, the last at 5000 s, 1 s apart
  EXPECT_EQ(a.alarmValue, 0);
  EXPECT_EQ(a.acknowledged, -1);
  ASSERT_EQ(reader->GetAlarm(1, &a), kFaOk);
  EXPECT_EQ(a.state, 2);
  EXPECT_EQ(a.scanNumber, 3);
  test::ExpectTime(a.time, {5000, 0, 0});
}

TEST_P(NlAlarmList, ChannelsInFileOrderWithTheirOwnSamples) {
  // Channels stored out of key order: each channel's records come from the data of its key.
  auto reader =
      test::OpenNl(StatusFile(Big(), {{1, 9}, {1, 2}, {0, 0}, {1, 9}}, {{0, 1, 0}, {0, 0, 8}, {0, 2, 2}, {0, 0, 0}}));
  const std::vector<Edge> expected = {{0, 1, 1, 1},
                                      {0, 2, 1, 2},
                                      {1, 2, 8, 1},
                                      {-1, 1, 2, 1},
                                      // The later channel with the same key reads the same entry
                                      // and gives the index of the first.
                                      {0, 1, 1, 1},
                                      {0, 2, 1, 2}};
  EXPECT_EQ(Edges(*reader), expected);
}

TEST_P(NlAlarmList, MinMaxDataJoinsTheBitsOfBothWords) {
  auto reader = test::OpenNl(StatusFile(Big(), {{1, 1}}, {{0, 0, 1, 0, 0, 2, 0, 0}}, {1, 2, 3, 4}, 2));
  EXPECT_EQ(Edges(*reader), (std::vector<Edge>{{0, 1, 1, 1}, {0, 2, 1, 2}, {0, 2, 2, 1}, {0, 3, 2, 2}}));
}

TEST_P(NlAlarmList, NoListWithoutItsBlocks) {
  NlFileSpec s = StatusFile(Big(), {{1, 1}}, {{0, 1, 0}});
  for (int missing = 0; missing < 3; ++missing) {
    NlFileSpec t = s;
    if (missing == 0) t.dataBlock = false;
    if (missing == 1) t.channelsBlock = false;
    if (missing == 2) t.data.scans = -4;  // a scan count that is refused
    auto reader = test::OpenNl(t);
    int32_t n = -1;
    EXPECT_EQ(reader->GetAlarmCount(&n), kFaOk);
    EXPECT_EQ(n, 0);
    _SFAAlarmInfo a;
    EXPECT_EQ(reader->GetAlarm(0, &a), kFaIndexOutOfRange);
  }
}

TEST_P(NlAlarmList, AChannelWithoutDisplayInformationHasNoAlarms) {
  NlFileSpec s = StatusFile(Big(), {{1, 1}, {1, 2}}, {{0, 1}, {0, 2}});
  s.channels[0].dispInfo = false;
  auto reader = test::OpenNl(s);
  EXPECT_EQ(Edges(*reader), (std::vector<Edge>{{1, 1, 2, 1}}));
}

TEST_P(NlAlarmList, AScanCountBeyondTheScansHeldWalksOnlyThoseHeld) {
  NlFileSpec s = StatusFile(Big(), {{1, 1}}, {{0, 1, 1}});
  s.data.scans = 2000000000;
  s.recordedScans = 3;
  auto reader = test::OpenNl(s);
  // No edge at the end of the held scans, and the times lie before 1970: cleared.
  int32_t n = 0;
  ASSERT_EQ(reader->GetAlarmCount(&n), kFaOk);
  ASSERT_EQ(n, 1);
  _SFAAlarmInfo a;
  ASSERT_EQ(reader->GetAlarm(0, &a), kFaOk);
  EXPECT_EQ(a.scanNumber, 1);
  EXPECT_EQ(a.time.seconds, 0);
  EXPECT_EQ(a.time.denominator, 0);
}

TEST_P(NlAlarmList, TheListStopsAtItsBound) {
  auto reader = test::OpenNl(StatusFile(Big(), {{1, 1}}, {{0, 15, 0, 15}}));
  EXPECT_EQ(CNLAlarmListGenerator::Instance().Build(*reader, 5).size(), 5u);
  EXPECT_EQ(CNLAlarmListGenerator::Instance().Build(*reader).size(), 12u);
}

TEST(NlAlarmListThreads, TwoReadersBuildTheirListsAtTheSameTime) {
  // Each thread opens its own reader and builds its list again and again while the other does
  // the same; every list must be the one its file gives.
  const NlFileSpec first = StatusFile(true, {{1, 1}, {1, 2}}, {{0, 1, 3, 0, 1, 0}, {0, 8, 8, 0, 15, 0}});
  const NlFileSpec second = StatusFile(false, {{2, 7}}, {{0, 2, 0, 2, 0, 2, 0, 2}});
  const auto expectedOf = [](const NlFileSpec& s) {
    auto reader = test::OpenNl(s);
    return CNLAlarmListGenerator::Instance().Build(*reader);
  };
  const std::vector<_SFAAlarmInfo> want[2] = {expectedOf(first), expectedOf(second)};
  ASSERT_EQ(want[0].size(), 16u);
  ASSERT_EQ(want[1].size(), 7u);
  std::atomic<int> mismatches{0};
  std::atomic<bool> go{false};
  const auto work = [&](const NlFileSpec& spec, const std::vector<_SFAAlarmInfo>& expected) {
    while (!go.load()) std::this_thread::yield();
    for (int round = 0; round < 200; ++round) {
      auto reader = test::OpenNl(spec);
      int32_t n = 0;
      reader->GetAlarmCount(&n);
      if (n != static_cast<int32_t>(expected.size())) {
        ++mismatches;
        continue;
      }
      for (int i = 0; i < n; ++i) {
        _SFAAlarmInfo a;
        reader->GetAlarm(i, &a);
        if (std::memcmp(&a, &expected[static_cast<size_t>(i)], sizeof a) != 0) ++mismatches;
      }
    }
  };
  std::thread a(work, std::cref(first), std::cref(want[0]));
  std::thread b(work, std::cref(second), std::cref(want[1]));
  go = true;
  a.join();
  b.join();
  EXPECT_EQ(mismatches.load(), 0);
}

TEST(NlAlarmTypes, TheTableOfTheFormat) {
  const int expected[] = {0, 1, 2, 5, 6, 7, 8, 23, 24, 3, 4, 21, 22, 25, 26, 27, 28, 29, 30, 31, 9, 10, 11};
  for (int code = 0; code < 23; ++code) EXPECT_EQ(MapNlAlarmType(code), expected[code]) << code;
  for (int code : {-1, 23, 255, 1000}) EXPECT_EQ(MapNlAlarmType(code), -1) << code;
}

}  // namespace
}  // namespace ost
