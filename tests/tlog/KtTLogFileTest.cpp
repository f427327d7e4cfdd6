// The TLOG reader against files written by Python's struct module with the values a reader must
// find (tests/tlog/make_tlog.py, times judged with zoneinfo), and against the C++
// builder's files for the order of reads and seeks and for damaged and hostile input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "tlog/KtTLogFile.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TLogFileBuilder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// The process's zone for one test.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

std::string Hex(const std::u16string& s) {
  if (s.empty()) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (char16_t c : s)
    for (uint8_t b : {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)}) {
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  return out;
}

std::u16string Wide(const fs::path& p) { return Utf8ToUtf16(p.string()); }

int Code(std::istringstream& in) {
  int code = 0;
  in >> code;
  return code;
}

constexpr char kZone[] = "America/New_York";

class TLogPythonFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempDir();
    const char* source = std::getenv("OST_TEST_SOURCE_DIR");
    const std::string script = std::string(source ? source : ".") + "/tests/tlog/make_tlog.py";
    made_ = test::RunCommand("/usr/bin/python3 " + test::ShellQuote(script) + " " +
                             test::ShellQuote(folder_->path().string()) + " " + kZone)
                .status == 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // Reads the file `name` and compares every line of its .expect with what the reader gives:
  // once as a load reads it, the records from the bytes the CRC check kept, and once with the
  // CRC checked in pieces and the records read from the file.
  void Check(const std::string& name) {
    for (bool keep : {true, false}) {
      SCOPED_TRACE(keep ? "kept bytes" : "read from the file");
      Check(name, keep);
    }
  }
  void Check(const std::string& name, bool keep) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(made_) << "make_tlog.py failed";
    const fs::path ktg = folder_->path() / (name + ".ktg");
    std::ifstream expect(folder_->path() / (name + ".expect"));
    ASSERT_TRUE(expect.good());
    const std::u16string path = Wide(ktg);
    CKtTLogFile file;
    if (!keep) file.SetKeepLimit(0);
    std::string line;
    int m = 0, n = 0;
    while (std::getline(expect, line)) {
      SCOPED_TRACE(line);
      std::istringstream in(line);
      std::string what;
      in >> what;
      if (what == "is") {
        EXPECT_EQ(CKtTLogFile::IsTLogFile(path.c_str()), Code(in));
      } else if (what == "open") {
        ASSERT_EQ(file.Open(path.c_str()), Code(in));
        m = file.MeasurementCount();
        n = file.MathCount();
      } else if (what == "crc") {
        EXPECT_EQ(file.CheckCrc(), Code(in));
      } else if (what == "header") {
        STLogHeaderInfo h;
        const int code = Code(in);
        ASSERT_EQ(file.GetHeader(h), code);
        if (code != 0) continue;
        int device, word8, value10, mm, nn, r, eighths, noTag;
        int64_t start;
        std::string model, serial, message;
        in >> device >> model >> word8 >> value10 >> serial >> message >> mm >> nn >> r >> start >> eighths >> noTag;
        EXPECT_EQ(h.deviceCode, device);
        EXPECT_EQ(Utf16ToUtf8(std::u16string(TLogModelName(h.deviceCode))), model);
        EXPECT_EQ(h.word8, word8);
        EXPECT_EQ(h.value10, value10);
        EXPECT_EQ(Hex(h.serial), serial);
        EXPECT_EQ(Hex(h.message), message);
        EXPECT_EQ(h.measurementCount, mm);
        EXPECT_EQ(h.mathCount, nn);
        EXPECT_EQ(h.recordCount, r);
        EXPECT_EQ(h.startTime, start);
        EXPECT_EQ(h.startEighths, eighths);
        EXPECT_EQ(h.noTag, noTag);
      } else if (what == "channel") {
        int index, colour, off, decimals;
        std::string unit, tag;
        in >> index >> colour >> off >> decimals >> unit >> tag;
        STLogChannelInfo c;
        ASSERT_EQ(file.GetChannelSetting(index, c), 0) << index;
        EXPECT_EQ(c.colour, static_cast<COLORREF>(colour));
        EXPECT_EQ(c.offFlag, off);
        EXPECT_EQ(c.decimals, decimals);
        EXPECT_EQ(Hex(c.unit), unit);
        EXPECT_EQ(Hex(c.tag), tag);
      } else if (what == "scan") {
        int index = 0;
        in >> index;
        const int code = Code(in);
        STLogScanInfo s;
        std::vector<double> v(m), mv(n);
        std::vector<uint8_t> st(m), ms(n);
        ASSERT_EQ(file.ReadScan(index, s, v, st, mv, ms), code);
        if (code != 0) continue;
        int bits, eighths, f1, f2, f3;
        int64_t time;
        in >> bits >> time >> eighths >> f1 >> f2 >> f3;
        EXPECT_EQ(s.timerBits, bits);
        EXPECT_EQ(s.time, time);
        EXPECT_EQ(s.eighths, eighths);
        EXPECT_EQ(s.timerFlags[0], f1);
        EXPECT_EQ(s.timerFlags[1], f2);
        EXPECT_EQ(s.timerFlags[2], f3);
        std::string word;
        for (int i = 0; i < m; ++i) {
          in >> word;
          EXPECT_EQ(v[i], std::strtod(word.c_str(), nullptr)) << "channel " << i;
        }
        for (int i = 0; i < m; ++i) EXPECT_EQ(st[i], Code(in)) << "channel " << i;
        for (int j = 0; j < n; ++j) {
          in >> word;
          EXPECT_EQ(mv[j], std::strtod(word.c_str(), nullptr)) << "math channel " << j;
        }
        for (int j = 0; j < n; ++j) EXPECT_EQ(ms[j], Code(in)) << "math channel " << j;
      }
    }
  }

  ZoneScope zone_{kZone};
  static test::TempDir* folder_;
  static bool made_;
};

