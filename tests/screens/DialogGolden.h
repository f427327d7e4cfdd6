// A screen dialog's window against its reviewed image tests/screens/golden/<name>.png, drawn in
// a skin style, light unless given (OST_WRITE_GOLDEN=1 writes the image instead, to be looked at before it is
// committed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/Root.h"
#include "ui/skin/SkinStyles.h"

namespace ost::test {

inline void ExpectDialogGolden(const HeadlessHost& desktop, CDialog& d, const std::string& name,
                               const TempFolder& out, CGSkinStyleKind style = CGSkinStyleKind::light) {
  const std::string actual = out.path() + "/" + name + ".png";
  // The style resolves its bitmaps in the window's caches, which go with it.
  CGApplySkinStyle(style);
  InvalidateRect(d.GetSafeHwnd(), nullptr, true);
  if (CGRoot* root = d.GetRoot()) root->Redraw();
  UpdateWindow(d.GetSafeHwnd());
  const bool written = desktop.WritePng(d.GetSafeHwnd(), actual);
  CGResetWidgetSkins();
  ASSERT_TRUE(written);
  const std::string golden = SourceDir() + "/tests/screens/golden/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = DifferingPixels(golden, actual, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 40) << name;
}

}  // namespace ost::test
