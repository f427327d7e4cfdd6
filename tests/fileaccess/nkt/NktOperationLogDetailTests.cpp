// The detail lines of the operation log through the NKT reader: a builder-made file whose log
// holds an entry of every detail kind, each record's detail count and every detail line
// compared with the detail dump widened from UTF-8 and cut to the reader's buffer.
#include <gtest/gtest.h>

#include <random>

#include "fileaccess/opelog/DetailRecords.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/DetailAreas.h"

namespace ost {
namespace {

using test::Text;

// The area holds the detail in host order. The tests hand it straight to the formatters for the
// expected lines, while the bytes put in the file are passed separately.
struct LoggedEntry {
  uint32_t code;
  std::array<uint8_t, kDetailAreaSize> area;
};

// The fixed seed gives the same areas on each run. A kind with a formatter gets four random areas
// and one without gets a single area. The cut file name must stay second to last, because the test
// fetches it as entry n - 2.
std::vector<LoggedEntry> EntriesOfEveryKind() {
  std::mt19937 rng(7);
  std::vector<LoggedEntry> entries;
  for (const SDetailKindRow& row : DetailKindTable())
    for (int k = 0; k < (row.formatter ? 4 : 1); ++k) entries.push_back({row.code, test::RandomDetailArea(rng)});
  // A comparison file name whose last byte starts a two-byte sequence the field cuts off.
  LoggedEntry cut{MakeDetailCode(2, 3, 121), {}};
  std::fill(cut.area.begin(), cut.area.begin() + 39, 'a');
  cut.area[39] = 0xC3;
  cut.area[40] = 'b';
  cut.area[80] = 0x5A;
  entries.push_back(cut);
  entries.push_back({MakeDetailCode(1, 3, 255), test::RandomDetailArea(rng)});
  return entries;
}

// Takes the code of entry i from entries and its detail bytes from stored[i], so stored needs at
// least as many items as entries. The bytes go in as given, and for a big file the caller supplies
// them in big-endian order.
test::NktFileSpec FileWithLog(bool big, const std::vector<LoggedEntry>& entries,
                              const std::vector<std::vector<uint8_t>>& stored) {
  test::NktFileSpec s = test::RealisticNktFile(big, true);
  s.log = test::NktLogSpec{160, {}};
  for (size_t i = 0; i < entries.size(); ++i) {
    test::OperationLogEntrySpec e;
    e.time = SNKTTime{1700000000 + static_cast<int64_t>(i), 0};
    e.detailCode = entries[i].code;
    e.source = 1;
    e.user = "op";
    e.detail = stored[i];
    s.log->entries.push_back(e);
  }
  return s;
}

TEST(NktOperationLogDetails, EveryKindReadThroughTheReader) {
  const std::vector<LoggedEntry> entries = EntriesOfEveryKind();
  std::vector<std::vector<uint8_t>> stored;
  for (const LoggedEntry& e : entries) stored.emplace_back(e.area.begin(), e.area.end());
  auto reader = test::OpenBytes(test::BuildNktFile(FileWithLog(false, entries, stored)));
  int32_t n = 0;
  ASSERT_EQ(reader->GetOperationLogCount(&n), kFaOk);
  ASSERT_EQ(n, static_cast<int32_t>(entries.size()));
  std::string line;
  for (int32_t i = 0; i < n; ++i) {
    const LoggedEntry& e = entries[static_cast<size_t>(i)];
    SCOPED_TRACE(testing::Message() << "entry " << i << " code " << std::hex << e.code);
    _SFAOperationLog log;
    ASSERT_EQ(reader->GetOperationLog(i, &log), kFaOk);
    const int32_t count = GetDetailLineCount(e.code, DetailArea(e.area));
    EXPECT_EQ(log.detailCount, count);
    EXPECT_EQ(log.DetailInt(0), e.code == MakeDetailCode(2, 3, 121) ? e.area[80] : 0);
    const DetailLineFormatter format = FindDetailFormatter(e.code);
    // The loop also asks for the line before the first and the one after the last. Both calls must
    // succeed and give what the formatter itself gives for that index.
    for (int32_t j = -1; j <= count; ++j) {
      char16_t detail[kFaOperationLogDetailChars];
      ASSERT_EQ(reader->GetOperationLogDetail(i, j, detail), kFaOk);
      // Cleared for each line, so a kind without a formatter is expected to give an empty text.
      line.clear();
      if (format) format(line, DetailArea(e.area), j);
      // One character of the buffer is left for the terminator, hence the cut at its size less
      // one.
      EXPECT_EQ(Text(detail), Utf8ToUtf16(line).substr(0, kFaOperationLogDetailChars - 1)) << "line " << j;
    }
  }
  char16_t detail[kFaOperationLogDetailChars];
  ASSERT_EQ(reader->GetOperationLogDetail(n - 2, 0, detail), kFaOk);
  // The lone 0xC3 becomes U+FFFD, and the 'b' behind it belongs to the next field and must not
  // show.
  EXPECT_EQ(Text(detail), u"SNKTOpeDetailSetDiff::fileName1\t" + std::u16string(39, u'a') + u"\uFFFD");
}

// A big-endian body reaches the formatters in host order.
TEST(NktOperationLogDetails, BigEndianFieldsAreConvertedFirst) {
  // The areas stay empty here, since FileWithLog reads just the codes and the bytes come from
  // stored. The first detail is 0x00000101, or 257, which would be 16842752 in the other byte
  // order. The second has 0xFFFF at offset 0 and 0x0002 at offset 8, shown as 65535/2.
  const std::vector<LoggedEntry> entries = {{MakeDetailCode(0, 0, 11), {}}, {MakeDetailCode(2, 3, 43), {}}};
  const std::vector<std::vector<uint8_t>> stored = {{0x00, 0x00, 0x01, 0x01},
                                                    {0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0x00, 0x02}};
  auto reader = test::OpenBytes(test::BuildNktFile(FileWithLog(true, entries, stored)));
  _SFAOperationLog log;
  char16_t detail[kFaOperationLogDetailChars];
  ASSERT_EQ(reader->GetOperationLog(0, &log), kFaOk);
  EXPECT_EQ(log.detailCount, 1);
  ASSERT_EQ(reader->GetOperationLogDetail(0, 0, detail), kFaOk);
  EXPECT_EQ(Text(detail), u"SNKTOpeDetailError::errNo\t257");
  ASSERT_EQ(reader->GetOperationLog(1, &log), kFaOk);
  EXPECT_EQ(log.detailCount, 2);
  ASSERT_EQ(reader->GetOperationLogDetail(1, 1, detail), kFaOk);
  EXPECT_EQ(Text(detail), u"SNKTOpeDetailConfLoad::paramKind\t65535/2");
}

}  // namespace
}  // namespace ost
