// File-kind detection over minimal headers of each kind, their edge cases, and truncated,
// empty and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FileKindBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::NktSpec;

int KindOf(const std::vector<uint8_t>& bytes, bool* recognised = nullptr) {
  int kind = -1;
  const bool found = IdentifyFileKind(bytes, &kind);
  if (recognised) *recognised = found;
  return kind;
}

uint32_t FamilyOf(const std::vector<uint8_t>& bytes) {
  uint32_t family = 0xFFFFFFFF;
  IdentifyFileFamily(bytes, &family);
  return family;
}

TEST(FileKind, EachKindFromItsMinimalHeader) {
  for (const auto& s : test::FileKindSamples()) {
    SCOPED_TRACE(s.kind);
    bool found = false;
    EXPECT_EQ(KindOf(s.bytes, &found), s.kind);
    EXPECT_TRUE(found);
    EXPECT_EQ(FamilyOf(s.bytes), s.family) << std::hex << FamilyOf(s.bytes);
  }
}

TEST(FileKind, PathsAnswerAsBytesDo) {
  const test::TempFolder folder("file_kind");
  const std::string path = folder.path() + "/sample.bin";
  for (const auto& s : test::FileKindSamples()) {
    ASSERT_TRUE(test::WriteFile(path.c_str(), s.bytes));
    int kind = -1;
    uint32_t family = 1;
    const CString wide(Utf8ToUtf16(path));
    EXPECT_TRUE(IdentifyFileKind(wide, &kind));
    EXPECT_EQ(kind, s.kind);
    EXPECT_EQ(IdentifyFileFamily(wide, &family), s.family != 0);
    EXPECT_EQ(family, s.family);
  }
  std::remove(path.c_str());
  int kind = -1;
  EXPECT_FALSE(IdentifyFileKind(u"/no/such/folder/file.tsd", &kind));
  EXPECT_EQ(kind, 0);
  uint32_t family = 1;
  EXPECT_FALSE(IdentifyFileFamily(u"/no/such/folder/file.tsd", &family));
  EXPECT_EQ(family, 0u);
  EXPECT_FALSE(IdentifyFileKind(static_cast<const char16_t*>(nullptr), &kind));
}

TEST(FileKind, NktModelTexts) {
  auto family = [](const std::string& model, size_t padding = 0) {
    NktSpec spec;
    spec.model = model;
    spec.modelPadding = padding;
    return FamilyOf(test::NktHeader(spec));
  };
  EXPECT_EQ(family("TQ10", 20), 0x11010000u);  // trailing blanks removed
  EXPECT_EQ(family("TQ20"), 0x12010000u);
  EXPECT_EQ(family("TN10"), 0x13010000u);
  EXPECT_EQ(family("TN20"), 0x14010000u);
  EXPECT_EQ(family("TQ100"), 0u);
  EXPECT_EQ(family("zepconf"), 0x23010000u);
  EXPECT_EQ(family("ZEP CONFIGURATOR"), 0x23010000u);
  EXPECT_EQ(family("tv10"), 0u);  // exact
  EXPECT_EQ(family(std::string(5000, 'T')), 0u);
  NktSpec zep;
  zep.model = "ZEPConf";
  EXPECT_EQ(KindOf(test::NktHeader(zep)), kFileKindNkt);
}

TEST(FileKind, LongRunsOfBlanksAfterTheModelText) {
  // Blanks that end within the first read, and past one and several of the longer reads; the
  // text still matches, unless something other than a blank follows, however far away. Read
  // from memory and from a file alike.
  const test::TempFolder folder("file_kind_blanks");
  const std::string path = folder.path() + "/blanks.bin";
  const CString wide(Utf8ToUtf16(path));
  for (const size_t blanks : {size_t{100}, size_t{255}, size_t{256}, size_t{70000}, size_t{200000}})
    for (const char after : {'\0', 'X', '1'}) {
      SCOPED_TRACE(testing::Message() << blanks << " blanks, then " << static_cast<int>(after));
      NktSpec spec;
      std::vector<uint8_t> bytes = test::NktHeader(spec);
      bytes.resize(124);  // "TQ10"
      bytes.insert(bytes.end(), blanks, ' ');
      bytes.push_back(static_cast<uint8_t>(after));
      bytes.insert(bytes.end(), {'T', 'Q', '2', '0', 0});  // after the terminator: not the text
      const int expected = after == '\0' ? kFileKindNkt : kFileKindUnknown;
      EXPECT_EQ(KindOf(bytes), expected);
      ASSERT_TRUE(test::WriteFile(path.c_str(), bytes));
      int kind = -1;
      IdentifyFileKind(wide, &kind);
      EXPECT_EQ(kind, expected);
    }
}

