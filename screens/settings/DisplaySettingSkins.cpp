/*
 * Passes style and text changes on to the code that uses them. Images go straight to the shared
 * style port, while axis skins and time texts go through two replaceable function pointers held
 * here.
 */
#include "screens/settings/DisplaySettingSkins.h"

namespace ost {

namespace {

// Both stay null until a receiver is installed.
CircleAxisSkinsFeed g_circleAxisFeed = nullptr;
GraphTimeTextsFeed g_timeTextsFeed = nullptr;

}  // namespace

void SetCheckTextsSkin(const CheckTextsIconStyle& style) { CGGetDisplaySettingStylePort()->SetCheckTextsSkin(style); }

void SetTogChangableIconSkin(const TogChangableIconStyle& style) {
  CGGetDisplaySettingStylePort()->SetTogChangableIconSkin(style);
}

void SetMeterRadioSkin(const MeterRadioIconStyle& style) { CGGetDisplaySettingStylePort()->SetMeterRadioSkin(style); }

void SetToolButtonSkin(const ToolBarIconEntry (&entries)[kToolBarIconCount]) {
  CGGetDisplaySettingStylePort()->SetToolButtonSkin(entries);
}

// Answering the previous receiver lets a caller put it back later.
CircleAxisSkinsFeed SetCircleAxisSkinsFeed(CircleAxisSkinsFeed feed) {
  CircleAxisSkinsFeed previous = g_circleAxisFeed;
  g_circleAxisFeed = feed;
  return previous;
}

GraphTimeTextsFeed SetGraphTimeTextsFeed(GraphTimeTextsFeed feed) {
  GraphTimeTextsFeed previous = g_timeTextsFeed;
  g_timeTextsFeed = feed;
  return previous;
}

// Nothing is stored here, so a receiver installed after this call does not get the earlier values.
void SetCircleAxisSkins(uint64_t valueRingAxis, uint64_t trendAxis) {
  if (g_circleAxisFeed) g_circleAxisFeed(valueRingAxis, trendAxis);
}

void SetGraphTimeTexts(const CString (&texts)[kGraphTimeTextCount]) {
  if (g_timeTextsFeed) g_timeTextsFeed(texts);
}

}  // namespace ost
