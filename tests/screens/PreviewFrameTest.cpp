// The child frame around a print preview and its activation: a main window, an MDI client that
// records what it is sent, a child frame in it and the root's host window in the frame.
#include <gtest/gtest.h>

#include <vector>

#include "model/document/DataDoc.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "screens/ZRRoot.h"
#include "ui/framework/Core.h"

namespace ost {
namespace {

// What a test compares of a recorded message; lParam is not kept.
struct Sent {
  UINT message;
  WPARAM wParam;
};
// Global because a window procedure has no access to the fixture. It lives across tests, so SetUp
// empties it.
std::vector<Sent> g_clientMessages;

// Serves all the test windows, since they share one class. The two MDI messages are recorded and
// end here; the rest gets default handling.
LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE || message == WM_MDIRESTORE) {
    g_clientMessages.push_back({message, wParam});
    // Does the restoring an MDI client would do for the child in wParam. Activation is recorded
    // without any effect.
    if (message == WM_MDIRESTORE) ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class PreviewFrame : public testing::Test {
 protected:
  void SetUp() override {
    // A class name can be registered once per process, so the static runs this for the first test
    // and keeps the result for the later ones.
    static const bool registered = [] {
      WNDCLASS cls;
      cls.lpfnWndProc = ClientProc;
      cls.lpszClassName = u"ScreensTestWindow";
      return RegisterClass(cls);
    }();
    ASSERT_TRUE(registered);
    // The windows nest as main_, client_, frame_, view_. The tests rely on the main window's width
    // of 1000.
    main_ = CreateWindowEx(0, u"ScreensTestWindow", u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                           0, nullptr);
    client_ = CreateWindowEx(0, u"ScreensTestWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 990, 650, main_, 1, nullptr);
    // A child window with the overlapped styles, so it can be maximised and minimised inside the
    // client.
    frame_ = CreateWindowEx(0, u"ScreensTestWindow", u"child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 20, 20, 400,
                            300, client_, 2, nullptr);
    view_ = CreateWindowEx(0, u"ScreensTestWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 380, 260, frame_, 3, nullptr);
    CGSetMainWindow(main_);
    root_ = new CGZRRoot(&doc_, 0, 3, view_, nullptr, 0);
    // Cleared last, so messages sent while the windows and root were set up do not count.
    g_clientMessages.clear();
  }
  void TearDown() override {
    // The root goes while its host window still exists; destroying main_ then takes the nested
    // windows with it.
    delete root_;
    DestroyWindow(main_);
    CGSetMainWindow(nullptr);
    // The preview flag and the recorded rectangle are shared state, and a test that stops halfway
    // would leave them to the next one.
    SetPrintPreviewFlag(0);
    CKtvwStatic::ClearMainWindowRect();
  }
  WINDOWPLACEMENT Placement(HWND w) {
    WINDOWPLACEMENT p{};
    // GetWindowPlacement requires the length to be filled in beforehand.
    p.length = sizeof(p);
    GetWindowPlacement(w, &p);
    return p;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  HeadlessHost host_;
  CGDataDoc doc_;
  HWND main_ = nullptr;
  HWND client_ = nullptr;
  HWND frame_ = nullptr;
  HWND view_ = nullptr;
  CGZRRoot* root_ = nullptr;
};

TEST_F(PreviewFrame, APreviewMaximisesTheChildAndPutsItBack) {
  const WINDOWPLACEMENT before = Placement(frame_);
  // Outside a preview the answer is true, so ordinary resizes pass.
  EXPECT_TRUE(PreviewWindowSizeChanged());
  EXPECT_EQ(root_->BeginPrintPreview(), 1);
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  EXPECT_EQ(GetPreviewView(), view_);
  EXPECT_EQ(Placement(frame_).showCmd, static_cast<uint32_t>(SW_SHOWMAXIMIZED));
  // The child did not restore to maximised: no rectangle, so no resize reaches the root.
  EXPECT_FALSE(PreviewWindowSizeChanged());
  // The width really changes, from 1000 to 1001, yet without a recorded rectangle the answer stays
  // false.
  MoveWindow(main_, 0, 0, 1001, 700, true);
  EXPECT_FALSE(PreviewWindowSizeChanged());

  EXPECT_EQ(root_->EndPrintPreview(), 1);
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  EXPECT_EQ(Placement(frame_).showCmd, before.showCmd);
  // Both the show state and the normal rectangle must return, or the child would later restore to
  // a wrong place.
  EXPECT_EQ(Placement(frame_).rcNormalPosition, before.rcNormalPosition);
  EXPECT_TRUE(PreviewWindowSizeChanged());
}

TEST_F(PreviewFrame, AMaximisedChildsPreviewPassesOnlyRealMainWindowResizes) {
  // Minimised from maximised: it restores to maximised.
  ShowWindow(frame_, SW_SHOWMAXIMIZED);
  ShowWindow(frame_, SW_SHOWMINIMIZED);
  // The rest of the test depends on this flag: it is what makes BeginPrintPreview record the main
  // window's rectangle.
  ASSERT_EQ(Placement(frame_).flags & WPF_RESTORETOMAXIMIZED, WPF_RESTORETOMAXIMIZED);
  root_->BeginPrintPreview();
  RECT recorded = CKtvwStatic::GetRecordedMainWindowRect();
  EXPECT_EQ(recorded.right - recorded.left, 1000);
  EXPECT_FALSE(PreviewWindowSizeChanged());
  MoveWindow(main_, 5, 5, 1000, 700, true);  // moved, not resized
  EXPECT_FALSE(PreviewWindowSizeChanged());
  MoveWindow(main_, 5, 5, 1001, 700, true);
  // 1001 against the recorded 1000 counts as a resize; the move to 5, 5 before it kept the size
  // and did not.
  EXPECT_TRUE(PreviewWindowSizeChanged());
  root_->EndPrintPreview();
  recorded = CKtvwStatic::GetRecordedMainWindowRect();
  // Ending the preview clears the record.
  EXPECT_EQ(recorded.right, 0);
}

TEST_F(PreviewFrame, ActivatingAMinimisedChildRestoresItFirst) {
  root_->ActivateFrame();
  ASSERT_EQ(g_clientMessages.size(), 1u);
  EXPECT_EQ(g_clientMessages[0].message, WM_MDIACTIVATE);
  EXPECT_EQ(g_clientMessages[0].wParam, reinterpret_cast<WPARAM>(frame_));

  g_clientMessages.clear();
  ShowWindow(frame_, SW_SHOWMINIMIZED);
  root_->ActivateFrame();
  ASSERT_EQ(g_clientMessages.size(), 2u);
  // The restore must come before the activation.
  EXPECT_EQ(g_clientMessages[0].message, WM_MDIRESTORE);
  EXPECT_EQ(g_clientMessages[1].message, WM_MDIACTIVATE);

  // A root without a host has no frame to bring forward.
  CGZRRoot alone(&doc_, 0, 3, nullptr, nullptr, 0);
  g_clientMessages.clear();
  alone.ActivateFrame();
  // 0 reports that no child frame was maximised; the preview flag is set all the same and needs
  // EndPrintPreview to clear it.
  EXPECT_EQ(alone.BeginPrintPreview(), 0);
  EXPECT_EQ(GetPrintPreviewFlag(), 1);
  alone.EndPrintPreview();
  EXPECT_EQ(GetPrintPreviewFlag(), 0);
  EXPECT_TRUE(g_clientMessages.empty());

  // A top-level host's owner is no child frame.
  HWND popup = CreateWindowEx(0, u"ScreensTestWindow", u"", WS_VISIBLE, 0, 0, 50, 50, main_, 0, nullptr);
  // The popup is owned by main_, not a child in it. Taking the owner for a frame would maximise
  // the main window or send MDI messages.
  CGZRRoot owned(&doc_, 0, 3, popup, nullptr, 0);
  const WINDOWPLACEMENT mainBefore = Placement(main_);
  EXPECT_EQ(owned.BeginPrintPreview(), 0);
  owned.EndPrintPreview();
  owned.ActivateFrame();
  EXPECT_EQ(Placement(main_).showCmd, mainBefore.showCmd);
  EXPECT_TRUE(g_clientMessages.empty());
}

}  // namespace
}  // namespace ost
