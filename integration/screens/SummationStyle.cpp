#include "integration/screens/SummationStyle.h"

#include "integration/screens/SummationGraphPorts.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

constexpr SSummationStyle kLight{0x02333333, 0x02C0C0C0, 23043, 0, 1, 20};
constexpr SSummationStyle kDark{0x02DDDDDD, 0x02505050, 24043, 0, 1, 20};

// The bitmaps are looked up at each use: the bitmap cache belongs to the root master and goes
// with it.
SSummationStyle& Applied() {
  static SSummationStyle applied = kLight;
  return applied;
}

}  // namespace

const SSummationStyle& GetSummationStyle(CGSkinStyleKind kind) {
  return kind == CGSkinStyleKind::dark ? kDark : kLight;
}

void ApplySummationStyle(const SSummationStyle& style) {
  Applied() = style;
  SetSummationAxisColors(style.axisColor, style.gridColor);
}

CGBitmap* GetSummationTitleStripBitmap() {
  return Applied().titleStripBitmap ? CGGetBitmap(Applied().titleStripBitmap) : nullptr;
}

CGBitmap* GetSummationTitleStripMask() {
  return Applied().titleStripMask ? CGGetBitmap(Applied().titleStripMask) : nullptr;
}

int GetSummationTitleStripWidth() { return Applied().titleStripWidth; }
int GetSummationTitleStripHeight() { return Applied().titleStripHeight; }

}  // namespace ost
