// A report screen around a print preview: its child frame, minimised when the preview starts,
// is shown maximised during it and minimised again after; the preview flag follows.
#include <gtest/gtest.h>

#include <memory>

#include "platform/window/HeadlessHost.h"
#include "platform/window/Window.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/screens/ReportRoot.h"
#include "ui/framework/Core.h"

namespace ost {
namespace {

TEST(ReportPreview, AMinimisedFrameIsMaximisedForThePreviewOnly) {
  HeadlessHost host;
  // The static initialiser registers the class once per process, so a repeated run of this test
  // reuses the first result.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = DefWindowProc;
    cls.lpszClassName = u"ReportPreviewWindow";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  HWND main = CreateWindowEx(0, u"ReportPreviewWindow", u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700,
                             nullptr, 0, nullptr);
  HWND frame = CreateWindowEx(0, u"ReportPreviewWindow", u"child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 20, 20,
                              400, 300, main, 2, nullptr);
  // The windows nest main, frame, view. The root below receives the view and is never handed the
  // frame itself.
  HWND view = CreateWindowEx(0, u"ReportPreviewWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 380, 260, frame, 3, nullptr);
  CGSetMainWindow(main);
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  auto* root = new CGRMVReportRoot(&doc, 0, CG_STATE_ACTIVE, view, nullptr, 0);
  // Win32 requires length to be set before GetWindowPlacement. The frame's state is read afresh at
  // each call.
  const auto placement = [&] {
    WINDOWPLACEMENT p{};
    p.length = sizeof(p);
    GetWindowPlacement(frame, &p);
    return p.showCmd;
  };
  // The frame must start minimised: the last placement check then shows the earlier state brought
  // back, not a plain restore.
  ShowWindow(frame, SW_SHOWMINIMIZED);
  ASSERT_EQ(placement(), static_cast<uint32_t>(SW_SHOWMINIMIZED));
  root->EnterPrintPreview();
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  EXPECT_EQ(GetPreviewView(), view);
  EXPECT_EQ(placement(), static_cast<uint32_t>(SW_SHOWMAXIMIZED));
  root->LeavePrintPreview();
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  EXPECT_EQ(placement(), static_cast<uint32_t>(SW_SHOWMINIMIZED));

  // Without a frame only the flag changes.
  auto* alone = new CGRMVReportRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
  // The flag is 0 again here, so the 1 below comes from this second root, which has a null view.
  alone->EnterPrintPreview();
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  alone->LeavePrintPreview();
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  delete alone;
  // Both roots go before the document on the stack that they were built on. Destroying main also
  // destroys its child windows, and the global main window is then cleared so that no later test
  // finds a dead handle.
  delete root;
  DestroyWindow(main);
  CGSetMainWindow(nullptr);
}

}  // namespace
}  // namespace ost
