// Reads arbitrary bytes as a report text file through the four file-kind readers, the
// header-only reading and the four documents, and asks every part what it holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reports/documents/DemandReportDocument.h"
#include "reports/documents/RMCManualDoc.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/documents/SumBarData.h"
#include "reports/documents/TRIntegrationDocument.h"
#include "tests/support/FuzzInputFile.h"

namespace {

void Walk(const ost::CTSVOperationBlockList& blocks) {
  for (const auto& block : blocks) {
    block->GetHeader().GetTimeRow();
    const ost::CTSVOperationKindDataList& lines = block->GetKindDataList();
    for (ost::TSVPosition pos = lines.GetHeadPosition(); pos;) ost::CTSVRecordList::GetNext(pos)->GetFieldCount();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  static test::FuzzInputFile file("report_text");
  if (!file.Write(data, size)) return 0;
  const CString path(file.Wide());
  {
    CTSVFormatData header;
    CTSVHandlerFile h(path);
    header.ReadHeader(h);
    header.GetTableHeader().GetChRow();
  }
  {
    CTSVFormatTRIData tri;
    CTSVHandlerFile h(path);
    if (tri.Load(h) == 0)
      for (const auto& g : tri.GetDispGroupList())
        for (int i = -1; i <= g->GetChannelCount(); ++i) g->GetChannelId(i), g->GetChannelColor(i);
    Walk(tri.GetOperationBlockList());
  }
  CGRMCReportDocument report(nullptr, 0, nullptr);
  if (report.LoadFile(path)) {
    for (int b = 0; b <= static_cast<int>(report.m_blockKinds.size()); ++b)
      for (int d = 0; d <= report.GetBlockLineCount(b); ++d) report.GetBlockRecord(b, d);
    std::vector<unsigned> kinds;
    report.GetReportKinds(kinds);
    for (CGCore* c = report.GetBarDataContainer()->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* bars = CGCast<CGSumBarData>(c);
      CString text;
      for (int i = 0; bars && i < bars->GetBarCount(); ++i) bars->GetTimeLabel(i, &text), bars->GetDateLabel(i, &text);
    }
  }
  CGRMCManualDoc manual(nullptr, 0, nullptr);
  manual.LoadFile(path);
  CGDemandReportDocument demand(nullptr, 0, nullptr);
  if (demand.LoadFile(path))
    for (int b = 0; b <= static_cast<int>(demand.m_blockTimes.size()); ++b) demand.GetBlockFirstRecord(b);
  CGTRIntegrationDocument integration(nullptr, 0, nullptr);
  integration.LoadFile(path);
  return 0;
}