TEST(FileKind, NktSecuredCheck) {
  NktSpec spec;
  spec.secured = true;
  for (bool big : {true, false}) {
    spec.bigEndian = big;
    EXPECT_EQ(FamilyOf(test::NktHeader(spec)), 0x11040000u);
  }
  // The second block is not the file information block: plain, though secured.
  NktSpec moved = spec;
  moved.secondBlockNotFileInfo = true;
  EXPECT_EQ(FamilyOf(test::NktHeader(moved)), 0x11010000u);
  // A scrambled attribute block cannot be read without the file's key: plain.
  NktSpec scrambled = spec;
  scrambled.scrambledAttribute = true;
  EXPECT_EQ(FamilyOf(test::NktHeader(scrambled)), 0x11010000u);
  // An attribute block whose stated size runs past the end of the file, or below a header.
  for (uint32_t size : {0xFFFFFFF0u, 0x7FFFFFFFu, 20u, 24u, 28u}) {
    NktSpec hostile = spec;
    hostile.attributeTotalSize = size;
    EXPECT_EQ(FamilyOf(test::NktHeader(hostile)), 0x11010000u) << size;
    EXPECT_EQ(KindOf(test::NktHeader(hostile)), kFileKindNkt);
  }
}

TEST(FileKind, OlderRecorderHeaders) {
  EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('D', 0x30, 1)), 0x07010002u);
  EXPECT_EQ(KindOf(test::OlderRecorderHeader('D', 0x30, 1)), kFileKindKtp);
  EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('D', 0x30, 3)), 0u);  // unknown data kind
  EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('D', 0x80, 2)), 0x10010004u);
  EXPECT_EQ(KindOf(test::OlderRecorderHeader('D', 0x80, 2)), kFileKindKt);
  EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('D', 64, 0)), 0x09010001u);
  EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('D', 2, 0)), 0u);        // unknown family code
  EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('D', 0, 0, 0x22)), 0u);  // version byte
  for (uint8_t v : {0x20, 0x21, 0x30, 0x40, 0x50, 0x70, 0x80})
    EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('P', 17, 9, v)), 0x04020008u);
  auto x = test::OlderRecorderHeader('D', 1, 0);
  x[0] = 'x';
  EXPECT_EQ(FamilyOf(x), 0x02010001u);
  EXPECT_FALSE(IdentifyFileKind(std::vector<uint8_t>(x.begin(), x.begin() + 11), nullptr));
}

// Every family code of an older 'D' or 'P' file, with each data-kind code of a 'D' file, and
// the signature bytes that make a file no older recorder file.
TEST(FileKind, OlderRecorderFamilyCodes) {
  struct Row {
    uint8_t code;
    uint32_t familyByte;
    int kind;
  };
  const Row rows[] = {{0x80, 0x10, kFileKindKt}, {64, 0x09, kFileKindKt}, {0, 0x01, kFileKindKt},
                      {1, 0x02, kFileKindKt},    {16, 0x03, kFileKindKt}, {17, 0x04, kFileKindKt},
                      {32, 0x05, kFileKindPl},   {33, 0x06, kFileKindPl}, {48, 0x07, kFileKindKtp},
                      {49, 0x08, kFileKindKtp}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.code));
    const uint32_t top = row.familyByte << 24;
    const uint32_t dataBits[3] = {0x1, 0x2, 0x4};
    for (uint8_t dataKind = 0; dataKind < 3; ++dataKind) {
      const auto d = test::OlderRecorderHeader('D', row.code, dataKind);
      EXPECT_EQ(FamilyOf(d), top | 0x10000u | dataBits[dataKind]);
      EXPECT_EQ(KindOf(d), row.kind);
    }
    // A 'P' file has neither the plain bit nor a data-kind code.
    EXPECT_EQ(FamilyOf(test::OlderRecorderHeader('P', row.code, 0xEE)), top | 0x20008u);
    EXPECT_EQ(KindOf(test::OlderRecorderHeader('P', row.code, 0xEE)), row.kind);
  }
  for (uint8_t code : {2, 15, 18, 31, 34, 47, 50, 63, 65, 0x7F, 0x81, 0xFF}) {
    bool found = true;
    EXPECT_EQ(KindOf(test::OlderRecorderHeader('D', code, 0), &found), kFileKindUnknown) << int{code};
    EXPECT_FALSE(found) << int{code};
  }
  // Byte 0 'u' or 'x', byte 2 'Q', byte 3 one of the record types.
  for (const auto& [at, value] : std::vector<std::pair<size_t, uint8_t>>{
           {0, 'v'}, {0, 'U'}, {1, 0x00}, {1, 0x60}, {1, 0x81}, {2, 'Y'}, {3, 'A'}, {3, 'd'}}) {
    auto h = test::OlderRecorderHeader('D', 32, 1);
    h[at] = value;
    EXPECT_EQ(FamilyOf(h), 0u) << at << " " << int{value};
  }
}

