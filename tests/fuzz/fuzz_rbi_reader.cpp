// Reads arbitrary bytes as a binary report file and walks the report it turns into.
#include <cstddef>
#include <cstdint>
#include <span>

#include "reports/documents/RBIReportReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  CRBIReportReader reader(u"");
  CTSVFormatReportData report;
  if (!reader.ReadBytesInto(std::span<const uint8_t>(data, size), report)) return 0;
  for (const auto& block : report.GetOperationBlockList()) {
    const CTSVOperationKindDataList& lines = block->GetKindDataList();
    for (TSVPosition pos = lines.GetHeadPosition(); pos;) CTSVRecordList::GetNext(pos)->GetFieldCount();
  }
  return 0;
}
