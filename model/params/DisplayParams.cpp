#include "model/params/DisplayParams.h"

#include "model/params/AppSettings.h"

namespace ost {

const int64_t STimeAxisParam::kGridIntervalsMs[kGridIntervalCount] = {
    50,       100,      200,      500,      1000,     2000,     5000,      10000,      20000,
    30000,    60000,    120000,   300000,   600000,   1200000,  1800000,   3600000,    7200000,
    10800000, 14400000, 21600000, 28800000, 43200000, 86400000, 604800000, 2592000000, 7776000000};

void STimeAxisParam::SetAbsoluteTime() {
  mode = (mode & ~0xE000u) | 0x1000u;
  if (GetDateFormat() == 0x30) SetDateFormatYYMMDD();
}

void STimeAxisParam::SetRelativeTime() {
  mode = (mode & ~0xD000u) | 0x2000u;
  if (GetDateFormat() == 0x20 || GetDateFormat() == 0x10) SetDateFormatDays();
}

double STimeAxisParam::GetGridIntervalSeconds() const {
  const int index = static_cast<uint32_t>(gridIntervalIndex) < kGridIntervalCount ? gridIntervalIndex : 4;
  return static_cast<double>(kGridIntervalsMs[index]) / 1000.0;
}

void SYAxisParam::GetGroupAxis(int group, int32_t& legend, int32_t& place) const {
  if (group < 0 || group >= kDisplayGroupCount) return;
  legend = legendValue[static_cast<size_t>(group)];
  place = selectedPlace[static_cast<size_t>(group)];
}

void SYAxisParam::SetGroupAxis(int group, int32_t legend, int32_t place) {
  if (group < 0 || group >= kDisplayGroupCount) return;
  legendValue[static_cast<size_t>(group)] = legend;
  selectedPlace[static_cast<size_t>(group)] = place;
}

uint32_t CDisplayParamManager::UpdateStyleColour() {
  background_ = GetGuiStyle() == kGuiStyleDark ? kDarkBackgroundColour : kLightBackgroundColour;
  return background_;
}

}  // namespace ost
