// The detail dump of operation-log entries: the examples of each kind as a table, the bounds of
// text fields, and every code of the table against an independent decoder in Python over
// seeded random detail areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fileaccess/opelog/DetailRecords.h"
#include "platform/TextCodec.h"
#include "tests/support/DetailAreas.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using Area = std::array<uint8_t, kDetailAreaSize>;

// The bytes to lay into a detail area from offset at on. MakeArea applies a list of them in order,
// so where two patches overlap the later one wins.
struct Patch {
  size_t at;
  std::vector<uint8_t> bytes;
};

// Starts from an area of zeros, so a byte no patch names reads as 0 and a text shorter than its
// field ends at the next zero. The copy checks no bounds: each patch must satisfy at +
// bytes.size() <= kDetailAreaSize.
Area MakeArea(const std::vector<Patch>& patches) {
  Area a{};
  for (const Patch& p : patches) std::copy(p.bytes.begin(), p.bytes.end(), a.begin() + static_cast<long>(p.at));
  return a;
}

// Low byte first whatever the host's own order, so the areas are the same on every machine:
// Le16(0x81) gives 81 00.
std::vector<uint8_t> Le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
// Four bytes, lowest first. Le32(1 | (5u << 16)) gives 01 00 05 00, which places two 16-bit values
// side by side in one patch.
std::vector<uint8_t> Le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
// Adds no terminator. That lets a text fill its field completely, as the 16 bytes at offset 3 do
// in the constant example, where the next text starts at 19.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::string> Lines(uint32_t code, const Area& a, int count) {
  std::vector<std::string> lines;
  DetailLineFormatter f = FindDetailFormatter(code);
  std::string out = "stale";
  for (int i = 0; i < count; ++i) {
    f(out, DetailArea(a), i);
    lines.push_back(out);
  }
  return lines;
}

// One record and the text it must give. An empty string in lines is a line that exists but shows
// nothing and still counts; an empty list is a record whose kind has a formatter but whose bytes
// yield no line at all.
struct Example {
  const char* what;
  uint32_t code;
  std::vector<Patch> area;
  std::vector<std::string> lines;  // every line of the record; its size is the count
};