test::TempDir* TLogPythonFiles::folder_ = nullptr;
bool TLogPythonFiles::made_ = false;

// Values and statuses of every special code, the tags and the "^" of texts, the palette with its
// black indexes 16 and 127, and July records as standard time, the daylight one an hour less.
TEST_F(TLogPythonFiles, ReadsEveryFieldAsPythonWroteIt) { Check("basic"); }

// 30 measurement and 7 math channels: every special code in every position of the decoder's
// blocks, and its last blocks that overlap the ones before.
TEST_F(TLogPythonFiles, EveryCodeInEveryPosition) { Check("wide"); }

// The family byte is not matched with the model pair: 0x78 with 0x20/0x00 is a TLOG file of no
// known model; 0x78 with 0x30/0x80 is the QW100.
TEST_F(TLogPythonFiles, IdentifiesByTheModelPairAlone) {
  Check("unknown_device");
  Check("qw100");
  Check("not_tlog");
  Check("foreign_pair");
}

// A header CRC stored high byte first and a wrong body CRC: damaged, yet every field reads.
TEST_F(TLogPythonFiles, DamagedFilesStillRead) {
  Check("header_crc_swapped");
  Check("body_damaged");
}

// A year of the century 50 fails that record or the header; the tags of a no-tag file are empty.
TEST_F(TLogPythonFiles, YearFiftyAndNoTags) {
  Check("record_year50");
  Check("header_year50");
  Check("no_tags");
}

class TLogBuilt : public ::testing::Test {
 protected:
  std::u16string Write(const std::vector<uint8_t>& bytes, const std::string& name = "f.ktg") {
    const fs::path p = folder_.path() / name;
    EXPECT_TRUE(test::WriteFile(p.c_str(), bytes));
    return Wide(p);
  }
  int Scan(CKtTLogFile& f, int index) {
    STLogScanInfo s;
    std::vector<double> v(f.MeasurementCount()), mv(f.MathCount());
    std::vector<uint8_t> st(f.MeasurementCount()), ms(f.MathCount());
    return f.ReadScan(index, s, v, st, mv, ms);
  }

  ZoneScope zone_{"UTC"};
  test::TempDir folder_;
};

