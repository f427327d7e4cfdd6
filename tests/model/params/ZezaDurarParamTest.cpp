// The parameters of an unattended job taken from a task settings record that Python's struct
// module writes field by field at the offsets the runner's record has.
#include <gtest/gtest.h>

#include "foundation/ByteView.h"
#include "model/params/ZezaDurarParam.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

// Every field a distinct value; `mode` at byte 66, `rangeAll` at byte 1.
std::string RecordProgram(int mode, int rangeAll) {
  return "import struct, sys\n"
         "b = bytearray(2272)\n"
         "b[0:6] = bytes([1, " +
         std::to_string(rangeAll) +
         ", 1, 3, 1, 7])\n"
         "for i in range(60): b[6 + i] = i % 2\n"
         "b[66] = " +
         std::to_string(mode) +
         "\n"
         "for off, v in [(76, 761), (78, 781), (80, 5), (82, 4), (84, 3), (86, 2), (88, 12),\n"
         "               (90, 6), (92, 24), (94, 8)]:\n"
         "    struct.pack_into('<H', b, off, v)\n"
         "for off, v in [(104, 2), (108, 1), (112, 4), (116, 9), (120, 0x15), (124, 0x26), (128, 1),\n"
         "               (132, 1320), (136, 40), (140, 10), (144, 600), (148, 7), (152, 0x030201),\n"
         "               (156, 0x060504)]:\n"
         "    struct.pack_into('<i', b, off, v)\n"
         "def text(off, units, s):\n"
         "    raw = s.encode('utf-16-le')[:units * 2]\n"
         "    b[off:off + len(raw)] = raw\n"
         "text(160, 256, 'Printer A')\n"
         "text(1416, 260, '/out/folder')\n"
         "text(2000, 136, 'C' * 136)\n"  // fills its field: no terminating zero
         "for i in range(58): b[1936 + i] = 1\n"
         "sys.stdout.buffer.write(b.hex().encode())\n";
}

SZezaDurarParam FromPython(int mode, int rangeAll, std::vector<CString> files = {}) {
  test::TempDir dir;
  const test::CommandResult python = test::RunPython(dir.path().string(), RecordProgram(mode, rangeAll));
  EXPECT_EQ(python.status, 0) << python.output;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < python.output.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(python.output.substr(i, 2), nullptr, 16)));
  }
  EXPECT_EQ(bytes.size(), kTaskSettingSize);
  SAPTaskSetting record;
  ByteReader reader(bytes.data(), bytes.size());
  EXPECT_TRUE(ParseTaskSetting(reader, record));
  return SZezaDurarParam(record, files);
}