// Checks each record in three ways: the line count, the text of every line, and an empty result
// for indexes outside the record.
TEST(DetailRecords, ExamplesOfTheKinds) {
  const std::string kAll = "All";
  // A channel has its kind in the low 16 bits and its number in the high 16: Le32(2 | (5u << 16))
  // reads as CHA005, and all zeros read as All, while kind 0 with number 7 is still CH0007. Four
  // digits are a minimum, so 65535 is printed whole. Unset change bits act in two ways: a section
  // change keeps its eight lines and leaves the unchanged ones blank, while a schedule drops them
  // and moves the later lines up.
  const std::vector<Example> examples = {
      {"error number", MakeDetailCode(0, 0, 11), {{0, Le32(257)}}, {"SNKTOpeDetailError::errNo\t257"}},
      {"error number of all ones", 0x0B0000, {{0, {0xFF, 0xFF, 0xFF, 0xFF}}}, {"SNKTOpeDetailError::errNo\t-1"}},
      {"all channels", 0x8E0301, {}, {"SNKTOpeDetailCtrlSingleMathReset::chId\tAll"}},
      {"channel of kind 1", 0x8E0301, {{0, Le32(1 | (5u << 16))}}, {"SNKTOpeDetailCtrlSingleMathReset::chId\tCH0005"}},
      {"channel of kind 2", 0x8E0301, {{0, Le32(2 | (5u << 16))}}, {"SNKTOpeDetailCtrlSingleMathReset::chId\tCHA005"}},
      {"channel of kind 3", 0x8E0301, {{0, Le32(3 | (12u << 16))}}, {"SNKTOpeDetailCtrlSingleMathReset::chId\tCHC012"}},
      {"channel of kind 0", 0x8E0301, {{0, Le32(7u << 16)}}, {"SNKTOpeDetailCtrlSingleMathReset::chId\tCH0007"}},
      {"channel number above 9999",
       0x8E0301,
       {{0, Le32(0xFFFF0004u)}},
       {"SNKTOpeDetailCtrlSingleMathReset::chId\tCH65535"}},
      {"alarm pause of all groups", 0x8F0301, {}, {"SNKTOpeDetailCtrlAlarmPause::cntNo\tAll"}},
      {"alarm pause of group 4", 0x900301, {{0, {4}}}, {"SNKTOpeDetailCtrlAlarmPause::cntNo\t4"}},
      {"counter 0 and the empty second line", 0x8B0301, {}, {"SNKTOpeDetailCtrlTCount::cntNo\t0", ""}},
      {"recipient of all ones", 0x370302, {{0, {0xFF}}}, {"SNKTOpeDetailAddressChange::snd\t-1"}},
      {"alarm data, mask 0x05",
       0x320302,
       {{0, Le32(1 | (3u << 16))}, {4, {2}}, {5, {0x05}}, {6, {0xFF, 0x00}}, {10, Bytes("1.5")}, {21, Bytes("2.5")}},
       {"SNKTOpeDetailAlarmData::chId\tCH0003", "SNKTOpeDetailAlarmData::level\t2",
        "SNKTOpeDetailAlarmData::onOff\t255\t>\t0", "SNKTOpeDetailAlarmData::val\t1.5\t>\t2.5"}},
      {"alarm data, mask 0x80",
       0x320302,
       {{5, {0x80}}},
       {"SNKTOpeDetailAlarmData::chId\tAll", "SNKTOpeDetailAlarmData::level\t0"}},
      {"section change, mask 0x02",
       0x8A0302,
       {{2, {0x02}}, {5, Bytes("CH0001")}, {16, Bytes("CH0002")}},
       {"", "SNKTOpeDetailChgSection::chNo\tCH0001\t>\tCH0002", "", "", "", "", "", ""}},
      {"correction mode of unit 0, nothing changed",
       0x740302,
       {{0, Le32(1 | (9u << 16))}, {11, Bytes("S1")}},
       {"", "", "", "SNKTOpeDetailWDataChange::chId\tCH0009", "", ""}},
      {"correction mode of unit 2",
       0x740302,
       {{4, {2, 1, 0x02}}, {9, {3, 4}}, {11, Bytes("S1")}},
       {"SNKTOpeDetailWDataChange::unitNo\t2", "SNKTOpeDetailWDataChange::serial\tS1",
        "SNKTOpeDetailWDataChange::dataKind\t1", "SNKTOpeDetailWDataChange::chId\tAll", "",
        "SNKTOpeDetailWDataChange::pnt\t3\t>\t4"}},
      {"handwritten message, not appended",
       0x120301,
       {{19, {2}}},
       {"SNKTOpeDetailMessage::isMsgAppend\t0", "SNKTOpeDetailMessage::msgKind\t2"}},
      {"appended message",
       0x120301,
       {{0, {0x00, 0xF1, 0x53, 0x65, 0, 0, 0, 0}}, {8, Le32(250)}, {12, Le32(1000)}, {16, Le16(7)}, {18, {1, 1}}},
       {"SNKTOpeDetailMessage::time\t1700000000:250:1000", "SNKTOpeDetailMessage::msgNo\t7",
        "SNKTOpeDetailMessage::isMsgAppend\t1", "SNKTOpeDetailMessage::msgKind\t1"}},
      {"message before 1970",
       0x120301,
       {{0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, {18, {1, 2}}},
       {"SNKTOpeDetailMessage::time\t-1:0:0", "SNKTOpeDetailMessage::isMsgAppend\t1",
        "SNKTOpeDetailMessage::msgKind\t2"}},
      {"message of kind 3", 0x120301, {{19, {3}}}, {}},
      {"settings load of kind 1",
       0x2B0302,
       {{0, Le16(65535)}, {2, {1}}, {8, Le16(2)}},
       {"SNKTOpeDetailConfLoad::saveKind\t1", "SNKTOpeDetailConfLoad::paramKind\t65535/2"}},
      {"settings load of kind 3",
       0x2B0302,
       {{2, {3, 0xFE, 1}}},
       {"SNKTOpeDetailConfLoad::saveKind\t3", "SNKTOpeDetailConfLoad::repKind\t-2",
        "SNKTOpeDetailConfLoad::repFileKind\t1"}},
      {"settings load of kind 6", 0x2B0302, {{2, {6}}}, {}},
      {"settings save of kind 4",
       0x2A0302,
       {{0, {4}}, {4, {200}}},
       {"SNKTOpeDetailConfSave::saveKind\t4", "SNKTOpeDetailConfSave::customNo\t200"}},
      {"schedule due date",
       0x4E0302,
       {{0, Le16(3)}, {2, Le16(2020)}, {4, Le16(2021)}, {6, {1, 2, 3, 4, 0x02}}},
       {"SNKTOpeDetailSetSchedule::scNo\t3", "SNKTOpeDetailSetSchedule::YMD\t2020/1/3\t>\t2021/2/4"}},
      {"schedule title and buzzer",
       0x4E0302,
       {{10, {0x50}}, {18, {0, 1}}, {22, Bytes("Calibrate")}},
       {"SNKTOpeDetailSetSchedule::scNo\t0", "SNKTOpeDetailSetSchedule::title\tCalibrate",
        "SNKTOpeDetailSetSchedule::buzzer\t0\t>\t1"}},
      {"missing data of a unit, error",
       0x7D0300,
       {{0, Le32(12)}, {4, Le16(5)}, {6, Bytes("f.dat")}, {46, {3}}},
       {"SNKTOpeDetailWUnitLack::errorNo\t12", "", "", "SNKTOpeDetailWUnitLack::unitNo\t3"}},
      {"missing data of a unit, end",
       0x7C0300,
       {{0, Le32(12)}, {4, Le16(5)}, {6, Bytes("f.dat")}, {46, {3}}},
       {"", "SNKTOpeDetailWUnitLack::dataNum\t5", "SNKTOpeDetailWUnitLack::fileName\tf.dat",
        "SNKTOpeDetailWUnitLack::unitNo\t3"}},
      {"constant of 16 unterminated bytes",
       0x720302,
       {{0, Le16(4)}, {3, Bytes("0123456789ABCDEF")}, {19, Bytes("1.0")}},
       {"SNKTOpeDetailCtrlConst::constNo\t4", "SNKTOpeDetailCtrlConst::value\t0123456789ABCDEF\t>\t1.0"}},
      {"initialize groups and exceptions",
       0x300302,
       {{0, Le16(0x81)}, {2, Le16(6)}},
       {"SNKTOpeDetailInitialize::initKind\t129/6"}},
      {"module calibration in line order",
       0x3C6400,
       {{0, Le32(86400)}, {4, {1, 2}}, {6, Bytes("op")}},
       {"SNKTOpeDetailModuleCalib::unitNo\t1", "SNKTOpeDetailModuleCalib::slotNo\t2",
        "SNKTOpeDetailModuleCalib::date\t86400", "SNKTOpeDetailModuleCalib::userName\top"}},
      {"wireless device change",
       0x770300,
       {{0, {4}}, {1, Bytes("OLD")}, {17, Bytes("NEW")}},
       {"SNKTOpeDetailWDeviceChange::unitNo\t4", "SNKTOpeDetailWDeviceChange::serial\tOLD\t>\tNEW"}},
      {"folder change",
       0x360302,
       {{0, Bytes("/a")}, {24, Bytes("/b")}},
       {"SNKTOpeDetailFolderChange::chgFolder\t/a\t>\t/b"}},
      {"retransmission of all outputs",
       0x510301,
       {{4, {0}}, {5, Bytes("10.0")}},
       {"SNKTOpeDetailAOTransOutput::type\t0", "SNKTOpeDetailAOTransOutput::val\t10.0"}},
      {"retransmission of another type", 0x510301, {{4, {2}}}, {}},
      {"multi-batch number", 0x4C0301, {{0, {0x02}}, {3, {1, 4}}}, {"SNKTOpeDetailMultiBatch::batNum\t1\t>\t4"}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.what);
    const Area a = MakeArea(e.area);
    // Blank lines are part of the count, so the section change with a single visible line still
    // expects 8.
    EXPECT_EQ(GetDetailLineCount(e.code, DetailArea(a)), static_cast<int32_t>(e.lines.size()));
    // Has to come before Lines and the loop below, which both call the pointer directly. ASSERT
    // ends the whole test here, where EXPECT would go on to call a null pointer.
    ASSERT_NE(FindDetailFormatter(e.code), nullptr);
    EXPECT_EQ(Lines(e.code, a, static_cast<int>(e.lines.size())), e.lines);
    std::string out = "stale";
    // One before the first line, the first past the last, and far beyond. For a record without
    // lines the middle value is 0, so even its first index has to give nothing. The output must be
    // cleared and not merely left alone, since it holds "stale" at the start.
    for (int beyond : {-1, static_cast<int>(e.lines.size()), 1000}) {
      FindDetailFormatter(e.code)(out, DetailArea(a), beyond);
      EXPECT_EQ(out, "") << beyond;
    }
  }
}

TEST(DetailRecords, CodesWithoutDetailText) {
  Area a;
  // No byte is zero, so a count of 0 has to come from the code itself and not from an area that
  // looks empty.
  a.fill(0x31);
  // Both lookups have to agree on such a code: a count of 0 and a null formatter. Callers can
  // therefore test the pointer, as the comparison with the decoder does further down.
  for (uint32_t code : {0x000200u, 0x130301u, 0x420302u, MakeDetailCode(1, 3, 255), 0u, 0xFFFFFFFFu}) {
    EXPECT_EQ(GetDetailLineCount(code, DetailArea(a)), 0) << std::hex << code;
    EXPECT_EQ(FindDetailFormatter(code), nullptr) << std::hex << code;
  }
}

// Pins the size of the table and the layout of a code. Adding a row, or giving a row a formatter,
// means changing the fixed numbers here as well.
TEST(DetailRecords, TheTableAndTheCodeParts) {
  const auto table = DetailKindTable();
  EXPECT_EQ(table.size(), 108u);
  // A set drops repeats, so its size equals that of the table just when no code occurs twice.
  std::set<uint32_t> codes;
  size_t withText = 0;
  for (const SDetailKindRow& row : table) {
    codes.insert(row.code);
    if (row.formatter) ++withText;
    // A row has lines exactly when it has a formatter. This is about the row and not about one
    // record: a message has a formatter and so a nonzero value here, yet a message of kind 3
    // yields no line.
    EXPECT_EQ(row.lines == 0, row.formatter == nullptr) << std::hex << row.code;
  }
  EXPECT_EQ(codes.size(), table.size());
  // With 108 rows in all, this leaves 39 that are in the table without any text.
  EXPECT_EQ(withText, 69u);
  EXPECT_EQ(MakeDetailCode(1, 3, 18), 0x120301u);
  // The first argument is the lowest byte, the second the next, and the third starts at bit 16.
  // 301 is 0x12D and needs more than eight bits, so this case shows that the number is not cut to
  // a byte: 0x012D0301.
  EXPECT_EQ(MakeDetailCode(1, 3, 301), 0x012D0301u);
  EXPECT_EQ(DetailCodeX(0x012D0301u), 1);
  EXPECT_EQ(DetailCodeY(0x012D0301u), 3);
  EXPECT_EQ(DetailCodeN(0x012D0301u), 301);
}

// Text fields stop at their width and at the end of the area; a UTF-8 sequence cut by the width
// widens to U+FFFD.
TEST(DetailRecords, TextsStayInsideTheirFields) {
  Area full;
  // Without a zero byte anywhere, only the width of the field or the end of the area can stop a
  // text.
  full.fill('x');
  std::string out;
  FindDetailFormatter(0x7A0302)(out, DetailArea(full), 0);
  EXPECT_EQ(out, "SNKTOpeDetailSetComment::comment\t" + std::string(96, 'x'));
  FindDetailFormatter(0x790302)(out, DetailArea(full), 0);
  EXPECT_EQ(out, "SNKTOpeDetailSetDiff::fileName1\t" + std::string(40, 'x'));
  FindDetailFormatter(0x110301)(out, DetailArea(full), 2);
  EXPECT_EQ(out, "SNKTOpeDetailAlarmAck::comment\t" + std::string(80, 'x'));

  Area cut{};
  // Bytes 0 to 38 are plain letters, which leaves byte 39, the last of the 40-byte field, for the
  // lead byte of the cut sequence.
  std::fill(cut.begin(), cut.begin() + 39, 'a');
  cut[39] = 0xC3;  // the first byte of a two-byte sequence, its second byte beyond the field
  cut[40] = 'b';
  FindDetailFormatter(0x790302)(out, DetailArea(cut), 0);
  // Compared as UTF-16, where the cut sequence must appear as exactly one U+FFFD after the 39
  // letters. The 'b' at byte 40 must not be drawn into it.
  EXPECT_EQ(Utf8ToUtf16(out), u"SNKTOpeDetailSetDiff::fileName1\t" + std::u16string(39, u'a') + u"\uFFFD");
  // The second name begins right at byte 40, so it gets the 'b' whole and ends at the zero in byte
  // 41.
  FindDetailFormatter(0x790302)(out, DetailArea(cut), 1);
  EXPECT_EQ(out, "SNKTOpeDetailSetDiff::fileName2\tb");
}

TEST(DetailRecords, BuildingBlocks) {
  std::string out;
  // The low byte is the value before and the high byte the value after, so 0x00FF reads as 255
  // changed to 0.
  FormatU8Change(out, 0x00FF);
  EXPECT_EQ(out, "255\t>\t0");
  out.clear();
  // The same order in 16-bit halves: the low half 0xFFFF is the old value, the high half 2 the new
  // one.
  FormatU16Change(out, 0x0002FFFFu);
  EXPECT_EQ(out, "65535\t>\t2");
  out.clear();
  // The two ways a text ends: the first stops at its zero, so 'z' is not shown, and the second has
  // no zero and stops at its size of one byte.
  const uint8_t before[] = {'a', 'b', 0, 'z'}, after[] = {'c'};
  FormatTextChange(out, before, after);
  EXPECT_EQ(out, "ab\t>\tc");
  const Area a = MakeArea({{6, {9, 10, 11, 12}}, {10, {0x08}}, {11, {3}}});
  // Bit 0x08 of byte 10 turns this field on and byte 11 holds its value, 3. The values in bytes 6
  // to 9 belong to the date, whose bit 0x02 is off. The string is not cleared beforehand, so the
  // function must replace the text left by the previous call.
  FormatSetScheduleField(out, 5, DetailArea(a));
  EXPECT_EQ(out, "SNKTOpeDetailSetSchedule::content\t3");
  FormatSetScheduleField(out, 8, DetailArea(a));
  EXPECT_EQ(out, "");
}

// Two lowercase digits a byte, which keeps tabs, spaces and non-ASCII text inside one word of a
// row. The loop variable is unsigned because a negative char, such as 0xC3 where char is signed,
// would index before the digits.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

// Writes each code with random areas to a file, lets the Python decoder work out the same answer
// rows from it, and compares them one by one. The script is given only the code and the area
// bytes, so it has to arrive at the line counts by itself too.
TEST(DetailRecords, EveryCodeAgreesWithAnIndependentDecoder) {
  const char* source = std::getenv("OST_TEST_SOURCE_DIR");
  // Without the variable the test fails instead of being skipped, since the script cannot be
  // found.
  ASSERT_NE(source, nullptr);
  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<uint32_t> codes;
  for (const SDetailKindRow& row : DetailKindTable()) codes.push_back(row.code);
  // A code without a formatter, so its rows expect a count of 0 followed by nothing but dashes.
  codes.push_back(MakeDetailCode(1, 3, 255));
  // The fixed seed repeats the same areas on each run of a build, so a row that fails can be
  // looked at again.
  std::mt19937 rng(20240519);
  std::vector<std::string> rows, expected;
  for (uint32_t code : codes)
    for (int k = 0; k < 200; ++k) {
      const Area a = test::RandomDetailArea(rng);
      std::ostringstream row;
      row << std::hex << code << ' ' << Hex(std::string_view(reinterpret_cast<const char*>(a.data()), a.size()));
      rows.push_back(row.str());
      // An expected row is the line count and then one word for each index asked, in hex, or "-"
      // for an empty line. The script has to print exactly this form.
      std::string want = std::to_string(GetDetailLineCount(code, DetailArea(a)));
      DetailLineFormatter f = FindDetailFormatter(code);
      std::string out;
      // Thirteen indexes, from -1 to 11, so lines outside the record are compared as well as those
      // in it.
      for (int line = -1; line < 12; ++line) {
        out.clear();
        if (f) f(out, DetailArea(a), line);
        want += ' ' + (out.empty() ? std::string("-") : Hex(out));
      }
      expected.push_back(want);
    }
  const std::string inputPath = (dir.path() / "areas.txt").string();
  {
    // The inner block closes the stream, which writes out its buffer, before the command below
    // reads the file.
    std::ofstream file(inputPath);
    for (const std::string& row : rows) file << row << '\n';
  }
  const std::string oracle = std::string(source) + "/tests/fileaccess/opelog/detail_oracle.py";
  const test::CommandResult r =
      test::RunCommand("/usr/bin/python3 " + test::ShellQuote(oracle) + " < " + test::ShellQuote(inputPath));
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  std::istringstream got(r.output);
  std::string line;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Running out of output is reported by row. The first difference ends the test, because one
    // fault in a formatter would otherwise repeat over many of its 200 areas.
    ASSERT_TRUE(std::getline(got, line)) << "row " << i;
    ASSERT_EQ(line, expected[i]) << "row " << i << ": " << rows[i];
  }
  // No output may be left over, so the script has answered with exactly one line for each row.
  EXPECT_FALSE(std::getline(got, line));
}

}  // namespace
}  // namespace ost
