// Reads arbitrary bytes as an older recorder's comma-separated manual-sample file and as its
// report file, through the readers and through the two documents, and asks every entry of the
// trees they build what it holds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "reports/kt/KtManRptDoc.h"
#include "reports/kt/KtManRptFile.h"
#include "tests/support/FuzzInputFile.h"

namespace {

void Touch(const char16_t* text) {
  while (*text) ++text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  static test::FuzzInputFile file("kt_report_text");
  if (!file.Write(data, size)) return 0;
  {
    CKtManualFile manual;
    if (manual.Read(file.Wide())) {
      Touch(manual.GetTitle());
      std::unique_ptr<CGCore> root(manual.DetachBlocks());
      for (CGCore* b = root->GetFirstChild(); b; b = b->GetNextSibling()) {
        auto* block = CGCast<CGKtManualBlock>(b);
        for (int c = -1; c <= block->GetChannelCount(); ++c) Touch(block->GetChannelName(c)), Touch(block->GetUnit(c));
        for (int s = 0; s < block->GetSampleCount(); ++s) {
          const CGKtManualData* sample = block->GetSample(s);
          Touch(sample->GetDate());
          for (int c = -1; c <= block->GetChannelCount(); ++c) Touch(sample->GetValue(c));
        }
      }
    }
  }
  {
    CKtReportFile report;
    if (report.Read(file.Wide())) {
      Touch(report.GetSerialNo());
      for (int c = -1; c <= report.GetChannelCount(); ++c) Touch(report.GetChannelName(c)), Touch(report.GetUnit(c));
      std::unique_ptr<CGCore> root(report.DetachRecords());
      for (CGCore* n = root->GetFirstChild(); n; n = n->GetNextSibling()) {
        auto* record = CGCast<CGKtReportData>(n);
        Touch(record->GetTime());
        for (int row = -1; row <= record->GetRowCount(); ++row) record->GetRowKind(row);
        for (int k = -1; k <= kKtKindCount; ++k)
          for (int c = -1; c <= record->GetChannelCount(); ++c) Touch(record->GetValueText(k, c)), record->GetStatus(c);
      }
    }
  }
  {
    CGKtManualDoc manual(nullptr, 0, nullptr);
    if (manual.Load(file.Wide())) {
      for (int b = -1; b <= manual.GetBlockCount(); ++b) {
        manual.SetCurrentBlock(b);
        for (int c = -1; c <= manual.GetChannelCount(); ++c) Touch(manual.GetChannelName(c)), Touch(manual.GetUnit(c));
        for (int s = -1; s <= manual.GetSampleCount(); ++s)
          if (const CGKtManualData* sample = manual.GetSample(s)) Touch(sample->GetValue(0));
      }
    }
    CGKtReportDoc report(nullptr, 0, nullptr);
    if (report.Load(file.Wide())) {
      for (int c = -1; c <= report.GetChannelCount(); ++c) Touch(report.GetChannelName(c)), Touch(report.GetUnit(c));
      for (int r = -1; r <= report.GetRecordCount(); ++r)
        if (const CGKtReportData* record = report.GetRecord(r)) Touch(record->GetDate());
    }
  }
  return 0;
}
