// Fixtures of the runner's tests and benchmark: a builder-made NKT data file T1.tsd of one
// channel in group 1 sampled every second, a Convert task's settings record and task files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "tests/support/NktFileBuilder.h"
#include "zezadurar/AutoPrintSettings.h"
#include "zezadurar/TaskFile.h"

namespace ost::test {

// 2024-01-01 00:00:00 UTC.
inline constexpr int64_t kFixtureStart = 1704067200;

inline SNKTTime FixtureTime(int64_t seconds, int32_t ms = 0) {
  SNKTTime t;
  t.seconds = seconds;
  t.milliseconds = ms;
  return t;
}

// `scans` samples one second apart from `start`; an alarm at the third sample when asked.
inline NktFileSpec T1Spec(int scans, const std::string& serial = "S1", const std::string& model = "TQ20",
                          bool alarm = true, int64_t start = kFixtureStart) {
  NktFileSpec s;
  s.big = false;
  s.model = model;
  s.serial = serial;
  s.bias = 0;
  NktChannelSpec c;
  c.key = {1, 1};
  c.format = 2;
  c.decimals = 1;
  c.unit = "degC";
  c.comment = "Inlet";
  c.tag = "TI-1";
  c.disp.version2 = true;
  c.disp.displayFlag = 1;
  c.disp.span1 = -1000;
  c.disp.span2 = 1500;
  c.disp.zoneEnd = 100;
  s.channels = {c};
  NktGroupSpec g;
  g.info.number = 1;
  g.info.name = "Main";
  g.info.on = {1, 0, 0, 0};
  g.places = {{1, 1}};
  s.groups = std::vector<NktGroupSpec>{g};
  s.data.kind = 0;
  s.data.interval = 1000;
  s.data.scans = scans;
  s.data.firstTime = FixtureTime(start);
  s.data.lastTime = FixtureTime(start + scans - 1);
  s.data.firstNumber = 0;
  if (alarm) {
    AlarmRecordSpec a;
    a.time = FixtureTime(start + 2);
    a.positions[0].dataKind = 1;
    a.positions[0].dataNumber = 2;
    a.positions[1].dataKind = 2;
    a.positions[1].dataNumber = 0;
    a.key = {1, 1};
    a.number = 1;
    a.state = 1;
    a.type = 1;
    s.alarms = std::vector<AlarmRecordSpec>{a};
  }
  return s;
}

// False when the file cannot be written whole.
inline bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// A Convert task of data and alarms to Excel, whole range, groups 1 to 1.
inline SAPTaskSetting ConvertRecord(const std::filesystem::path& outputFolder) {
  SAPTaskSetting r{};
  SetTaskSettingDefaults(r, 0);
  r.TaskOn = 1;
  r.TaskType = kTaskTypeConvert;
  r.RangeAll = 1;
  r.ConvertData = 1 | 2;
  r.OutputFormat = 0;
  r.ConvertGroupFrom = 1;
  r.ConvertGroupTo = 1;
  r.ConvertStep = 1;
  r.SerialNoPrefix = 0;
  SetFieldText(r.OutputFolder, Utf8ToUtf16(outputFolder.string()));
  return r;
}

// A PDF Output task of the alarm list, whole range, A4 landscape in colour, separate files.
inline SAPTaskSetting PdfRecord(const std::filesystem::path& outputFolder) {
  SAPTaskSetting r{};
  SetTaskSettingDefaults(r, 0);
  r.TaskOn = 1;
  r.TaskType = kTaskTypePdf;
  r.RangeAll = 1;
  r.PrintTypes = 0x10000;
  r.PaperSize = 9;
  r.Orientation = 2;
  r.ColorPrint = 1;
  r.PageCombination = 0;
  r.SerialNoPrefix = 0;
  r.PrintGroups[0] = 1;
  SetFieldText(r.OutputFolder, Utf8ToUtf16(outputFolder.string()));
  return r;
}

inline std::vector<uint8_t> TaskFileBytes(const SAPTaskSetting& record, const std::vector<std::string>& paths,
                                          uint32_t language = 0x0409) {
  std::vector<STaskFileItem> items;
  for (const std::string& p : paths) {
    STaskFileItem item;
    item.path = CString(Utf8ToUtf16(p));
    items.push_back(item);
  }
  return ComposeTaskFile(language, record, items);
}

}  // namespace ost::test
