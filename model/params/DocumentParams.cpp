#include "model/params/DocumentParams.h"

#include <algorithm>
#include <vector>

#include "model/params/ProfileIO.h"

namespace ost {
namespace {

// One pass over the 38 values in their order. Each value is moved through a local of the
// field's width and stored back through the record's setter, so that a load keeps the low 16
// bits of a 16-bit field, 0 or 1 of a flag, and the setters' limits.
void Visit(CWinAppProfile& profile, int save, CDisplayParamManager& display, SPrintParam& print,
           SConvertChoices& convert, bool hasTags) {
  CProfileIO io(profile, save, kDataDocSection);
  const bool saving = io.Saving();
  auto i32 = [&](const char16_t* name, int current) {
    int32_t v = current;
    io.Int(name, v, current);
    return v;
  };
  auto i16 = [&](const char16_t* name, int current) {
    int16_t v = static_cast<int16_t>(current);
    io.Int16(name, v, current);
    return static_cast<int>(v);
  };
  auto flag = [&](const char16_t* name, int current) {
    uint8_t v = current != 0;
    io.Flag(name, v, v);
    return static_cast<int>(v);
  };
  auto& timeAxis = display.GetTimeAxisParam();
  auto& yAxis = display.GetYAxisParam();
  auto& legend = display.GetLegendParam();
  auto& cursor = display.GetCursorParam();

  int v = i32(u"Time Display Mode", static_cast<int>(timeAxis.GetTimeDisplayMode()));
  if (!saving) timeAxis.SetTimeDisplayMode(static_cast<uint32_t>(v));
  v = flag(u"TAxis Grid Show", timeAxis.GetTAxisGridShow());
  if (!saving) timeAxis.SetTAxisGridShow(v);
  v = i32(u"TAxis Grid Density", timeAxis.GetTAxisGridDensity());
  if (!saving) timeAxis.SetTAxisGridDensity(v);
  v = i32(u"Index Of Grid Interval", timeAxis.GetGridIntervalIndex());
  if (!saving) timeAxis.SetGridIntervalIndex(v);
  v = i32(u"Round Scale", display.GetRoundScale());
  if (!saving) display.SetRoundScale(v);
  v = i32(u"YAxis Zoon Mode", yAxis.GetZoomMode());
  if (!saving) yAxis.SetZoomMode(v);
  v = i32(u"YAxis Grid Density", yAxis.GetGridDensity());
  if (!saving) yAxis.SetGridDensity(v);
  v = flag(u"YAxis Clip", yAxis.GetClip());
  if (!saving) yAxis.SetClip(v);
  v = flag(u"Show Alarm", display.GetShowAlarm());
  if (!saving) display.SetShowAlarm(v);
  v = i32(u"Channel Name Mode", yAxis.GetChannelNameMode());
  if (!saving) yAxis.SetChannelNameMode(v == 1 && !hasTags ? 0 : v);
  v = i16(u"Loop Name Mode", display.GetLoopNameMode());
  if (!saving) display.SetLoopNameMode(v);
  v = i16(u"Pattern Mode", display.GetPatternMode());
  if (!saving) display.SetPatternMode(v);
  v = flag(u"Two Value Mode", display.GetTwoValueMode());
  if (!saving) display.SetTwoValueMode(v);
  v = i16(u"Wave Thickness", display.GetWaveThickness());
  if (!saving) display.SetWaveThickness(v);
  v = flag(u"Show Legend", legend.GetShowLegend());
  if (!saving) legend.SetShowLegend(v);
  v = i32(u"Legend Mode", legend.GetLegendMode());
  if (!saving) legend.SetLegendMode(v);
  v = flag(u"Show Cursor Value", cursor.GetShowValue());
  if (!saving) cursor.SetShowValue(v);
  v = i32(u"Cursor Transparency", cursor.GetTransparency());
  if (!saving) cursor.SetTransparency(v);
  v = i16(u"Circle Graph Alarm Position", display.GetCircleAlarmPosition());
  if (!saving) display.SetCircleAlarmPosition(v);

  SPrintParam& p = print;
  v = i16(u"Print range", print.GetPrintRange());
  if (!saving) p.SetPrintRange(v);
  v = i32(u"Print Group Mode", print.GetPrintGroupMode());
  if (!saving) p.SetPrintGroupMode(v);
  v = i16(u"Print Page Mode", print.GetPageMode());
  if (!saving) p.SetPageMode(v);
  v = i16(u"Print Line Width", print.GetLineWidth());
  if (!saving) p.SetLineWidth(v);
  v = i32(u"Print Font Height", print.GetFontHeight());
  if (!saving) p.SetFontHeight(v);
  v = i16(u"Print Grid", print.GetGrid());
  if (!saving) p.SetGrid(v);
  v = i16(u"Print SubGrid", print.GetSubGrid());
  if (!saving) p.SetSubGrid(v);
  v = i16(u"Print Image Mark Occupation", print.GetImageMarkOccupation());
  if (!saving) p.SetImageMarkOccupation(v);
  v = i16(u"Print Circular Interval", print.GetCircularInterval());
  if (!saving) p.SetCircularInterval(v);
  v = i16(u"Print Circular Sub Interval", print.GetCircularSubInterval());
  if (!saving) p.SetCircularSubInterval(v);
  v = i16(u"Print YAxis Number", print.GetYAxisNumber());
  if (!saving) p.SetYAxisNumber(v);
  v = i32(u"Print Legend Position", print.GetLegendPosition());
  if (!saving) p.SetLegendPosition(v);
  v = flag(u"Print Color Mode", print.GetColorMode());
  if (!saving) p.SetColorMode(v);
  uint32_t colours[2] = {
      static_cast<uint32_t>(i32(u"Print Record Mark Color", static_cast<int>(print.GetMarkColors()[0]))),
      static_cast<uint32_t>(i32(u"Print Viewer Mark Color", static_cast<int>(print.GetMarkColors()[1])))};
  if (!saving) p.SetMarkColors(2, colours);

  SConvertChoices& c = convert;
  if (saving) {
    profile.WriteProfileBinary(kDataDocSection, u"Select Header Item", c.headerItems.data(), kConvertHeaderItemCount);
  } else {
    std::vector<uint8_t> stored;
    if (profile.GetProfileBinary(kDataDocSection, u"Select Header Item", stored)) {
      std::array<uint8_t, kConvertHeaderItemCount> items = c.headerItems;
      if (stored.size() > items.size())
        items.fill(0);
      else
        std::copy(stored.begin(), stored.end(), items.begin());
      c.headerItems = items;
    }
  }
  c.additionalInformation = i16(u"Additional Infomation", c.additionalInformation);
  c.fileType = i16(u"File Type", c.fileType);
  c.filePartition = i32(u"File Partition", c.filePartition);
}

}  // namespace

void LoadDocumentParameters(CWinAppProfile& profile, CDisplayParamManager& display, SPrintParam& print,
                            SConvertChoices& convert, bool hasTagNumbers) {
  Visit(profile, 0, display, print, convert, hasTagNumbers);
}

void SaveDocumentParameters(CWinAppProfile& profile, const CDisplayParamManager& display, const SPrintParam& print,
                            const SConvertChoices& convert) {
  // The pass stores what it writes back into its records: it runs on copies.
  CDisplayParamManager displayCopy = display;
  SPrintParam printCopy = print;
  SConvertChoices convertCopy = convert;
  Visit(profile, 1, displayCopy, printCopy, convertCopy, true);
}

}  // namespace ost
