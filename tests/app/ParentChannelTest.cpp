#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "app/startup/CopyDataRecords.h"
#include "app/startup/ParentChannel.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/ViewerChannel.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using namespace std::chrono_literals;

class ParentChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    folder_ = OpenChannelFolder(dir_.path(), why);
    ASSERT_FALSE(folder_.empty()) << why;
  }
  test::TempFolder dir_{"parent_channel"};
  std::string folder_;
  static constexpr uint64_t kParent = 0x1A2B;
};

TEST_F(ParentChannelTest, AnAnsweringParentGivesItsNumber) {
  CChannelServer parent;
  ASSERT_TRUE(parent.Bind(folder_, ParentEndpointName(kParent)));
  std::atomic<bool> done{false};
  std::vector<SChannelMessage> seen;
  std::thread serving([&] {
    while (!done) {
      parent.ServePending([&](const SChannelMessage& m) {
        seen.push_back(m);
        return int32_t(0x66);
      });
      std::this_thread::sleep_for(5ms);
    }
  });
  int32_t answer = -1;
  EXPECT_TRUE(AskParentProgram(folder_, kParent, kMsgAskDocumentNumber, std::vector<uint8_t>(528, 0), answer));
  EXPECT_EQ(answer, 0x66);
  PostToParentProgram(folder_, kParent, kMsgDocumentClosedToParent, 7, 9);
  done = true;
  serving.join();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].bytes.size(), 528u);
  EXPECT_EQ(seen[1].message, uint32_t(kMsgDocumentClosedToParent));
  EXPECT_EQ(seen[1].wParam, 7u);
  EXPECT_EQ(seen[1].lParam, 9u);
}

// A parent that takes the connection but never answers (hung) is waited for only up to the
// bound; one that is not there at all, or no parent, is no wait.
TEST_F(ParentChannelTest, AHungOrMissingParentAnswersNothingWithinTheBound) {
  CChannelServer hung;
  ASSERT_TRUE(hung.Bind(folder_, ParentEndpointName(kParent)));
  int32_t answer = -1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(AskParentProgram(folder_, kParent, kMsgAskDocumentNumber, {}, answer, 300ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answer, 0);
  EXPECT_LT(waited, 2000ms);
  answer = -1;
  EXPECT_FALSE(AskParentProgram(folder_, 0x77, kMsgAskDocumentNumber, {}, answer, 300ms)) << "no endpoint";
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(AskParentProgram(folder_, 0, kMsgAskDocumentNumber, {}, answer)) << "no parent";
  EXPECT_FALSE(AskParentProgram("", kParent, kMsgAskDocumentNumber, {}, answer)) << "no folder";
  static_assert(kParentAnswerBound <= std::chrono::milliseconds(5000), "the bound stays short");
}

// A record for a window that is no window of this process (the logging program's handle) is
// asked at that handle's endpoint once the viewer's route is installed: the learning result
// (1121) arrives there whole and the program's answer comes back.
TEST_F(ParentChannelTest, ARecordForTheLoggersWindowReachesItsEndpoint) {
  constexpr uint64_t kLogger = 0xA1B2C3D4;
  CChannelServer logger;
  ASSERT_TRUE(logger.Bind(folder_, ParentEndpointName(kLogger)));
  std::atomic<bool> done{false};
  std::vector<SChannelMessage> seen;
  std::thread serving([&] {
    while (!done) {
      logger.ServePending([&](const SChannelMessage& m) {
        seen.push_back(m);
        return int32_t(1);
      });
      std::this_thread::sleep_for(5ms);
    }
  });
  InstallForeignCopyDataRoute(ProgramWindowRoute(folder_));
  std::array<uint8_t, 16> time{};
  time[0] = 0xEA;
  const HWND window = reinterpret_cast<HWND>(uintptr_t{kLogger});
  const LRESULT taken = SendTimePositionCopyData(window, 1121, time, 7, 1767225600, 0xABC);
  // A handle with no endpoint: not taken.
  const LRESULT none = SendTimePositionCopyData(reinterpret_cast<HWND>(uintptr_t{0x55}), 1121, time, 7, 1, 0xABC);
  InstallForeignCopyDataRoute(nullptr);
  done = true;
  serving.join();
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(none, 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, 1121u);
  ASSERT_EQ(seen[0].bytes.size(), kTimePositionRecordBytes);
  EXPECT_EQ(seen[0].bytes[0], 0xEA);
  EXPECT_EQ(seen[0].bytes[16], 7);
  EXPECT_EQ(seen[0].bytes[24], 0xBC);  // the sender
}

}  // namespace
}  // namespace ost
