// What the skinned sheet tests share: a hosted sheet built of the skinned parts (sheet, screen,
// header, scroll bars) on the sheet fixture, and the probes of the placeholder art (the blue
// channel of a frame's inside tells its index).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/sheet/SheetFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"

namespace ost::test {

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }
// The frame of a placeholder strip a pixel belongs to.
inline int FrameOf(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 8) / 10; }
// The same for a pixel of a frame's one-pixel border (half the inside's colour).
inline int FrameOfBorder(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 4) / 5; }
// Smoothed text: a pixel near the colour counts.
inline bool Near(COLORREF a, COLORREF b, int limit = 48) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(GetRValue(a), GetRValue(b)) + d(GetGValue(a), GetGValue(b)) + d(GetBValue(a), GetBValue(b)) < limit;
}

// The skinned parts: a CGSkSheet (or the maker's sheet), a CGSkSheetScreen, a CGSkSColumn
// header, skinned bars; the line column stays the plain one unless the test turns it off.
inline SheetOptions SkinnedSheet(SheetOptions o) {
  if (!o.makeSheet) {
    o.makeSheet = [](CGRoot* root, const SheetOptions& p) -> CGSheet* {
      const RECT& r = p.sheetRect;
      return new CGSkSheet(root, 0, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top, p.frameWidth,
                           p.barThickness, p.rows, p.rowHeight);
    };
  }
  o.makeScreen = [](CGSheet* sheet) -> CGSheetScreen* { return new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE); };
  if (!o.makeHeader) {
    o.makeHeader = [](CGSheet* sheet, int height) -> CGSColumn* {
      return new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, height);
    };
  }
  o.makeVBar = [](CGSheet* sheet, int t) -> CGVScrollBar* {
    return new CGSkVScrollBar(sheet, 0, 0, 0, 0, 0, 0, t);
  };
  o.makeHBar = [](CGSheet* sheet, int t) -> CGHScrollBar* {
    return new CGSkHScrollBar(sheet, 0, 0, 0, 0, 0, 0, t);
  };
  return o;
}

// Compares a PNG with tests/ui/skin/golden/<name>.png (OST_WRITE_GOLDEN=1 writes it instead);
// smoothed text may differ in a few pixels.
inline void ExpectSkinGolden(const std::string& actual, const std::string& name, long tolerance = 40) {
  const std::string golden = SourceDir() + "/tests/ui/skin/golden/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = DifferingPixels(golden, actual, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

// The skin tests' resource folder and empty skins, on hosted sheets.
using SkinSheetTest = SkinTest;

}  // namespace ost::test