TEST_F(TLogBuilt, SequentialRecordsReadOnWithoutSeeking) {
  const std::u16string path = Write(test::BuildTLogFile(test::SampleTLog(3, 2, 10)));
  CKtTLogFile f;
  ASSERT_EQ(f.Open(path.c_str()), 0);
  const auto a0 = f.FileActivity();
  ASSERT_EQ(Scan(f, 0), 0);  // record 0 after Open: positioned at the data start
  EXPECT_EQ(f.FileActivity().seeks, a0.seeks + 1);
  ASSERT_EQ(Scan(f, 4), 0);
  const auto a4 = f.FileActivity();
  EXPECT_EQ(a4.seeks, a0.seeks + 2);
  ASSERT_EQ(Scan(f, 5), 0);  // 5 after 4 reads on
  EXPECT_EQ(f.FileActivity().seeks, a4.seeks);
  ASSERT_EQ(Scan(f, 6), 0);
  const auto a6 = f.FileActivity();
  ASSERT_EQ(Scan(f, 6), 0);  // the buffered record is not read again
  EXPECT_EQ(f.FileActivity().reads, a6.reads);
  EXPECT_EQ(f.FileActivity().seeks, a6.seeks);
  EXPECT_EQ(f.BufferedRecord(), 6);
  ASSERT_EQ(f.CheckCrc(), 0);
  EXPECT_EQ(f.BufferedRecord(), kTLogNoRecord);
  const auto crc = f.FileActivity();
  ASSERT_EQ(Scan(f, 6), 0);  // after the CRC check the record is sought again
  EXPECT_EQ(f.FileActivity().seeks, crc.seeks + 1);
  // Reading every record in order after that seeks no more.
  const auto all = f.FileActivity();
  for (int i = 7; i < 10; ++i) ASSERT_EQ(Scan(f, i), 0);
  EXPECT_EQ(f.FileActivity().seeks, all.seeks);
  EXPECT_EQ(Scan(f, 10), kTLogReadFailed);
  EXPECT_EQ(Scan(f, -1), kTLogReadFailed);
}

// Every prefix of a small valid file shorter than 98 bytes fails in one of the ways the reader
// names, and none reads past what is there.
TEST_F(TLogBuilt, FilesUnderNinetyEightBytesFailCleanly) {
  test::TLogSpec spec;  // no channels, no records: header and body CRC only
  const std::vector<uint8_t> whole = test::BuildTLogFile(spec);
  ASSERT_EQ(whole.size(), 98u);
  for (size_t size = 0; size <= whole.size(); ++size) {
    SCOPED_TRACE(size);
    const std::u16string path = Write(std::vector<uint8_t>(whole.begin(), whole.begin() + size));
    int code = CKtTLogFile::IsTLogFile(path.c_str());
    CKtTLogFile f;
    if (code == 0) code = f.Open(path.c_str());
    if (code == 0) code = f.CheckCrc();
    if (size == whole.size()) {
      EXPECT_EQ(code, 0);
    } else {
      EXPECT_TRUE(code == kTLogNotTLogFile || code == kTLogReadFailed || code == kTLogDamaged) << std::hex << code;
      EXPECT_EQ(code, size < 7 ? kTLogNotTLogFile : size < 96 ? kTLogReadFailed : kTLogDamaged);
    }
  }
}