// Binary older files are read through the older library: a KT-P container gives the
// library's flags (the secured bit, the family byte of its format byte) and is a KT-P file; a
// 'B' header that is no container is no file of any kind, and the later tests do not claim it.
TEST(FileKind, BinaryOlderFilesGoThroughTheOlderLibrary) {
  const auto binary = test::OlderRecorderHeader('B', '1', 0);
  EXPECT_EQ(FamilyOf(binary), 0u);
  bool found = true;
  EXPECT_EQ(KindOf(binary, &found), kFileKindUnknown);
  EXPECT_FALSE(found);
  for (const uint8_t format : {uint8_t{'0'}, uint8_t{'1'}}) {
    SCOPED_TRACE(static_cast<int>(format));
    const auto container = test::BuildKtpFile(test::SampleKtpDataFile(format, 1)).bytes;
    const uint32_t family = FamilyOf(container);
    EXPECT_EQ(FamilyByte(family), format == '0' ? 0x07u : 0x08u);
    EXPECT_EQ(family & 0x00FF0000u, kFamilySecured);
    EXPECT_EQ(KindOf(container), kFileKindKtp);
  }
}

// Kind and family detection walk the one table in one order: a file that both the NKT and the
// Zy tests accept (a first block of the Zy file information whose body starts with the NKT
// signature, with both models' texts) is an NKT file to both.
TEST(FileKind, KindAndFamilyWalkTheTableInOneOrder) {
  std::vector<uint8_t> body(160, 0);
  std::memcpy(body.data(), "QTLMBB", 6);
  std::memcpy(body.data() + 72 - 24, "Zy10000pen", 10);
  std::memcpy(body.data() + 120 - 24, "TQ10", 4);
  const auto file = test::BlockFileBuilder(false).Build({test::Single(0x200, body)});
  uint32_t family = 0;
  ASSERT_TRUE(IdentifyFileFamily(file, &family));
  EXPECT_EQ(family, 0x11010000u);
  EXPECT_EQ(KindOf(file), kFileKindNkt);
  EXPECT_EQ(KindOf(file), FileKindOfFamilyByte(FamilyByte(family)));
}

