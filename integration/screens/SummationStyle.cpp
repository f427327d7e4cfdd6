#include "integration/screens/SummationStyle.h"

#include "integration/screens/SummationGraphPorts.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

constexpr SSummationStyle kLight{0x02333333, 0x02C0C0C0, 23043, 0, 1, 20};
constexpr SSummationStyle kDark{0x02DDDDDD, 0x02505050, 24043, 0, 1, 20};

struct SAppliedStyle {
  SSummationStyle style = kLight;
  CGBitmap* bitmap = nullptr;
  CGBitmap* mask = nullptr;
  bool loaded = false;
};

SAppliedStyle& Applied() {
  static SAppliedStyle applied;
  return applied;
}

void LoadStrip() {
  SAppliedStyle& a = Applied();
  if (a.loaded) return;
  a.bitmap = a.style.titleStripBitmap ? CGGetBitmap(a.style.titleStripBitmap) : nullptr;
  a.mask = a.style.titleStripMask ? CGGetBitmap(a.style.titleStripMask) : nullptr;
  a.loaded = true;
}

}  // namespace

const SSummationStyle& GetSummationStyle(CGSkinStyleKind kind) {
  return kind == CGSkinStyleKind::dark ? kDark : kLight;
}

void ApplySummationStyle(const SSummationStyle& style) {
  SAppliedStyle& a = Applied();
  a.style = style;
  a.loaded = false;
  SetSummationAxisColors(style.axisColor, style.gridColor);
  LoadStrip();
}

CGBitmap* GetSummationTitleStripBitmap() {
  LoadStrip();
  return Applied().bitmap;
}

CGBitmap* GetSummationTitleStripMask() {
  LoadStrip();
  return Applied().mask;
}

int GetSummationTitleStripWidth() { return Applied().style.titleStripWidth; }
int GetSummationTitleStripHeight() { return Applied().style.titleStripHeight; }

}  // namespace ost