// Counts the reader cannot trust are refused at Open, whose tables are then never sized by them.
TEST_F(TLogBuilt, RefusesCountsItCannotHold) {
  struct Case {
    const char* what;
    int m, n, records;
    std::optional<int16_t> countM, countN, countR;
    int expected;
  };
  const Case cases[] = {
      {"30 channels", 30, 1, 2, {}, {}, {}, 0},
      {"31 channels", 31, 1, 2, {}, {}, {}, kTLogReadFailed},
      {"M of 31 over 30 settings", 30, 1, 2, int16_t{31}, {}, {}, kTLogReadFailed},
      {"negative M", 2, 1, 2, int16_t{-1}, {}, {}, kTLogReadFailed},
      {"negative N", 2, 1, 2, {}, int16_t{-1}, {}, kTLogReadFailed},
      {"negative R", 2, 1, 2, {}, {}, int16_t{-1}, kTLogReadFailed},
      {"R past the file", 2, 1, 2, {}, {}, int16_t{3}, kTLogReadFailed},
      {"R of 32767 in a small file", 2, 1, 2, {}, {}, int16_t{32767}, kTLogReadFailed},
      {"N of 32767 in a small file", 2, 1, 2, {}, int16_t{32767}, {}, kTLogReadFailed},
      {"fewer records than the file holds", 2, 1, 3, {}, {}, int16_t{2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TLogSpec spec = test::SampleTLog(c.m, c.n, c.records);
    spec.countM = c.countM;
    spec.countN = c.countN;
    spec.countR = c.countR;
    const std::u16string path = Write(test::BuildTLogFile(spec));
    CKtTLogFile f;
    EXPECT_EQ(f.Open(path.c_str()), c.expected);
    EXPECT_EQ(f.IsOpen(), c.expected == 0);
    if (c.expected != 0) {
      STLogHeaderInfo h;
      EXPECT_EQ(f.GetHeader(h), kTLogNotOpen);
    }
  }
  // A file without its body CRC but with all its records opens; only the damage check fails.
  std::vector<uint8_t> bytes = test::BuildTLogFile(test::SampleTLog(2, 1, 2));
  bytes.resize(bytes.size() - 2);
  CKtTLogFile f;
  ASSERT_EQ(f.Open(Write(bytes).c_str()), 0);
  EXPECT_EQ(Scan(f, 1), 0);
  EXPECT_EQ(f.CheckCrc(), kTLogDamaged);
}

// A file without channels still has records: their timer bits, times and flags read.
TEST_F(TLogBuilt, RecordsWithoutChannels) {
  test::TLogSpec spec = test::SampleTLog(0, 0, 3);
  spec.records[2].timerBits = 0x84;
  spec.records[2].flags = {1, 2, 3};
  CKtTLogFile f;
  ASSERT_EQ(f.Open(Write(test::BuildTLogFile(spec)).c_str()), 0);
  EXPECT_EQ(f.RecordSize(), 12);
  STLogScanInfo s;
  for (bool checked : {false, true}) {
    if (checked) {
      ASSERT_EQ(f.CheckCrc(), 0);
    }
    ASSERT_EQ(f.ReadScan(2, s, {}, {}, {}, {}), 0);
    EXPECT_EQ(s.timerBits, 0x84);
    EXPECT_EQ(s.timerFlags[2], 3);
    EXPECT_EQ(s.eighths, 2);
  }
}

TEST_F(TLogBuilt, DatesOutOfRangeFailTheirRecord) {
  struct Case {
    test::TLogTime time;
    int expected;
    int64_t seconds;  // UTC
  };
  const Case cases[] = {
      {test::TLogTimeOf(24, 4, 31, 0, 0, 0), 0, 1714521600},  // 31 April is 1 May
      {test::TLogTimeOf(80, 1, 1, 0, 0, 0), 0, 315532800},
      {test::TLogTimeOf(37, 1, 1, 0, 0, 0), 0, 2114380800},
      {test::TLogTimeOf(-1, 1, 1, 0, 0, 0), 0, 915148800},  // a negative byte: 1999
      {test::TLogTimeOf(24, 1, 1, 0, 0, 0, 0, 1), 0, 1704067200 - 3600},
      {test::TLogTimeOf(38, 1, 1, 0, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(79, 1, 1, 0, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(-31, 1, 1, 0, 0, 0), kTLogBadTime, 0},  // 1969
      {test::TLogTimeOf(24, 0, 1, 0, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 13, 1, 0, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 1, 0, 0, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 1, 32, 0, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 1, 1, 24, 0, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 1, 1, 0, 60, 0), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 1, 1, 0, 0, 60), kTLogBadTime, 0},
      {test::TLogTimeOf(24, 1, 1, 0, -1, 0), kTLogBadTime, 0},
  };
  test::TLogSpec spec = test::SampleTLog(1, 0, 0);
  for (const Case& c : cases) spec.records.push_back({0x01, c.time, {}, {1}, {}});
  CKtTLogFile f;
  ASSERT_EQ(f.Open(Write(test::BuildTLogFile(spec)).c_str()), 0);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    STLogScanInfo s;
    double v;
    uint8_t st;
    ASSERT_EQ(f.ReadScan(static_cast<int>(k), s, {&v, 1}, {&st, 1}, {}, {}), cases[k].expected);
    if (cases[k].expected == 0) {
      EXPECT_EQ(s.time, cases[k].seconds);
    }
    // Each record again on its own, so that no conversion leans on the one before.
    int64_t alone = 0;
    EXPECT_EQ(CKtTLogFile::DecodeTime(cases[k].time.data(), alone), cases[k].expected);
    if (cases[k].expected == 0) {
      EXPECT_EQ(alone, cases[k].seconds);
    }
  }
}

TEST_F(TLogBuilt, ClosedFilesAndBadArguments) {
  CKtTLogFile f;
  STLogHeaderInfo h;
  STLogChannelInfo c;
  EXPECT_EQ(f.CheckCrc(), kTLogNotOpen);
  EXPECT_EQ(f.GetHeader(h), kTLogNotOpen);
  EXPECT_EQ(f.GetChannelSetting(0, c), kTLogNotOpen);
  EXPECT_EQ(Scan(f, 0), kTLogNotOpen);
  const std::u16string missing = Wide(folder_.path() / "missing.ktg");
  EXPECT_EQ(CKtTLogFile::IsTLogFile(missing.c_str()), kTLogCannotOpen);
  EXPECT_EQ(f.Open(missing.c_str()), kTLogCannotOpen);

  ASSERT_EQ(f.Open(Write(test::BuildTLogFile(test::SampleTLog(2, 1, 3))).c_str()), 0);
  for (int channel : {-1, 2, 29, 31, 100}) EXPECT_EQ(f.GetChannelSetting(channel, c), kTLogBadArgument) << channel;
  EXPECT_EQ(f.GetChannelSetting(30, c), 0);
  STLogScanInfo s;
  double v[2];
  uint8_t st[2];
  EXPECT_EQ(f.ReadScan(0, s, {v, 1}, {st, 2}, {v, 1}, {st, 1}), kTLogBadArgument);
  EXPECT_EQ(f.ReadScan(0, s, {v, 2}, {st, 2}, {v, 1}, {st, 1}), 0);
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.GetHeader(h), kTLogNotOpen);
}

// Every model pair of the identification table with both family bytes, and their neighbours.
TEST(TLogTables, Identification) {
  const std::vector<std::pair<uint8_t, uint8_t>> pairs = {
      {0x20, 0x00}, {0x20, 0x01}, {0x21, 0x10}, {0x21, 0x11}, {0x30, 0x20}, {0x30, 0x21}, {0x30, 0x80},
      {0x40, 0x30}, {0x40, 0x31}, {0x50, 0x40}, {0x70, 0x20}, {0x70, 0x21}};
  auto header = [](uint8_t family, uint8_t group, uint8_t model, uint8_t type = 2) {
    return std::vector<uint8_t>{family, group, 'Q', 'K', 0x55, model, type, 0x66};
  };
  for (uint8_t family : {uint8_t{0x75}, uint8_t{0x78}}) {
    for (auto [group, model] : pairs) {
      SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(model));
      EXPECT_EQ(CKtTLogFile::IsTLogHeader(header(family, group, model)), 0);
      EXPECT_EQ(CKtTLogFile::IsTLogHeader(header(family, group, model, 3)), kTLogNotTLogFile);
      EXPECT_EQ(CKtTLogFile::IsTLogHeader(header(0x76, group, model)), kTLogNotTLogFile);
    }
  }
  for (auto [group, model] : std::vector<std::pair<uint8_t, uint8_t>>{
           {0x20, 0x02}, {0x21, 0x00}, {0x30, 0x22}, {0x30, 0x81}, {0x40, 0x32}, {0x50, 0x41}, {0x70, 0x80}, {0x60, 0x20}}) {
    EXPECT_EQ(CKtTLogFile::IsTLogHeader(header(0x75, group, model)), kTLogNotTLogFile) << int{group} << "/" << int{model};
  }
  std::vector<uint8_t> bad = header(0x75, 0x20, 0x00);
  bad[3] = 'Q';
  EXPECT_EQ(CKtTLogFile::IsTLogHeader(bad), kTLogNotTLogFile);
  // Fewer than eight bytes are judged with zeros for the rest: byte 6 then is no file type 2.
  const std::vector<uint8_t> good = header(0x75, 0x20, 0x00);
  EXPECT_EQ(CKtTLogFile::IsTLogHeader(std::span(good).first(6)), kTLogNotTLogFile);
  EXPECT_EQ(CKtTLogFile::IsTLogHeader(std::span(good).first(7)), 0);
}

TEST(TLogTables, ModelsAndPalette) {
  EXPECT_EQ(TLogModelStringId(0x757021), 1257);
  EXPECT_EQ(TLogModelName(0x757021), u"PL2000");
  EXPECT_EQ(TLogModelStringId(0x782000), 2122);
  EXPECT_EQ(TLogModelName(0x782000), u"Unknown");
  EXPECT_EQ(TLogPaletteColour(15), RGB(128, 0, 128));
  EXPECT_EQ(TLogPaletteColour(16), RGB(0, 0, 0));
  EXPECT_EQ(TLogPaletteColour(127), RGB(0, 0, 0));
}

}  // namespace
}  // namespace ost
