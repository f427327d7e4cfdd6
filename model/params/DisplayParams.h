// The display choices of a data document that its screens share: cursors, time axis, Y axes,
// legend and a few graph-wide values. One CDisplayParamManager is embedded in every data
// document; the document keeps its values in the profile section "Parameter DataDoc"
// (DocumentParams.h) and in its display-settings file.
//
// The records are plain: their fields are public where the settings files and the screens copy
// them as a whole, and every field also has the accessor the screens use.
#pragma once

#include <array>
#include <cstdint>

namespace ost {

inline constexpr int kDisplayGroupCount = 200;

struct SCursorParam {
  int64_t cursorA = -1;  // data number; -1 not placed
  int64_t cursorB = -1;
  uint8_t wholeRange = 0;  // set by Select All, cleared by setting either cursor
  uint8_t showValue = 1;
  int32_t transparency = 70;  // percent

  int64_t GetCursorA() const { return cursorA; }
  int64_t GetCursorB() const { return cursorB; }
  void SetCursorA(int64_t n) {
    cursorA = n;
    wholeRange = 0;
  }
  void SetCursorB(int64_t n) {
    cursorB = n;
    wholeRange = 0;
  }
  // The graph root binds its cursor markers to the fields themselves.
  int64_t& CursorARef() { return cursorA; }
  int64_t& CursorBRef() { return cursorB; }
  int GetWholeRange() const { return wholeRange; }
  void SetWholeRange(int flag) { wholeRange = flag != 0; }
  int GetShowValue() const { return showValue; }
  void SetShowValue(int flag) { showValue = flag != 0; }
  int GetTransparency() const { return transparency; }
  void SetTransparency(int percent) { transparency = percent; }
};

// Time display mode word: bits 0-3 the time format (0 none, 1 HH:MM, 2 HH:MM:SS,
// 3 HH:MM:SS.mmm), bits 4-7 the date format (0x00 none, 0x10 MMDD, 0x20 YYMMDD, 0x30 days),
// bit 8 the data number shown, bits 12-15 the time base (0x1000 absolute, 0x2000 relative).
struct STimeAxisParam {
  int32_t gridShow = 1;
  int32_t gridDensity = 0;
  uint32_t mode = 0x1123;  // absolute, data number shown, YYMMDD, HH:MM:SS.mmm
  int32_t gridIntervalIndex = 4;

  static constexpr int kGridIntervalCount = 27;
  // The grid intervals in milliseconds, 50 ms to 90 days.
  static const int64_t kGridIntervalsMs[kGridIntervalCount];

  uint32_t GetTimeDisplayMode() const { return mode; }
  void SetTimeDisplayMode(uint32_t value) { mode = value; }
  uint32_t GetTimeFormat() const { return mode & 0x0F; }
  uint32_t GetDateFormat() const { return mode & 0xF0; }
  uint32_t GetTimeBase() const { return mode & 0xF000; }
  bool IsAbsoluteTime() const { return GetTimeBase() == 0x1000; }
  bool IsRelativeTime() const { return GetTimeBase() == 0x2000; }
  bool IsDataNoShown() const { return (mode & 0x100) != 0; }
  bool IsDateHidden() const { return GetDateFormat() == 0; }
  bool IsDateFormatMMDD() const { return GetDateFormat() == 0x10; }
  bool IsDateFormatYYMMDD() const { return GetDateFormat() == 0x20; }
  bool IsDateFormatDays() const { return GetDateFormat() == 0x30; }
  bool IsTimeHidden() const { return GetTimeFormat() == 0; }
  bool IsTimeFormatHHMM() const { return GetTimeFormat() == 1; }
  bool IsTimeFormatHHMMSS() const { return GetTimeFormat() == 2; }
  bool IsTimeFormatHHMMSSmmm() const { return GetTimeFormat() == 3; }

  // Absolute time; a days date becomes YYMMDD.
  void SetAbsoluteTime();
  // Relative time; a YYMMDD or MMDD date becomes days.
  void SetRelativeTime();
  void SetDateFormatYYMMDD() { mode = (mode & ~0xD0u) | 0x20u; }
  void SetDateFormatMMDD() { mode = (mode & ~0xE0u) | 0x10u; }
  void SetDateFormatDays() { mode = (mode & ~0xC0u) | 0x30u; }
  void SetDateFormatNone() { mode &= ~0xF0u; }
  void SetTimeFormatHHMM() { mode = (mode & ~0x0Eu) | 0x01u; }
  void SetTimeFormatHHMMSS() { mode = (mode & ~0x0Du) | 0x02u; }
  void SetTimeFormatHHMMSSmmm() { mode = (mode & ~0x0Cu) | 0x03u; }
  void SetTimeFormatNone() { mode &= ~0x0Fu; }
  void SetDataNoShown(int shown) { mode = shown ? (mode | 0x100u) : (mode & ~0x100u); }

