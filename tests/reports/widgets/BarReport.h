// A report document for the column bar graph tests and benchmarks: its kinds (in file order,
// perhaps one twice) and, per kind, bar data of made-up hourly or daily totals per channel.
#pragma once

#include <vector>

#include "reports/documents/RMVDocument.h"
#include "reports/documents/SumBarData.h"

namespace ost::test {

class BarReport : public CGRMVReportDocument {
 public:
  explicit BarReport(CGCore* parent) : CGRMVReportDocument(parent, 0, nullptr) {}
  void GetReportKinds(std::vector<unsigned>& out) const override { out = kinds; }
  int GetChannelNameMode() const override { return mode; }

  // Bar data of `bars` periods of the kind for `channels` channels; channel c's total in bar b is
  // (b % 7 + 1) * (c + 1) * scale, channel 2's unit differs from the others' when `mixedUnits`.
  CGSumBarData* AddKind(unsigned kind, int channels, int bars, double scale = 1.0, bool mixedUnits = false) {
    kinds.push_back(kind);
    CGSumBarData* data = GetSumBarData(static_cast<int>(kind));
    CString ch = u"Ch", tagNo = u"TagNo", tag = u"Tag", unit = u"Unit";
    for (int c = 0; c < channels; ++c) {
      CString n;
      n.Format(u"\tCH%03d", c + 1);
      ch += n;
      n.Format(u"\tT%03d", c + 1);
      tagNo += n;
      n.Format(u"\tTag comment %d", c + 1);
      tag += n;
      unit += mixedUnits && c == 2 ? u"\tkg" : u"\tm3";
    }
    data->SetDateFormat(u"YYYY/MM/DD hh:mm:ss_nnn");
    data->CreateChannels(channels, ch, tagNo, tag, unit, CTSVRecord());
    data->SetBarCount(bars);
    for (int b = 0; b < bars; ++b) {
      CString time;
      time.Format(u"2024/%02d/%02d %02d:00:00_000", 1 + (b / 24 / 28) % 12, 1 + (b / 24) % 28, b % 24);
      data->SetBarTime(b, time, 1);
      CString sum = u"Sum";
      for (int c = 0; c < channels; ++c) {
        CString v;
        v.Format(u"\t%g", (b % 7 + 1) * (c + 1) * scale);
        sum += v;
      }
      data->SetBarValues(b, sum);
      if (b % 5 == 3) data->SetBarStatuses(b, CTSVRecord(u"Status\tPw\tPw"));
    }
    data->UpdateMaximum();
    data->ResetMinimum();
    return data;
  }

  std::vector<unsigned> kinds;
  int mode = 0;
};

}  // namespace ost::test
