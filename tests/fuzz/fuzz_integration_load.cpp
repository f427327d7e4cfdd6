// Reads arbitrary bytes as the source files of the integration: written into a folder as a
// report file (".tre") and, in another, as an integration report file (".tri"), each folder
// loaded by the integration document as the open conditions name it, and every day, week,
// month and year it holds asked for its table.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/params/SummationOpenCond.h"
#include "integration/data/SummationCalendar.h"
#include "integration/data/SummationDoc.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/SummationFolderBuilder.h"

namespace {

// The two folders, made once in the temporary folder and removed when the process ends.
class Folders {
 public:
  Folders() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/integration_load_XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    base_ = pattern;
    std::filesystem::create_directory(base_ + "/report");
    std::filesystem::create_directory(base_ + "/tri");
  }
  ~Folders() {
    std::error_code error;
    if (!base_.empty()) std::filesystem::remove_all(base_, error);
  }
  std::string Report() const { return base_ + "/report"; }
  std::string Tri() const { return base_ + "/tri"; }
  bool ok() const { return !base_.empty(); }

 private:
  std::string base_;
};

void LoadFolder(const std::string& folder) {
  using namespace ost;
  CSummationOpenCondManager& conditions = GetSummationOpenCondManager();
  conditions.SetFolder(CString(Utf8ToUtf16(folder)).c_str());
  conditions.SetDataFilePath(u"");
  conditions.SetTimeRangeFlag(0);
  CGSummationDoc doc(nullptr, 0, nullptr);
  if (!doc.Load(u"")) return;
  const CGSummationData& data = doc.GetData();
  for (int group = -1; group <= data.GetGroupCount(); ++group) {
    for (const SSummationDayEntry& day : data.Days()) {
      int y = 0, m = 0, d = 0;
      SplitSummationDate(SummationDateString(day.date), y, m, d);
      SSummationDailyTable daily;
      data.GetDailyTable(group, y, m, d, daily);
      SSummationWeeklyTable weekly;
      data.GetWeeklyTable(group, y, m, d, weekly);
    }
    for (const SSummationMonthEntry& month : data.Months()) {
      int y = 0, m = 0, d = 0;
      SplitSummationDate(SummationDateString(month.date), y, m, d);
      SSummationMonthlyTable monthly;
      data.GetMonthlyTable(group, y, m, monthly);
      SSummationYearlyTable yearly;
      data.GetYearlyTable(group, y, yearly);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  static Folders folders;
  if (!folders.ok()) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  const std::string report =
      folders.Report() + "/" + test::SummationNarrow(test::SummationReportName(u"ABC123", u"XYZ", 2021, 3, 5, 1, 0, 0));
  const std::string tri = folders.Tri() + "/" + test::SummationNarrow(test::SummationTriName(u"XYZ", 2021, 3, 5, 1, 0, 0));
  if (!test::WriteFile(report.c_str(), bytes) || !test::WriteFile(tri.c_str(), bytes)) return 0;
  LoadFolder(folders.Report());
  LoadFolder(folders.Tri());
  return 0;
}
