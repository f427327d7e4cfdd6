// A logger reader opened over bytes it does not copy (OpenOverBytes, as header reads open it)
// answers every question as one opened from bytes it copied and that are gone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"

namespace ost {
namespace {

// Both readers' answer to one question: the same code and the same bytes.
template <class Record>
void ExpectSameAnswer(IFileAccess& over, IFileAccess& copied, const std::function<int32_t(IFileAccess&, Record*)>& ask,
                      const char* what) {
  Record a, b;
  ClearRecord(a);
  ClearRecord(b);
  EXPECT_EQ(ask(over, &a), ask(copied, &b)) << what;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what;
}

void ExpectSameReaders(IFileAccess& over, IFileAccess& copied) {
  ExpectSameAnswer<_SFAFileHeader>(
      over, copied, [](IFileAccess& r, auto* h) { return r.GetFileHeader(h); }, "header");
  ExpectSameAnswer<_SFADeviceInfo>(
      over, copied, [](IFileAccess& r, auto* d) { return r.GetDeviceInfo(d); }, "device");
  _SFAChannelCounts counts;
  ClearRecord(counts);
  ASSERT_EQ(copied.GetChannelCounts(&counts), kFaOk);
  _SFAFileHeader header;
  ClearRecord(header);
  ASSERT_EQ(copied.GetFileHeader(&header), kFaOk);
  const int32_t scans = static_cast<int32_t>(header.lastScan - header.firstScan + 1);
  ASSERT_GT(counts.counts[0], 0);
  ASSERT_GT(scans, 0);
  for (int32_t c = 0; c < counts.counts[0]; ++c) {
    ExpectSameAnswer<_SFAChannelInfo>(
        over, copied, [c](IFileAccess& r, auto* i) { return r.GetChannelInfo(c, i); }, "channel");
    std::vector<uint8_t> a(4 * size_t(scans)), b(a.size());
    int32_t readA = -1, readB = -1;
    EXPECT_EQ(over.ReadChannelValues(c, 0, scans, a.data(), &readA),
              copied.ReadChannelValues(c, 0, scans, b.data(), &readB));
    EXPECT_EQ(readA, readB);
    EXPECT_EQ(a, b) << c;
  }
  int32_t groups = 0;
  ASSERT_EQ(copied.GetGroupCount(&groups), kFaOk);
  for (int32_t g = 0; g < groups; ++g)
    ExpectSameAnswer<_SFAGroupChannelInfo>(
        over, copied, [g](IFileAccess& r, auto* i) { return r.GetGroupChannel(g, 0, i); }, "group place");
  int32_t alarmsA = -1, alarmsB = -2;
  EXPECT_EQ(over.GetAlarmCount(&alarmsA), copied.GetAlarmCount(&alarmsB));
  EXPECT_EQ(alarmsA, alarmsB);
}

TEST(LoggerOpenOverBytes, AnswersAsAReaderThatCopiedTheBytes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<std::unique_ptr<CLoggerFileAccess>()> make;
  };
  const Case cases[] = {
      {"FEN logger", test::BuildFenLogFile(test::SampleFenLogFixture(11)).bytes,
       [] { return std::make_unique<CFENLFlieAccess>(); }},
      {"FEN32Plus", test::BuildFenPlusFile(test::SampleFenPlusFixture()).bytes,
       [] { return std::make_unique<CFENPLUSFileAccess>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto over = c.make();
    auto copied = c.make();
    ASSERT_EQ(over->OpenOverBytes(c.bytes), kFaOk);
    {
      std::vector<uint8_t> gone = c.bytes;
      ASSERT_EQ(copied->OpenFromBytes(gone), kFaOk);
      std::fill(gone.begin(), gone.end(), uint8_t{0xEE});
    }
    ExpectSameReaders(*over, *copied);
    // A later open from bytes copies them again.
    std::vector<uint8_t> again = c.bytes;
    ASSERT_EQ(over->OpenFromBytes(again), kFaOk);
    std::fill(again.begin(), again.end(), uint8_t{0xEE});
    ExpectSameReaders(*over, *copied);

    // Bytes taken over are kept by the reader: the caller's are gone; a reopen over other bytes
    // lets the first go.
    auto owned = c.make();
    ASSERT_EQ(owned->OpenOwnedBytes(std::vector<uint8_t>(c.bytes)), kFaOk);
    ExpectSameReaders(*owned, *copied);
    ASSERT_EQ(owned->OpenOwnedBytes(std::vector<uint8_t>(c.bytes)), kFaOk);
    ExpectSameReaders(*owned, *copied);
    // A file cut short is refused with the copying open's code and leaves nothing open.
    for (const size_t cut : {size_t{0}, size_t{100}, c.bytes.size() / 2, c.bytes.size() - 1}) {
      const std::vector<uint8_t> shortFile(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      auto reference = c.make();
      EXPECT_EQ(owned->OpenOwnedBytes(shortFile), reference->OpenFromBytes(shortFile)) << cut;
      _SFAFileHeader header;
      ClearRecord(header);
      EXPECT_EQ(owned->GetFileHeader(&header), reference->GetFileHeader(&header)) << cut;
    }
  }
}

}  // namespace
}  // namespace ost