TEST(ZezaDurarParam, PrintJobTakesEveryFieldFromItsOffset) {
  const SZezaDurarParam job = FromPython(1, 0, {u"/d/a.nkt", u"/d/b.nkt"});
  EXPECT_TRUE(job.IsPrintMode());
  EXPECT_EQ(job.GetFileCount(), 2);
  EXPECT_EQ(job.GetFileList()[1], CString(u"/d/b.nkt"));
  EXPECT_EQ(job.GetFlag1(), 0);
  EXPECT_EQ(job.GetHideWindow(), 1);
  EXPECT_EQ(job.GetShowLegend(), 1);
  EXPECT_EQ(job.GetFlag5(), 7);
  EXPECT_EQ(job.GetValue76(), 761);
  EXPECT_EQ(job.GetValue78(), 781);
  EXPECT_EQ(job.GetJobYAxisNumber(), 4);
  EXPECT_EQ(job.GetChannelNameMode(), 2);
  EXPECT_EQ(job.GetYAxisZoomMode(), 1);
  EXPECT_EQ(job.GetListItems(), 0x15);
  EXPECT_EQ(job.GetReportItems(), 0x26);
  EXPECT_EQ(job.GetValue132(), 1320);
  EXPECT_EQ(job.GetFlag148(), 1);
  EXPECT_EQ(job.GetValue152(), 0x030201);
  EXPECT_EQ(job.GetValue156(), 0x060504);
  EXPECT_EQ(job.GetTextA(), CString(u"Printer A"));
  EXPECT_EQ(job.GetTextB(), CString(u"/out/folder"));

  // The print settings of the record.
  EXPECT_EQ(job.GetPrintRange(), 2);  // record byte 1 is 0
  EXPECT_EQ(job.GetLineWidth(), 5);
  EXPECT_EQ(job.GetYAxisNumber(), 3);
  EXPECT_EQ(job.GetPageMode(), 2);
  EXPECT_EQ(job.GetGrid(), 12);
  EXPECT_EQ(job.GetSubGrid(), 6);
  EXPECT_EQ(job.GetCircularInterval(), 24);
  EXPECT_EQ(job.GetCircularSubInterval(), 8);
  EXPECT_EQ(job.GetColorMode(), 3);
  EXPECT_EQ(job.GetPrintGroupMode(), 2);
  EXPECT_EQ(job.GetShowFlag(), 1);
  EXPECT_EQ(job.GetFontHeight(), 9);
  EXPECT_EQ(job.GetLegendPosition(), 4);
  EXPECT_EQ(job.GetText(), CString(std::u16string(136, u'C').c_str()));  // bounded by its field
  int count = 0;
  uint8_t groups[kPrintGroupCount];
  job.GetSelectedGroups(count, groups);
  for (int g = 0; g < kPrintGroupCount; ++g) EXPECT_EQ(groups[g], g < 60 ? g % 2 : 0) << g;

  // Every record item is on: items 12, 22 and 60-71 of the job stay off.
  const uint8_t* items = job.GetJobHeaderItems();
  for (int i = 0; i < kPrintHeaderItemCount; ++i) {
    EXPECT_EQ(items[i], i == 12 || i == 22 || i >= 60 ? 0 : 1) << i;
  }
  SPrintParam target;
  job.CopyToPrintParam(target);
  EXPECT_EQ(target.GetHeaderItemFlags()[12], 0);
  EXPECT_EQ(target.GetHeaderItemFlags()[13], 1);
  EXPECT_EQ(target.GetGrid(), 12);
  EXPECT_EQ(target.GetText(), job.GetText());
}

TEST(ZezaDurarParam, ConvertJobFillsTheConvertSettings) {
  const SZezaDurarParam job = FromPython(2, 1);
  EXPECT_FALSE(job.IsPrintMode());
  const SZezaDurarConvertSettings& c = *job.GetConvertSettings();
  EXPECT_EQ(c.timeValue, 600);
  EXPECT_EQ(c.groupFrom, 10);  // the smaller of 40 and 10
  EXPECT_EQ(c.groupTo, 40);
  EXPECT_EQ(c.modeWord, 2);
  EXPECT_EQ(c.limitA, 0x100000);
  EXPECT_EQ(c.limitC, 0x100000);
  EXPECT_EQ(job.GetPrintRange(), SPrintParam().GetPrintRange());  // the print part keeps its defaults
}

TEST(ZezaDurarParam, FileKindsByWholeExtension) {
  const struct {
    const char16_t* path;
    int kind;
  } cases[] = {
      {u"/d/a.WLD", 0}, {u"/d/a.wld", 0}, {u"/d/a.TRE", 1},  {u"/d/a.kam", 2},    {u"/d/a.txt", -1}, {u"/d/a.ts", -1},
      {u"/d/a.k", -1},  {u"/d/a.kb", -1}, {u"/d/a.tsef", 0}, {u"/d.x/noext", -1}, {u"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetZezaDurarFileKind(c.path), c.kind) << CString(c.path).GetLength();
  EXPECT_EQ(GetZezaDurarFileKind(nullptr), -1);
}

}  // namespace
}  // namespace ost
