#include "model/params/ZezaDurarParam.h"

#include <algorithm>

namespace ost {
namespace {

// The record's three range bytes and their padding byte as the int32 the runner reads.
int32_t RangeValue(const uint8_t (&bytes)[3]) {
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
}

}  // namespace

SZezaDurarParam::SZezaDurarParam(const SAPTaskSetting& record, const std::vector<CString>& files) : files_(files) {
  outputMode_ = record.TaskType;
  reportItems_ = static_cast<int32_t>(record.ReportKinds);
  value132_ = static_cast<int32_t>(record.ConvertData);
  listItems_ = static_cast<int32_t>(record.PrintTypes);
  hideWindow_ = record.Statistics;
  flag1_ = record.RangeAll;
  value152_ = RangeValue(record.RangeStart);
  value156_ = RangeValue(record.RangeEnd);
  yAxisZoomMode_ = static_cast<int32_t>(record.YAxisZone);
  channelNameMode_ = static_cast<int32_t>(record.ChannelNameKind);
  showLegend_ = record.Legend;
  textA_ = FieldText(record.PrinterName);
  textB_ = FieldText(record.OutputFolder);
  value76_ = static_cast<uint16_t>(record.PaperSize);
  value78_ = static_cast<uint16_t>(record.Orientation);
  jobYAxisNumber_ = static_cast<uint16_t>(record.ActiveYAxisNo);
  flag148_ = record.PageCombination != 0 ? 1 : 0;
  flag5_ = record.SerialNoPrefix;
  outputFormat_ = static_cast<int32_t>(record.OutputFormat);
  convertStep_ = static_cast<int32_t>(record.ConvertStep);

  // The record's 58 item flags skip the job's items 12 and 22; items 60-71 stay off.
  const uint8_t* items = record.HeaderItems.Items;
  std::copy(items, items + 12, headerItems_.begin());
  std::copy(items + 12, items + 21, headerItems_.begin() + 13);
  std::copy(items + 21, items + kHeaderItemFlagCount, headerItems_.begin() + 23);

  if (IsPrintMode()) {
    SetLineWidth(record.LineThick);
    SetPrintRange(record.RangeAll == 0 ? 2 : 0);
    SetPageMode(record.PrintGraphFormat);
    SetGrid(record.GraphGrid);
    SetSubGrid(record.GraphSubGrid);
    SetCircularInterval(record.CircularSplit);
    SetCircularSubInterval(record.CircularSubSplit);
    SetYAxisNumber(record.YAxisColumnNum);
    SetColorMode(record.ColorPrint);
    SetPrintGroupMode(2);
    SetShowFlag(1);
    SetSelectedGroups(static_cast<int>(std::size(record.PrintGroups)), record.PrintGroups);
    SetFontHeight(static_cast<int32_t>(record.GraphFontSize));
    SetLegendPosition(static_cast<int32_t>(record.LegendPosition));
    SetText(FieldText(record.HeaderItems.CommentText).c_str());
    return;
  }
  const int32_t a = static_cast<int32_t>(record.ConvertGroupFrom);
  const int32_t b = static_cast<int32_t>(record.ConvertGroupTo);
  convert_.timeValue = static_cast<int32_t>(record.ConvertStep);
  convert_.groupFrom = static_cast<uint16_t>(std::min(a, b));
  convert_.groupTo = static_cast<uint16_t>(std::max(a, b));
  const int32_t format = static_cast<int32_t>(record.OutputFormat);
  convert_.modeWord = format == 0 ? 1 : format == 1 ? 2 : 0;
  convert_.limitA = 0x100000;
  convert_.limitB = 0;
  convert_.limitC = 0x100000;
}

void SZezaDurarParam::CopyToPrintParam(SPrintParam& target) const {
  std::copy(headerItems_.begin(), headerItems_.end(), target.GetHeaderItemFlags());
  target.SetPrintRange(GetPrintRange());
  target.SetPageMode(GetPageMode());
  target.SetLineWidth(GetLineWidth());
  target.SetGrid(GetGrid());
  target.SetSubGrid(GetSubGrid());
  target.SetCircularInterval(GetCircularInterval());
  target.SetCircularSubInterval(GetCircularSubInterval());
  target.SetYAxisNumber(GetYAxisNumber());
  target.SetColorMode(GetColorMode());
  target.SetPrintGroupMode(GetPrintGroupMode());
  target.SetShowFlag(GetShowFlag());
  int count = 0;
  std::array<uint8_t, kPrintGroupCount> groups{};
  GetSelectedGroups(count, groups.data());
  target.SetSelectedGroups(count, groups.data());
  target.SetFontHeight(GetFontHeight());
  target.SetLegendPosition(GetLegendPosition());
  target.SetText(GetText().c_str());
}

int GetZezaDurarFileKind(const char16_t* path) {
  static constexpr const char16_t* kLists[] = {
      u".tsd;.tse;.tds;.tev;.kld;.ksd;.kse;.kds;.kev;.kad;.kae;.kbd;.kbe;.pds;.pev;.yxe;.rld;.fen;.WLD;.WLC;.tsef;.tlk",
      u".tre;.kar;.rbi",
      u".tmn;.kam",
  };
  if (!path) return -1;
  const CString whole(path);
  const int dot = whole.ReverseFind(u'.');
  const int slash = std::max(whole.ReverseFind(u'/'), whole.ReverseFind(u'\\'));
  if (dot < 0 || dot < slash) return -1;
  CString extension = whole.Mid(dot);
  extension.MakeLower();
  for (int kind = 0; kind < 3; ++kind) {
    CString list(kLists[kind]);
    list.MakeLower();
    // Whole entries only: ".ts" or ".k" is a piece of an entry but no data file.
    int start = 0;
    while (start <= list.GetLength()) {
      int end = list.Find(u';', start);
      if (end < 0) end = list.GetLength();
      if (list.Mid(start, end - start) == extension) return kind;
      start = end + 1;
    }
  }
  return -1;
}

}  // namespace ost