// One row for each reader kind, and the rows of one family test side by side (the walks run a
// shared test once).
TEST(FileKind, TheTableHasOneRowForEachReaderKind) {
  std::vector<int> kinds;
  const auto rows = FileFormats();
  for (size_t i = 0; i < rows.size(); ++i) {
    kinds.push_back(rows[i].kind);
    ASSERT_NE(rows[i].create, nullptr);
    ASSERT_NE(rows[i].readHeader, nullptr);
    EXPECT_EQ(FileFormatOfKind(rows[i].kind), &rows[i]);
    for (size_t j = i + 2; j < rows.size(); ++j)
      if (rows[j].identify == rows[i].identify) {
        EXPECT_EQ(rows[j - 1].identify, rows[i].identify) << i << " " << j;
      }
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(FileFormatOfKind(kFileKindUnknown), nullptr);
  EXPECT_EQ(FileFormatOfKind(10), nullptr);
}

TEST(FileKind, ReportStyleKtaHeader) {
  EXPECT_EQ(KindOf(test::KtaReportHeader(0x03000002, true)), kFileKindKta);
  EXPECT_EQ(KindOf(test::KtaReportHeader(0x03000002, false)), kFileKindKta);
  bool found = true;
  EXPECT_EQ(KindOf(test::KtaReportHeader(0x03000003), &found), kFileKindUnknown);
  EXPECT_FALSE(found);
  auto h = test::KtaReportHeader();
  h[6] = 1;  // says big-endian: the little-endian version no longer reads
  EXPECT_EQ(KindOf(h), kFileKindUnknown);
  h = test::KtaReportHeader();
  h[4] = 'x';
  EXPECT_EQ(KindOf(h), kFileKindUnknown);
}

TEST(FileKind, LoggerHeaders) {
  EXPECT_EQ(KindOf(test::FenLoggerHeader(true)), kFileKindFenLogger);
  auto h = test::FenLoggerHeader();
  h[8] = 0;
  EXPECT_EQ(KindOf(h), kFileKindUnknown);
  h = test::FenLoggerHeader();
  EXPECT_EQ(KindOf(std::vector<uint8_t>(h.begin(), h.begin() + 9)), kFileKindFenLogger);
  const auto plus = test::Fen32PlusHeader();
  EXPECT_EQ(KindOf(std::vector<uint8_t>(plus.begin(), plus.begin() + 15)), kFileKindUnknown);
}

TEST(FileKind, ZyHeaders) {
  EXPECT_EQ(FamilyOf(test::ZyHeader("Zy10000dot")), 0x18010001u);
  EXPECT_EQ(FamilyOf(test::ZyHeader("Zy20000pen")), 0x19010001u);
  EXPECT_EQ(FamilyOf(test::ZyHeader("Zy20000dot")), 0x20010001u);
  EXPECT_EQ(KindOf(test::ZyHeader("Zy20000dot")), kFileKindZy);
  EXPECT_EQ(FamilyOf(test::ZyHeader("Zy30000pen")), 0u);
  // A little-endian file: the block id at 8 in the order its byte-order flag at 20 says.
  auto little = test::ZyHeader("Zy10000dot");
  little[8] = 0x00, little[9] = 0x02, little[10] = 0x00, little[11] = 0x00;
  EXPECT_EQ(FamilyOf(little), 0u);  // the flag still says big-endian
  little[20] = 1;
  EXPECT_EQ(FamilyOf(little), 0x18010001u);
}

TEST(FileKind, FamilyBytesToKinds) {
  const int expected[0x25] = {0, 1, 1, 1, 1, 2, 2, 3, 3, 1, 0, 0, 0, 0, 0, 0, 1, 5, 5,
                              5, 5, 6, 5, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 9, 5, 0};
  for (uint32_t b = 0; b < 0x25; ++b) EXPECT_EQ(FileKindOfFamilyByte(b), expected[b]) << b;
  EXPECT_EQ(FileKindOfFamilyByte(0xFF), 0);
}

// Every prefix of every sample, and a few hostile files: never a crash, never a kind the bytes
// cannot carry.
TEST(FileKind, TruncatedEmptyAndUnknownFiles) {
  EXPECT_FALSE(IdentifyFileKind(std::vector<uint8_t>{}, nullptr));
  int kind = -1;
  EXPECT_FALSE(IdentifyFileKind(std::vector<uint8_t>(10, 0x41), &kind));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(KindOf(std::vector<uint8_t>(4096, 0xFF)), 0);
  for (const auto& s : test::FileKindSamples()) {
    for (size_t n = 0; n < s.bytes.size(); ++n) {
      const std::vector<uint8_t> prefix(s.bytes.begin(), s.bytes.begin() + n);
      const int k = KindOf(prefix);
      EXPECT_TRUE(k == 0 || k == s.kind) << s.kind << " cut at " << n;
    }
  }
  // An NKT signature with the model text running to the end of the file without a NUL.
  NktSpec spec;
  auto nkt = test::NktHeader(spec);
  nkt.resize(124);
  EXPECT_EQ(KindOf(nkt), kFileKindNkt);  // "TQ10" then the end of the file
  nkt.resize(122);
  EXPECT_EQ(KindOf(nkt), kFileKindUnknown);  // "TQ"
}

}  // namespace
}  // namespace ost
