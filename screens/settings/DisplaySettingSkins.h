// The setters through which the application's style switch and language loading reach the
// display-setting screen: the four image setters (kept in the process-wide copies of the
// display-setting styles, which the gadgets draw from) and two values the screen only passes on,
// the circular chart's axis skins and the graph layer's time-axis texts, through feed functions
// those layers install. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/DisplaySettingStyles.h"

namespace ost {

inline constexpr int kGraphTimeTextCount = 20;

void SetCheckTextsSkin(const CheckTextsIconStyle& style);
void SetTogChangableIconSkin(const TogChangableIconStyle& style);
void SetMeterRadioSkin(const MeterRadioIconStyle& style);
void SetToolButtonSkin(const ToolBarIconEntry (&entries)[kToolBarIconCount]);

// Receivers of the passed-on values (null: the value is dropped).
using CircleAxisSkinsFeed = void (*)(uint64_t valueRingAxis, uint64_t trendAxis);
using GraphTimeTextsFeed = void (*)(const CString (&texts)[kGraphTimeTextCount]);
// Install a receiver; each answers the previous one.
CircleAxisSkinsFeed SetCircleAxisSkinsFeed(CircleAxisSkinsFeed feed);
GraphTimeTextsFeed SetGraphTimeTextsFeed(GraphTimeTextsFeed feed);

// The first value to the value-ring axis, the second to the trend axis, unchanged.
void SetCircleAxisSkins(uint64_t valueRingAxis, uint64_t trendAxis);
void SetGraphTimeTexts(const CString (&texts)[kGraphTimeTextCount]);

}  // namespace ost