  int GetTAxisGridShow() const { return gridShow; }
  void SetTAxisGridShow(int show) { gridShow = show; }
  int GetTAxisGridDensity() const { return gridDensity; }
  void SetTAxisGridDensity(int density) { gridDensity = density; }
  int GetGridIntervalIndex() const { return gridIntervalIndex; }
  // Indexes above 26 (compared unsigned, so negative ones too) are ignored.
  void SetGridIntervalIndex(int index) {
    if (static_cast<uint32_t>(index) < kGridIntervalCount) gridIntervalIndex = index;
  }
  static int GetGridIntervalCount() { return kGridIntervalCount; }
  double GetGridIntervalSeconds() const;
  // Zoom out: the next longer interval, up to the last.
  void NextGridInterval() {
    if (gridIntervalIndex < kGridIntervalCount - 1) ++gridIntervalIndex;
  }
  // Zoom in: the next shorter interval, down to the first.
  void PrevGridInterval() {
    if (gridIntervalIndex > 0) --gridIntervalIndex;
  }
};

struct SYAxisParam {
  std::array<int32_t, kDisplayGroupCount> selectedPlace{};
  std::array<int32_t, kDisplayGroupCount> legendValue{};
  uint8_t clip = 0;
  int32_t zoomMode = 4;
  int32_t channelNameMode = 0;  // 0 channel number, 1 tag number, 2 tag comment
  int32_t gridDensity = 1;
  int32_t scaleIntervalMode = 1;  // circular view: 0 fixed, 1 dense grid

  // Groups 0-199; other groups change nothing and leave the outputs as they are.
  void GetGroupAxis(int group, int32_t& legend, int32_t& place) const;
  void SetGroupAxis(int group, int32_t legend, int32_t place);
  int GetClip() const { return clip; }
  void SetClip(int flag) { clip = flag != 0; }
  int GetZoomMode() const { return zoomMode; }
  void SetZoomMode(int value) { zoomMode = value; }
  int GetChannelNameMode() const { return channelNameMode; }
  void SetChannelNameMode(int value) { channelNameMode = value; }
  int GetGridDensity() const { return gridDensity; }
  void SetGridDensity(int value) { gridDensity = value; }
  int GetScaleIntervalMode() const { return scaleIntervalMode; }
  void SetScaleIntervalMode(int value) { scaleIntervalMode = value; }
};

struct SLegendParam {
  int32_t showLegend = 1;
  int32_t legendMode = 1;

  int GetShowLegend() const { return showLegend; }
  void SetShowLegend(int value) { showLegend = value; }
  int GetLegendMode() const { return legendMode; }
  void SetLegendMode(int value) { legendMode = value; }
};

inline constexpr uint32_t kLightBackgroundColour = 0x2FFFFFF;
inline constexpr uint32_t kDarkBackgroundColour = 0x333333;

class CDisplayParamManager {
 public:
  CDisplayParamManager() = default;
  virtual ~CDisplayParamManager() = default;
  CDisplayParamManager(const CDisplayParamManager&) = default;
  CDisplayParamManager& operator=(const CDisplayParamManager&) = default;

  SCursorParam& GetCursorParam() { return cursor_; }
  const SCursorParam& GetCursorParam() const { return cursor_; }
  STimeAxisParam& GetTimeAxisParam() { return timeAxis_; }
  const STimeAxisParam& GetTimeAxisParam() const { return timeAxis_; }
  SYAxisParam& GetYAxisParam() { return yAxis_; }
  const SYAxisParam& GetYAxisParam() const { return yAxis_; }
  SLegendParam& GetLegendParam() { return legend_; }
  const SLegendParam& GetLegendParam() const { return legend_; }

  uint32_t GetForegroundColour() const { return foreground_; }
  void SetForegroundColour(uint32_t colour) { foreground_ = colour; }
  uint32_t GetBackgroundColour() const { return background_; }
  void SetBackgroundColour(uint32_t colour) { background_ = colour; }
  // The background of the current GUI style (dark: 0x333333, otherwise 0x2FFFFFF); answers it.
  uint32_t UpdateStyleColour();

  int GetWaveThickness() const { return waveThickness_; }
  void SetWaveThickness(int value) { waveThickness_ = static_cast<int16_t>(value); }
  int GetCircleAlarmPosition() const { return circleAlarmPosition_; }
  void SetCircleAlarmPosition(int value) { circleAlarmPosition_ = static_cast<int16_t>(value); }
  int GetRoundScale() const { return roundScale_; }
  void SetRoundScale(int seconds) { roundScale_ = seconds; }
  int GetLoopNameMode() const { return loopNameMode_; }
  void SetLoopNameMode(int value) { loopNameMode_ = static_cast<int16_t>(value); }
  int GetPatternMode() const { return patternMode_; }
  void SetPatternMode(int value) { patternMode_ = static_cast<int16_t>(value); }
  int GetShowAlarm() const { return showAlarm_; }
  void SetShowAlarm(int flag) { showAlarm_ = flag != 0; }
  int GetTwoValueMode() const { return twoValueMode_; }
  void SetTwoValueMode(int flag) { twoValueMode_ = flag != 0; }

 private:
  uint32_t foreground_ = 0x25E5E5E;
  uint32_t background_ = kLightBackgroundColour;
  int16_t waveThickness_ = 1;
  int16_t circleAlarmPosition_ = 2;
  int32_t roundScale_ = 3600;
  int16_t loopNameMode_ = 0;
  int16_t patternMode_ = 0;
  SCursorParam cursor_;
  STimeAxisParam timeAxis_;
  SYAxisParam yAxis_;
  SLegendParam legend_;
  uint8_t showAlarm_ = 0;
  uint8_t twoValueMode_ = 1;
};

}  // namespace ost
