/*
 * Drives the process-wide CLSLogSystem in two ways: through OpenServiceLog, with real monthly
 * files in a temporary folder and a clock moved by hand, and through a writer that stalls or fails
 * on demand. Info and Error only hand a line over; another thread writes it, so a test has to
 * close the log or poll the file before it looks at the result. As the log is shared by the whole
 * process, the fixture closes it before and after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "service/ServiceLog.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::W;

// A clock whose local time and monotonic seconds move only when told.
class TestLogClock : public ILogClock {
 public:
  SYSTEMTIME LocalNow() override {
    std::lock_guard lock(m_);
    // Local time is the started date plus the monotonic seconds gone since: after Start at
    // 12:00:00 and Advance(1) it reads 12:00:01.
    return LocalTimeOfSeconds(local_ + monotonic_ - start_);
  }
  int64_t MonotonicSeconds() override {
    // The test moves the clock while the log's thread may be reading it, hence the lock in each
    // method.
    std::lock_guard lock(m_);
    return monotonic_;
  }
  void Start(int year, int month, int day, int hour, int minute, int second) {
    std::lock_guard lock(m_);
    // The third field, the day of the week, is left at 0; the last one, the milliseconds, is why
    // the expected lines end their time in .000.
    SYSTEMTIME t{static_cast<uint16_t>(year),
                 static_cast<uint16_t>(month),
                 0,
                 static_cast<uint16_t>(day),
                 static_cast<uint16_t>(hour),
                 static_cast<uint16_t>(minute),
                 static_cast<uint16_t>(second),
                 0};
    local_ = LocalSecondsOf(t);
    // Rebases the offset, so seconds advanced earlier are not added to the new date and the
    // monotonic count never goes back.
    start_ = monotonic_;
  }
  void Advance(int64_t seconds) {
    std::lock_guard lock(m_);
    monotonic_ += seconds;
  }

 private:
  std::mutex m_;
  int64_t local_ = 0;
  int64_t monotonic_ = 1000;
  int64_t start_ = 1000;
};

// A file that does not exist reads as an empty string, which lets the waiting tests poll before
// the log has made it.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Right for ASCII only: each character is followed by a zero high byte, so "M" becomes 4D 00.
std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += {c, '\0'};
  return out;
}

class ServiceLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.ok());
    CLSLogSystem::Instance().Close();
  }
  void TearDown() override {
    // Closed first, then the clock is taken away: clock_ dies with the fixture, while the log
    // outlives it.
    CLSLogSystem::Instance().Close();
    CLSLogSystem::Instance().SetClock(nullptr);
  }
  fs::path LogFolder() const { return fs::path(shared_.path()) / "Log"; }
  test::TempFolder shared_{"log"};
  TestLogClock clock_;
};

TEST_F(ServiceLogTest, ALineIsTabSeparatedUtf16WithAMarkAndCrLf) {
  clock_.Start(2025, 6, 17, 14, 3, 9);
  ASSERT_TRUE(OpenServiceLog(W(shared_.path()), clock_));
  EXPECT_TRUE(Info(u"Start executing %s. task no = %d", u"Print", 0));
  // The tab and the newline inside the path must come out as the two-character escapes \t and \n,
  // so that an argument cannot split a line or add a column.
  EXPECT_TRUE(Error(u"Fail to open file %s. code = %d ", u"/d/a\tb\nc.tsd", 32));
  ASSERT_TRUE(CLSLogSystem::Instance().Close());
  const std::string expected =
      std::string("\xFF\xFE") + Utf16Le("2025/06/17 14:03:09.000\tM\tStart executing Print. task no = 0\r\n") +
      Utf16Le("2025/06/17 14:03:09.000\tE\tFail to open file /d/a\\tb\\nc.tsd. code = 32 \r\n");
  EXPECT_EQ(ReadBytes(LogFolder() / "OstPrintService-202506.log"), expected);
}

TEST_F(ServiceLogTest, ARestartAppendsToTheMonthsFile) {
  clock_.Start(2025, 6, 20, 8, 0, 0);
  ASSERT_TRUE(OpenServiceLog(W(shared_.path()), clock_));
  Info(u"one");
  CLSLogSystem::Instance().Close();
  ASSERT_TRUE(OpenServiceLog(W(shared_.path()), clock_));
  Info(u"two");
  CLSLogSystem::Instance().Close();
  const std::string text = ReadBytes(LogFolder() / "OstPrintService-202506.log");
  EXPECT_EQ(text.rfind("\xFF\xFE", 0), 0u);
  // The search starts at byte 2, just past the mark that opens the file; a second mark would mean
  // the restart treated the file as new.
  EXPECT_EQ(text.find("\xFF\xFE", 2), std::string::npos) << "one mark only";
  EXPECT_NE(text.find(Utf16Le("\tM\ttwo\r\n")), std::string::npos);
}

TEST_F(ServiceLogTest, ANewFileThirtyDaysAfterTheOpening) {
  clock_.Start(2025, 6, 20, 12, 0, 0);
  ASSERT_TRUE(OpenServiceLog(W(shared_.path()), clock_));
  // The writer decides on a roll when it writes: each line is waited for before the clock moves.
  auto written = [&](const char* month, const std::string& text) {
    return test::WaitFor([&] {
      return ReadBytes(LogFolder() / (std::string("OstPrintService-") + month + ".log")).find(Utf16Le(text)) !=
             std::string::npos;
    });
  };
  Info(u"first");
  ASSERT_TRUE(written("202506", "first"));
  clock_.Advance(kLogRollPeriodSeconds);  // 2025-07-20 12:00:00: not yet after the period
  Info(u"still june");
  ASSERT_TRUE(written("202506", "still june"));
  clock_.Advance(1);
  Info(u"july");
  ASSERT_TRUE(CLSLogSystem::Instance().Close());
  const std::string june = ReadBytes(LogFolder() / "OstPrintService-202506.log");
  const std::string july = ReadBytes(LogFolder() / "OstPrintService-202507.log");
  // The line carries a July date yet lies in June's file: the file changes with the period counted
  // from the opening, not with the calendar month.
  EXPECT_NE(june.find(Utf16Le("2025/07/20 12:00:00.000\tM\tstill june")), std::string::npos);
  EXPECT_EQ(july, std::string("\xFF\xFE") + Utf16Le("2025/07/20 12:00:01.000\tM\tjuly\r\n"));
}

TEST_F(ServiceLogTest, AQuietPeriodStartsAgainWithoutANewFile) {
  clock_.Start(2025, 6, 20, 12, 0, 0);
  ASSERT_TRUE(OpenServiceLog(W(shared_.path()), clock_));
  clock_.Advance(kLogRollPeriodSeconds + 10);  // nothing written in the whole period
  Info(u"late");
  ASSERT_TRUE(test::WaitFor([&] {
    return ReadBytes(LogFolder() / "OstPrintService-202506.log").find(Utf16Le("late")) != std::string::npos;
  }));
  // Counted from the opening this is 60 days less 10 seconds, 19 August, and would call for a new
  // file. Counted from the late line it is 20 seconds short of a period, so June's file stays in
  // use.
  clock_.Advance(kLogRollPeriodSeconds - 20);
  Info(u"later");
  CLSLogSystem::Instance().Close();
  EXPECT_FALSE(fs::exists(LogFolder() / "OstPrintService-202508.log"));
  EXPECT_NE(ReadBytes(LogFolder() / "OstPrintService-202506.log").find(Utf16Le("later")), std::string::npos);
}

TEST_F(ServiceLogTest, ClosedLogTakesNothingAndClosesTwice) {
  EXPECT_FALSE(Info(u"before"));
  ASSERT_TRUE(OpenServiceLog(W(shared_.path()), clock_));
  EXPECT_TRUE(CLSLogSystem::Instance().Close());
  EXPECT_FALSE(Info(u"after"));
  EXPECT_TRUE(CLSLogSystem::Instance().Close());
  // A log folder that cannot be made leaves the log closed.
  test::WriteFile(shared_.path() + "/blocked");
  // A plain file stands where the shared folder should be, so making the Log folder below it fails
  // for the superuser too.
  EXPECT_FALSE(OpenServiceLog(W(shared_.path() + "/blocked"), clock_));
  EXPECT_FALSE(Info(u"dropped"));
}

// A writer that blocks until released, counting what it wrote.
class StalledWriter : public ILSLogWriter {
 public:
  bool Open() override { return true; }
  bool Close() override { return true; }
  bool Write(const SLSLogData&) override {
    std::unique_lock lock(m_);
    // The predicate also covers a Release that came before the wait, as in the failing-write test.
    cv_.wait(lock, [&] { return released_; });
    ++written_;
    // Despite its name the flag is not reset: while it is set, every write fails.
    return !failNext_;
  }
  void Release() {
    std::lock_guard lock(m_);
    released_ = true;
    cv_.notify_all();
  }
  std::atomic<int> written_{0};
  bool failNext_ = false;

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
};

TEST_F(ServiceLogTest, AFullQueueMakesTheCallerWaitAndLosesNothing) {
  auto owned = std::make_unique<StalledWriter>();
  // Ownership goes to the log below; this pointer serves to release the writer and read its count.
  StalledWriter* writer = owned.get();
  CLSLogSystem& log = CLSLogSystem::Instance();
  log.SetMinimumLevel(kLogLevelMessage);
  ASSERT_TRUE(log.SetWriter(std::move(owned)));
  ASSERT_TRUE(log.Start());
  // One line in the writer's hands, 200 in the queue; the next one waits.
  for (int i = 0; i < 201; ++i) ASSERT_TRUE(Info(u"line %d", i));
  std::atomic<bool> returned{false};
  std::thread caller([&] {
    Info(u"line 201");
    returned = true;
  });
  // Gives a caller that wrongly does not wait the time to return; a slow machine cannot make the
  // check fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(returned.load());
  writer->Release();
  caller.join();
  log.Close();
  EXPECT_EQ(writer->written_.load(), 202);
}

TEST_F(ServiceLogTest, AFailedWriteStopsNewLines) {
  auto owned = std::make_unique<StalledWriter>();
  StalledWriter* writer = owned.get();
  writer->failNext_ = true;
  writer->Release();
  CLSLogSystem& log = CLSLogSystem::Instance();
  ASSERT_TRUE(log.SetWriter(std::move(owned)));
  ASSERT_TRUE(log.Start());
  // Accepted, because the line is only queued here; the failure comes later, on the writing
  // thread.
  EXPECT_TRUE(Info(u"fails"));
  ASSERT_TRUE(test::WaitFor([&] { return writer->written_.load() == 1; }));
  // The count rises before Write returns its failure, so the log may still accept a few lines at
  // this point; hence the polling.
  EXPECT_TRUE(test::WaitFor([] { return !Info(u"refused"); }));
  // A failed write stops the log from taking lines but does not close it, so a new writer is still
  // refused.
  EXPECT_FALSE(log.SetWriter(std::make_unique<StalledWriter>())) << "only a closed log takes a writer";
  log.Close();
}

}  // namespace
}  // namespace ost
