// Reads arbitrary bytes as a TLOG file: identified, opened, checked for damage, its header and
// every channel setting asked for, its records read in order, backwards and again; and the same
// bytes read as a TLOG settings file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tlog/KtTLogFile.h"
#include "tlog/KtTLogSettingsFile.h"
#include "tests/support/FuzzInputFile.h"

namespace {

using namespace ost;

class Document : public ITLogSettingsDocument {
 public:
  STLogSettings FillSettingsBody() const override { return values; }
  void ApplySettings(const STLogSettings& s) override { values = s; }
  STLogSettings values;
};

void Scan(CKtTLogFile& file, int index) {
  STLogScanInfo scan;
  std::vector<double> values(static_cast<size_t>(file.MeasurementCount())), math(static_cast<size_t>(file.MathCount()));
  std::vector<uint8_t> status(values.size()), mathStatus(math.size());
  file.ReadScan(index, scan, values, status, math, mathStatus);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::FuzzInputFile input("fuzz_tlog");
  Document document;
  CKtTLogSettingsFile::ReadBytes(std::span<const uint8_t>(data, size), document);
  CKtTLogFile::IsTLogHeader(std::span<const uint8_t>(data, size));
  if (!input.Write(data, size)) return 0;
  CKtTLogFile::IsTLogFile(input.Wide());
  CKtTLogFile file;
  if (file.Open(input.Wide()) != kTLogDone) return 0;
  STLogHeaderInfo header;
  file.GetHeader(header);
  for (int channel = -1; channel < kTLogMathChannelBase + file.MathCount() + 1 && channel < 200; ++channel) {
    STLogChannelInfo setting;
    file.GetChannelSetting(channel, setting);
  }
  const int records = std::min(file.RecordCount(), 200);
  for (int i = -1; i <= records; ++i) Scan(file, i);
  file.CheckCrc();
  for (int i = records; i >= 0; --i) Scan(file, i);
  Scan(file, 0);
  Scan(file, 0);
  Scan(file, file.RecordCount() - 1);
  return 0;
}
